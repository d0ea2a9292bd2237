// The preview, the composed font, the custom font file and the small handlers.
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <QLineEdit>
#include "batch/stop_flag.h"
#include "platform/font_registry.h"
#include "settings/ini_store.h"
#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/font_list.h"
#include "ui/image_button.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

// Every test opens the window on settings that give only the face DejaVu Sans; other settings take
// the window's defaults.
class HandlersTest : public WindowTest {
 protected:
  void SetUp() override {
    WriteSettings("[font]\nname=DejaVu Sans\n");
    Open();
  }
  // The image the preview button holds, not what it paints; Shown() is the painted form.
  QImage PreviewImage() { return Find<TPngButton>("pngPreview")->Image(); }
  void SetPreview(bool on) { Find<QGroupBox>("gbPreview")->setChecked(on); }
};

// The preview starts unticked: no image and a disabled button, even after a size change. Ticking
// renders a sample wider than tall.
TEST_F(HandlersTest, PreviewOffKeepsTheImageAndTickingRendersTheSample) {
  Find<QSpinBox>("sedFontSize")->setValue(30);
  EXPECT_TRUE(PreviewImage().isNull());
  EXPECT_FALSE(Find<TPngButton>("pngPreview")->isEnabled());

  SetPreview(true);
  const QImage first = PreviewImage();
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(Find<TPngButton>("pngPreview")->isEnabled());
  EXPECT_GT(first.width(), first.height());

  // With the preview off, a colour change neither re-renders nor enables: the held image stays the
  // earlier one.
  SetPreview(false);
  Find<TColorSwatch>("cedFontCol")->SetSelectedColor(0x0000FF);
  EXPECT_EQ(PreviewImage(), first);
  EXPECT_FALSE(Find<TPngButton>("pngPreview")->isEnabled());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Smoothing and rigidity leave the preview image identical, while a colour change alters it.
TEST_F(HandlersTest, SmoothingAndRigidityDoNotChangeThePreviewButColoursDo) {
  Find<QSpinBox>("sedFontSize")->setValue(30);
  SetPreview(true);
  const QImage first = PreviewImage();
  Find<QCheckBox>("cbSmoothing")->setChecked(true);
  Find<QSpinBox>("seClType")->setValue(100);
  EXPECT_EQ(PreviewImage(), first);
  Find<TColorSwatch>("cedFontCol")->SetSelectedColor(0x0000FF);
  EXPECT_NE(PreviewImage(), first);
}

// The combo index is not the charset value stored in the record: index 14 gives lfCharSet 204 and
// index 17 gives 255. A charset change alone does not redraw the preview.
TEST_F(HandlersTest, ACharsetChangeReachesTheFontButNotThePreviewUntilTheNextRefresh) {
  Find<QSpinBox>("sedFontSize")->setValue(30);
  SetPreview(true);
  const QImage first = PreviewImage();
  Find<QComboBox>("cbCharset")->setCurrentIndex(14);
  EXPECT_EQ(window->FontRecord().lfCharSet, 204);
  EXPECT_EQ(PreviewImage(), first);
  Find<QComboBox>("cbCharset")->setCurrentIndex(17);
  EXPECT_EQ(window->FontRecord().lfCharSet, 255);
}

TEST_F(HandlersTest, AnEmptySampleGivesTheErrorBoxAtEveryRefresh) {
  // Writes a language table whose fontPrev sample is empty, then selects that language.
  WriteFileBytes(folder + "lang.ini", "[\xF0\xF3\xF1\xF1\xEA\xE8\xE9]\nfontPrev=\n");
  auto* languages = Find<QComboBox>("cbLang");
  languages->addItem(QStringLiteral("русский"));
  languages->setCurrentIndex(0);
  SetPreview(true);
  // Each preview refresh with an empty sample reports again: one box on ticking, a second on the
  // size change. The image stays null.
  EXPECT_EQ(dialogs.errors.size(), 1);
  Find<QSpinBox>("sedFontSize")->setValue(12);
  EXPECT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(PreviewImage().isNull());
}

// Bold and italic are set separately in the record (FW_BOLD or FW_NORMAL weight, italic 1).
// Clearing bold leaves italic set. The sample label's font follows both.
TEST_F(HandlersTest, BoldAndItalicComposeTheFontStyle) {
  Find<QCheckBox>("cbBold")->setChecked(true);
  Find<QCheckBox>("cbItalic")->setChecked(true);
  EXPECT_EQ(window->FontRecord().lfWeight, FW_BOLD);
  EXPECT_EQ(window->FontRecord().lfItalic, 1);
  EXPECT_TRUE(Find<QLabel>("lbFontPrev")->font().bold());
  Find<QCheckBox>("cbBold")->setChecked(false);
  EXPECT_EQ(window->FontRecord().lfWeight, FW_NORMAL);
  EXPECT_EQ(window->FontRecord().lfItalic, 1);
  EXPECT_TRUE(Find<QLabel>("lbFontPrev")->font().italic());
}

TEST_F(HandlersTest, OpacityCaptionsShowTheTrackBarPosition) {
  Find<QSlider>("tbFHalfTr")->setValue(128);
  EXPECT_EQ(Find<QGroupBox>("gbFHalfTr")->title(), QStringLiteral("Полупрозрачность [128]"));
  Find<QSlider>("tbBgHalfTr")->setValue(300);
  // The slider's range stops at 255, so asking for 300 shows 255 in the caption.
  EXPECT_EQ(Find<QGroupBox>("gbBgHalfTr")->title(), QStringLiteral("Полупрозрачность [255]"));
}

// StopRequested is a shared flag, so it is cleared first to make sure the click is what sets it.
// With no run, the panels stay enabled.
TEST_F(HandlersTest, StopWithoutARunOnlySetsTheFlag) {
  StopRequested = false;
  Find<QPushButton>("bbtStop")->click();
  EXPECT_TRUE(StopRequested);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(HandlersTest, TheFolderPickerFillsTheOutputFolderAndCancelChangesNothing) {
  auto* folderEdit = Find<TButtonEdit>("btedOutFolder");
  const QString before = folderEdit->text();
  dialogs.folderReplies << QStringLiteral("/tmp/chosen");
  folderEdit->Button()->click();
  EXPECT_EQ(folderEdit->text(), QStringLiteral("/tmp/chosen"));
  // The picker starts from the edit's text as it was before the click. The second click finds no
  // queued reply, which cancels and keeps the chosen path.
  EXPECT_EQ(dialogs.folderStarts, QStringList{before});
  folderEdit->Button()->click();  // cancelled
  EXPECT_EQ(folderEdit->text(), QStringLiteral("/tmp/chosen"));
}

// A face whose full name is longer than the record's 31 characters.
const std::string kLongNamedFont = TestFontPath("DejaVuSansCondensed-BoldOblique.ttf");

TEST_F(HandlersTest, TickingTheCustomFontRegistersItsFileAndUntickingRemovesIt) {
  auto* custom = Find<QGroupBox>("gbOtherFont");
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(kLongNamedFont));
  custom->setChecked(true);
  // Lets the queued font-change handling run before the registration and face are checked.
  QCoreApplication::processEvents();  // the font list refills after the font-change broadcast
  EXPECT_EQ(RegisteredFontFile, kLongNamedFont);
  EXPECT_TRUE(FontRegistry::Instance().IsAdded(kLongNamedFont));
  EXPECT_FALSE(Find<TFontListBox>("FontList")->isEnabled());
  // FaceName keeps 31 characters: "DejaVu Sans Condensed Bold Oblique" is cut to "DejaVu Sans
  // Condensed Bold Obli".
  EXPECT_EQ(window->FontRecord().FaceName(), "DejaVu Sans Condensed Bold Obli");

  custom->setChecked(false);
  EXPECT_TRUE(RegisteredFontFile.empty());
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(kLongNamedFont));
  EXPECT_TRUE(Find<TFontListBox>("FontList")->isEnabled());
  EXPECT_EQ(window->FontRecord().FaceName(), "DejaVu Sans Condensed Bold Obli");  // until the list is clicked
}

// Picking a file while ticked drops the old registration before adding the new one. Destroying the
// window releases whatever is still registered.
TEST_F(HandlersTest, PickingAnotherFileReplacesTheRegistrationAndDestructionReleasesIt) {
  const std::string first = TestFontPath("DejaVuSans.ttf");
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(first));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  ASSERT_TRUE(FontRegistry::Instance().IsAdded(first));

  dialogs.fontFileReplies << QString::fromStdString(kLongNamedFont);
  Find<TButtonEdit>("edoFont")->Button()->click();
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(first));
  EXPECT_TRUE(FontRegistry::Instance().IsAdded(kLongNamedFont));
  EXPECT_EQ(Find<TButtonEdit>("edoFont")->text().toStdString(), kLongNamedFont);

  Find<TButtonEdit>("edoFont")->Button()->click();  // cancelled: nothing changes
  EXPECT_EQ(RegisteredFontFile, kLongNamedFont);

  window.reset();
  EXPECT_TRUE(RegisteredFontFile.empty());
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(kLongNamedFont));
}

// Ticking the font file with no path yet: nothing registered, the list
// disabled, the face as it was, nothing reported (the user picks the file
// next).
TEST_F(HandlersTest, AFontFileTickedWithoutAPathWaitsForOne) {
  // Taken before ticking, so the check compares against the face the list had.
  const std::string before(window->FontRecord().FaceName());
  Find<TButtonEdit>("edoFont")->setText(QString());
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  EXPECT_TRUE(RegisteredFontFile.empty());
  EXPECT_FALSE(Find<TFontListBox>("FontList")->isEnabled());
  EXPECT_EQ(window->FontRecord().FaceName(), before);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A file that is not a font: its message, naming the file, and the face of
// the list again for the sample, the preview and the export alike.
TEST_F(HandlersTest, AFileThatIsNotAFontIsSaidSoAndTheListsFaceIsUsed) {
  const std::string path = dir.File("notafont.ttf");
  WriteFileBytes(path, "plain text");
  // A face other than SetUp's DejaVu Sans, so the fallback to the list's face can be told apart
  // from the default.
  Find<TFontListBox>("FontList")->SelectFace(QStringLiteral("DejaVu Serif"));
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(path));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  EXPECT_TRUE(RegisteredFontFile.empty());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QString::fromStdString(path))) << dialogs.errors.front().toStdString();
  // The failed file also unticks the box and re-enables the list.
  EXPECT_FALSE(Find<QGroupBox>("gbOtherFont")->isChecked());
  EXPECT_TRUE(Find<TFontListBox>("FontList")->isEnabled());
  EXPECT_EQ(std::string(window->FontRecord().FaceName()), "DejaVu Serif");
  EXPECT_EQ(Find<QLabel>("lbFontPrev")->font().family(), QStringLiteral("DejaVu Serif"));
}

// Two rounds show that an untick leaves nothing behind that would stop or double the next tick's
// registration.
TEST_F(HandlersTest, EveryTickRegistersACopiedFontOnceAndEveryUntickRemovesIt) {
  const std::string copy = dir.File("Copied.ttf");
  WriteFileBytes(copy, ReadFileBytes(TestFontPath("DejaVuSerif.ttf")));
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(copy));
  auto* custom = Find<QGroupBox>("gbOtherFont");
  for (int round = 0; round < 2; ++round) {
    custom->setChecked(true);
    EXPECT_EQ(RegisteredFontFile, copy);
    EXPECT_EQ(window->FontRecord().FaceName(), "DejaVu Serif");
    EXPECT_EQ(Find<QLabel>("lbFontPrev")->font().family(), QStringLiteral("DejaVu Serif"));
    custom->setChecked(false);
    EXPECT_TRUE(RegisteredFontFile.empty());
    EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy)) << "round " << round;
  }
  // False here means there was nothing left to remove.
  EXPECT_FALSE(FontRegistry::Instance().RemoveFontFile(copy));  // no registration left over
}

// close() runs before destruction so the window's closing handling runs. The reopened window then
// keeps the path but starts unticked, with nothing registered.
TEST_F(HandlersTest, ClosingWhileTickedReleasesTheFileAndTheNextStartIsUntickedWithThePathKept) {
  const std::string copy = dir.File("Copied.ttf");
  WriteFileBytes(copy, ReadFileBytes(TestFontPath("DejaVuSans.ttf")));
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(copy));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  ASSERT_TRUE(FontRegistry::Instance().IsAdded(copy));

  window->close();
  window.reset();
  EXPECT_TRUE(RegisteredFontFile.empty());
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy));

  Open();
  EXPECT_FALSE(Find<QGroupBox>("gbOtherFont")->isChecked());
  EXPECT_EQ(Find<TButtonEdit>("edoFont")->text().toStdString(), copy);
  EXPECT_TRUE(Find<TFontListBox>("FontList")->isEnabled());
  EXPECT_TRUE(RegisteredFontFile.empty());
}

TEST_F(HandlersTest, ClickingAFontListEntryComposesItsFace) {
  auto* list = Find<TFontListBox>("FontList");
  ASSERT_TRUE(list->SelectFace(QStringLiteral("DejaVu Serif")));
  EXPECT_EQ(window->FontRecord().FaceName(), "DejaVu Serif");
  EXPECT_EQ(Find<QLabel>("lbFontPrev")->font().family(), QStringLiteral("DejaVu Serif"));
}

// A copy of DejaVu Sans under the family name "Qyzzor Sans", which no
// installed font has: the family is rewritten in the name table's ASCII and
// UTF-16 strings.
std::string NotInstalledFont(const std::string& path) {
  // Works on the bytes of the shipped DejaVu Sans file.
  std::string bytes = ReadFileBytes(TestFontPath("DejaVuSans.ttf"));
  const auto replaceAll = [&bytes](const std::string& from, const std::string& to) {
    // "DejaVu" and "Qyzzor" have the same length, so offsets and table sizes in the file stay
    // valid. The search resumes after each replacement.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
      bytes.replace(at, from.size(), to);
    }
  };
  replaceAll("DejaVu", "Qyzzor");
  // The explicit length of 12 keeps the embedded zero bytes; without it the string would end at
  // the first one. Each letter is preceded by a zero byte, as big-endian UTF-16 stores ASCII
  // letters.
  replaceAll(std::string("\0D\0e\0j\0a\0V\0u", 12), std::string("\0Q\0y\0z\0z\0o\0r", 12));
  WriteFileBytes(path, bytes);
  return path;
}

TEST_F(HandlersTest, TheSampleLabelDrawsACustomFontThatIsNotInstalled) {
  const std::string path = NotInstalledFont(dir.File("qyzzor.ttf"));
  // Precondition: no installed family already has the name, so the label can only draw it from the
  // file.
  ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Qyzzor Sans")));
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(path));
  auto* custom = Find<QGroupBox>("gbOtherFont");
  custom->setChecked(true);
  EXPECT_EQ(window->FontRecord().FaceName(), "Qyzzor Sans");
  EXPECT_EQ(QFontInfo(Find<QLabel>("lbFontPrev")->font()).family(), QStringLiteral("Qyzzor Sans"));

  custom->setChecked(false);  // withdrawn from the toolkit too
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Qyzzor Sans")));
}

// Sends a left click to the entry, as the mouse does.
void ClickEntry(QListWidget& list, const QListWidgetItem& item) {
  // The item's centre in viewport coordinates; press and release both go to the viewport, which
  // takes the list's mouse input.
  const QPoint at = list.visualItemRect(&item).center();
  const QPoint global = list.viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &release);
}

// After the custom font is unticked the list still highlights the face it
// had, while the label and the preview use the file's face: a click on that
// highlighted entry applies it.
TEST_F(HandlersTest, ClickingTheAlreadySelectedEntryAppliesItsFace) {
  // Precondition: SetUp's face is the one highlighted.
  auto* list = Find<TFontListBox>("FontList");
  ASSERT_EQ(list->SelectedFace(), QStringLiteral("DejaVu Sans"));
  Find<TButtonEdit>("edoFont")->setText(QString::fromStdString(TestFontPath("DejaVuSerif.ttf")));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  Find<QGroupBox>("gbOtherFont")->setChecked(false);
  // Unticking left the file's face in the record while the list still highlights DejaVu Sans.
  ASSERT_EQ(window->FontRecord().FaceName(), "DejaVu Serif");

  // The selection does not change, so only the click itself can reapply the face.
  ClickEntry(*list, *list->selectedItems().front());
  EXPECT_EQ(list->SelectedFace(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(window->FontRecord().FaceName(), "DejaVu Sans");
  EXPECT_EQ(Find<QLabel>("lbFontPrev")->font().family(), QStringLiteral("DejaVu Sans"));
}

// Each browse button must accept Tab focus and come right after its edit in the focus chain.
TEST_F(HandlersTest, BothBrowseButtonsFollowTheirEditInTheTabOrder) {
  for (const char* name : {"btedOutFolder", "edoFont"}) {
    const auto* edit = Find<TButtonEdit>(name);
    EXPECT_TRUE(edit->Button()->focusPolicy() & Qt::TabFocus) << name;
    EXPECT_EQ(edit->Edit()->nextInFocusChain(), edit->Button()) << name;
  }
}

// Transparent pixels of the preview lie over a light checkerboard, so a white
// outline and the background opacity can be seen.
TEST_F(HandlersTest, ThePreviewShowsTransparentPixelsOverALightCheckerboard) {
  // Makes the background fully transparent, so the checkerboard shows through.
  Find<QSlider>("tbBgHalfTr")->setValue(0);  // fuchsia, fully transparent
  Find<QSpinBox>("sedFontSize")->setValue(40);
  SetPreview(true);
  const QImage image = PreviewImage();
  ASSERT_EQ(qAlpha(image.pixel(1, 1)), 0);
  // Two pixels one checker square apart are both transparent in the image, so any difference in
  // the shown colour comes from the checkerboard.
  ASSERT_EQ(qAlpha(image.pixel(1 + TPngButton::kCheckerSize, 1)), 0);
  // RGB32 drops alpha, giving the colour actually painted.
  const QImage shown = Find<TPngButton>("pngPreview")->Shown().convertToFormat(QImage::Format_RGB32);
  const QRgb first = shown.pixel(1, 1);
  const QRgb next = shown.pixel(1 + TPngButton::kCheckerSize, 1);
  EXPECT_NE(first, next);
  for (const QRgb square : {first, next}) {
    EXPECT_GE(qGray(square), 200);
    EXPECT_EQ(qGreen(square), qBlue(square));  // grey, not the fuchsia of the background
  }
}

// A disabled swatch still shows its colour, dimmed.
TEST_F(HandlersTest, ADisabledSwatchKeepsShowingItsColourDimmed) {
  // The swatch takes colours with red in the low byte, as 0x0000FF showing qRgb(255, 0, 0)
  // confirms.
  auto* swatch = Find<TColorSwatch>("cedFontCol");
  swatch->SetSelectedColor(0x0000FF);  // red
  const QPoint centre = swatch->rect().center();
  // Grabs the painted widget and samples its centre, inside the colour area.
  const QRgb enabled = swatch->grab().toImage().pixel(centre);
  Find<QGroupBox>("gbFont")->setEnabled(false);
  const QRgb disabled = swatch->grab().toImage().pixel(centre);
  EXPECT_EQ(enabled, qRgb(255, 0, 0));
  EXPECT_NE(disabled, enabled);
  // Dimmed but still plainly red: red exceeds both green and blue by more than 40.
  EXPECT_GT(qRed(disabled), qGreen(disabled) + 40);
  EXPECT_GT(qRed(disabled), qBlue(disabled) + 40);
}

// The preview draws a text the user types (any character: it is stored as
// UTF-8), the language's sample when the field is empty, and says its scale
// when it shrinks the image to fit.
TEST_F(HandlersTest, ThePreviewDrawsTheTypedTextAndSaysItsScale) {
  Find<QComboBox>("cbCharset")->setCurrentIndex(18);  // UNICODE
  Find<TFontListBox>("FontList")->SelectFace(QStringLiteral("Droid Sans Fallback"));
  Find<QSpinBox>("sedFontSize")->setValue(20);
  SetPreview(true);
  const QImage sample = PreviewImage();
  auto* text = Find<QLineEdit>("edPreviewText");
  text->setText(QStringLiteral("中文"));
  const QImage typed = PreviewImage();
  EXPECT_NE(typed, sample);
  EXPECT_LT(typed.width(), sample.width());  // two glyphs, not the sample's many
  EXPECT_TRUE(Find<QLabel>("lbPreviewScale")->text().isEmpty());  // 20 px fits

  // At 100 px the image is shrunk. The label reads "N %", with N below 100 and equal to the
  // button's ShownPercent.
  Find<QSpinBox>("sedFontSize")->setValue(100);
  const QString scale = Find<QLabel>("lbPreviewScale")->text();
  EXPECT_TRUE(scale.endsWith(QStringLiteral(" %"))) << scale.toStdString();
  // chopped(2) strips the trailing " %" before parsing.
  EXPECT_LT(scale.chopped(2).toInt(), 100);
  EXPECT_EQ(scale.chopped(2).toInt(), Find<TPngButton>("pngPreview")->ShownPercent());

  // An empty field brings back the language sample; going back to size 20 gives the very first
  // image again.
  text->clear();
  Find<QSpinBox>("sedFontSize")->setValue(20);
  EXPECT_EQ(PreviewImage(), sample);

  // The typed text, including a character outside the BMP, is saved on close and read back as the
  // same text when the window reopens.
  text->setText(QStringLiteral("中😀"));
  window->close();
  EXPECT_EQ(TIniStore(SettingsPath()).ReadString("common", "PreviewText", ""), "中😀");
  Open();
  EXPECT_EQ(Find<QLineEdit>("edPreviewText")->text(), QStringLiteral("中😀"));
}

// The face list marks the faces with colour glyphs, and the preview draws a
// colour face's emoji in its own colours (Noto Color Emoji's grinning face is
// yellow), where DejaVu Sans draws its outline glyph in the glyph colour.
TEST_F(HandlersTest, TheFaceListMarksColourFacesAndThePreviewShowsTheirColours) {
  // Looks up a family by exact name, ignoring case; a missing family gives a null icon, which
  // fails the check instead of crashing.
  auto* faces = Find<TFontListBox>("FontList");
  const auto mark = [&](const char* family) {
    const QList<QListWidgetItem*> found = faces->findItems(QString::fromLatin1(family), Qt::MatchFixedString);
    return found.isEmpty() ? QIcon() : found.front()->icon();
  };
  EXPECT_FALSE(mark("Noto Color Emoji").isNull());
  EXPECT_TRUE(mark("DejaVu Sans").isNull());
  auto* fallbackFaces = Find<QComboBox>("cbFallbackFace");  // the fallback page's faces carry it too
  EXPECT_FALSE(fallbackFaces->itemIcon(fallbackFaces->findText(QStringLiteral("Noto Color Emoji"))).isNull());
  EXPECT_TRUE(fallbackFaces->itemIcon(fallbackFaces->findText(QStringLiteral("DejaVu Sans"))).isNull());

  Find<QComboBox>("cbCharset")->setCurrentIndex(18);  // UNICODE
  Find<QSpinBox>("sedFontSize")->setValue(32);
  Find<QLineEdit>("edPreviewText")->setText(QStringLiteral("😀"));
  SetPreview(true);
  // Counts opaque, yellow pixels: alpha and red above 200, green above 150, blue below 100.
  const auto yellowPixels = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        count += pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() > 150 && pixel.blue() < 100 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_EQ(yellowPixels(PreviewImage()), 0);  // DejaVu Sans
  ASSERT_TRUE(faces->SelectFace(QStringLiteral("Noto Color Emoji")));
  const QImage colour = PreviewImage();
  // The colour face's image is exactly the font size tall.
  EXPECT_EQ(colour.height(), 32);
  EXPECT_GT(yellowPixels(colour), 200);  // most of the face's 34 x 32 pixels
}

}  // namespace
}  // namespace glyphory::test
