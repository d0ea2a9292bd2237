#include "ui/main_window_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

#include "platform/desktop.h"
#include "settings/charset_table.h"
#include "settings/settings_keys.h"
#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/fallback_list.h"
#include "ui/font_list.h"
#include "ui/image_button.h"
#include "ui/language_apply.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "ui/setting_binding.h"
namespace glyphory {

namespace {

// A spin edit for a setting: its name and range come from the setting's row.
QSpinBox* NewSpin(QWidget* parent, SettingId id, QRect bounds, int step, int value) {
  const SettingKey& key = SettingKeyOf(id);
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(key.control);
  spin->setGeometry(bounds);
  ApplyControlRange(*spin, key);
  spin->setSingleStep(step);
  spin->setValue(value);
  return spin;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();
  return label;
}

TColorSwatch* NewSwatch(QWidget* parent, const char* name, QRect bounds, TColor color) {
  auto* swatch = new TColorSwatch(parent);
  swatch->setObjectName(name);
  swatch->setGeometry(bounds);
  swatch->SetSelectedColor(color);
  return swatch;
}

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  return group;
}

// A track bar with ticks on both sides for a setting: its name and range come
// from the setting's row.
QSlider* NewTrackBar(QWidget* parent, SettingId id, int tickInterval, int position) {
  const SettingKey& key = SettingKeyOf(id);
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(key.control);
  ApplyControlRange(*slider, key);
  slider->setTickPosition(QSlider::TicksBothSides);
  slider->setTickInterval(tickInterval);
  slider->setValue(position);
  return slider;
}

// An opacity group: its caption is its hint until a position is shown in it.
QGroupBox* NewOpacityGroup(QWidget* parent, const char* groupName, SettingId sliderSetting, QSlider*& slider) {
  const QString hint = QStringLiteral("Полупрозрачность");
  QGroupBox* group = NewGroup(parent, groupName, hint);
  group->setProperty(kHintProperty, hint);
  slider = NewTrackBar(group, sliderSetting, 5, 1);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->addWidget(slider);
  return group;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect bounds,
                       QStyle::StandardPixmap picture) {
  auto* button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
  button->setObjectName(name);
  button->setGeometry(bounds);
  return button;
}

// A combo box for an index setting, filled with the names of its items.
// A check box for a flag row, checked as the row's default.
QCheckBox* NewCheckBox(QWidget* parent, SettingId id, const QString& caption, QRect bounds) {
  const SettingKey& key = SettingKeyOf(id);
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(key.control);
  box->setGeometry(bounds);
  box->setChecked(key.defaultValue != 0);
  return box;
}

QComboBox* NewChoiceCombo(QWidget* parent, SettingId id, QRect bounds) {
  const SettingKey& key = SettingKeyOf(id);
  auto* combo = new QComboBox(parent);
  combo->setObjectName(key.control);
  combo->setGeometry(bounds);
  for (const std::string& item : ChoiceNames(key)) {
    combo->addItem(QString::fromStdString(item));
  }
  combo->setCurrentIndex(key.defaultValue);
  return combo;
}

}  // namespace

QFont PixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

void MainWindowForm::Setup(QWidget& window) {
  QWidget* const parent = &window;
  Panel1 = new QWidget(parent);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
  Panel1->setFont(PixelFont(QStringLiteral("Verdana"), 11));

  gbFont = NewGroup(Panel1, "gbFont", QStringLiteral("Шрифт:"));
  gbFont->setGeometry(8, 8, 401, 401);
  CreateFontGroup(gbFont);

  gbPreview = NewGroup(Panel1, "gbPreview", QStringLiteral("Предпросмотр"));
  gbPreview->setGeometry(8, 416, 361, 73);
  gbPreview->setCheckable(true);
  gbPreview->setChecked(false);
  pngPreview = new TPngButton(gbPreview);
  pngPreview->setObjectName("pngPreview");
  pngPreview->setGeometry(8, 16, 345, 49);
  // The text the preview draws (empty: the language's sample) in the
  // caption's row, right of the caption; the preview's scale shows in its
  // corner when it is shrunk to fit.
  edPreviewText = new QLineEdit(gbPreview);
  edPreviewText->setObjectName(SettingKeyOf(SettingId::PreviewText).control);
  edPreviewText->setGeometry(150, 0, 203, 17);
  lbPreviewScale = new QLabel(gbPreview);
  lbPreviewScale->setObjectName("lbPreviewScale");
  lbPreviewScale->setGeometry(305, 50, 46, 14);
  lbPreviewScale->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  lbPreviewScale->setAttribute(Qt::WA_TransparentForMouseEvents);

  CreateRightGroups(Panel1);
  CreateSaveOptions(Panel1);
  CreateButtons(Panel1);

  pbOper = new TProgressBar(Panel1);
  pbOper->setObjectName("pbOper");
  pbOper->setGeometry(0, kClientHeight - 17, kClientWidth, 17);
  pbOper->setRange(0, 100);
  pbOper->setValue(0);
}

QWidget* MainWindowForm::CreateFontGroup(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(4, 0, 4, 4);
  layout->setSpacing(0);
  layout->addWidget(CreateFontOptionsPanel(parent));

  gbFHalfTr = NewOpacityGroup(parent, "gbFHalfTr", SettingId::FontAlpha, tbFHalfTr);
  gbFHalfTr->setFixedHeight(73);
  layout->addWidget(gbFHalfTr);

  auto* panel5 = new QWidget(parent);
  panel5->setObjectName("Panel5");
  auto* panel5Layout = new QVBoxLayout(panel5);
  panel5Layout->setContentsMargins(0, 2, 0, 2);
  FontList = new TFontListBox(panel5);
  FontList->setObjectName("FontList");
  panel5Layout->addWidget(FontList);
  layout->addWidget(panel5, 1);
  FontList->SelectFace(QStringLiteral("Verdana"));

  gbOtherFont = NewGroup(parent, "gbOtherFont", QStringLiteral("Другой шрифт:"));
  gbOtherFont->setCheckable(true);
  gbOtherFont->setChecked(false);
  gbOtherFont->setFixedHeight(55);
  edoFont = new TButtonEdit(gbOtherFont);
  edoFont->setObjectName("edoFont");
  edoFont->setGeometry(12, 20, 373, 21);
  layout->addWidget(gbOtherFont);

  auto* panel3 = new QFrame(parent);
  panel3->setObjectName("Panel3");
  panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel3->setFixedHeight(39);
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(1, 1, 1, 1);
  lbFontPrev = new QLabel(QStringLiteral("Abc_Абё 123 (*:^)"), panel3);
  lbFontPrev->setObjectName("lbFontPrev");
  lbFontPrev->setTextFormat(Qt::PlainText);
  lbFontPrev->setAlignment(Qt::AlignCenter);
  lbFontPrev->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 27));
  panel3Layout->addWidget(lbFontPrev);
  layout->addWidget(panel3);
  return parent;
}

QWidget* MainWindowForm::CreateFontOptionsPanel(QWidget* parent) {
  auto* panel4 = new QWidget(parent);
  panel4->setObjectName("Panel4");
  panel4->setFixedHeight(98);
  NewLabel(panel4, "lbFontSize", QStringLiteral("Размер шрифта:"), {8, 3});
  sedFontSize = NewSpin(panel4, SettingId::FontSize, {128, 0, 65, 21}, 1, 10);
  rgPxPT = new TRadioGroup(QStringLiteral("Единица измерения"), {QStringLiteral("px"), QStringLiteral("pt")}, 2,
                            panel4);
  rgPxPT->setObjectName("rgPxPT");
  // The toolkit draws a group's caption above its frame rather than on it, so
  // the unit group needs 36 pixels for caption and items: it starts at the
  // panel's top, and the three check boxes below it move down a little.
  rgPxPT->setGeometry(200, 0, 153, 36);
  rgPxPT->SetItemIndex(0);
  NewLabel(panel4, "lbFontColor", QStringLiteral("Цвет:"), {8, 27});
  cedFontCol = NewSwatch(panel4, "cedFontCol", {128, 24, 65, 21}, clBlack);
  constexpr TColor clHotLight = 0xFF000000u + 26;
  cedFontCol->SetDefaultColor(clHotLight);
  cbItalic = new QCheckBox(QStringLiteral("Курсив "), panel4);
  cbItalic->setObjectName("cbItalic");
  cbItalic->setGeometry(200, 36, 65, 17);
  QFont italic = PixelFont(QStringLiteral("MS Sans Serif"), 11);
  italic.setItalic(true);
  cbItalic->setFont(italic);
  cbBold = new QCheckBox(QStringLiteral("Полужирный"), panel4);
  cbBold->setObjectName("cbBold");
  cbBold->setGeometry(272, 36, 105, 17);
  QFont bold = PixelFont(QStringLiteral("MS Sans Serif"), 11);
  bold.setBold(true);
  cbBold->setFont(bold);
  NewLabel(panel4, "lbRigidity", QStringLiteral("Жесткость (%):"), {8, 51});
  seClType = NewSpin(panel4, SettingId::Correction, {128, 48, 65, 21}, 5, 40);
  cbSmoothing = new QCheckBox(QStringLiteral("Сглаживание"), panel4);
  cbSmoothing->setObjectName("cbSmoothing");
  cbSmoothing->setGeometry(200, 53, 185, 17);
  // How FreeType rasterises and hints the glyphs, in the row below: the
  // list in the column of the bold box, where its items fit.
  cbAntialias = NewCheckBox(panel4, SettingId::Antialias, QStringLiteral("Антиалиасинг"), {8, 76, 100, 17});
  // The distance field's spread, in the rest of the column of the size.
  NewLabel(panel4, "lbSdf", QStringLiteral("SDF:"), {112, 75});
  sedSdf = NewSpin(panel4, SettingId::FieldSpread, {146, 72, 47, 21}, 1, 0);
  NewLabel(panel4, "lbHinting", QStringLiteral("Хинтинг:"), {200, 75});
  cbHinting = NewChoiceCombo(panel4, SettingId::Hinting, {272, 72, 105, 21});
  return panel4;
}

void MainWindowForm::CreateRightGroups(QWidget* parent) {
  gbDir = NewGroup(parent, "gbDir", QStringLiteral("Каталог для сохранения:"));
  gbDir->setGeometry(416, 8, 305, 37);
  btedOutFolder = new TButtonEdit(gbDir);
  btedOutFolder->setObjectName("btedOutFolder");
  btedOutFolder->setGeometry(4, 14, 297, 21);  // fills the group below its caption

  CreateEffectsGroup(parent);
  CreateBackgroundGroup(parent);
  CreateCodeGroups(parent);

  gbLang = NewGroup(parent, "gbLang", QStringLiteral("Язык интерфейса:"));
  gbLang->setGeometry(733, 2, 129, 41);
  cbLang = new QComboBox(gbLang);
  cbLang->setObjectName("cbLang");
  cbLang->setGeometry(13, 14, 108, 21);
}

// The edging page: width, colour and opacity.
void MainWindowForm::CreateEffectsGroup(QWidget* parent) {
  gbEffects = NewGroup(parent, "gbEffects", QStringLiteral("Эффекты:"));
  gbEffects->setGeometry(416, 48, 305, 137);
  auto* pages = new QTabWidget(gbEffects);
  pages->setObjectName("RzPageControl1");
  pages->setStyleSheet(QStringLiteral("QTabBar::tab { height: 20px; padding: 0 5px; }"));
  auto* effectsLayout = new QVBoxLayout(gbEffects);
  effectsLayout->setContentsMargins(2, 0, 2, 2);
  effectsLayout->addWidget(pages);
  auto* tsEdging = new QWidget(pages);
  tsEdging->setObjectName("tsEdging");
  pages->addTab(tsEdging, QStringLiteral("Окантовка"));
  auto* edgingLayout = new QVBoxLayout(tsEdging);
  edgingLayout->setContentsMargins(0, 0, 0, 0);
  auto* edgingRow = new QWidget(tsEdging);
  edgingRow->setMinimumHeight(30);
  NewLabel(edgingRow, "lbTick", QStringLiteral("Толщина:"), {8, 11});
  sedOkont = NewSpin(edgingRow, SettingId::EdgeWidth, {80, 8, 65, 21}, 1, 1);
  NewLabel(edgingRow, "lbEdgColor", QStringLiteral("Цвет:"), {160, 11});
  cedOkonCol = NewSwatch(edgingRow, "cedOkonCol", {200, 8, 65, 21}, clWhite);
  edgingLayout->addWidget(edgingRow, 1);
  gbEHalfTr = NewOpacityGroup(tsEdging, "gbEHalfTr", SettingId::EdgeAlpha, tbEHalfTr);
  gbEHalfTr->setFixedHeight(64);
  tbEHalfTr->setSingleStep(5);
  tbEHalfTr->setPageStep(5);
  edgingLayout->addWidget(gbEHalfTr);
  CreateMetricsPage(pages);
  CreateFallbackPage(pages);
}

// The fallback faces' page: the faces that draw the codes the main face
// lacks, in order.
void MainWindowForm::CreateFallbackPage(QTabWidget* pages) {
  tsFallbacks = new QWidget(pages);
  tsFallbacks->setObjectName("tsFallbacks");
  pages->addTab(tsFallbacks, QStringLiteral("Запас"));
  lwFallbacks = new TFallbackList(tsFallbacks);
  lwFallbacks->setObjectName(SettingKeyOf(SettingId::Fallbacks).control);
  lwFallbacks->setGeometry(0, 0, 292, 92);
}


// The metrics page: the BMFont descriptor's format, the layout of the glyphs
// (one file each or atlas pages), the page size, the padding between glyphs
// on a page, and whether kerning pairs are written.
void MainWindowForm::CreateMetricsPage(QTabWidget* pages) {
  tsMetrics = new QWidget(pages);
  tsMetrics->setObjectName("tsMetrics");
  pages->addTab(tsMetrics, QStringLiteral("Метрики"));
  NewLabel(tsMetrics, "lbFntFormat", QStringLiteral("Описание:"), {8, 6});
  cbFntFormat = NewChoiceCombo(tsMetrics, SettingId::MetricsFormat, {78, 3, 70, 21});
  NewLabel(tsMetrics, "lbFntLayout", QStringLiteral("Вид:"), {158, 6});
  cbFntLayout = NewChoiceCombo(tsMetrics, SettingId::MetricsLayout, {216, 3, 72, 21});
  NewLabel(tsMetrics, "lbPageSize", QStringLiteral("Страница:"), {8, 28});
  sedPageWidth = NewSpin(tsMetrics, SettingId::PageWidth, {78, 25, 60, 21}, 64, 1024);
  NewLabel(tsMetrics, "lbPageTimes", QStringLiteral("\u00D7"), {141, 28});
  sedPageHeight = NewSpin(tsMetrics, SettingId::PageHeight, {152, 25, 60, 21}, 64, 1024);
  cbKerning = NewCheckBox(tsMetrics, SettingId::Kerning, QStringLiteral("Кернинг"), {218, 27, 76, 17});
  NewLabel(tsMetrics, "lbPadding", QStringLiteral("Отступ:"), {8, 50});
  sedPadding = NewSpin(tsMetrics, SettingId::AtlasPadding, {78, 47, 50, 21}, 1, 1);
  NewLabel(tsMetrics, "lbFntName", QStringLiteral("Имя:"), {136, 50});
  edFntName = new QLineEdit(QStringLiteral("font"), tsMetrics);
  edFntName->setObjectName(SettingKeyOf(SettingId::MetricsName).control);
  edFntName->setGeometry(176, 47, 112, 21);
  NewLabel(tsMetrics, "lbAlpha", QStringLiteral("Альфа:"), {8, 72});
  cbAlpha = NewChoiceCombo(tsMetrics, SettingId::AlphaModel, {78, 69, 110, 21});
  cbPot = NewCheckBox(tsMetrics, SettingId::PowerOfTwo, QStringLiteral("Степень 2"), {194, 71, 94, 17});
  // The live atlas page view opens from the free end of the tab row, shown
  // while this page is.
  btPageView = new QPushButton(QStringLiteral("Страница..."), pages);
  btPageView->setObjectName("btPageView");
  btPageView->setFixedHeight(20);
  pages->setCornerWidget(btPageView, Qt::TopRightCorner);
  QObject::connect(pages, &QTabWidget::currentChanged, btPageView,
                   [pages, button = btPageView, page = tsMetrics] { button->setVisible(pages->currentWidget() == page); });
  btPageView->setVisible(false);
}

void MainWindowForm::CreateBackgroundGroup(QWidget* parent) {
  gbBackground = NewGroup(parent, "gbBackground", QStringLiteral("Фон"));
  gbBackground->setGeometry(416, 192, 305, 113);
  NewLabel(gbBackground, "lbBGColor", QStringLiteral("Цвет:"), {16, 20});
  cedBackCol = NewSwatch(gbBackground, "cedBackCol", {58, 17, 95, 21}, clFuchsia);
  gbBgHalfTr = NewOpacityGroup(gbBackground, "gbBgHalfTr", SettingId::BgAlpha, tbBgHalfTr);
  gbBgHalfTr->setGeometry(2, 113 - 68 - 2, 301, 68);
}

// The code list, and the charset group that lies over its upper right part,
// so it is made after it.
void MainWindowForm::CreateCodeGroups(QWidget* parent) {
  gbChars = NewGroup(parent, "gbChars", QStringLiteral("Символы:"));
  gbChars->setGeometry(417, 312, 296, 97);
  NewLabel(gbChars, "lbCodes", QStringLiteral("Коды:"), {8, 40});
  edCodes = new QLineEdit(QStringLiteral("32-126,168,176,184,192-255"), gbChars);
  edCodes->setObjectName("edCodes");
  edCodes->setGeometry(8, 61, 281, 21);
  // The extensions fill the free corner left of the charset group: the
  // button that reads a code list from text sits beside the field's caption.
  btCodesFrom = new QPushButton(QStringLiteral("..."), gbChars);
  btCodesFrom->setObjectName("btCodesFrom");
  btCodesFrom->setGeometry(76, 38, 24, 21);
  btCodesFrom->setToolTip(QStringLiteral("Коды из текста..."));
  btCodesFromFace = new QPushButton(QStringLiteral("Aa"), gbChars);
  btCodesFromFace->setObjectName("btCodesFromFace");
  btCodesFromFace->setGeometry(102, 38, 24, 21);
  cbSkipMissing = new QCheckBox(QStringLiteral("Только с глифом"), gbChars);
  cbSkipMissing->setObjectName("cbSkipMissing");
  cbSkipMissing->setGeometry(8, 18, 118, 17);

  gbCharset = NewGroup(parent, "gbCharset", QStringLiteral("Набор (кодировка):"));
  gbCharset->setGeometry(544, 320, 161, 49);
  cbCharset = new QComboBox(gbCharset);
  cbCharset->setObjectName("cbCharset");
  cbCharset->setGeometry(8, 20, 145, 21);
  for (const CharsetRow& row : CharsetTable) {
    cbCharset->addItem(QString::fromLatin1(row.name));
  }
  cbCharset->setCurrentIndex(-1);
}

void MainWindowForm::CreateSaveOptions(QWidget* parent) {
  gbOptSave = NewGroup(parent, "gbOptSave", QStringLiteral("Опции сохранения:"));
  gbOptSave->setGeometry(376, 416, 337, 73);
  auto* layout = new QHBoxLayout(gbOptSave);
  layout->setContentsMargins(2, 0, 2, 2);
  layout->setSpacing(0);

  QGroupBox* gbFilter = NewGroup(gbOptSave, "gbFilter", QStringLiteral("Фильтр:"));
  gbFilter->setFixedWidth(121);
  cbFilter = NewChoiceCombo(gbFilter, SettingId::Filter, {});
  cbFilter->setCurrentIndex(0);
  auto* filterLayout = new QVBoxLayout(gbFilter);
  filterLayout->setContentsMargins(4, 0, 4, 2);
  filterLayout->addWidget(cbFilter);
  layout->addWidget(gbFilter);
  layout->addSpacing(6);  // Panel6

  rgBit = new TRadioGroup(QStringLiteral("Битность"), {QStringLiteral("16"), QStringLiteral("8")}, 2, gbOptSave);
  rgBit->setObjectName("rgBit");
  rgBit->setFixedWidth(80);
  rgBit->SetItemIndex(0);
  layout->addWidget(rgBit);
  // Shown instead of the bit depth while a descriptor is chosen: the pages
  // it describes take their own depth.
  rgPageBit = new TRadioGroup(QStringLiteral("Бит страниц"), {QStringLiteral("8"), QStringLiteral("16")}, 2, gbOptSave);
  rgPageBit->setObjectName(SettingKeyOf(SettingId::PageBitDepth).control);
  rgPageBit->setFixedWidth(80);
  rgPageBit->SetItemIndex(0);
  rgPageBit->setVisible(false);
  layout->addWidget(rgPageBit);
  layout->addSpacing(6);  // Panel2

  QGroupBox* gbLvlComp = NewGroup(gbOptSave, "gbLvlComp", QStringLiteral("Степень сжатия:"));
  tbCompress = NewTrackBar(gbLvlComp, SettingId::Compress, 1, 1);
  auto* levelLayout = new QVBoxLayout(gbLvlComp);
  levelLayout->setContentsMargins(4, 0, 4, 0);
  levelLayout->addWidget(tbCompress);
  layout->addWidget(gbLvlComp, 1);
}

void MainWindowForm::CreateButtons(QWidget* parent) {
  bbtStart = NewButton(parent, "bbtStart", QStringLiteral("Старт"), {728, 96, 129, 41}, QStyle::SP_MediaPlay);
  bbtStop = NewButton(parent, "bbtStop", QStringLiteral("Стоп"), {728, 137, 129, 25}, QStyle::SP_MediaStop);
  bbtStartBMP =
      NewButton(parent, "bbtStartBMP", QStringLiteral("Старт  (BMP)"), {728, 163, 129, 40}, QStyle::SP_FileIcon);
  bbtStartBMP->setVisible(false);
  cbAllChars = new QCheckBox(QStringLiteral("Все символы"), parent);
  cbAllChars->setObjectName("cbAllChars");
  cbAllChars->setGeometry(736, 208, 121, 17);
  // The PNG name: its format, the number added to the code, and the name
  // the first code gets with them.
  QGroupBox* gbPngName = NewGroup(parent, "gbPngName", QStringLiteral("Имя PNG:"));
  gbPngName->setGeometry(728, 232, 129, 88);
  edPngNameFormat = new QLineEdit(QStringLiteral("%d"), gbPngName);
  edPngNameFormat->setObjectName("edPngNameFormat");
  edPngNameFormat->setGeometry(8, 18, 113, 21);
  NewLabel(gbPngName, "lbNameOffset", QStringLiteral("+"), {10, 45});
  sedNameOffset = new QSpinBox(gbPngName);
  sedNameOffset->setObjectName(SettingKeyOf(SettingId::NameNumberOffset).control);
  sedNameOffset->setGeometry(24, 42, 97, 21);
  sedNameOffset->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  sedNameOffset->setValue(2048);
  lbNamePreview = new QLabel(gbPngName);
  lbNamePreview->setObjectName("lbNamePreview");
  lbNamePreview->setGeometry(8, 66, 113, 17);
  lbNamePreview->setTextFormat(Qt::PlainText);
  // Which deflate writes the PNG files and pages: the save options' group
  // has no room left for a fourth list at a legible size.
  QGroupBox* gbDeflate = NewGroup(parent, "gbDeflate", QStringLiteral("Сжатие:"));
  gbDeflate->setGeometry(728, 324, 129, 45);
  cbDeflate = NewChoiceCombo(gbDeflate, SettingId::Deflate, {8, 18, 113, 21});
  bbtHelp = NewButton(parent, "bbtHelp", QStringLiteral("Справка"), {721, 411, 128, 25},
                       QStyle::SP_DialogHelpButton);
  bbtClose = NewButton(parent, "bbtClose", QStringLiteral("Выход"), {721, 443, 128, 38},
                        QStyle::SP_DialogCloseButton);
}

}  // namespace glyphory
