// LÖVE 11 loads the text descriptor of both layouts (8-bit pages, which its
// BMFont reader requires): its baseline is the descriptor's base, and the
// width of "AVATAR To" is the sum of the advances plus the kerning the file
// gives. Needs an X display (scripts/test starts Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli_process.h"
#include "test_support.h"

namespace glyphory {
namespace {

// Base and the width of the text computed from the text descriptor alone.
std::pair<int, int> ExpectedFromDescriptor(const std::string& fnt, const std::string& text) {
  std::map<int, int> advance;
  std::map<std::pair<int, int>, int> kerning;
  int base = -1;
  std::istringstream lines(fnt);
  for (std::string line; std::getline(lines, line);) {
    // The whole-number fields of the line, key=value separated by blanks.
    std::map<std::string, int> f;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      const std::size_t equals = word.find('=');
      if (equals == std::string::npos) {
        continue;
      }
      char* end = nullptr;
      const long value = std::strtol(word.c_str() + equals + 1, &end, 10);
      if (end != word.c_str() + equals + 1) {
        f[word.substr(0, equals)] = static_cast<int>(value);
      }
    }
    if (line.rfind("common ", 0) == 0) base = f["base"];
    if (line.rfind("char ", 0) == 0) advance[f["id"]] = f["xadvance"];
    if (line.rfind("kerning ", 0) == 0) kerning[{f["first"], f["second"]}] = f["amount"];
  }
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += advance.at(text[i]);
    if (i + 1 < text.size()) {
      const auto k = kerning.find({text[i], text[i + 1]});
      width += k == kerning.end() ? 0 : k->second;
    }
  }
  return {base, width};
}

class LoveLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(LoveLoads, BaselineAndWidthAreTheDescriptors) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const test::TempDir dir;
  const std::filesystem::path game = dir.Path() / "game";
  std::filesystem::create_directories(game);
  for (const char* file : {"main.lua", "conf.lua"}) {
    std::filesystem::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/love/" + file, game / file);
  }
  const test::ProcessEnd exported =
      test::RunCli({"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(), "--size", "30",
                    "--bit-depth", "8", "--fnt", "text", "--layout", GetParam(), "--out", (game / "f").string()});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const auto [base, width] = ExpectedFromDescriptor(test::ReadFileBytes((game / "f" / "font.fnt").string()), "AVATAR To");
  const test::ProcessEnd love = test::RunProgram("/usr/bin/env", {"love", game.string()});
  ASSERT_TRUE(love.exited && love.status == 0) << love.output;
  EXPECT_NE(love.output.find("baseline " + std::to_string(base) + " width " + std::to_string(width)),
            std::string::npos)
      << love.output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LoveLoads, ::testing::Values("files", "atlas"));

}  // namespace
}  // namespace glyphory
