// Loading and saving the settings file through the window's controls.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSlider>
#include <QSpinBox>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/font_registry.h"
#include "settings/ini_store.h"
#include "settings/settings_keys.h"
#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/font_list.h"
#include "ui/radio_group.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Sections and their keys in file order.
Layout ReadLayout(const std::string& path) {
  Layout layout;
  // The whole file is read at once and split on newlines, so the last line is taken even without a
  // trailing newline.
  std::istringstream lines(ReadFileBytes(path));
  std::string line;
  while (std::getline(lines, line)) {
    // A CRLF file would otherwise leave "\r" at the end of each line. A header "[font]\r" would
    // then lose the "\r" instead of the "]" and give "font]", and key names would not match
    // either.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    // A header is any line of two or more characters that starts with "["; the last character is
    // dropped without checking it is "]". For example "[save]" gives "save".
    if (line.size() > 1 && line.front() == '[') {
      layout.push_back({line.substr(1, line.size() - 2), {}});
    } else if (const auto eq = line.find('='); eq != std::string::npos && !layout.empty()) {
      layout.back().second.push_back(line.substr(0, eq));
    }
  }
  return layout;
}

using SettingsTest = WindowTest;

TEST_F(SettingsTest, FirstStartShowsEveryDefaultAndTheFirstCloseWritesTheKeysInOrder) {
  // No settings file was written beforehand, so every control shows its default.
  Open();
  EXPECT_EQ(Find<TButtonEdit>("btedOutFolder")->text().toStdString(), folder + "out");
  EXPECT_EQ(Find<TColorSwatch>("cedFontCol")->SelectedColor(), clBlack);
  EXPECT_EQ(Find<TColorSwatch>("cedOkonCol")->SelectedColor(), clWhite);
  EXPECT_EQ(Find<QSpinBox>("sedOkont")->value(), 1);
  EXPECT_EQ(Find<TColorSwatch>("cedBackCol")->SelectedColor(), clFuchsia);
  EXPECT_EQ(Find<QSlider>("tbFHalfTr")->value(), 240);
  EXPECT_EQ(Find<QSlider>("tbEHalfTr")->value(), 240);
  EXPECT_EQ(Find<QSlider>("tbBgHalfTr")->value(), 0);
  EXPECT_EQ(Find<TRadioGroup>("rgBit")->ItemIndex(), 0);
  EXPECT_EQ(Find<QComboBox>("cbFilter")->currentText(), QStringLiteral("All"));
  EXPECT_EQ(Find<QSlider>("tbCompress")->value(), 9);
  EXPECT_EQ(Find<QComboBox>("cbCharset")->currentText(), QStringLiteral("DEFAULT_CHARSET"));
  EXPECT_EQ(Find<QSpinBox>("seClType")->value(), 40);
  EXPECT_EQ(Find<QSpinBox>("sedFontSize")->value(), 10);
  EXPECT_EQ(Find<TRadioGroup>("rgPxPT")->ItemIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("edCodes")->text(), QStringLiteral("32-126,168,176,184,192-255"));
  // The button is visible by default; later tests find it hidden when bmp=0 is stored or when
  // start-up stops early.
  EXPECT_FALSE(Find<QPushButton>("bbtStartBMP")->isHidden());
  // Verdana is not installed here: the list shows the face that will be drawn.
  const QString drawn = QString::fromStdString(FontRegistry::Instance().MatchedFamily("Verdana"));
  EXPECT_EQ(Find<TFontListBox>("FontList")->SelectedFace(), drawn);
  EXPECT_EQ(window->FontRecord().FaceName(), drawn.toStdString());
  EXPECT_TRUE(dialogs.errors.isEmpty());

  window->close();
  // Each section and each key within it must appear in this exact order; a key missing, added or
  // moved fails the comparison below.
  const Layout expected = {
      {"frmMainFormState", {"Maximized", "Left", "Top", "Saved"}},
      {"save", {"dir", "Font_HalfTrValue", "BitDepth", "BG_HalfTrValue", "Edg_HalfTrValue", "Filter", "Compress"}},
      {"font",
       {"size", "name", "color", "Bold", "Italic", "UseCustomFont", "CustomFont", "correction", "Smooth", "charset"}},
      {"edging", {"width", "color"}},
      {"Background", {"color"}},
      {"common", {"lang", "preview", "codes"}},
      {"bmp", {"AllChars"}},
  };
  EXPECT_EQ(ReadLayout(SettingsPath()), expected);
  const TIniStore stored(SettingsPath());
  EXPECT_EQ(stored.ReadString("font", "name", ""), drawn.toStdString());
  // Colours go to the file as names such as clBlack, not numbers.
  EXPECT_EQ(stored.ReadString("font", "color", ""), "clBlack");
  EXPECT_EQ(stored.ReadString("Background", "color", ""), "clFuchsia");
  // The combo showing "All" is stored as 5. The next test shows this key holds the selected index,
  // written back as -1 when nothing is selected.
  EXPECT_EQ(stored.ReadInteger("save", "Filter", 0), 5);
  EXPECT_EQ(stored.ReadInteger("font", "charset", 0), 1);
  // The preview key is compared as the text "0", as written.
  EXPECT_EQ(stored.ReadString("common", "preview", ""), "0");
}

TEST_F(SettingsTest, StoredValuesAreBroughtIntoTheControlsAndWrittenBack) {
  // Each key is malformed or out of range: "$000000FF" is hex with a "$" prefix, size is empty,
  // 0x10 is 16, above the slider maximum of 9, and width 99 is above the spinner maximum of 50.
  WriteSettings(
      "[font]\ncolor=$000000FF\nsize=\n[save]\nFilter=6\nCompress=0x10\nBitDepth=7\n"
      "[common]\nbmp=0\n[edging]\nwidth=99\n");
  Open();
  EXPECT_EQ(Find<TColorSwatch>("cedFontCol")->SelectedColor(), 0x0000FFu);
  // The empty size leaves the default of 10 and raises no message.
  EXPECT_EQ(Find<QSpinBox>("sedFontSize")->value(), 10);
  // Filter=6 selects no item, so the index is -1.
  EXPECT_EQ(Find<QComboBox>("cbFilter")->currentIndex(), -1);
  // 16 lands on the slider maximum of 9.
  EXPECT_EQ(Find<QSlider>("tbCompress")->value(), 9);
  EXPECT_EQ(Find<TRadioGroup>("rgBit")->ItemIndex(), 1);
  EXPECT_EQ(Find<QSpinBox>("sedOkont")->value(), 50);
  // bmp=0 hides the BMP start button.
  EXPECT_TRUE(Find<QPushButton>("bbtStartBMP")->isHidden());
  window->close();
  const TIniStore stored(SettingsPath());
  // The colour read as hex comes back as its name.
  EXPECT_EQ(stored.ReadString("font", "color", ""), "clRed");
  // The unselected index -1 is written back as it stands.
  EXPECT_EQ(stored.ReadString("save", "Filter", ""), "-1");
  EXPECT_EQ(stored.ReadString("save", "Compress", ""), "9");
  EXPECT_EQ(stored.ReadString("common", "bmp", ""), "0");  // only read, never written
}

TEST_F(SettingsTest, AColourThatDoesNotConvertStopsStartUpAndLaterControlsKeepTheirDesignValues) {
  // Start-up reads keys in a fixed order. size comes before the colour, while Compress,
  // Font_HalfTrValue and Filter come after it, so the failed colour conversion decides which
  // controls are set.
  WriteSettings("[font]\nsize=20\ncolor=red\n[save]\nCompress=3\nFont_HalfTrValue=100\nFilter=2\n");
  Open();
  // The conversion failure produces a single message and nothing after it is read.
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors.front(), QStringLiteral("'red' is not a valid integer value."));
  EXPECT_EQ(Find<QSpinBox>("sedFontSize")->value(), 20);     // before the colour
  EXPECT_EQ(Find<QSlider>("tbCompress")->value(), 1);        // design position
  EXPECT_EQ(Find<QSlider>("tbFHalfTr")->value(), 1);         // design position
  EXPECT_EQ(Find<QComboBox>("cbFilter")->currentIndex(), 0);  // design "None"
  // The charset combo is never filled in, so it has no selection.
  EXPECT_EQ(Find<QComboBox>("cbCharset")->currentIndex(), -1);
  // The default is visible, so the hidden button shows start-up stopped before the step that
  // reveals it.
  EXPECT_TRUE(Find<QPushButton>("bbtStartBMP")->isHidden());
}

TEST_F(SettingsTest, GarbageInEveryKeyGivesOneClearMessageAndTheWindowStillCloses) {
  // Every key holds text that is malformed, out of range or undecodable, including control bytes
  // and invalid UTF-8.
  WriteSettings(
      "[frmMainFormState]\nMaximized=yes\nLeft=abc\nTop=\x01\x02\nSaved=maybe\n"
      "[save]\ndir=\nFont_HalfTrValue=zz\nBitDepth=-9\nBG_HalfTrValue=$$\nEdg_HalfTrValue=1e5\nFilter=x\n"
      "Compress=-5\nNameNumberOffset=q\n"
      "[font]\nsize=big\nname=\xFF\xFE\ncolor=zz\nBold=?\nItalic=!!\nCustomFont=/no/such/file.ttf\ncharset=99\n"
      "correction=-1\nSmooth=0x\n"
      "[edging]\nwidth=-3\n[common]\ncodes=\xFF\nbmp=no\n[bmp]\nAllChars=9\n");
  Open();
  ASSERT_EQ(dialogs.errors.size(), 1);
  // Both Font_HalfTrValue and the font colour hold "zz", so this text matches either conversion.
  EXPECT_EQ(dialogs.errors.front(), QStringLiteral("'zz' is not a valid integer value."));
  // The unreadable size "big" falls back to 10 without a message of its own.
  EXPECT_EQ(Find<QSpinBox>("sedFontSize")->value(), 10);
  window->close();
  // Closing from this partly loaded state still hides the window and adds no second error.
  EXPECT_TRUE(window->isHidden());
  EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(SettingsTest, AFaceThatIsNotInstalledSelectsTheFamilyDrawnInItsPlace) {
  WriteSettings("[font]\nname=No Such Face 4711\n");
  Open();
  const QString drawn = QString::fromStdString(FontRegistry::Instance().MatchedFamily("No Such Face 4711"));
  // Guards the comparisons below: an empty match would make them pass or fail for the wrong
  // reason.
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_EQ(Find<TFontListBox>("FontList")->SelectedFace(), drawn);
  window->close();
  // The substitute family is what gets saved, so the requested name is lost after one close.
  EXPECT_EQ(TIniStore(SettingsPath()).ReadString("font", "name", ""), drawn.toStdString());
}

TEST_F(SettingsTest, AReadOnlySettingsFileIsReportedAtCloseAndKeptAsItWas) {
  const std::string original = "[save]\nCompress=3\n";
  WriteSettings(original);
  // Read-only permissions make the write at close fail; the assert stops the test if they cannot
  // be set.
  ASSERT_EQ(::chmod(SettingsPath().c_str(), 0444), 0);
  Open();
  window->close();
  const QString expected = QString::fromStdString("Unable to write to " + SettingsPath() + ": Permission denied");
  // The window-state record reports the failure without a trailing period and the settings report
  // it with one, giving two separate messages.
  EXPECT_EQ(dialogs.errorMessages, QStringList{expected});           // the window-state record
  EXPECT_EQ(dialogs.errors, QStringList{expected + QLatin1Char('.')});  // the settings
  EXPECT_TRUE(window->isHidden());
  // The failed write leaves the file's bytes untouched.
  EXPECT_EQ(ReadFileBytes(SettingsPath()), original);
}

// The record and every settings key go into the file in one write, whatever
// the file held before.
TEST_F(SettingsTest, CloseWritesTheSettingsFileOnce) {
  // Cases run in order: "WrittenBefore" relies on "written", which the "NoFile" case fills.
  const std::vector<std::pair<std::string, std::string>> starts = {
      {"NoFile", ""},
      {"CommentsAndOtherSections", "; mine\n[Other]\nx=1\n[FONT]\nSIZE=20\n; kept\n"},
      {"WrittenBefore", ""},  // the file the first case's close wrote
  };
  std::string written;
  for (const auto& [name, start] : starts) {
    if (name == "WrittenBefore") {
      WriteSettings(written);
    } else if (!start.empty()) {
      // An empty start leaves no file at all.
      WriteSettings(start);
    }
    Open();
    window->close();
    // FileWrites counts writes to disk; one close must make exactly one, however much the file
    // already held.
    EXPECT_EQ(window->Settings().FileWrites(), 1) << name;
    EXPECT_TRUE(TIniStore(SettingsPath()).ReadBool("frmMainFormState", "Saved", false)) << name;
    EXPECT_TRUE(TIniStore(SettingsPath()).ValueExists("bmp", "AllChars")) << name;
    if (name == "NoFile") {
      written = ReadFileBytes(SettingsPath());
    } else if (name == "CommentsAndOtherSections") {
      // rfind with position 0 is a starts-with check. The foreign comment, the other section and
      // the upper-case FONT section stay at the front with their bytes unchanged.
      EXPECT_EQ(ReadFileBytes(SettingsPath()).rfind("; mine\n[Other]\nx=1\n[FONT]\nSIZE=20\n", 0), 0u) << name;
    } else {
      // Closing over the program's own earlier output reproduces it byte for byte.
      EXPECT_EQ(ReadFileBytes(SettingsPath()), written) << name;
    }
    // The window is destroyed and the file removed, so each case starts with no file unless it
    // writes one.
    window.reset();
    std::filesystem::remove(SettingsPath());
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The extension rows left at their defaults add nothing to the settings
// file, so a second close leaves the first close's file byte for byte; a key
// the file holds already (here the PNG name format at its default "%d") is
// written back in place, and the file stays byte for byte again.
TEST_F(SettingsTest, ExtensionKeysAtTheirDefaultsAreWrittenOnlyWhenTheFileHoldsThem) {
  Open();
  window->close();
  window.reset();
  const std::string first = ReadFileBytes(SettingsPath());
  // Keys flagged savedWhenSet with a positive saveOrder must be absent after a close with
  // defaults.
  for (const SettingKey& key : SettingKeys()) {
    if (key.savedWhenSet && key.saveOrder > 0) {
      EXPECT_FALSE(TIniStore(SettingsPath()).ValueExists(key.section, key.key)) << key.key;
    }
  }
  Open();
  window->close();
  window.reset();
  EXPECT_EQ(ReadFileBytes(SettingsPath()), first);

  // The key is written directly through the store, outside the window, to simulate a file that
  // already holds it.
  TIniStore(SettingsPath()).WriteString("save", "NameFormat", "%d");
  const std::string held = ReadFileBytes(SettingsPath());
  Open();
  window->close();
  window.reset();
  // A held key at its default is rewritten in place, so the bytes do not change.
  EXPECT_EQ(ReadFileBytes(SettingsPath()), held);
}

struct ProgramNameCase {
  const char* program;   // the executable's file name
  const char* settings;  // the settings file it keeps
  const char* other;     // another program's settings file beside it
};

// Lets test output name each case by its program name instead of raw struct bytes.
void PrintTo(const ProgramNameCase& c, std::ostream* os) { *os << c.program; }

class ProgramNameTest : public WindowTest, public ::testing::WithParamInterface<ProgramNameCase> {};

// A renamed program reads and writes the settings file named after itself,
// and leaves any other program's file beside it alone.
TEST_P(ProgramNameTest, TheSettingsFileIsNamedAfterTheExecutable) {
  const ProgramNameCase& c = GetParam();
  // The program name must be set before Open, since it decides which file is read.
  programName = c.program;
  // CRLF endings check that the file is read regardless of line-ending style.
  const std::string other = "[font]\r\nsize=22\r\n";
  WriteFileBytes(folder + c.settings, "[font]\r\nsize=37\r\n");
  WriteFileBytes(folder + c.other, other);
  Open();
  EXPECT_EQ(Find<QSpinBox>("sedFontSize")->value(), 37);
  Find<QSpinBox>("sedFontSize")->setValue(41);
  window->close();
  const TIniStore stored(folder + c.settings);
  EXPECT_EQ(stored.ReadInteger("font", "size", 0), 41);
  EXPECT_TRUE(stored.ReadBool("frmMainFormState", "Saved", false));
  // The neighbouring file keeps its bytes exactly.
  EXPECT_EQ(ReadFileBytes(folder + c.other), other);
  std::set<std::string> iniFiles;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".ini") {
      iniFiles.insert(entry.path().filename().string());
    }
  }
  // Exactly these two .ini files may exist, so no file was created under any other name.
  EXPECT_EQ(iniFiles, (std::set<std::string>{c.settings, c.other}));
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramNameTest,
                         ::testing::Values(ProgramNameCase{"Glyph2", "Glyph2.ini", "Glyphory.ini"},
                                           ProgramNameCase{"Glyph.v2", "Glyph.ini", "Glyphory.ini"},
                                           ProgramNameCase{"Glyphory", "Glyphory.ini", "Glyph2.ini"}));

TEST_F(SettingsTest, ASavedWindowStateIsRestoredInsteadOfCentring) {
  WriteSettings("[frmMainFormState]\nLeft=100\nTop=50\nSaved=1\n");
  Open();
  // With Saved=1 the stored Left and Top are used as the window position instead of centring.
  EXPECT_EQ(window->pos(), QPoint(100, 50));
}

TEST_F(SettingsTest, AMaximisedRecordKeepsItsPositionOverStartsAndCloses) {
  const std::string record = "[frmMainFormState]\nMaximized=1\nLeft=100\nTop=50\nSaved=1\n";
  WriteSettings(record);
  for (int start = 1; start <= 3; ++start) {
    Open();
    EXPECT_TRUE(window->isMaximized());
    window->close();
    window.reset();
    // Only the record's prefix is compared. Closing while maximised must not overwrite Left and
    // Top with maximised geometry, over three cycles.
    EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(0, record.size()), record) << "start " << start;
  }
}

TEST_F(SettingsTest, ThePositionAtCloseIsWhereTheNextStartOpens) {
  Open();
  window->move(140, 70);
  window->close();
  window.reset();
  Open();
  // The moved position is saved at close and restored unmaximised.
  EXPECT_EQ(window->pos(), QPoint(140, 70));
  EXPECT_FALSE(window->isMaximized());
}

TEST_F(SettingsTest, WindowHasItsFixedClientAreaAndControlBounds) {
  Open();
  EXPECT_EQ(window->size(), QSize(865, 512));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Glyphory"));
  // Geometry is relative to each control's parent, so nested controls such as sedFontSize have
  // small offsets.
  const std::vector<std::pair<const char*, QRect>> bounds = {
      {"gbFont", {8, 8, 401, 401}},      {"gbPreview", {8, 416, 361, 73}},   {"gbDir", {416, 8, 305, 37}},
      {"gbEffects", {416, 48, 305, 137}}, {"gbBackground", {416, 192, 305, 113}}, {"gbChars", {417, 312, 296, 97}},
      {"gbCharset", {544, 320, 161, 49}}, {"gbOptSave", {376, 416, 337, 73}}, {"gbLang", {733, 2, 129, 41}},
      {"bbtStart", {728, 96, 129, 41}},   {"bbtStop", {728, 137, 129, 25}},   {"bbtStartBMP", {728, 163, 129, 40}},
      {"cbAllChars", {736, 208, 121, 17}}, {"bbtHelp", {721, 411, 128, 25}},  {"bbtClose", {721, 443, 128, 38}},
      {"sedFontSize", {128, 0, 65, 21}},  {"cedFontCol", {128, 24, 65, 21}},  {"seClType", {128, 48, 65, 21}},
      {"pngPreview", {8, 16, 345, 49}},   {"edCodes", {8, 61, 281, 21}},      {"cbCharset", {8, 20, 145, 21}},
      {"cedBackCol", {58, 17, 95, 21}},   {"cbLang", {13, 14, 108, 21}},      {"pbOper", {0, 495, 865, 17}},
  };
  for (const auto& [name, rect] : bounds) {
    const QWidget* control = Find<QWidget>(name);
    // A missing name stops the test here instead of crashing on a null pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), rect) << name;
  }
  const QSpinBox* size = Find<QSpinBox>("sedFontSize");
  EXPECT_EQ(std::make_pair(size->minimum(), size->maximum()), std::make_pair(0, 100));
  EXPECT_EQ(Find<QSpinBox>("seClType")->singleStep(), 5);
  EXPECT_EQ(Find<QSpinBox>("sedOkont")->maximum(), 50);
  EXPECT_EQ(Find<QSlider>("tbCompress")->maximum(), 9);
  EXPECT_EQ(Find<QSlider>("tbEHalfTr")->pageStep(), 5);
  EXPECT_EQ(Find<QComboBox>("cbCharset")->count(), 19);  // the 18 charsets and UNICODE
  // The language list starts empty.
  EXPECT_EQ(Find<QComboBox>("cbLang")->count(), 0);
}

// The unit items sit inside their group, below its caption, and clear of the
// style check boxes under the group.
TEST_F(SettingsTest, TheUnitItemsAreNotCoveredByTheStyleCheckBoxes) {
  Open();
  const auto* units = Find<TRadioGroup>("rgPxPT");
  const QWidget* panel = units->parentWidget();
  const QList<QRadioButton*> items = units->findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 2);
  for (const QRadioButton* item : items) {
    // Each item is mapped into the group's parent coordinates so it can be compared with the
    // group's geometry and the sibling controls.
    const QRect bounds(item->mapTo(panel, QPoint(0, 0)), item->size());
    EXPECT_TRUE(units->geometry().contains(bounds)) << item->text().toStdString();
    // The contents rectangle excludes the caption, so an item above its top would overlap it.
    EXPECT_GE(item->y(), units->contentsRect().top()) << item->text().toStdString();
    // Each item must be at least as tall as the style's radio indicator, or the indicator would be
    // clipped.
    EXPECT_GE(item->height(), item->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    for (const char* name : {"cbItalic", "cbBold", "cbSmoothing", "sedFontSize"}) {
      EXPECT_FALSE(bounds.intersects(Find<QWidget>(name)->geometry())) << item->text().toStdString() << " / " << name;
    }
  }
  // The two style check boxes must also stay clear of the unit group and of the smoothing box.
  for (const char* name : {"cbItalic", "cbBold"}) {
    const QRect box = Find<QWidget>(name)->geometry();
    EXPECT_FALSE(units->geometry().intersects(box)) << name;
    EXPECT_FALSE(Find<QWidget>("cbSmoothing")->geometry().intersects(box)) << name;
  }
}

}  // namespace
}  // namespace glyphory::test
