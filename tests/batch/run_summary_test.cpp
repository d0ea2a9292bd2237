// What an export reports when it ends, and the line the window makes of it.
#include "batch/run_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/export_run.h"
#include "batch/stop_flag.h"
#include "platform/code_page.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestHost;

struct SummaryCase {
  const char* name;
  const char* codes;
  const char* blockedName;  // a folder in the way of this file makes its code fail
  int stopAfterCodes;       // 0: never stop
  RunSummary expected;
};

class RunSummaryOfExport : public testing::TestWithParam<SummaryCase> {};

TEST_P(RunSummaryOfExport, CountsTheListTheWrittenFilesTheFailuresAndAStop) {
  const SummaryCase& c = GetParam();
  TempDir dir;
  TestHost host;
  host.folder = dir.Path().string();
  host.codes = c.codes;
  if (*c.blockedName != '\0') {
    fs::create_directory(dir.Path() / c.blockedName);
  }
  int codesDone = 0;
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
  EXPECT_EQ(host.failures.size(), c.expected.failed);
}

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

struct LineCase {
  const char* name;
  RunSummary summary;
  const char* folder;
  const char* expected;  // UTF-8
};

class RunEndLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(RunEndLineTest, FillsTheLanguageTexts) {
  const RunEndTexts english = {"Done: {written} written to {folder}", "Stopped: {written} of {total} written",
                               "failed: {failed}", "skipped (no glyph): {skipped}", "atlas pages: {pages}",
                               "not described (no Unicode character): {undescribed}"};
  const LineCase& c = GetParam();
  EXPECT_EQ(RunEndLine(english, c.summary, c.folder), c.expected);
}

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
        LineCase{"Atlas", {52, 52, 0, false, 0, 3}, "/o", "Done: 52 written to /o, atlas pages: 3"},
        LineCase{"AtlasFailingAndSkipped", {5, 2, 1, false, 2, 1}, "/o",
                 "Done: 2 written to /o, failed: 1, skipped (no glyph): 2, atlas pages: 1"},
        LineCase{"AtlasWithCodesNotDescribed", [] {
                   RunSummary s{4, 1, 0, false, 0, 1};
                   s.undescribed = 3;
                   return s;
                 }(), "/o", "Done: 1 written to /o, atlas pages: 1, not described (no Unicode character): 3"},
        // The folder is shown as it is, even where it looks like a placeholder.
        LineCase{"FolderIsNotFilledAgain", {1, 1, 0, false}, "/tmp/{total} %p", "Done: 1 written to /tmp/{total} %p"},
        LineCase{"UTF8Folder", {2, 2, 0, false}, "/tmp/выход", "Done: 2 written to /tmp/выход"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(RunEndLine, TextsAreWindows1251AndUnknownBracesStay) {
  const RunEndTexts texts = {Utf8ToCp1251("Готово {written} {nope} {"), "", Utf8ToCp1251("ошибок {failed}{failed}"), ""};
  EXPECT_EQ(RunEndLine(texts, {5, 4, 1, false}, "/x"), "Готово 4 {nope} {, ошибок 11");
}

TEST(RunEndLine, BuiltInTextsAreRussian) {
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, {162, 159, 3, false}, "/home/u/out"),
            "Готово: записано 159 в /home/u/out, ошибок: 3");
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, {162, 40, 0, true}, "/home/u/out"), "Остановлено: записано 40 из 162");
  EXPECT_EQ(RunEndLine(kBuiltInRunEndTexts, {162, 162, 0, false, 0, 2}, "/o"),
            "Готово: записано 162 в /o, страниц атласа: 2");
}

}  // namespace
}  // namespace glyphory
