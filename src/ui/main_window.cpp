#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <array>

#include "batch/code_list.h"
#include "batch/code_text.h"
#include "batch/error_messages.h"
#include "batch/export_code.h"
#include "batch/export_run.h"
#include "batch/glyph_pipeline.h"
#include "batch/name_preview.h"
#include "batch/output_folder.h"
#include "platform/int_text.h"
#include "batch/stop_flag.h"
#include "platform/code_page.h"
#include "platform/log_sink.h"
#include "settings/charset_table.h"
#include "settings/font_files.h"
#include "settings/language_table.h"
#include "settings/window_state.h"
#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/dialogs.h"
#include "ui/fallback_list.h"
#include "ui/font_list.h"
#include "ui/form_placement.h"
#include "ui/about_window.h"
#include "ui/image_button.h"
#include "ui/language_apply.h"
#include "ui/log_window.h"
#include "ui/page_view.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "ui/setting_binding.h"
#include "ui/text_codec.h"

namespace glyphory {

std::string RegisteredFontFile;

namespace {

constexpr char kWindowName[] = "frmMain";

// The rows the window saves at close, in the order it writes them.
std::vector<const SettingKey*> SavedKeys() {
  std::vector<const SettingKey*> saved;
  for (const SettingKey& key : SettingKeys()) {
    if (key.saveOrder > 0) {
      saved.push_back(&key);
    }
  }
  std::sort(saved.begin(), saved.end(), [](const SettingKey* a, const SettingKey* b) { return a->saveOrder < b->saveOrder; });
  return saved;
}

}  // namespace

TfrmMain::TfrmMain(const std::string& executablePath, Dialogs& dialogs, QWidget* parent)
    : TfrmMain(PortableLocations(executablePath), dialogs, parent) {}

TfrmMain::TfrmMain(FileLocations files, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      files_(std::move(files)),
      dialogs_(dialogs),
      ini_(files_.settingsPath) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Glyphory"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
  setFixedSize(MainWindowForm::kClientWidth, MainWindowForm::kClientHeight);
  composedFont_ = ComposeLogFont("MS Sans Serif", false, false, DEFAULT_CHARSET);
  ui_.Setup(*this);
  ConnectHandlers();
  pageView_ = new TfrmPageView(*this, *this);
  connect(ui_.btPageView, &QPushButton::clicked, pageView_, &TfrmPageView::Open);
  // The creation check: a saved record switches the centring off.
  centre_ = !FormStateSaved(ini_, kWindowName);
}

TfrmMain::~TfrmMain() {
  UnregisterCustomFont();
  DestroyLogWindow();
}

void TfrmMain::ConnectHandlers() {
  const auto on = [this](auto* sender, auto signal, void (TfrmMain::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  on(ui_.bbtStart, &QPushButton::clicked, &TfrmMain::bbtStartClick);
  on(ui_.bbtStartBMP, &QPushButton::clicked, &TfrmMain::bbtStartBMPClick);
  on(ui_.bbtStop, &QPushButton::clicked, &TfrmMain::bbtStopClick);
  on(ui_.bbtClose, &QPushButton::clicked, &TfrmMain::bbtCloseClick);
  on(ui_.bbtHelp, &QPushButton::clicked, &TfrmMain::bbtHelpClick);
  on(ui_.FontList, &QListWidget::itemSelectionChanged, &TfrmMain::FontListClick);
  on(ui_.FontList, &QListWidget::itemClicked, &TfrmMain::FontListItemClicked);
  on(ui_.cbBold, &QCheckBox::toggled, &TfrmMain::cbItalicClick);
  on(ui_.cbItalic, &QCheckBox::toggled, &TfrmMain::cbItalicClick);
  on(ui_.cedFontCol, &TColorSwatch::colorChanged, &TfrmMain::cedFontColChange);
  on(ui_.cedBackCol, &TColorSwatch::colorChanged, &TfrmMain::UpdatePreview);  // cedBackColChange
  on(ui_.sedFontSize, &QSpinBox::valueChanged, &TfrmMain::UpdatePreview);     // sedFontSizeChange
  on(ui_.seClType, &QSpinBox::valueChanged, &TfrmMain::UpdatePreview);        // sedFontSizeChange
  on(ui_.sedOkont, &QSpinBox::valueChanged, &TfrmMain::sedOkontChange);
  on(ui_.cedOkonCol, &TColorSwatch::colorChanged, &TfrmMain::UpdatePreview);  // cedOkonColChange
  on(ui_.tbFHalfTr, &QSlider::valueChanged, &TfrmMain::tbFHalfTrChange);
  on(ui_.tbEHalfTr, &QSlider::valueChanged, &TfrmMain::tbEHalfTrChange);
  on(ui_.tbBgHalfTr, &QSlider::valueChanged, &TfrmMain::tbBgHalfTrChange);
  on(ui_.gbOtherFont, &QGroupBox::toggled, &TfrmMain::gbOtherFontCheckBoxClick);
  on(ui_.edoFont, &TButtonEdit::buttonClicked, &TfrmMain::edoFontButtonClick);
  on(ui_.btedOutFolder, &TButtonEdit::buttonClicked, &TfrmMain::btedOutFolderButtonClick);
  on(ui_.gbPreview, &QGroupBox::toggled, &TfrmMain::UpdatePreview);  // gbPreviewCheckBoxClick
  on(ui_.pngPreview, &QToolButton::clicked, &TfrmMain::UpdatePreview);  // pngPreviewClick
  on(ui_.edPreviewText, &QLineEdit::textChanged, &TfrmMain::UpdatePreview);
  on(ui_.cbCharset, &QComboBox::currentIndexChanged, &TfrmMain::cbCharsetChange);
  on(ui_.btCodesFrom, &QPushButton::clicked, &TfrmMain::btCodesFromClick);
  on(ui_.btCodesFromFace, &QPushButton::clicked, &TfrmMain::btCodesFromFaceClick);
  on(ui_.cbLang, &QComboBox::activated, &TfrmMain::cbLangSelect);
  on(ui_.edPngNameFormat, &QLineEdit::textChanged, &TfrmMain::UpdateNamePreview);
  on(ui_.sedNameOffset, &QSpinBox::valueChanged, &TfrmMain::UpdateNamePreview);
  on(ui_.edCodes, &QLineEdit::textChanged, &TfrmMain::UpdateNamePreview);
  on(ui_.cbFntFormat, &QComboBox::currentIndexChanged, &TfrmMain::UpdateMetricsControls);
  on(ui_.cbFntLayout, &QComboBox::currentIndexChanged, &TfrmMain::UpdateMetricsControls);
  on(ui_.cbAlpha, &QComboBox::currentIndexChanged, &TfrmMain::cbAlphaChange);
  on(ui_.lwFallbacks, &TFallbackList::fileWanted, &TfrmMain::FallbackFileWanted);
  on(ui_.sedSdf, &QSpinBox::valueChanged, &TfrmMain::cbAlphaChange);
  on(ui_.cbHinting, &QComboBox::currentIndexChanged, &TfrmMain::UpdatePreview);
  on(ui_.cbAntialias, &QCheckBox::toggled, &TfrmMain::UpdatePreview);
  ClearRunEndOnOptionChanges();
}

// The end-of-run line describes the last run; a change of any option that
// shapes a run (every settings row with a control, and the size's unit, which
// has no row) makes it stale, so it goes.
void TfrmMain::ClearRunEndOnOptionChanges() {
  const auto clear = [this] { ClearRunEnd(); };
  for (const SettingKey& key : SettingKeys()) {
    if (QWidget* control = BoundControl(*this, key); control != nullptr && !key.viewOnly) {
      OnControlChange(*control, this, clear);
    }
  }
  OnControlChange(*ui_.rgPxPT, this, clear);
}

template <typename Handler>
void TfrmMain::Guarded(Handler handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

// The errors the language table words are shown in the interface language.
void TfrmMain::ShowError(const std::exception& error) {
  dialogs_.ErrorBox(QString::fromStdString(LanguageErrorText(error, messageTexts_)));
}

// ---- showing and closing ----

void TfrmMain::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    RestorePlacement();
  }
  QWidget::setVisible(visible);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) {
    return;
  }
  shown_ = true;
  Guarded([this] { FormShow(); });
}

// Runs before the window is first shown: the position given is the frame's
// top-left corner, and the frame is centred on the desktop when no saved
// record switched the centring off. A title bar that would lie off every
// screen is brought back onto the nearest one.
void TfrmMain::RestorePlacement() {
  FormPlacement placement = PlacementOf(*this, false);
  RestoreFormState(ini_, kWindowName, placement);
  QRect frame(QPoint(placement.left, placement.top), EstimatedOuterSize(size()));
  if (centre_ && QGuiApplication::primaryScreen() != nullptr) {
    frame = CentredIn(QGuiApplication::primaryScreen()->availableGeometry(), frame.size());
  }
  frame = BringTitleBarOnScreen(frame, AvailableScreenAreas(), kTitleBarHeight);
  placement.left = frame.left();
  placement.top = frame.top();
  ApplyPlacement(*this, placement);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Every way of closing (Exit, the title bar, the window manager) stops a
  // run under way: a hidden window must not go on writing.
  StopRequested = true;
  // The window-state record and the settings replace the file once, together.
  TIniBatch batch(ini_);
  SaveFormState(ini_, kWindowName, PlacementOf(*this, false), [this](const std::string& message) {
    dialogs_.ErrorMessage(QString::fromStdString(message));
  });
  Guarded([this] { FormClose(); });
  Guarded([&batch] { batch.Commit(); });
  event->accept();
}

void TfrmMain::FormClose() { SaveSettings(); }

void TfrmMain::FormShow() {
  LoadSettings();
  if (ReadKey(SettingId::Log).number != 0) {
    OpenLogWindow();
  }
  SetComposedFace(ToCp1251(ui_.FontList->SelectedFace()));
  rgPaintClick();
  gbOtherFontCheckBoxClick();
  cbCharsetChange();
  tbFHalfTrChange();
  tbEHalfTrChange();
  tbBgHalfTrChange();
  StartLanguage();
  UpdateMetricsControls();
  cbAlphaChange();
  UpdateNamePreview();
}

// The log window lives until this window is destroyed; it never keeps the
// program running once this window has closed. It is this window's tool
// window.
void TfrmMain::OpenLogWindow() {
  const ShowErrorFn showError = [this](const std::string& message) {
    dialogs_.ErrorMessage(QString::fromStdString(message));
  };
  TfrmLog* log = CreateLogWindow(files_.configFolder, {}, showError, this);
  log->setAttribute(Qt::WA_QuitOnClose, false);
}

void TfrmMain::StartLanguage() {
  lini_.SetPath(files_.DataFile(kLanguageFileName));
  const std::vector<std::string> names = LanguageNames(lini_);
  FillLanguages(names);
  ui_.cbLang->setCurrentIndex(FindLanguage(names, StoredLanguage(ini_)));
  cbLangSelect();
}

// The list shows the table's sections in file order; filling it is not a
// user's pick, so no select handler runs.
void TfrmMain::FillLanguages(const std::vector<std::string>& names) {
  const QSignalBlocker blocker(ui_.cbLang);
  ui_.cbLang->clear();
  for (const std::string& name : names) {
    ui_.cbLang->addItem(FromCp1251(name));
  }
}

void TfrmMain::cbLangSelect() { ApplyLanguage(ToCp1251(ui_.cbLang->currentText())); }

void TfrmMain::ApplyLanguage(const std::string& section) {
  UseToolkitLanguage(lini_.ReadString(section, kLocaleLanguageKey, ""));
  phaseTexts_ = ReadPhaseTexts(lini_, section);
  messageTexts_ = ReadMessageTexts(lini_, section);
  ApplyLanguageTexts(*this, ReadLanguageTexts(lini_, section));
  ApplyExtensionTexts(*this, ReadExtensionTexts(lini_, section));
  ApplyToolTipTexts(*this, ReadToolTipTexts(lini_, section));
}

// The toolkit's own texts (the buttons of message boxes, the file and colour
// pickers) in the language `locale` names ("ru"), from Qt's translations;
// the toolkit's English where it has none.
void TfrmMain::UseToolkitLanguage(const std::string& locale) {
  QCoreApplication::removeTranslator(&toolkitTexts_);
  if (!locale.empty() &&
      toolkitTexts_.load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&toolkitTexts_);
  }
}

// ---- settings ----

SettingValue TfrmMain::ReadKey(SettingId id) const {
  return ReadSetting(ini_, SettingKeyOf(id), files_.defaultOutputFolder);
}

void TfrmMain::LoadSettings() {
  for (const SettingKey& key : SettingKeys()) {
    if (key.loadedAtStart) {
      SetControlValue(*BoundControl(*this, key), key, ReadSetting(ini_, key, files_.defaultOutputFolder));
    }
  }
}

// Every key goes into the file in one replacement.
void TfrmMain::SaveSettings() {
  TIniBatch batch(ini_);
  for (const SettingKey* key : SavedKeys()) {
    const SettingValue value = ControlValue(*BoundControl(*this, *key), *key);
    if (key->savedWhenSet && IsDefaultValue(*key, value) && !ini_.ValueExists(key->section, key->key)) {
      continue;  // an extension left at its default adds nothing to the file
    }
    WriteSetting(ini_, *key, value);
  }
  batch.Commit();
}

// ---- runs ----

// The output folder is checked (and made when missing) before the run: an
// empty folder text, or one that cannot be created, gives one error box and
// no run.
void TfrmMain::RunExportGuarded(ExportMode mode) {
  ClearRunEnd();
  if (const auto size = CodeListSize(CodesText()); size && *size > kMaxCodeListEntries) {
    dialogs_.ErrorBox(LanguageMessage(MessageText::CodeListTooLong)
                          .replace(QStringLiteral("{count}"), QString::number(*size))
                          .replace(QStringLiteral("{max}"), QString::number(kMaxCodeListEntries)));
    return;
  }
  try {
    const RunOptions options = Options();
    EnsureOutputFolder(options.folder);
    runTakesOptionsOnce_ = TakesOptionsOnce(mode, options);
    const RunSummary summary = RunExport(*this, mode);
    EndRunDisplay();
    ShowRunEnd(summary);
  } catch (const EEmptyCodeList&) {
    EndRunDisplay();
    dialogs_.ErrorBox(LanguageMessage(MessageText::EmptyCodeList));
  } catch (const std::exception& error) {
    EndRunDisplay();
    ShowError(error);
  }
}

// Takes the phase off the progress bar and the lock off the Start buttons.
void TfrmMain::EndRunDisplay() {
  runTakesOptionsOnce_ = false;
  ui_.bbtStart->setEnabled(true);
  ui_.bbtStartBMP->setEnabled(true);
  ui_.pbOper->SetPhase({});
  if (ui_.pbOper->maximum() == 0) {
    ui_.pbOper->setRange(0, 1);  // not the busy bar of a phase that counts no steps
  }
  ui_.pbOper->setValue(0);
}

// The bar is back at 0; it says how the run ended, in the chosen language.
void TfrmMain::ShowRunEnd(const RunSummary& summary) {
  const RunEndTexts texts = ReadRunEndTexts(lini_, ToCp1251(ui_.cbLang->currentText()));
  ui_.pbOper->SetNote(QString::fromStdString(RunEndLine(texts, summary, Options().folder)));
}

void TfrmMain::ClearRunEnd() { ui_.pbOper->SetNote({}); }

void TfrmMain::bbtStartClick() { RunExportGuarded(ExportMode::Png); }

void TfrmMain::bbtStartBMPClick() { RunExportGuarded(ExportMode::Bmp); }

void TfrmMain::bbtStopClick() {
  StopRequested = true;
  UnlockControls();
}

void TfrmMain::bbtCloseClick() { close(); }

void TfrmMain::bbtHelpClick() { ShowAbout(files_, this, ToCp1251(ui_.cbLang->currentText())); }

// The option groups a batch run disables, in the order it disables them; the
// charset combo box alone, not its group. After them the controls the
// program adds that shape a run's files: the PNG name, the deflate and the
// descriptor's page (a name typed mid-run would name codes as it stood).
std::array<QWidget*, 10> TfrmMain::RunLockedControls() const {
  return {ui_.gbFont,  ui_.gbDir,          ui_.gbBackground, ui_.gbEffects, ui_.gbChars,
          ui_.gbOptSave, ui_.cbCharset, ui_.edPngNameFormat, ui_.cbDeflate, ui_.tsMetrics};
}

void TfrmMain::LockControls() {
  for (QWidget* control : RunLockedControls()) {
    control->setEnabled(false);
  }
  if (runTakesOptionsOnce_) {
    ui_.bbtStart->setEnabled(false);
    ui_.bbtStartBMP->setEnabled(false);
  }
}

void TfrmMain::UnlockControls() {
  for (QWidget* control : RunLockedControls()) {
    control->setEnabled(true);
  }
}

std::string TfrmMain::CodesText() { return ToCp1251(ui_.edCodes->text()); }

namespace {

// The settings as the window holds them: a row's control where it has one,
// the settings file for the rows without.
class WindowSettings final : public SettingLookup {
 public:
  WindowSettings(const QWidget& window, const TIniStore& store, const std::string& defaultOutputFolder)
      : window_(window), store_(store), defaultOutputFolder_(defaultOutputFolder) {}

  [[nodiscard]] SettingValue Value(SettingId id) const override {
    const SettingKey& key = SettingKeyOf(id);
    if (const QWidget* control = BoundControl(window_, key)) {
      return ControlValue(*control, key);
    }
    return ReadSetting(store_, key, defaultOutputFolder_);
  }
  [[nodiscard]] std::string FileText(SettingId id) const override {
    const SettingKey& key = SettingKeyOf(id);
    if (const QWidget* control = BoundControl(window_, key)) {
      return ControlFileText(*control);
    }
    return Cp1251ToUtf8(ReadSetting(store_, key, defaultOutputFolder_).text);
  }

 private:
  const QWidget& window_;
  const TIniStore& store_;
  const std::string& defaultOutputFolder_;
};

}  // namespace

// The options carry the interface language's messages, so that a code that
// fails says why in that language.
RunOptions TfrmMain::Options() {
  const WindowSettings settings(*this, ini_, files_.defaultOutputFolder);
  RunOptions options = RunOptionsFrom(settings, ui_.rgPxPT->ItemIndex() == 0, CharMapPath());
  options.messageTexts = messageTexts_;
  // Without a language file the window speaks its built-in Russian, and so
  // does the failure box.
  const std::string language = ToCp1251(ui_.cbLang->currentText());
  if (!language.empty()) {
    options.codeFailedText = ReadCodeFailedText(lini_, language);
  }
  return options;
}

std::string TfrmMain::CharMapPath() const { return files_.DataFile("charsmod.ini"); }

void TfrmMain::ShowMessage(const std::string& text) { dialogs_.Message(FromCp1251(text)); }

// The message names the code, its second line the cause; the box offers Stop
// beside OK, which ends the run as the Stop button does. The cause also goes
// to the log window, when there is one (the log takes Windows-1251 text, and
// a cause may be UTF-8: a path).
void TfrmMain::ReportCodeFailure(const std::string& message, const std::string& cause) {
  const QString reason = FromCoreMessage(cause.c_str());
  LogMessage(ToCp1251(reason));
  if (dialogs_.CodeFailure(FromCp1251(message) + QLatin1Char('\n') + reason, ui_.bbtStop->text())) {
    bbtStopClick();
  }
}

void TfrmMain::ProcessEvents() { QCoreApplication::processEvents(); }

void TfrmMain::SetProgressRange(int maximum) {
  // The toolkit draws a range of 0..0 as an endlessly moving busy bar; a
  // one-entry run shows the same empty bar with a range of 0..1.
  ui_.pbOper->setMaximum(std::max(maximum, 1));
  ui_.pbOper->setMinimum(0);
  ui_.pbOper->setValue(0);
}

void TfrmMain::SetProgress(int position) {
  ClearRunEnd();  // a run nested in this one may have left its line
  ui_.pbOper->setValue(position);
}

// A run that writes a descriptor names its phase on the bar; drawing keeps
// the codes' progress, the other phases show pages written or, where they
// cannot count, the toolkit's busy bar.
void TfrmMain::SetPhase(RunPhase phase, int done, int total) {
  ClearRunEnd();
  ui_.pbOper->SetPhase(FromCp1251(phaseTexts_[static_cast<std::size_t>(phase)]));
  if (phase != RunPhase::Drawing) {
    ui_.pbOper->setRange(0, total);
    ui_.pbOper->setValue(done);
  }
}

// ---- composed font and preview ----

void TfrmMain::SetComposedFace(const std::string& faceName) {
  if (faceName.empty()) {
    return;
  }
  composedFont_.SetFaceName(faceName);
  QFont font = ui_.lbFontPrev->font();
  font.setFamily(FromCp1251(std::string(composedFont_.FaceName())));
  ui_.lbFontPrev->setFont(font);
}

void TfrmMain::FontListClick() {
  SetComposedFace(ToCp1251(ui_.FontList->SelectedFace()));
  UpdatePreview();
}

// A click on the entry that is selected already changes no selection, yet it
// applies that face when the label shows another (the custom font's, until it
// was unticked). A click that changes the selection has applied it already.
void TfrmMain::FontListItemClicked() {
  const std::string face = ToCp1251(ui_.FontList->SelectedFace());
  if (!face.empty() && face != composedFont_.FaceName()) {
    FontListClick();
  }
}

void TfrmMain::cbItalicClick() {
  const bool bold = ui_.cbBold->isChecked();
  const bool italic = ui_.cbItalic->isChecked();
  composedFont_.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  composedFont_.lfItalic = italic ? 1 : 0;
  QFont font = ui_.lbFontPrev->font();
  font.setBold(bold);
  font.setItalic(italic);
  ui_.lbFontPrev->setFont(font);
  UpdatePreview();
}

void TfrmMain::cedFontColChange() {
  QPalette palette = ui_.lbFontPrev->palette();
  palette.setColor(QPalette::WindowText, ToQColor(ui_.cedFontCol->SelectedColor()));
  ui_.lbFontPrev->setPalette(palette);
  UpdatePreview();
}

void TfrmMain::sedOkontChange() { UpdatePreview(); }

void TfrmMain::UpdateCaption(QGroupBox* group, const QSlider* slider) {
  group->setTitle(group->property(kHintProperty).toString() + QStringLiteral(" [") +
                  QString::number(slider->value()) + QStringLiteral("]"));
  UpdatePreview();
}

void TfrmMain::tbFHalfTrChange() { UpdateCaption(ui_.gbFHalfTr, ui_.tbFHalfTr); }
void TfrmMain::tbEHalfTrChange() { UpdateCaption(ui_.gbEHalfTr, ui_.tbEHalfTr); }
void TfrmMain::tbBgHalfTrChange() { UpdateCaption(ui_.gbBgHalfTr, ui_.tbBgHalfTr); }

// The custom font file is registered twice: with the text service, which
// draws the glyphs, and with the toolkit's font database, so that the preview
// label shows the same face although it is not installed.
void TfrmMain::RegisterCustomFont(const std::string& path) {
  customFont_.emplace(path);
  if (!customFont_->Registered()) {
    customFont_.reset();
    return;
  }
  RegisteredFontFile = path;
  appFontId_ = QFontDatabase::addApplicationFont(QString::fromStdString(path));
}

void TfrmMain::UnregisterCustomFont() {
  customFont_.reset();
  RegisteredFontFile.clear();
  if (appFontId_ >= 0) {
    QFontDatabase::removeApplicationFont(appFontId_);
    appFontId_ = -1;
  }
}

void TfrmMain::gbOtherFontCheckBoxClick() {
  UnregisterCustomFont();
  if (ui_.gbOtherFont->isChecked()) {
    const std::string path = ui_.edoFont->text().toStdString();
    RegisterCustomFont(path);
    const std::string faceName = GetFontFileFaceName(path);
    if (!path.empty() && (!customFont_ || faceName.empty())) {
      RefuseFontFile(path);
      return;
    }
    SetComposedFace(faceName);
    const QStringList families = QFontDatabase::applicationFontFamilies(appFontId_);
    if (!faceName.empty() && !families.isEmpty()) {
      QFont font = ui_.lbFontPrev->font();
      font.setFamily(families.front());
      ui_.lbFontPrev->setFont(font);
    }
    ui_.FontList->setEnabled(false);
  } else {
    ui_.FontList->setEnabled(true);
  }
  UpdatePreview();
}

// A file that holds no usable face is said so, and the face of the list is
// taken again, so that the sample, the preview and the export all show it.
void TfrmMain::RefuseFontFile(const std::string& path) {
  UnregisterCustomFont();
  dialogs_.ErrorBox(LanguageMessage(MessageText::NoUsableFace).replace(QStringLiteral("{path}"), QString::fromStdString(path)));
  ui_.gbOtherFont->setChecked(false);  // its handler enables the list again
  SetComposedFace(ToCp1251(ui_.FontList->SelectedFace()));
  UpdatePreview();
}

void TfrmMain::edoFontButtonClick() {
  const std::optional<QString> file = dialogs_.ChooseFontFile();
  if (!file) {
    return;
  }
  ui_.edoFont->setText(*file);
  gbOtherFontCheckBoxClick();
}

// A fallback font file: refused with the file's name when the settings could
// not keep it in their list.
void TfrmMain::FallbackFileWanted() {
  const std::optional<QString> file = dialogs_.ChooseFontFile();
  if (file && !ui_.lwFallbacks->AddEntry(*file)) {
    dialogs_.ErrorBox(QStringLiteral("%1: %2").arg(*file, QStringLiteral("the name holds \"|\", which separates the fallbacks")));
  }
}

void TfrmMain::btedOutFolderButtonClick() {
  const std::optional<QString> folder = dialogs_.ChooseFolder(ui_.btedOutFolder->text());
  if (folder) {
    ui_.btedOutFolder->setText(*folder);
  }
}

void TfrmMain::cbCharsetChange() {
  composedFont_.lfCharSet = CharsetOfRow(ui_.cbCharset->currentIndex());
  UpdateNamePreview();
}

// The name the list's first code gets with the name format and offset as
// they are typed: "А → 0410.png", or why the format gives no name.
void TfrmMain::UpdateNamePreview() {
  if (!shown_) {
    return;  // the settings are not loaded yet
  }
  const NamePreview preview = PreviewFirstName(CodesText(), Options(), composedFont_.lfCharSet);
  QString text;
  if (preview.found && preview.error.empty()) {
    const QString name = QString::fromStdString(preview.name);
    text = preview.character ? QString::fromUcs4(&*preview.character, 1) + QStringLiteral(" \u2192 ") + name : name;
  } else if (preview.found) {
    text = FromCoreMessage(preview.error.c_str());
  }
  ui_.lbNamePreview->setText(ui_.lbNamePreview->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                                                          ui_.lbNamePreview->width()));
  ui_.lbNamePreview->setToolTip(text);
}

// What applies to the chosen descriptor: nothing of the metrics page without
// one, no page size or padding in the files layout. Controls that do not
// apply are disabled; their tool tips say when they apply.
void TfrmMain::UpdateMetricsControls() {
  const bool described = ui_.cbFntFormat->currentIndex() > 0;
  const bool atlas = described && ui_.cbFntLayout->currentIndex() == static_cast<int>(GlyphLayout::Atlas);
  for (QWidget* control : {static_cast<QWidget*>(ui_.cbFntLayout), static_cast<QWidget*>(ui_.cbKerning),
                           static_cast<QWidget*>(ui_.edFntName)}) {
    control->setEnabled(described);
  }
  for (QWidget* control : {static_cast<QWidget*>(ui_.sedPageWidth), static_cast<QWidget*>(ui_.sedPageHeight),
                           static_cast<QWidget*>(ui_.sedPadding), static_cast<QWidget*>(ui_.cbPot)}) {
    control->setEnabled(atlas);
  }
  // The described images take the page bit depth: its choice stands where
  // the bit depth does, so the window never shows a depth it does not write.
  ui_.rgBit->setVisible(!described);
  ui_.rgPageBit->setVisible(described);
}

// Rigidity and smoothing shape the tinted model's shades alone; the engine
// models take the coverage as it is. A distance field (a spread above 0)
// is the outline's distance in alpha in the glyph colour: no edging, no
// background, no glyph opacity and no tint apply to it.
void TfrmMain::cbAlphaChange() {
  const bool field = ui_.sedSdf->value() > 0;
  const bool tinted = ui_.cbAlpha->currentIndex() <= static_cast<int>(AlphaModel::Tinted);
  ui_.seClType->setEnabled(tinted && !field);
  ui_.cbSmoothing->setEnabled(tinted && !field);
  for (QWidget* control : {static_cast<QWidget*>(ui_.sedOkont), static_cast<QWidget*>(ui_.cedOkonCol),
                           static_cast<QWidget*>(ui_.gbEHalfTr), static_cast<QWidget*>(ui_.cedBackCol),
                           static_cast<QWidget*>(ui_.gbBgHalfTr), static_cast<QWidget*>(ui_.gbFHalfTr)}) {
    control->setEnabled(!field);
  }
  UpdatePreview();
}

void TfrmMain::btCodesFromClick() {
  const std::optional<QString> path = dialogs_.ChooseTextFile();
  if (!path) {
    return;
  }
  // Only a regular file is read: opening a FIFO would wait for a writer and
  // freeze the window.
  if (const QFileInfo info(*path); info.exists() && !info.isFile()) {
    dialogs_.ErrorBox(QStringLiteral("%1: %2").arg(*path, QStringLiteral("not a regular file")));
    return;
  }
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) {
    dialogs_.ErrorBox(QStringLiteral("%1: %2").arg(*path, file.errorString()));
    return;
  }
  const QByteArray bytes = file.readAll();
  const int row = ui_.cbCharset->currentIndex();
  try {
    const std::string codes =
        CodeListFromText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                         KindOfCharsetRow(row), CharsetOfRow(row));
    ui_.edCodes->setText(QString::fromStdString(codes));
  } catch (const ECodeTextError& error) {
    dialogs_.ErrorBox(*path + QStringLiteral(": ") + QString::fromStdString(error.what()));
  }
}

// Fills the code field with every character the face has, folded into
// ranges: what users of large faces want instead of typing ranges.
void TfrmMain::btCodesFromFaceClick() {
  const int row = ui_.cbCharset->currentIndex();
  const std::string codes = CodeListOfFace(composedFont_, KindOfCharsetRow(row));
  if (codes.empty()) {
    dialogs_.ErrorBox(LanguageMessage(MessageText::NoFaceCharacters));
    return;
  }
  ui_.edCodes->setText(QString::fromStdString(codes));
}

// A message of the language table in the chosen language.
QString TfrmMain::LanguageMessage(MessageText message) const {
  return FromCp1251(messageTexts_[static_cast<std::size_t>(message)]);
}

void TfrmMain::rgPaintClick() { UpdatePreview(); }

void TfrmMain::UpdatePreview() {
  if (!ui_.gbPreview->isChecked()) {
    return;
  }
  const LOGFONT record = composedFont_;
  const RunOptions options = Options();
  const std::unique_ptr<TPNGFont> image =
      RenderPreview(record, options.glyph, PreviewText(options.kind), options.encoder.bitDepth);
  if (image) {
    ui_.pngPreview->SetImage(*image, options.glyph.alpha == AlphaModel::Premultiplied);
    const int percent = ui_.pngPreview->ShownPercent();
    ui_.lbPreviewScale->setText(percent < 100 ? QStringLiteral("%1 %").arg(percent) : QString());
  }
}

// The text the preview draws: the one typed above it, or the language's
// sample.
GlyphText TfrmMain::PreviewText(CodeKind kind) const {
  const QString typed = ui_.edPreviewText->text();
  if (!typed.isEmpty()) {
    return TypedGlyphText(typed.toStdString(), kind, composedFont_.lfCharSet);
  }
  return SampleGlyphText(ReadPreviewSample(lini_, ToCp1251(ui_.cbLang->currentText())), kind);
}

}  // namespace glyphory
