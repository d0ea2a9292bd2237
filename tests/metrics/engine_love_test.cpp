// LÖVE 11 loads the text descriptor of both layouts as exported with no
// bit-depth option (described pages are 8-bit, which its BMFont reader
// requires, unless 16-bit pages are asked for): its baseline is the descriptor's base, and the
// width of "AVATAR To" is the sum of the advances plus the kerning the file
// gives. Needs an X display (scripts/test starts Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_process.h"
#include "descriptor_width.h"
#include "test_support.h"

namespace glyphory {
namespace {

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
                    "--fnt", "text", "--layout", GetParam(), "--out", (game / "f").string()});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const auto [base, width] = test::ExpectedFromDescriptor(test::ReadFileBytes((game / "f" / "font.fnt").string()), "AVATAR To");
  const test::ProcessEnd love = test::RunProgram("/usr/bin/env", {"love", game.string()});
  ASSERT_TRUE(love.exited && love.status == 0) << love.output;
  EXPECT_NE(love.output.find("baseline " + std::to_string(base) + " width " + std::to_string(width)),
            std::string::npos)
      << love.output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LoveLoads, ::testing::Values("files", "atlas"));

}  // namespace
}  // namespace glyphory
