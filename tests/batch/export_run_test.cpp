/*
 * Runs whole exports through RunExport with a TestHost that supplies codes, folder and options.
 * The host records progress, messages, failures, folder locks and phases, and the tests then
 * inspect the files left in temporary folders. Both walks are exercised: the window's
 * RunExport(host, mode), and the command line's RunExport(host, host, mode,
 * RunPolicy::CommandLine(n)), which plans first and draws on n workers. Cases cover parsing and
 * naming codes, character maps for BMP, failures that are reported while the run goes on, errors
 * that end a run, output confined to the opened folder, descriptor consistency and emoji
 * sequences.
 */
#include "batch/export_run.h"
#include "batch/code_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "batch/export_sinks.h"
#include "batch/glyph_pipeline.h"
#include "batch/option_items.h"
#include "image/png_errors.h"
#include "platform/file_output.h"
#include "platform/font_registry.h"
#include "platform/int_text.h"
#include "batch/stop_flag.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestHost;

using test::FilesIn;

// Builds expected file names, each number left-padded with zeros to digits characters. For
// example, 7 with 4 digits gives "0007.bmp"; numbers already that long are kept as they are.
std::set<std::string> NumberedNames(const std::vector<int>& numbers, const char* extension, int digits = 0) {
  std::set<std::string> names;
  for (const int n : numbers) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < digits) {
      text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    names.insert(text + extension);
  }
  return names;
}

// The codes of "32-126,168,176,184,192-255": 95 + 3 + 64 = 161, the progress maximum the first
// test expects.
std::vector<int> DefaultCodes() {
  std::vector<int> codes;
  for (int c = 32; c <= 126; ++c) codes.push_back(c);
  for (int c : {168, 176, 184}) codes.push_back(c);
  for (int c = 192; c <= 255; ++c) codes.push_back(c);
  return codes;
}

class ExportRun : public testing::Test {
 protected:
  // Every test writes into its own temporary folder unless it sets host.folder again.
  void SetUp() override { host.folder = dir.Path().string(); }
  TempDir dir;
  TestHost host;
};

TEST_F(ExportRun, DefaultListWritesOnePngPerCodeUnderCodePlusOffset) {
  host.codes = "32-126,168,176,184,192-255";
  RunExport(host, ExportMode::Png);
  std::vector<int> numbers;
  // With the host's offset, a PNG is named by the code plus 2048, so 65 gives 2113.png.
  for (int c : DefaultCodes()) numbers.push_back(c + 2048);
  EXPECT_EQ(FilesIn(dir.Path()), NumberedNames(numbers, ".png"));
  EXPECT_EQ(host.progressMaximum, 161);
  // Progress ends reset to 0, and the folder is locked and unlocked exactly once, with no
  // failures.
  EXPECT_EQ(host.progress.back(), 0);
  EXPECT_EQ(host.locks, 1);
  EXPECT_EQ(host.unlocks, 1);
  EXPECT_TRUE(host.failures.empty());
}

TEST_F(ExportRun, SkipsCodesOutsideTheDrawableRangeWithoutMovingProgress) {
  host.codes = "300,31,65";
  RunExport(host, ExportMode::Png);
  EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"2113.png"});
  // Initial position, the one written entry (index 2), the final reset.
  EXPECT_EQ(host.progress, (std::vector<int>{0, 2, 0}));
}

TEST_F(ExportRun, SameCodeTypedTwoWaysWritesOneFile) {
  // $41 is hexadecimal for 65, so both entries name the same code and only one file results.
  host.codes = "65,$41";
  RunExport(host, ExportMode::Png);
  EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"2113.png"});
}

TEST_F(ExportRun, OffsetNamesTheFiles) {
  // Offset 0 names A "65.png", and offset -100 gives 65 - 100 = -35, so negative names are written
  // as they are.
  for (const auto& [offset, name] : {std::pair{0, "65.png"}, std::pair{-100, "-35.png"}}) {
    TempDir out;
    host.folder = out.Path().string();
    host.offset = offset;
    RunExport(host, ExportMode::Png);
    EXPECT_EQ(FilesIn(out.Path()), std::set<std::string>{name});
  }
}

TEST_F(ExportRun, EntryThatIsNotANumberEndsTheRunAfterCleanUp) {
  host.codes = "65,66,abc,67";
  try {
    RunExport(host, ExportMode::Png);
    FAIL() << "the run should end with the conversion error";
  } catch (const EConvertError& error) {
    // The two codes before 'abc' are already written when the conversion error ends the run. Even
    // so, the folder is unlocked and progress reset.
    EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"2113.png", "2114.png"}));
  EXPECT_EQ(host.unlocks, 1);
  EXPECT_EQ(host.progress.back(), 0);
}

TEST_F(ExportRun, EmptyListEndsTheRunBeforeAnythingIsDrawn) {
  // An empty string, only separators, and a descending range all leave the list empty. No message
  // is shown, because nothing failed to expand.
  for (const char* codes : {"", ",,", "70-65"}) {
    host.codes = codes;
    EXPECT_THROW(RunExport(host, ExportMode::Png), EEmptyCodeList) << codes;
  }
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ExportRun, FailedExpansionShowsItsMessageThenEndsOnTheEmptyList) {
  // '65-' is an open range. Its expansion fails and shows one message, and the run then throws on
  // the empty list left behind.
  host.codes = "65-";
  EXPECT_THROW(RunExport(host, ExportMode::Png), EEmptyCodeList);
  ASSERT_EQ(host.messages.size(), 1u);
}

TEST_F(ExportRun, MissingFolderReportsEveryCodeAndGoesOn) {
  host.folder = (dir.Path() / "missing").string();
  host.codes = "65,66";
  // A missing folder fails each code's write, and each failure is reported while the run moves on
  // to the next code.
  RunExport(host, ExportMode::Png);
  ASSERT_EQ(host.failures.size(), 2u);
  EXPECT_EQ(host.failures[0].first, "\xCE\xF8\xE8\xE1\xEA\xE0 \xE3\xE5\xED\xE5\xF0\xE0\xF6\xE8\xE8 "
                                    "\xF1\xE8\xEC\xE2\xEE\xEB\xE0 \"A\"!");
  // The headline names the character "A", and the cause carries the missing folder's path.
  EXPECT_NE(host.failures[0].second.find("missing"), std::string::npos);
  EXPECT_EQ(host.progress.back(), 0);
}

TEST_F(ExportRun, StopEndsTheRunAfterTheCurrentCode) {
  host.codes = "65-70";
  // The stop flag is set at the first event processing, which comes after the first code, so only
  // 65's file is written.
  host.onProcessEvents = [] { StopRequested = true; };
  RunExport(host, ExportMode::Png);
  EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"2113.png"});
  EXPECT_EQ(host.progress.back(), 0);
}

TEST_F(ExportRun, NoBitDepthSelectedEndsTheRunAtTheFirstCode) {
  host.codes = "10,65";
  host.noBitDepthItem = true;
  // With no bit depth selected, the run throws EListIndexError, and the folder is still unlocked.
  EXPECT_THROW(RunExport(host, ExportMode::Png), EListIndexError);
  EXPECT_EQ(host.unlocks, 1);
}

TEST_F(ExportRun, BmpWithAllCharsWritesEveryDrawableCode) {
  host.codes = "32-126,168,176,184,192-255";
  host.allChars = true;
  // The map file does not exist, so allChars alone selects every drawable code. BMPs are named by
  // the code padded to four digits.
  host.charMapPath = (dir.Path() / "none.ini").string();
  RunExport(host, ExportMode::Bmp);
  EXPECT_EQ(FilesIn(dir.Path()), NumberedNames(DefaultCodes(), ".bmp", 4));
}

TEST_F(ExportRun, BmpWithoutMapAndWithoutAllCharsWritesNothing) {
  // With neither a map nor allChars, no code is selected. That counts as neither a message nor a
  // failure.
  host.codes = "32-255";
  host.charMapPath = (dir.Path() / "none.ini").string();
  RunExport(host, ExportMode::Bmp);
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.failures.empty());
}

struct MapCase {
  const char* name;
  const char* map;
  const char* charset;
  const char* codes;
  std::set<std::string> files;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class BmpCharMap : public testing::TestWithParam<MapCase> {};

TEST_P(BmpCharMap, SelectsAndNumbersCodes) {
  const MapCase& c = GetParam();
  TempDir dir;
  TestHost host;
  host.folder = (dir.Path() / "out").string();
  fs::create_directory(host.folder);
  host.charMapPath = dir.File("charsmod.ini");
  test::WriteFileBytes(host.charMapPath, c.map);
  host.charset = c.charset;
  host.codes = c.codes;
  // The window's walk runs first and its files are checked. The command-line walk then runs over
  // the same folder with one worker.
  const RunSummary window = RunExport(host, ExportMode::Bmp);
  EXPECT_EQ(FilesIn(host.folder), c.files);
  // Every drawable code the map leaves out is counted, by both walks.
  const RunSummary planned = RunExport(host, host, ExportMode::Bmp, RunPolicy::CommandLine(1));
  // Codes written plus codes left out by the map make up the whole parsed list. For example,
  // "65,192" under the common-only case writes one file, so one code counts as not in the map.
  const std::size_t listed = ParseCodeList(c.codes)->size();
  EXPECT_EQ(window.notInMap, listed - window.written) << c.codes;
  EXPECT_EQ(planned.notInMap, window.notInMap);
}

// Code 65 has the common number 1 and the Russian-charset number 7; code 192 has only a
// Russian-charset number.
const char kExampleMap[] = "[COMMON]\n65=1\n[RUSSIAN_CHARSET]\n192=300\n65=7\n";

// Under RUSSIAN_CHARSET, 65 takes 7 from its charset section over the common 1, and 192 takes 300,
// giving 0007.bmp and 0300.bmp. Under ANSI_CHARSET, only the common 65=1 applies. A value that is
// no number, or is empty, falls back to the code. "065" matches no key "65". Keys match regardless
// of case. -5 prints as -0005. 65 and 66 both mapped to 9 leave one file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpCharMap,
    testing::Values(
        MapCase{"charset section wins", kExampleMap, "RUSSIAN_CHARSET", "65,192", {"0007.bmp", "0300.bmp"}},
        MapCase{"common only", kExampleMap, "ANSI_CHARSET", "65,192", {"0001.bmp"}},
        MapCase{"non-numeric value gives the code", "[COMMON]\n65=abc\n", "ANSI_CHARSET", "65", {"0065.bmp"}},
        MapCase{"empty charset value gives the code", "[COMMON]\n65=1\n[ANSI_CHARSET]\n65=\n", "ANSI_CHARSET",
                "65", {"0065.bmp"}},
        MapCase{"entries are keys as typed", "[COMMON]\n65=1\n", "ANSI_CHARSET", "065", {}},
        MapCase{"keys ignore case", "[common]\n$4a=3\n", "ANSI_CHARSET", "$4A", {"0003.bmp"}},
        MapCase{"negative number", "[COMMON]\n65=-5\n", "ANSI_CHARSET", "65", {"-0005.bmp"}},
        MapCase{"two codes on one number: one file", "[COMMON]\n65=9\n66=9\n", "ANSI_CHARSET", "65,66",
                {"0009.bmp"}}));

TEST_F(ExportRun, BmpNameFormatThatTakesNoIntegerFailsEveryCode) {
  host.codes = "65,66";
  host.allChars = true;
  // "%s" takes no integer, so naming fails for each code. Each failure is reported and the run
  // goes on.
  host.nameFormat = "%s";
  RunExport(host, ExportMode::Bmp);
  EXPECT_EQ(host.failures.size(), 2u);
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(ExportRun, BmpIsBlackOnWhiteWithAWhiteTopLeftPixel) {
  host.codes = "66";  // B: its stem covers the left column
  host.allChars = true;
  host.nameFormat = "%d";
  // A coloured font and a fuchsia background are set so the test can show the BMP ignores them and
  // stays pure black on white.
  host.options.fontColor = 0x3366CC;
  host.options.bgColor = clFuchsia;
  host.options.size = 40;
  RunExport(host, ExportMode::Bmp);
  const std::string bmp = test::ReadFileBytes(dir.File("66.bmp"));
  ASSERT_GT(bmp.size(), 54u);
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  // Width and height are little-endian 32-bit values at header offsets 18 and 22.
  const std::uint32_t width = u32(18);
  const std::uint32_t height = u32(22);
  // A row of 24-bit pixels is padded to a multiple of 4 bytes. For example, width 25 gives (600 +
  // 31) / 32 * 4 = 76 bytes.
  const std::size_t stride = ((24 * width + 31) / 32) * 4;
  bool sawBlack = false;
  for (std::uint32_t row = 0; row < height; ++row) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Pixel data starts after the 54-byte header, and each pixel is stored as blue, green, red.
      const std::size_t at = 54 + row * stride + x * 3;
      const auto b = static_cast<unsigned char>(bmp[at]);
      const auto g = static_cast<unsigned char>(bmp[at + 1]);
      const auto r = static_cast<unsigned char>(bmp[at + 2]);
      const bool white = b == 255 && g == 255 && r == 255;
      const bool black = b == 0 && g == 0 && r == 0;
      ASSERT_TRUE(white || black) << x << "," << row;
      sawBlack = sawBlack || black;
    }
  }
  EXPECT_TRUE(sawBlack);
  // Rows are stored bottom-up, so the last stored row is the image's top. Its first byte is the
  // top-left pixel's blue, which must be white.
  const std::size_t topLeft = 54 + (height - 1) * stride;
  EXPECT_EQ(static_cast<unsigned char>(bmp[topLeft]), 255);
}

TEST(Preview, LeavesSmoothingAndRigidityAtTheirDefaults) {
  GlyphOptions plain;
  plain.size = 30;
  GlyphOptions tuned = plain;
  tuned.smoothing = true;
  tuned.correction = 90;
  const LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, DEFAULT_CHARSET);
  // Both previews render the same sample. Equal pixels and alpha show that smoothing and
  // correction leave previews unchanged.
  const auto a = RenderPreview(record, plain, "As_\xC1\xB8 32 (*)");
  const auto b = RenderPreview(record, tuned, "As_\xC1\xB8 32 (*)");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->Width(), b->Width());
  for (int y = 0; y < a->Height(); ++y) {
    for (int x = 0; x < a->Width(); ++x) {
      ASSERT_EQ(a->ReadPixel(x, y), b->ReadPixel(x, y));
      ASSERT_EQ(a->AlphaRow(y)[x], b->AlphaRow(y)[x]);
    }
  }
}

TEST(Preview, EmptySampleFailsConstruction) {
  const LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, DEFAULT_CHARSET);
  // An empty sample gives no image size, and construction throws EPNGInvalidNewSize.
  EXPECT_THROW((void)RenderPreview(record, GlyphOptions{}, ""), EPNGInvalidNewSize);
}

TEST(FilterSetTable, MapsListIndexesToRowFilters) {
  // Indexes 0 to 4 select the single filters 1, 2, 4, 8 and 16. Index 5 selects 30 = 2 + 4 + 8 +
  // 16. The out-of-list 6 and -1 fall back to 1.
  const std::pair<int, std::uint8_t> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 30}, {6, 1}, {-1, 1}};
  for (const auto& [index, filters] : cases) {
    test::SettingsOver settings;
    settings.values[SettingId::Filter].number = index;
    EXPECT_EQ(RunOptionsFrom(settings, true, "").encoder.rowFilters, filters) << index;
  }
}

TEST(FileNames, AlwaysAddTheSeparator) {
  // The separator is added even after a trailing '/', giving '//'. 65 plus INT32_MAX is printed
  // without overflow as 2147483712.
  EXPECT_EQ(ExportFolder("/tmp/out/").PathOf(PngName(65, 2048)), "/tmp/out//2113.png");
  EXPECT_EQ(ExportFolder("out").PathOf(PngName(65, INT32_MAX)), "out/2147483712.png");
  // BmpName applies the printf-style format, so '%0.4d' pads 7 to 0007.
  EXPECT_EQ(ExportFolder("out").PathOf(BmpName(7, "%0.4d")), "out/0007.bmp");
}

// ---- hostile output folders and names ----

TEST_F(ExportRun, LinkedOutputNamesAreReplacedAndTheirTargetsUntouched) {
  const fs::path out = dir.Path() / "out";
  const fs::path elsewhere = dir.Path() / "elsewhere";
  fs::create_directories(out);
  fs::create_directories(elsewhere);
  test::WriteFileBytes((elsewhere / "victim").string(), "victim");
  // The run must replace each link with a regular file. The planted link's target keeps its bytes,
  // and the dangling link's target is never created.
  fs::create_symlink(elsewhere / "victim", out / "2113.png");    // a planted link
  fs::create_symlink(elsewhere / "created", out / "2114.png");   // a dangling one
  host.folder = out.string();
  host.codes = "65,66";
  RunExport(host, ExportMode::Png);
  EXPECT_TRUE(host.failures.empty());
  EXPECT_EQ(test::ReadFileBytes((elsewhere / "victim").string()), "victim");
  EXPECT_FALSE(fs::exists(elsewhere / "created"));
  for (const char* name : {"2113.png", "2114.png"}) {
    // symlink_status looks at the entry itself, so this checks that the links were replaced rather
    // than followed.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / name))) << name;
  }
  EXPECT_EQ(FilesIn(elsewhere), std::set<std::string>{"victim"});
}

struct LeavingFormat {
  const char* name;
  std::string format;
};

void PrintTo(const LeavingFormat& c, std::ostream* os) { *os << c.name; }

class NameFormatLeavingTheFolder : public ExportRun, public testing::WithParamInterface<LeavingFormat> {};

// Each format's expansion leaves the folder or is not a single plain name. Both codes fail, and
// nothing appears in out or in its parents.
TEST_P(NameFormatLeavingTheFolder, FailsEveryCodeAndWritesNothing) {
  const fs::path out = dir.Path() / "a" / "out";
  fs::create_directories(out);
  host.folder = out.string();
  host.codes = "65,66";
  host.allChars = true;
  host.nameFormat = GetParam().format;
  RunExport(host, ExportMode::Bmp);
  ASSERT_EQ(host.failures.size(), 2u);
  EXPECT_NE(host.failures[0].second.find("not a file name inside the output folder"), std::string::npos)
      << host.failures[0].second;
  EXPECT_TRUE(FilesIn(out).empty());
  EXPECT_EQ(FilesIn(dir.Path() / "a"), std::set<std::string>{"out"});
  EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"a"});
}

// '%d/x' would need a subfolder. The NUL case hides '/../' after an embedded NUL. '.' and '..'
// name the folder itself or its parent.
INSTANTIATE_TEST_SUITE_P(Cases, NameFormatLeavingTheFolder,
                         testing::Values(LeavingFormat{"parent", "../x%d"}, LeavingFormat{"two up", "../../x%d"},
                                         LeavingFormat{"subfolder", "%d/x"},
                                         LeavingFormat{"nul", std::string("x%d\0/../y", 9)},
                                         LeavingFormat{"dot", "."}, LeavingFormat{"dot dot", ".."}));

TEST_F(ExportRun, FolderSwappedForALinkMidRunKeepsTheFilesInTheOpenedFolder) {
  const fs::path out = dir.Path() / "out";
  const fs::path moved = dir.Path() / "moved";
  const fs::path other = dir.Path() / "other";
  fs::create_directories(out);
  fs::create_directories(other);
  host.folder = out.string();
  host.codes = "65,66,67";
  bool swapped = false;
  // At the first event processing, the folder is moved away and a link to another folder takes its
  // path. The remaining files must still go into the folder the run opened, now at moved.
  host.onProcessEvents = [&] {
    if (!swapped) {
      fs::rename(out, moved);
      fs::create_symlink(other, out);
      swapped = true;
    }
  };
  RunExport(host, ExportMode::Png);
  EXPECT_TRUE(host.failures.empty());
  EXPECT_TRUE(FilesIn(other).empty());
  EXPECT_EQ(FilesIn(moved), NumberedNames({2113, 2114, 2115}, ".png"));
}

TEST_F(ExportRun, NamesUpToTheLimitAreWritten) {
  host.codes = "65";
  host.allChars = true;
  for (const std::size_t letters : {std::size_t{200}, std::size_t{249}}) {
    // letters + "65" + ".bmp": 206 and 255 bytes, the longest name allowed.
    host.nameFormat = std::string(letters, 'a') + "%d";
    RunExport(host, ExportMode::Bmp);
    EXPECT_TRUE(host.failures.empty()) << letters << ": " << (host.failures.empty() ? "" : host.failures[0].second);
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / (std::string(letters, 'a') + "65.bmp"))) << letters;
  }
  // Both lengths were written, so exactly two files remain.
  EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
}


// ---- the command line's walk: planned first, drawn on workers ----

struct PlanRefusal {
  const char* codes;
  EPlanError::Kind kind;
};

class PlannedRunRefuses : public ExportRun, public testing::WithParamInterface<PlanRefusal> {};

TEST_P(PlannedRunRefuses, ABadListBeforeAnythingIsWritten) {
  host.codes = GetParam().codes;
  try {
    RunExport(host, host, ExportMode::Png, RunPolicy::CommandLine(2));
    FAIL() << "the list should be refused";
  } catch (const EPlanError& error) {
    EXPECT_EQ(error.WhatKind(), GetParam().kind);
  }
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  // Locks and unlocks must balance, whether or not the refusal comes after the folder was taken.
  EXPECT_EQ(host.locks, host.unlocks);
}

// 'abc' is not a number, ',,' and '70-65' leave the list empty, and '65-' fails expansion. The
// planned walk refuses each of these before writing anything.
INSTANTIATE_TEST_SUITE_P(Lists, PlannedRunRefuses,
                         testing::Values(PlanRefusal{"65,66,abc", EPlanError::Kind::NotANumber},
                                         PlanRefusal{",,", EPlanError::Kind::Empty},
                                         PlanRefusal{"70-65", EPlanError::Kind::Empty},
                                         PlanRefusal{"65-", EPlanError::Kind::Expansion}));

// Codes that the map numbers alike write one file; whichever worker draws
// them, the file is the last code's.
TEST_F(ExportRun, PlannedCodesSharingAFileLeaveTheLastOnesBytes) {
  host.charMapPath = dir.File("map.ini");
  test::WriteFileBytes(host.charMapPath, "[COMMON]\n65=1\n66=1\n");
  host.folder = dir.File("shared");
  // Thirty-three entries alternate 65 and 66 and end with two 66s, so 66 is the last code for
  // 0001.bmp whichever worker draws it. Every entry counts as written.
  host.codes = "65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,65,66,66";
  const RunSummary shared = RunExport(host, host, ExportMode::Bmp, RunPolicy::CommandLine(2));
  EXPECT_EQ(shared.written, 33u);
  host.folder = dir.File("alone");
  host.codes = "66";
  RunExport(host, host, ExportMode::Bmp, RunPolicy::CommandLine(1));
  // The shared file must hold the same bytes as a run of 66 alone.
  EXPECT_EQ(test::ReadFileBytes(dir.File("shared/0001.bmp")), test::ReadFileBytes(dir.File("alone/0001.bmp")));
}

// The descriptor lists a glyph only once its file is in the folder.
TEST_F(ExportRun, ACodeWhoseFileFailsIsNotDescribed) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    TempDir out;
    host.folder = out.Path().string();
    // A directory named 2114.png makes writing B's file fail.
    fs::create_directories(out.File("2114.png"));  // a folder where B's file would go
    host.codes = "65-67";
    host.metrics.format = DescriptorFormat::Text;
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    EXPECT_EQ(summary.written, 2u);
    EXPECT_EQ(summary.failed, 1u);
    const std::string descriptor = test::ReadFileBytes(out.File("font.fnt"));
    // The trailing space keeps "char id=65 " from matching a longer id that starts with 65.
    EXPECT_NE(descriptor.find("char id=65 "), std::string::npos) << descriptor;
    EXPECT_EQ(descriptor.find("char id=66 "), std::string::npos) << descriptor;
    EXPECT_EQ(descriptor.find("2114.png"), std::string::npos) << descriptor;
  }
}


// A failed code is reported with the run's failed-code line, whatever the
// policy: the command line's language need not be the window's.
TEST_F(ExportRun, AFailedCodeIsReportedWithTheRunsLine) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    TempDir out;
    host.folder = out.Path().string();
    host.failures.clear();
    fs::create_directories(out.File("2114.png"));  // a folder where B's file would go
    host.codes = "65-67";
    // The English failed-code line gives the headline checked below, the same for both walks.
    host.codeFailedText = kEnglishCodeFailed;
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    EXPECT_EQ(summary.failed, 1u);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(host.failures[0].first, "Error generating character \"B\"!");
    EXPECT_NE(host.failures[0].second.find("Unable to write to"), std::string::npos) << host.failures[0].second;
  }
}

// No descriptor in the folder ever describes images it was not written with:
// an earlier run's is taken away before the first file of this one.
TEST_F(ExportRun, AnEarlierDescriptorGoesBeforeTheFirstFileIsWritten) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    TempDir out;
    host.folder = out.Path().string();
    test::WriteFileBytes(out.File("font.fnt"), "info face=\"an earlier run\"\n");
    host.metrics.format = DescriptorFormat::Text;
    host.codes = "65-70";
    bool earlierSeen = true;
    // The first event processing comes after the first code is written, and the earlier descriptor
    // must already be gone by then.
    host.onProcessEvents = [&] {
      earlierSeen = fs::exists(out.File("font.fnt"));
      StopRequested = true;  // stopped after the first code: no descriptor of this run
    };
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    host.onProcessEvents = nullptr;
    // The flag is cleared so that later runs are not stopped.
    StopRequested = false;
    EXPECT_TRUE(summary.stopped);
    EXPECT_FALSE(earlierSeen);
    EXPECT_FALSE(fs::exists(out.File("font.fnt")));
    EXPECT_TRUE(fs::exists(out.File("2113.png")));
  }
}

// Eleven pages and more are numbered with one width, so that the binary
// descriptor, which stores page names of one length, takes them.
TEST_F(ExportRun, ManyAtlasPagesShareOneNameLength) {
  host.codes = "65-90,97-122";
  // Size-12 glyphs on 16 x 16 pages spread the 52 letters over eleven or more pages. That needs
  // two-digit page numbers, starting at font_00.png.
  host.options.size = 12;
  host.options.edgeWidth = 0;
  host.metrics.format = DescriptorFormat::Binary;
  host.metrics.layout = GlyphLayout::Atlas;
  host.metrics.pageWidth = 16;
  host.metrics.pageHeight = 16;
  const RunSummary summary = RunExport(host, host, ExportMode::Png, RunPolicy::CommandLine(2));
  ASSERT_GE(summary.pages.size(), 11u);
  EXPECT_EQ(summary.pages.front(), "font_00.png");
  for (const std::string& page : summary.pages) {
    EXPECT_EQ(page.size(), summary.pages.front().size()) << page;
    EXPECT_TRUE(fs::exists(dir.File(page))) << page;
  }
  EXPECT_TRUE(fs::exists(dir.File("font.fnt")));
}


// The window refuses the same names before the first code.
TEST_F(ExportRun, NamesADescriptorCannotHoldEndTheRunBeforeAnythingIsWritten) {
  host.metrics.format = DescriptorFormat::Xml;
  // Each pair must raise EMetricsNameError before any file: a control byte in the name, a double
  // quote or a lone non-UTF-8 byte in the format, or a 244-byte name.
  for (const auto& [name, format] : {std::pair<std::string, std::string>{"font\x01", "%d"}, {"font", "q\"%d"},
                                     {"font", "\xC3%d"}, {std::string(244, 'n'), "%d"}}) {
    host.metrics.name = name;
    host.pngNameFormat = format;
    EXPECT_THROW(RunExport(host, ExportMode::Png), EMetricsNameError) << format;
    EXPECT_TRUE(FilesIn(dir.Path()).empty()) << format;
  }
}


// Bytes that stand for no Unicode character: code ids describe them; Unicode
// ids cannot name them, so they are left out of the descriptor (and off the
// atlas pages) and counted.
struct UndescribedCase {
  const char* name;
  DescriptorIds ids;
  GlyphLayout layout;
  std::size_t described;
  std::size_t written;
  std::size_t undescribed;
};

class BytesWithoutACharacter : public ExportRun, public testing::WithParamInterface<UndescribedCase> {};

TEST_P(BytesWithoutACharacter, AreDescribedByCodeOrCountedAsLeftOut) {
  const UndescribedCase& c = GetParam();
  host.record = ComposeLogFont("DejaVu Sans", false, false, GREEK_CHARSET);
  host.codes = "65,170,210,255";  // 170, 210 and 255 are unassigned in code page 1253
  host.metrics.format = DescriptorFormat::Text;
  host.metrics.ids = c.ids;
  host.metrics.layout = c.layout;
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    TempDir out;
    host.folder = out.Path().string();
    // With Unicode ids, the three unassigned bytes are counted as undescribed. In files layout
    // their images are still written (4). In atlas layout only 65 reaches a page (1).
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    EXPECT_EQ(summary.written, c.written);
    EXPECT_EQ(summary.undescribed, c.undescribed);
    EXPECT_EQ(summary.failed, 0u);
    const std::string descriptor = test::ReadFileBytes(out.File("font.fnt"));
    std::size_t chars = 0;
    // Counts descriptor lines that start with "char " by searching for a preceding newline.
    for (std::size_t at = descriptor.find("\nchar "); at != std::string::npos; at = descriptor.find("\nchar ", at + 1)) {
      ++chars;
    }
    EXPECT_EQ(chars, c.described) << descriptor;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BytesWithoutACharacter,
    testing::Values(UndescribedCase{"CodeIdsFiles", DescriptorIds::Code, GlyphLayout::Files, 4, 4, 0},
                    UndescribedCase{"CodeIdsAtlas", DescriptorIds::Code, GlyphLayout::Atlas, 4, 4, 0},
                    UndescribedCase{"UnicodeIdsFiles", DescriptorIds::Unicode, GlyphLayout::Files, 1, 4, 3},
                    UndescribedCase{"UnicodeIdsAtlas", DescriptorIds::Unicode, GlyphLayout::Atlas, 1, 1, 3}),
    [](const testing::TestParamInfo<UndescribedCase>& info) { return std::string(info.param.name); });


// A code that cannot be made at all ends the run there, and whatever the
// threads no later code reaches the folder: the same files every time.
TEST_F(ExportRun, ARunEndedByACodeThatCannotBeMadeWritesTheSameFilesForEveryWalk) {
  host.record = ComposeLogFont("DejaVu Sans", false, false, HEBREW_CHARSET);
  host.codes = "65-70,192,71-90";  // 192 is a Hebrew point: no advance, so no image can be made of the byte
  const std::set<std::string> before = {"2113.png", "2114.png", "2115.png", "2116.png", "2117.png", "2118.png"};
  // With 1, 2 or 4 workers, the six codes before 192 are written and 192 counts as failed. None of
  // 71 to 90 reaches the folder.
  for (int threads : {1, 2, 4}) {
    TempDir out;
    host.folder = out.Path().string();
    const RunSummary summary = RunExport(host, host, ExportMode::Png, RunPolicy::CommandLine(threads));
    EXPECT_EQ(FilesIn(out.Path()), before) << threads;
    EXPECT_EQ(summary.written, 6u) << threads;
    EXPECT_EQ(summary.failed, 1u) << threads;
  }
  TempDir window;
  host.folder = window.Path().string();
  // The window's walk instead throws at 192, after writing the same six files.
  EXPECT_THROW(RunExport(host, ExportMode::Png), EPNGInvalidNewSize);
  EXPECT_EQ(FilesIn(window.Path()), before);
}


// A stop requested while the last code is reported, before the run
// finishes: the run ends as stopped, and no descriptor is written.
struct StopWhileFinishing : TestHost {};

class StoppedWhileFinishing : public testing::TestWithParam<GlyphLayout> {};

TEST_P(StoppedWhileFinishing, EndsAsStoppedWithoutADescriptor) {
  TempDir out;
  StopWhileFinishing host;
  host.folder = out.Path().string();
  host.codes = "32-126";  // kinds enough for a thousand shapings of kerning
  host.metrics.format = DescriptorFormat::Text;
  host.metrics.layout = GetParam();
  host.onProcessEvents = [&] {
    if (host.progress.size() == 95) {  // the progress of codes 0 to 93 and the run's first 0
      StopRequested = true;
    }
  };
  // The stop is requested during the last code's report, after all codes are drawn but before the
  // run's finish writes pages or a descriptor.
  const RunSummary summary = RunExport(host, host, ExportMode::Png, RunPolicy::Window());
  StopRequested = false;
  EXPECT_TRUE(summary.stopped);
  EXPECT_TRUE(summary.descriptor.empty());
  EXPECT_FALSE(std::filesystem::exists(out.File("font.fnt")));
  EXPECT_TRUE(summary.pages.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, StoppedWhileFinishing, testing::Values(GlyphLayout::Files, GlyphLayout::Atlas),
                         [](const auto& info) { return info.param == GlyphLayout::Files ? "Files" : "Atlas"; });

// The window's run of a descriptor takes its options once, at the start: the
// pages and the descriptor describe one set of options, whatever is changed
// meanwhile. A run without one reads them for every code.
struct ChangingHost : TestHost {
  int reads = 0;
  RunOptions Options() override {
    RunOptions o = TestHost::Options();
    // Reads alternate between size 20 and 30, so a run that read options for each code would mix
    // sizes.
    o.glyph.size = 20 + 10 * (reads++ % 2);  // a size that changes between reads
    return o;
  }
};

TEST(WindowRun, TakesTheOptionsOnceWhenItWritesADescriptor) {
  for (const DescriptorFormat format : {DescriptorFormat::None, DescriptorFormat::Text}) {
    TempDir out;
    ChangingHost host;
    host.folder = out.Path().string();
    host.codes = "65-70";
    host.metrics.format = format;
    host.metrics.layout = GlyphLayout::Atlas;
    const RunSummary summary = RunExport(host, ExportMode::Png);
    EXPECT_EQ(summary.written, 6u);
    if (format == DescriptorFormat::None) {
      EXPECT_EQ(host.reads, 7);  // at the start and for every code
      EXPECT_TRUE(host.phases.empty());
    } else {
      EXPECT_EQ(host.reads, 1);
      ASSERT_FALSE(host.phases.empty());
      // A descriptor run records its phases, from Drawing through to WritingPages.
      EXPECT_EQ(host.phases.front(), RunPhase::Drawing);
      EXPECT_EQ(host.phases.back(), RunPhase::WritingPages);
    }
  }
}

}  // namespace
}  // namespace glyphory

namespace glyphory {
namespace {

// Both walks draw an emoji sequence entry the face shapes into one glyph as
// one file named by its code points, and split the one it does not shape
// into its codes (the joiner, which has neither advance nor ink, is left out
// as a missing glyph is); the window's walk reads the options at each entry.
TEST(ExportRunSequences, BothWalksDrawShapedSequencesAsOneFile) {
  const test::TempDir fonts;
  const std::string face = fonts.File("sequences.ttf");
  test::WriteSequenceFont(face);
  FontRegistry& registry = FontRegistry::Instance();
  ASSERT_EQ(registry.AddFontFile(face), 1);
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "window" : "command line");
    const test::TempDir dir;
    test::TestHost host;
    host.folder = dir.Path().string();
    // With CodePoint kind, entries are Unicode code points, and '+' joins the code points of one
    // sequence entry.
    host.kind = CodeKind::CodePoint;
    host.record.SetFaceName(registry.QueryFaceName(face));
    // The entries are 49, a joined sequence the face shapes into one glyph, a joined sequence it
    // does not shape, and the keycap 49 + FE0F + 20E3.
    host.codes = "49,$1F469+$200D+$1F33E,$1F469+$200D+$1F469,49+$FE0F+$20E3";
    const RunSummary summary =
        window ? RunExport(host, ExportMode::Png)
               : RunExport(host, host, ExportMode::Png, RunPolicy::CommandLine(2));
    EXPECT_EQ(summary.entries, 5u);  // the unshaped sequence became 128105 and 8205 (49 is there already)
    EXPECT_EQ(summary.written, 4u);
    EXPECT_EQ(summary.skippedMissing, 1u);
    // 49 plus the offset gives 2097.png. A shaped sequence is named by its code points in
    // lower-case hex joined by '-'. 128105 + 2048 = 130153 names the split-off woman, while the
    // joiner 8205 is skipped as missing.
    EXPECT_EQ(test::FilesIn(dir.Path()), (std::set<std::string>{"2097.png", "1f469-200d-1f33e.png",
                                                               "130153.png", "31-fe0f-20e3.png"}));
    EXPECT_TRUE(host.failures.empty());
  }
  EXPECT_TRUE(registry.RemoveFontFile(face));
}

}  // namespace
}  // namespace glyphory
