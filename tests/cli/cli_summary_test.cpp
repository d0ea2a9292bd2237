// The closing line of an export says which files it put into the folder:
// one per code, or in the atlas layout the pages and the descriptor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct SummaryCase {
  const char* what;
  std::vector<std::string> options;
  // The closing line up to " in <seconds> s"; OUT is the folder, PAGES and
  // LAST the count of atlas pages and the last page's number, taken from the
  // folder (the packing decides them).
  std::string line;
  std::size_t files;  // 0: several atlas pages and a descriptor
};

class CliSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(CliSummary, NamesWhatWasWritten) {
  const SummaryCase& c = GetParam();
  TempDir dir;
  const std::string out = dir.File("out");
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font", "DejaVu Sans", "--out", out};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const test::ProcessEnd r = test::RunCli(args);
  ASSERT_EQ(r.status, 0) << r.output;
  const auto count = static_cast<std::size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
  if (c.files == 0) {
    EXPECT_GE(count, 3u) << c.what;
  } else {
    EXPECT_EQ(count, c.files) << c.what;
  }
  std::string expected = c.line;
  const auto fill = [&](const std::string& word, const std::string& value) {
    for (auto at = expected.find(word); at != std::string::npos; at = expected.find(word)) {
      expected.replace(at, word.size(), value);
    }
  };
  fill("OUT", out);
  // Page numbers are as wide as the last one: font_00.png ... font_20.png.
  const std::string last = std::to_string(count - 2);
  fill("PAGES", std::to_string(count - 1));
  fill("FIRST", std::string(last.size() - 1, '0') + "0");
  fill("LAST", last);
  EXPECT_NE(r.output.find(expected + " in "), std::string::npos) << c.what << "\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CliSummary,
    testing::Values(
        SummaryCase{"files", {"--codes", "65-67"}, "Wrote 3 of 3 files to OUT", 3},
        SummaryCase{"files and descriptor", {"--codes", "65-67", "--fnt", "text"},
                    "Wrote 3 of 3 files and font.fnt to OUT", 4},
        SummaryCase{"one atlas page",
                    {"--codes", "65-67", "--fnt", "xml", "--layout", "atlas", "--fnt-name", "abc"},
                    "Packed 3 of 3 glyphs into abc_0.png and abc.fnt in OUT", 2},
        SummaryCase{"several atlas pages",
                    {"--codes", "65-90", "--size", "32", "--fnt", "json", "--layout", "atlas", "--page-size", "32x32"},
                    "Packed 26 of 26 glyphs into PAGES pages (font_FIRST.png to font_LAST.png) and font.json in OUT", 0}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace glyphory
