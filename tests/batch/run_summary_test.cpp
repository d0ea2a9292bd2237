// What an export reports when it ends, and the line the window makes of it.
#include "batch/run_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/export_run.h"
#include "batch/stop_flag.h"
#include "platform/code_page.h"
#include "settings/ini_store.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestHost;

// One export run per case. The codes text is exported into a fresh folder, where a file name can
// be blocked and a stop can be requested partway, and then the summary is compared.
struct SummaryCase {
  const char* name;
  const char* codes;
  const char* blockedName;  // a folder in the way of this file makes its code fail
  int stopAfterCodes;       // 0: never stop
  // Cases build this positionally, and the test reads it as entries, written, failed, stopped; for
  // example, "Complete" over "65-67" expects {3, 3, 0, false}.
  RunSummary expected;
};

class RunSummaryOfExport : public testing::TestWithParam<SummaryCase> {};

TEST_P(RunSummaryOfExport, CountsTheListTheWrittenFilesTheFailuresAndAStop) {
  const SummaryCase& c = GetParam();
  TempDir dir;
  TestHost host;
  host.folder = dir.Path().string();
  host.codes = c.codes;
  // An empty blockedName blocks nothing. Otherwise a directory of that name takes the place of one
  // output file, so writing that code fails.
  if (*c.blockedName != '\0') {
    fs::create_directory(dir.Path() / c.blockedName);
  }
  int codesDone = 0;
  // The counter is pre-incremented, so it reaches 1 on the first call and a stopAfterCodes of 0
  // never matches. With "Stopped", 65-70 and a stop after 2, the run lists 6 entries, writes 2 and
  // reports stopped.
  host.onProcessEvents = [&] {
    if (++codesDone == c.stopAfterCodes) {
      StopRequested = true;
    }
  };
  const RunSummary summary = RunExport(host, ExportMode::Png);
  EXPECT_EQ(summary.entries, c.expected.entries);
  EXPECT_EQ(summary.written, c.expected.written);
  EXPECT_EQ(summary.failed, c.expected.failed);
  EXPECT_EQ(summary.stopped, c.expected.stopped);
  // The host must receive one failure report for each failure the summary counts.
  EXPECT_EQ(host.failures.size(), c.expected.failed);
}

// "SkippedEntriesCountInTheListOnly" lists three codes but writes only 65, and the other two are
// not failures. In "StopAtTheLastEntry" a stop raised after the third of three codes leaves
// stopped false.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunSummaryOfExport,
    testing::Values(
        SummaryCase{"Complete", "65-67", "", 0, {3, 3, 0, false}},
        SummaryCase{"SkippedEntriesCountInTheListOnly", "300,65,31", "", 0, {3, 1, 0, false}},
        SummaryCase{"Failing", "65-67", "2114.png", 0, {3, 2, 1, false}},
        SummaryCase{"Stopped", "65-70", "", 2, {6, 2, 0, true}},
        SummaryCase{"StoppedAfterAFailure", "65-70", "2113.png", 2, {6, 1, 1, true}},
        // A stop seen after the last entry ends nothing early.
        SummaryCase{"StopAtTheLastEntry", "65-67", "", 3, {3, 3, 0, false}}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// A code listed twice, or two codes named alike, write one file: the run
// counts both codes and tells how many files the folder holds.
TEST(RunSummaryOfExport, CountsCodesThatShareAFile) {
  // Code 65 is listed twice, so three writes land on two files: written 3, overwritten 1, and the
  // folder holds 3 - 1 = 2 files.
  TempDir dir;
  TestHost host;
  host.folder = dir.Path().string();
  host.codes = "65,66,65";
  const RunSummary summary = RunExport(host, ExportMode::Png);
  EXPECT_EQ(summary.written, 3u);
  EXPECT_EQ(summary.overwritten, 1u);
  EXPECT_EQ(test::FilesIn(dir.Path()).size(), summary.written - summary.overwritten);
}

// One formatting case: a summary, the folder text to insert, and the exact line expected.
struct LineCase {
  const char* name;
  RunSummary summary;
  const char* folder;
  const char* expected;  // UTF-8
};

class RunEndLineTest : public testing::TestWithParam<LineCase> {};

// The first five texts are assigned positionally, and the atlas, on-disk and not-in-map texts are
// set by name afterwards.
TEST_P(RunEndLineTest, FillsTheLanguageTexts) {
  RunEndTexts english = {"Done: {written} written to {folder}", "Stopped: {written} of {total} written",
                         "failed: {failed}", "skipped (no glyph): {skipped}",
                         "not described (no Unicode character): {undescribed}"};
  english.atlasDone = "Done: {written} glyphs in {files} in {folder}";
  english.atlasStopped = "Stopped: no page written ({written} of {total} glyphs drawn)";
  english.onDisk = "files in the folder: {ondisk}";
  english.notInMap = "not in the character map (charsmod.ini): {notinmap}";
  const LineCase& c = GetParam();
  // Placeholders in braces are filled from the summary and the folder. Each extra part is joined
  // to the main text with ", ", as in "Done: 159 written to /home/u/out, failed: 3".
  EXPECT_EQ(RunEndLine(english, c.summary, c.folder), c.expected);
}

// Marks the summary as an atlas run and sets atlasPages from the size of the page list. A stopped
// atlas case passes an empty list, so its page count is 0.
RunSummary Atlas(RunSummary s, std::vector<std::string> pages, std::string descriptor) {
  s.atlas = true;
  s.atlasPages = pages.size();
  s.pages = std::move(pages);
  s.descriptor = std::move(descriptor);
  return s;
}

// Two pages are listed in full. Three pages show only the first and the last, joined by "…", as
// "AtlasManyPages" expects.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunEndLineTest,
    testing::Values(
        LineCase{"Complete", {162, 162, 0, false}, "/home/u/out", "Done: 162 written to /home/u/out"},
        LineCase{"Stopped", {162, 40, 0, true}, "/home/u/out", "Stopped: 40 of 162 written"},
        LineCase{"Failing", {162, 159, 3, false}, "/home/u/out", "Done: 159 written to /home/u/out, failed: 3"},
        LineCase{"StoppedAndFailing", {162, 39, 1, true}, "/o", "Stopped: 39 of 162 written, failed: 1"},
        LineCase{"SkippedMissing", {5, 3, 0, false, 2}, "/o", "Done: 3 written to /o, skipped (no glyph): 2"},
        LineCase{"FailingAndSkipped", {5, 2, 1, false, 2}, "/o",
                 "Done: 2 written to /o, failed: 1, skipped (no glyph): 2"},
        // Codes that shared a file name: the folder holds fewer files.
        LineCase{"SharedNames", [] {
                   // 33 written less 32 overwritten gives the "files in the folder: 1" part.
                   RunSummary s{33, 33, 0, false};
                   s.overwritten = 32;
                   return s;
                 }(), "/o", "Done: 33 written to /o, files in the folder: 1"},
        // An atlas run names the files that hold its glyphs.
        LineCase{"AtlasOnePage", Atlas({162, 162, 0, false}, {"font_0.png"}, "font.fnt"), "/o",
                 "Done: 162 glyphs in font_0.png, font.fnt in /o"},
        LineCase{"AtlasTwoPages", Atlas({5, 2, 1, false, 2}, {"font_0.png", "font_1.png"}, "font.fnt"), "/o",
                 "Done: 2 glyphs in font_0.png, font_1.png, font.fnt in /o, failed: 1, skipped (no glyph): 2"},
        LineCase{"AtlasManyPages", Atlas({52, 52, 0, false}, {"f_00.png", "f_01.png", "f_17.png"}, "f.xml"), "/o",
                 "Done: 52 glyphs in f_00.png \u2026 f_17.png, f.xml in /o"},
        LineCase{"AtlasWithCodesNotDescribed", [] {
                   // undescribed is set after the Atlas helper, which does not touch it.
                   RunSummary s = Atlas({4, 1, 0, false}, {"font_0.png"}, "font.fnt");
                   s.undescribed = 3;
                   return s;
                 }(), "/o", "Done: 1 glyphs in font_0.png, font.fnt in /o, not described (no Unicode character): 3"},
        // A BMP run whose character map held none of the codes.
        LineCase{"NotInTheMap", [] {
                   // None of the 95 entries was in the map, so 0 are written and the not-in-map
                   // part reports 95.
                   RunSummary s{95, 0, 0, false};
                   s.notInMap = 95;
                   return s;
                 }(), "/o", "Done: 0 written to /o, not in the character map (charsmod.ini): 95"},
        // A stopped atlas run wrote no page, whatever it drew.
        LineCase{"AtlasStopped", Atlas({162, 1, 1, true}, {}, ""), "/o",
                 "Stopped: no page written (1 of 162 glyphs drawn), failed: 1"},
        // The folder is shown as it is, even where it looks like a placeholder.
        LineCase{"FolderIsNotFilledAgain", {1, 1, 0, false}, "/tmp/{total} %p", "Done: 1 written to /tmp/{total} %p"},
        LineCase{"UTF8Folder", {2, 2, 0, false}, "/tmp/выход", "Done: 2 written to /tmp/выход"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The texts are given as Windows-1251 bytes and the line comes out as UTF-8. The unknown "{nope}"
// and the lone "{" are kept, and "{failed}{failed}" with failed 1 becomes "11".
TEST(RunEndLine, TextsAreWindows1251AndUnknownBracesStay) {
  const RunEndTexts texts = {Utf8ToCp1251("Готово {written} {nope} {"), "", Utf8ToCp1251("ошибок {failed}{failed}"), "",
                             ""};
  EXPECT_EQ(RunEndLine(texts, {5, 4, 1, false}, "/x"), "Готово 4 {nope} {, ошибок 11");
}

// Emoji sequences a descriptor leaves to their files are counted in the
// shipped languages' lines and the built-in one.
TEST(RunEndLine, CountsSequencesInFilesOnlyInEitherLanguage) {
  // Reads the shipped language table from the source tree. The Russian section name is passed in
  // Windows-1251, the same encoding the texts use.
  const TIniStore table(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  RunSummary summary{4, 4, 0, false};
  summary.sequencesFilesOnly = 3;
  EXPECT_EQ(RunEndLine(ReadRunEndTexts(table, "English"), summary, "/o"),
            "Done: 4 written to /o, emoji sequences in files only (not described): 3");
  const std::string russian =
      "Готово: записано 4 в /o, последовательностей эмодзи только в файлах (без описания): 3";
  EXPECT_EQ(RunEndLine(ReadRunEndTexts(table, Utf8ToCp1251("русский")), summary, "/o"), russian);
  // The built-in texts must produce the same line as the Russian table's section.
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, summary, "/o"), russian);
}

// A stopped atlas run uses the "no page written" text instead of listing pages.
TEST(RunEndLine, BuiltInTextsAreRussian) {
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, {162, 159, 3, false}, "/home/u/out"),
            "Готово: записано 159 в /home/u/out, ошибок: 3");
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, {162, 40, 0, true}, "/home/u/out"), "Остановлено: записано 40 из 162");
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, Atlas({162, 162, 0, false}, {"font_0.png", "font_1.png"}, "font.fnt"), "/o"),
            "Готово: глифов 162 в font_0.png, font_1.png, font.fnt в /o");
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, Atlas({162, 1, 0, true}, {}, ""), "/o"),
            "Остановлено: страницы не записаны (нарисовано глифов: 1 из 162)");
}

}  // namespace
}  // namespace glyphory
