// The window's Start, Stop and the run's failure paths, over the core's export.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <png.h>

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "batch/export_run.h"
#include "batch/stop_flag.h"
#include "folder_locks.h"
#include "png_decode.h"
#include "test_host.h"
#include "ui/button_edit.h"
#include "ui/color_swatch.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "ui/log_window.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

class RunTest : public WindowTest {
 protected:
  // Opens the window with DejaVu Sans, writing into `out`.
  void OpenWithOutput(const std::string& extraSettings = "") {
    // The settings are written before Open so the window reads the folder at start; extra lines
    // land in [save] unless they open their own section.
    WriteSettings("[font]\nname=DejaVu Sans\n[save]\ndir=" + out + "\n" + extraSettings);
    Open();
  }
  void SetCodes(const char* codes) { Find<QLineEdit>("edCodes")->setText(QString::fromUtf8(codes)); }
  void Start() { Find<QPushButton>("bbtStart")->click(); }
  [[nodiscard]] bool Written(const std::string& name) const { return fs::exists(out + "/" + name); }
  // Counts entries of any kind, folders included, so folders made by BlockNames count too; a
  // missing folder counts as 0.
  [[nodiscard]] std::size_t FileCount() const {
    if (!fs::exists(out)) {
      return 0;
    }
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
  }

  // Puts a folder where each named file would go, so that writing it fails
  // (also for root, who may write into any folder).
  static void BlockNames(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // create_directories also makes `folder` itself when it is missing, so the output folder
      // exists after this call.
      fs::create_directories(folder + "/" + name);
    }
  }

  // Tests may point this elsewhere before OpenWithOutput; every helper reads it at call time.
  std::string out = dir.File("out");
};

// The window's Start on the default options writes exactly the files the core's
// export writes through a plain host with the same options.
TEST_F(RunTest, DefaultListWritesTheSameFilesAsTheCoreExport) {
  // The window keeps its default code list; the host below is given the same list, so both runs
  // draw the same codes.
  fs::create_directories(out);
  OpenWithOutput();
  Start();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  ASSERT_TRUE(dialogs.messages.isEmpty());
  // 162 codes: 95 from 32-126, 3 single codes, and 64 from 192-255.
  EXPECT_EQ(FileCount(), 162u);

  TestHost host;
  host.codes = "32-126,168,176,184,192-255";
  host.folder = dir.File("core");
  fs::create_directories(host.folder);
  RunExport(host, ExportMode::Png);
  ASSERT_TRUE(host.failures.empty());

  std::vector<int> numbers;
  // A file is named by code + 2048: 32..126 give 2080..2174, 168, 176 and 184 give 2216, 2224 and
  // 2232, and 192..255 give 2240..2303.
  for (int n = 2080; n <= 2174; ++n) numbers.push_back(n);
  for (int n : {2216, 2224, 2232}) numbers.push_back(n);
  for (int n = 2240; n <= 2303; ++n) numbers.push_back(n);
  ASSERT_EQ(numbers.size(), 162u);
  for (const int n : numbers) {
    const std::string name = std::to_string(n) + ".png";
    const std::string bytes = ReadFileBytes(out + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    // Byte-for-byte equality with the core's files shows that the window adds nothing of its own
    // to what it writes.
    EXPECT_EQ(bytes, ReadFileBytes(host.folder + "/" + name)) << name;
    const DecodedPng png = DecodeWithLibpng(bytes);
    EXPECT_TRUE(png.ok && png.colorType == PNG_COLOR_TYPE_RGB_ALPHA && png.bitDepth == 16) << name;
  }
  // The range runs 0 to count-1 (162 entries give 161), and the bar is back at 0 once the run
  // ends.
  EXPECT_EQ(Find<QProgressBar>("pbOper")->maximum(), 161);
  EXPECT_EQ(Find<QProgressBar>("pbOper")->value(), 0);
}

TEST_F(RunTest, EightBitDepthIsWrittenAsEightBitRgba) {
  fs::create_directories(out);
  // BitDepth=1 falls in [save] and selects item 1 of the bit-depth group, 8 bits; item 0 is 16.
  OpenWithOutput("BitDepth=1\n");
  SetCodes("65");
  Start();
  const DecodedPng png = DecodeWithLibpng(ReadFileBytes(out + "/2113.png"));
  EXPECT_TRUE(png.ok && png.colorType == PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(png.bitDepth, 8);
}

TEST_F(RunTest, AnEntryThatIsNotIntegerTextEndsTheRunWithTheControlsUnlocked) {
  fs::create_directories(out);
  OpenWithOutput();
  // The two codes before the bad entry are still written: the error comes when the run reaches
  // that entry, and the run ends there.
  SetCodes("65,66,abc");
  Start();
  EXPECT_TRUE(Written("2113.png"));
  EXPECT_TRUE(Written("2114.png"));
  EXPECT_EQ(FileCount(), 2u);
  EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'abc' is not a valid integer value.")});
  // Every group the run locks must be unlocked again after the failing entry.
  for (const char* name : {"gbFont", "gbDir", "gbBackground", "gbEffects", "gbChars", "gbOptSave"}) {
    EXPECT_TRUE(Find<QGroupBox>(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Find<QComboBox>("cbCharset")->isEnabled());
  EXPECT_EQ(Find<QProgressBar>("pbOper")->value(), 0);
}

// The controls the program adds that shape a run's files are locked with the
// document's groups: a PNG name typed mid-run would name the codes as it
// stood at each one.
TEST_F(RunTest, ThePngNameDeflateAndDescriptorPageAreLockedDuringARun) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65,66");
  const std::array<const char*, 3> names = {"edPngNameFormat", "cbDeflate", "tsMetrics"};
  std::vector<bool> enabledDuringRun;
  // A zero timer fires only once the run processes events, which it does between codes, so the
  // lambda samples the controls mid-run; Start returns only after the run ends.
  QTimer::singleShot(0, window.get(), [&] {
    for (const char* name : names) {
      enabledDuringRun.push_back(Find<QWidget>(name)->isEnabled());
    }
  });
  Start();
  EXPECT_EQ(enabledDuringRun, std::vector<bool>(names.size(), false));
  for (const char* name : names) {
    EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
  }
}

TEST_F(RunTest, AMissingOutputFolderIsCreatedWithItsParentsAndWritten) {
  // Three levels of this path are missing, and the run must create all of them.
  out = dir.File("new/deeper/out");
  OpenWithOutput();
  // Code 300 adds no file and brings up no box; the three files are those of 65 to 67.
  SetCodes("65-67,300");
  Start();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.errors.isEmpty());
  EXPECT_TRUE(Written("2113.png"));
  EXPECT_TRUE(Written("2115.png"));
  EXPECT_EQ(FileCount(), 3u);
}

// An empty folder text would put every file into the root folder ("" + "/"
// + name): it is refused before anything is drawn, with one error box.
TEST_F(RunTest, AnEmptyOutputFolderIsRefusedWithOneErrorAndNothingWritten) {
  OpenWithOutput();
  // The folder is cleared in the control after opening, so the check reads the control's text, not
  // the stored folder.
  Find<TButtonEdit>("btedOutFolder")->setText(QString());
  SetCodes("65-67");
  // Both start buttons go through the same check; errors are cleared per button so each is held to
  // exactly one box.
  for (const char* button : {"bbtStart", "bbtStartBMP"}) {
    dialogs.errors.clear();
    Find<QPushButton>(button)->click();
    ASSERT_EQ(dialogs.errors.size(), 1) << button;
    EXPECT_TRUE(dialogs.errors.front().startsWith(QStringLiteral("No output folder is given"))) << button;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << button;
    // These are the first files a PNG run and a BMP run would write at the root.
    EXPECT_FALSE(fs::exists("/2113.png"));
    EXPECT_FALSE(fs::exists("/0065.bmp"));
    EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
  }
}

TEST_F(RunTest, AnOutputFolderThatIsAFileGivesOneErrorWithoutTouchingTheFile) {
  // A plain file sits where the output folder should be.
  WriteFileBytes(out, "keep");
  OpenWithOutput();
  SetCodes("65,66");
  Start();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QString::fromStdString(out)));
  EXPECT_TRUE(dialogs.messages.isEmpty());
  // The file keeps its content: the run neither replaced it nor wrote into it.
  EXPECT_EQ(ReadFileBytes(out), "keep");
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

// A folder that an export of another process is writing into is refused
// before anything is written, with one error box naming it (in the window's
// language: without a language table, the built-in Russian).
TEST_F(RunTest, AnOutputFolderAnotherExportHoldsGivesOneErrorAndNothingWritten) {
  fs::create_directories(out);
  // The hold lives for the whole test, so the folder stays taken through Start.
  const OtherProcessHold other(out);
  ASSERT_TRUE(other.Held());
  OpenWithOutput();
  SetCodes("65,66");
  Start();
  // No language table is copied, so the built-in Russian wording is expected, with %1 replaced by
  // the folder.
  EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("В каталог \"%1\" уже пишет другой экспорт.")
                                            .arg(QString::fromStdString(out))});
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(FileCount(), 0u);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

// The box of a failed code names the character on its first line and the
// cause on its second; the cause also reaches the log window.
TEST_F(RunTest, AFailedCodeShowsItsCauseOnASecondLineAndInTheLogWindow) {
  // log=1 in [common] makes the window create its log window, which must receive the cause.
  OpenWithOutput("[common]\nlog=1\n");
  ASSERT_NE(LogWindow(), nullptr);
  // A Cyrillic folder name checks that the path reaches the box and the log unchanged.
  const std::string folder = dir.File("выход");
  BlockNames(folder, {"2113.png"});
  Find<TButtonEdit>("btedOutFolder")->setText(QString::fromStdString(folder));
  SetCodes("65");
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  // The box text is split on newlines: the first line names the character and the second gives the
  // cause.
  const QStringList lines = dialogs.messages.front().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Ошибка генерации символа \"A\"!"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Unable to write to ")));
  EXPECT_TRUE(lines[1].contains(QString::fromStdString(folder + "/2113.png")));
  // The box offered a Stop answer captioned like the window's own Stop button.
  EXPECT_EQ(dialogs.stopCaptions, QStringList{Find<QPushButton>("bbtStop")->text()});
  EXPECT_TRUE(LogWindow()->memLog()->toPlainText().contains(QString::fromStdString(folder)));
}

// In an English window the box's first line is English too, as its cause is.
TEST_F(RunTest, AFailedCodeInAnEnglishWindowIsWordedInEnglish) {
  // The language table comes from the source data, and lang=English in its own [common] section
  // selects it.
  fs::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini", folder + "lang.ini");
  OpenWithOutput("[common]\nlang=English\n");
  const std::string blocked = dir.File("out-en");
  BlockNames(blocked, {"2113.png"});
  Find<TButtonEdit>("btedOutFolder")->setText(QString::fromStdString(blocked));
  SetCodes("65");
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  const QStringList lines = dialogs.messages.front().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Error generating character \"A\"!"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Unable to write to ")));
}

// OK goes on with the next code; Stop in the box ends the run at once.
TEST_F(RunTest, OkInTheBoxGoesOnAndStopInTheBoxEndsTheRunAfterOneAnswer) {
  fs::create_directories(out);
  // Codes 65 to 67 fail; 68, whose file is 2116.png, can still be written.
  BlockNames(out, {"2113.png", "2114.png", "2115.png"});
  OpenWithOutput();
  SetCodes("65-68");
  Start();
  // With OK as the answer each failure gets its box and the run goes on to 68.
  EXPECT_EQ(dialogs.messages.size(), 3);
  EXPECT_TRUE(Written("2116.png"));

  dialogs.messages.clear();
  // The file of 68 is removed so that its absence shows the second run ended before reaching it.
  fs::remove(out + "/2116.png");
  dialogs.stopOnCodeFailure = true;
  Start();
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_FALSE(Written("2116.png"));
  // The flag set by Stop in the box is still set after the run has ended.
  EXPECT_TRUE(StopRequested);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
  EXPECT_EQ(Find<QProgressBar>("pbOper")->value(), 0);
}

// A run of one entry has the range 0..0, which the toolkit would draw as an
// endlessly moving busy bar.
TEST_F(RunTest, AOneEntryRunLeavesAPlainBarAtZero) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65");
  Start();
  EXPECT_TRUE(Written("2113.png"));
  const auto* bar = Find<QProgressBar>("pbOper");
  // By the count-1 rule a single entry would give maximum 0; only minimum below maximum is
  // required.
  EXPECT_LT(bar->minimum(), bar->maximum());
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(RunTest, AnEmptyCodeTextEndsTheRunWithTheProgressRangeError) {
  fs::create_directories(out);
  OpenWithOutput();
  // An empty list gives one error box and no file, and leaves the controls unlocked.
  SetCodes("");
  Start();
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(FileCount(), 0u);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

// The line a finished run leaves on the progress bar, back at 0.
class RunEndTest : public RunTest {
 public:
  // Public wrapper over Find, so the OptionChange lambdas, which get the fixture from outside the
  // class, can reach its controls.
  template <typename T>
  [[nodiscard]] T* Control(const char* name) const {
    return Find<T>(name);
  }

 protected:
  [[nodiscard]] TProgressBar* Bar() const { return Find<TProgressBar>("pbOper"); }
  // The end-of-run line the window left on the bar; it is empty before any run.
  [[nodiscard]] QString Note() const { return Bar()->Note(); }
  [[nodiscard]] QString Out() const { return QString::fromStdString(out); }
};

TEST_F(RunEndTest, ACompleteRunShowsHowManyFilesWentWhereWithoutABox) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65-67,300");
  EXPECT_TRUE(Note().isEmpty());
  EXPECT_FALSE(Bar()->isTextVisible());
  Start();
  // Three written: 65 to 67, with 300 adding none; the line alone reports the result, with no box.
  EXPECT_EQ(Note(), QStringLiteral("Готово: записано 3 в ") + Out());
  EXPECT_EQ(Bar()->value(), 0);
  EXPECT_TRUE(Bar()->isTextVisible());
  // Once the run ends, the bar's visible text is exactly the note.
  EXPECT_EQ(Bar()->text(), Note());
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(RunEndTest, AStoppedRunShowsHowFarItGot) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65-70");
  // Stop is clicked at the run's first pause, after the first code, so 1 of the 6 codes is
  // written.
  QTimer::singleShot(0, window.get(), [&] { Find<QPushButton>("bbtStop")->click(); });
  Start();
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_EQ(Note(), QStringLiteral("Остановлено: записано 1 из 6"));
}

TEST_F(RunEndTest, ARunWithFailedCodesCountsThem) {
  fs::create_directories(out + "/2114.png");  // a folder where the file of B would go
  OpenWithOutput();
  SetCodes("65-67");
  Start();
  // The failure count follows the folder, after a comma.
  EXPECT_EQ(Note(), QStringLiteral("Готово: записано 2 в ") + Out() + QStringLiteral(", ошибок: 1"));
}

TEST_F(RunEndTest, TheChosenLanguageGivesTheTexts) {
  fs::create_directories(out);
  fs::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini", folder + "lang.ini");
  OpenWithOutput("[common]\nlang=English\n");
  SetCodes("65,66");
  Start();
  EXPECT_EQ(Note(), QStringLiteral("Done: 2 written to ") + Out());
  // Blocking 2115.png makes C fail in the third run; in the second, Stop at the first pause leaves
  // 1 of 3 written.
  fs::create_directories(out + "/2115.png");
  SetCodes("65-67");
  QTimer::singleShot(0, window.get(), [&] { Find<QPushButton>("bbtStop")->click(); });
  Start();
  EXPECT_EQ(Note(), QStringLiteral("Stopped: 1 of 3 written"));
  SetCodes("65-67");
  Start();
  EXPECT_EQ(Note(), QStringLiteral("Done: 2 written to ") + Out() + QStringLiteral(", failed: 1"));
}

TEST_F(RunEndTest, AFolderIsShownAsItIsEvenWithPercentSigns) {
  // QProgressBar's format replaces %p and %v with the percentage and value; the line must still
  // show the folder's own characters.
  out = dir.File("100%p %v");
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65");
  Start();
  EXPECT_EQ(Bar()->text(), QStringLiteral("Готово: записано 1 в ") + Out());
}

TEST_F(RunEndTest, TheNextRunClearsTheLineUntilItEnds) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65,66");
  Start();
  ASSERT_FALSE(Note().isEmpty());
  QString duringRun = QStringLiteral("not seen");
  // The timer reads the note during the second run, which must have cleared the first run's line.
  QTimer::singleShot(0, window.get(), [&] { duringRun = Note(); });
  Start();
  EXPECT_TRUE(duringRun.isEmpty());
  EXPECT_EQ(Note(), QStringLiteral("Готово: записано 2 в ") + Out());
}

TEST_F(RunEndTest, ANestedRunsLineGoesWhenTheOuterRunMovesOn) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65,66");
  QString afterNested = QStringLiteral("not seen");
  // The nested run writes 67 and leaves its line. The inner timer reads the note after the outer
  // run has moved on, and by then the line must be gone; the final line counts only the outer
  // run's 2.
  QTimer::singleShot(0, window.get(), [&] {
    SetCodes("67");
    Find<QPushButton>("bbtStart")->click();
    QTimer::singleShot(0, window.get(), [&] { afterNested = Note(); });
  });
  Start();
  EXPECT_TRUE(afterNested.isEmpty());
  EXPECT_EQ(Note(), QStringLiteral("Готово: записано 2 в ") + Out());
}

// A change to one control, with a name that labels the test instance.
struct OptionChange {
  const char* name;
  std::function<void(RunEndTest&)> change;
};

// Lets gtest print the parameter by its name instead of as raw bytes.
void PrintTo(const OptionChange& c, std::ostream* os) { *os << c.name; }

class RunEndClearedTest : public RunEndTest, public ::testing::WithParamInterface<OptionChange> {};

// Each change to a control that shapes a run must clear the end-of-run line and hide the bar's
// text.
TEST_P(RunEndClearedTest, AChangedOptionClearsTheLine) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65");
  Start();
  ASSERT_FALSE(Note().isEmpty());
  GetParam().change(*this);
  EXPECT_TRUE(Note().isEmpty());
  EXPECT_FALSE(Bar()->isTextVisible());
}

// The generator uses each change's name as the test suffix, so the names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Changes, RunEndClearedTest,
    ::testing::Values(
        OptionChange{"Codes", [](RunEndTest& t) { t.Control<QLineEdit>("edCodes")->setText("66"); }},
        OptionChange{"Folder", [](RunEndTest& t) { t.Control<TButtonEdit>("btedOutFolder")->setText("/tmp/x"); }},
        OptionChange{"Size", [](RunEndTest& t) { t.Control<QSpinBox>("sedFontSize")->setValue(20); }},
        OptionChange{"Opacity", [](RunEndTest& t) { t.Control<QSlider>("tbFHalfTr")->setValue(3); }},
        OptionChange{"Colour", [](RunEndTest& t) { t.Control<TColorSwatch>("cedBackCol")->SetSelectedColor(0x0000FF); }},
        OptionChange{"Bold", [](RunEndTest& t) { t.Control<QCheckBox>("cbBold")->setChecked(true); }},
        OptionChange{"BitDepth", [](RunEndTest& t) { t.Control<TRadioGroup>("rgBit")->SetItemIndex(1); }},
        OptionChange{"Filter", [](RunEndTest& t) { t.Control<QComboBox>("cbFilter")->setCurrentIndex(0); }},
        OptionChange{"Charset", [](RunEndTest& t) { t.Control<QComboBox>("cbCharset")->setCurrentIndex(0); }},
        OptionChange{"AllChars", [](RunEndTest& t) { t.Control<QCheckBox>("cbAllChars")->toggle(); }}),
    [](const ::testing::TestParamInfo<OptionChange>& info) { return std::string(info.param.name); });

// Parameter: the stored offset text and the file expected for code 65.
class NameOffsetTest : public RunTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NameOffsetTest, TheOffsetIsReadFromTheSettingsForEveryFile) {
  fs::create_directories(out);
  OpenWithOutput(std::string("NameNumberOffset=") + GetParam().first + "\n");
  SetCodes("65");
  Start();
  EXPECT_TRUE(Written(GetParam().second));
  EXPECT_EQ(FileCount(), 1u);
}

// 0 gives 65.png and -100 gives 65 - 100 = -35.png; text that is not a number leaves the default
// 2048, giving 2113.png.
INSTANTIATE_TEST_SUITE_P(Offsets, NameOffsetTest,
                         ::testing::Values(std::make_pair("0", "65.png"), std::make_pair("-100", "-35.png"),
                                           std::make_pair("junk", "2113.png")));

TEST_F(RunTest, StopPressedWhileAMessageIsOpenEndsTheRunAfterThatCode) {
  fs::create_directories(out);
  // All six codes fail, each bringing up its box.
  BlockNames(out, {"2113.png", "2114.png", "2115.png", "2116.png", "2117.png", "2118.png"});
  OpenWithOutput();  // every code fails and brings up its message
  SetCodes("65-70");
  // Runs while the box is open; the Stop click takes effect once the box is answered, before the
  // next code.
  dialogs.onMessage = [&] { Find<QPushButton>("bbtStop")->click(); };
  Start();
  // Only one box appeared, so no later code was tried.
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(Find<QProgressBar>("pbOper")->value(), 0);
}

TEST_F(RunTest, StopPostedDuringTheRunEndsItAfterTheCurrentCodeAndTheNextStartRunsNormally) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65-70");
  QTimer::singleShot(0, window.get(), [&] { Find<QPushButton>("bbtStop")->click(); });
  Start();
  EXPECT_TRUE(Written("2113.png"));
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_TRUE(StopRequested);
  // The stop flag is still set here, yet this Start writes all six codes, so a new run does not
  // inherit the earlier stop.
  Start();
  EXPECT_EQ(FileCount(), 6u);
}

TEST_F(RunTest, StartPressedDuringARunRunsANestedRun) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65,66");
  int nested = 0;
  QTimer::singleShot(0, window.get(), [&] {
    ++nested;
    // The outer run still writes 65 and 66, so the text set here reaches only the nested run,
    // which writes 67.
    SetCodes("67");  // read by the nested run only: the outer run expanded its list already
    Find<QPushButton>("bbtStart")->click();
  });
  Start();
  EXPECT_EQ(nested, 1);
  EXPECT_TRUE(Written("2113.png"));
  EXPECT_TRUE(Written("2114.png"));
  EXPECT_TRUE(Written("2115.png"));
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

TEST_F(RunTest, ExitDuringARunStopsItAndClosesTheWindow) {
  fs::create_directories(out);
  OpenWithOutput();
  SetCodes("65-70");
  // Close is clicked at the run's first pause, after one code: the run stops there, the window
  // hides, and the settings file is still written.
  QTimer::singleShot(0, window.get(), [&] { Find<QPushButton>("bbtClose")->click(); });
  Start();
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_TRUE(window->isHidden());
  EXPECT_TRUE(fs::exists(SettingsPath()));
}

TEST_F(RunTest, BmpStartWritesTheMappedCodes) {
  fs::create_directories(out);
  // COMMON maps 65 to 7, so 65 is written as 0007.bmp; 66 has no mapping and, with the
  // all-characters box off, gives no file.
  WriteFileBytes(folder + "charsmod.ini", "[COMMON]\n65=7\n");
  OpenWithOutput();
  SetCodes("65,66");
  Find<QPushButton>("bbtStartBMP")->click();
  EXPECT_TRUE(Written("0007.bmp"));
  EXPECT_EQ(FileCount(), 1u);
}

// The BMP run reads the window for every entry: the all-characters box, the
// charset combo's text as the map section, and nameformat from the settings file.
class BmpRunTest : public RunTest {
 protected:
  void StartBmp() { Find<QPushButton>("bbtStartBMP")->click(); }
  void SetAllChars(bool on) { Find<QCheckBox>("cbAllChars")->setChecked(on); }
  // Runs `action` at the run's first pause for input, after the first written code.
  void AfterFirstCode(std::function<void()> action) { QTimer::singleShot(0, window.get(), std::move(action)); }
};

TEST_F(BmpRunTest, TheAllCharactersBoxIsReadForEveryEntry) {
  fs::create_directories(out);
  OpenWithOutput("[bmp]\nAllChars=1\n");
  SetCodes("65,66,67");
  // 65 is written with the box on; once the box is cleared, the unmapped 66 and 67 give no file
  // and no box.
  AfterFirstCode([this] { SetAllChars(false); });
  StartBmp();
  EXPECT_TRUE(Written("0065.bmp"));
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(BmpRunTest, TheSelectedCharsetNamesTheMapSection) {
  fs::create_directories(out);
  WriteFileBytes(folder + "charsmod.ini", "[COMMON]\n65=1\n[RUSSIAN_CHARSET]\n65=300\n[ANSI_CHARSET]\n65=5\n");
  OpenWithOutput();
  // Index 14 picks the RUSSIAN_CHARSET section, whose entry wins over COMMON's; index 0 picks
  // ANSI_CHARSET.
  Find<QComboBox>("cbCharset")->setCurrentIndex(14);
  SetCodes("65");
  StartBmp();
  EXPECT_TRUE(Written("0300.bmp"));
  Find<QComboBox>("cbCharset")->setCurrentIndex(0);
  StartBmp();
  EXPECT_TRUE(Written("0005.bmp"));
  Find<QComboBox>("cbCharset")->setCurrentIndex(1);  // DEFAULT_CHARSET: only COMMON holds the code
  StartBmp();
  EXPECT_TRUE(Written("0001.bmp"));
  EXPECT_EQ(FileCount(), 3u);
}

TEST_F(BmpRunTest, TheNameFormatIsReadFromTheSettingsFileForEveryCode) {
  fs::create_directories(out);
  OpenWithOutput("[bmp]\nAllChars=1\nnameformat=char%.3d\n");
  SetCodes("65,66");
  // This replaces the whole settings file, yet 66 is still written, since the all-characters box
  // is read from the window; %x turns 66 into 42.
  AfterFirstCode([this] { WriteSettings("[bmp]\nnameformat=%x\n"); });
  StartBmp();
  EXPECT_TRUE(Written("char065.bmp"));
  EXPECT_TRUE(Written("42.bmp"));
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(BmpRunTest, AFormatThatTakesNoIntegerFailsEveryCodeWithItsMessage) {
  fs::create_directories(out);
  // %s takes no integer: each code fails with its own box, no error box appears, and the run goes
  // on through both.
  OpenWithOutput("[bmp]\nAllChars=1\nnameformat=%s\n");
  SetCodes("65-66");
  StartBmp();
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Ошибка генерации символа \"A\"!\n")));
  EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("Ошибка генерации символа \"B\"!\n")));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  EXPECT_EQ(FileCount(), 0u);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

}  // namespace
}  // namespace glyphory::test
