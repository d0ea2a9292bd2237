// The command line's parser and run planner, called in-process.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/parallel_export.h"
#include "test_support.h"

namespace glyphory::cli {
namespace {

const std::string kFolder = "/opt/glyphory/";

struct ParsedCase {
  const char* name;
  std::vector<std::string> args;
  std::function<bool(const CliOptions&)> holds;
};

void PrintTo(const ParsedCase& c, std::ostream* os) { *os << c.name; }

class ParsesOptions : public testing::TestWithParam<ParsedCase> {};

TEST_P(ParsesOptions, IntoTheirFields) {
  const CliOptions options = ParseCommandLine(GetParam().args, kFolder);
  EXPECT_TRUE(GetParam().holds(options));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParsesOptions,
    testing::Values(
        ParsedCase{"nothing: export, default settings file, nothing overridden", {},
                   [](const CliOptions& o) {
                     return o.action == Action::Export && o.settingsPath == kFolder + "Glyphory.ini" && !o.codes &&
                            !o.size && o.mode == ExportMode::Png && o.jobs == 0;
                   }},
        ParsedCase{"bounds of a range are taken", {"--size", "0", "--level", "9", "--edge-width", "50"},
                   [](const CliOptions& o) { return *o.size == 0 && *o.level == 9 && *o.edgeWidth == 50; }},
        ParsedCase{"hex integer text", {"--font-alpha", "$FF", "--offset", "-0x10"},
                   [](const CliOptions& o) { return *o.fontAlpha == 255 && *o.offset == -16; }},
        ParsedCase{"choices map to plain values", {"--bit-depth", "8", "--filter", "Paeth", "--unit", "pt"},
                   [](const CliOptions& o) { return *o.bitDepth == 8 && *o.filterIndex == 4 && !*o.sizeInPixels; }},
        ParsedCase{"colours by name and by number", {"--color", "clRed", "--bg", "$00FF0000", "--edge-color", "255"},
                   [](const CliOptions& o) {
                     return *o.fontColor == 0x0000FF && *o.bgColor == 0xFF0000 && *o.edgeColor == 0x0000FF;
                   }},
        ParsedCase{"texts are carried as Windows-1251", {"--codes", "192-255", "--font", "Шрифт"},
                   [](const CliOptions& o) { return *o.codes == "192-255" && *o.fontName == "\xD8\xF0\xE8\xF4\xF2"; }},
        ParsedCase{"charset by name", {"--charset", "RUSSIAN_CHARSET"},
                   [](const CliOptions& o) { return o.charsetRow.has_value(); }},
        ParsedCase{"preview with its text", {"--preview", "p.png", "--text", "Ab"},
                   [](const CliOptions& o) {
                     return o.action == Action::Preview && o.previewPath == "p.png" && *o.previewText == "Ab";
                   }},
        ParsedCase{"the last action wins", {"--list-fonts", "--version"},
                   [](const CliOptions& o) { return o.action == Action::Version; }},
        ParsedCase{"flags", {"--bold", "--italic", "--smoothing", "--all-chars", "--quiet", "--mode", "bmp"},
                   [](const CliOptions& o) {
                     return *o.bold && *o.italic && *o.smoothing && *o.allChars && o.quiet &&
                            o.mode == ExportMode::Bmp;
                   }}));

struct RefusedCase {
  std::vector<std::string> args;
  const char* message;
};

class RefusesOptions : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesOptions, WithAMessageThatNamesTheOption) {
  try {
    (void)ParseCommandLine(GetParam().args, kFolder);
    FAIL() << "accepted";
  } catch (const EUsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusesOptions,
    testing::Values(RefusedCase{{"--size", "101"}, "--size: expected a whole number from 0 to 100, got '101'"},
                    RefusedCase{{"--size", "-1"}, "--size: expected a whole number from 0 to 100, got '-1'"},
                    RefusedCase{{"--level", "x"}, "--level: expected a whole number from 0 to 9, got 'x'"},
                    RefusedCase{{"--jobs", "0"}, "--jobs: expected a whole number from 1 to 256, got '0'"},
                    RefusedCase{{"--size"}, "--size: a value is missing"},
                    RefusedCase{{"--filter", "paeth"}, "--filter: expected one of None|Sub|Up|Average|Paeth|All, got 'paeth'"},
                    RefusedCase{{"--color", "reddish"}, "--color: 'reddish' is not a colour (e.g. clRed, $000000FF, 255)"},
                    RefusedCase{{"--charset", "KLINGON"}, "--charset: unknown character set 'KLINGON' (see --list-charsets)"},
                    RefusedCase{{"--text", "x"}, "--text: goes with --preview"},
                    RefusedCase{{"--frobnicate"}, "--frobnicate: unknown option (see --help)"}));

// A resolved run over no settings file, with the given code list.
CliHost HostFor(const std::string& codes, const std::string& folder) {
  CliOptions options;
  options.settingsPath = folder + "/none.ini";
  options.codes = codes;
  options.outputFolder = folder;
  ResolvedRun run = ResolveRun(options, kFolder);
  const LOGFONT record = ComposeRecord(run);
  return CliHost(std::move(run), record);
}

TEST(PlanJobs, GivesEveryDrawableCodeItsFileAndLinksCodesThatShareOne) {
  test::TempDir dir;
  CliHost host = HostFor("65,300,66,$41", dir.Path().string());
  const std::vector<Job> jobs = PlanJobs(host, ExportMode::Png);
  ASSERT_EQ(jobs.size(), 3u);  // 300 is no byte: skipped
  EXPECT_EQ(jobs[0].path, dir.Path().string() + "/2113.png");
  EXPECT_EQ(jobs[1].path, dir.Path().string() + "/2114.png");
  EXPECT_EQ(jobs[2].path, jobs[0].path);
  EXPECT_EQ(jobs[2].previousSamePath, 0u);
  EXPECT_EQ(jobs[1].previousSamePath, Job::kNoJob);
}

TEST(PlanJobs, RefusesAListWithAnEntryThatIsNoNumberBeforeAnythingIsWritten) {
  test::TempDir dir;
  CliHost host = HostFor("65,abc", dir.Path().string());
  EXPECT_THROW((void)PlanJobs(host, ExportMode::Png), EUsageError);
  CliHost empty = HostFor(",", dir.Path().string());
  EXPECT_THROW((void)PlanJobs(empty, ExportMode::Png), EUsageError);
}

}  // namespace
}  // namespace glyphory::cli
