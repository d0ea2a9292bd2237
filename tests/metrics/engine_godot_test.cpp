// Godot 3 (the headless godot3-server) loads the text descriptor of both
// layouts with BitmapFont.create_from_fnt: the call succeeds, its ascent is the
// descriptor's base, and the width of "AVATAR To" is the sum of the advances
// plus the kerning the file gives. Skipped when godot3-server is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_process.h"
#include "descriptor_width.h"
#include "test_support.h"

namespace glyphory {
namespace {

bool GodotInstalled() { return std::system("command -v godot3-server >/dev/null 2>&1") == 0; }

class GodotLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(GodotLoads, AscentAndWidthAreTheDescriptors) {
  if (!GodotInstalled()) GTEST_SKIP() << "godot3-server is not installed";
  const test::TempDir dir;
  const std::filesystem::path game = dir.Path() / "game";
  std::filesystem::create_directories(game);
  std::filesystem::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/godot/fnt_width.gd",
                             game / "fnt_width.gd");
  test::WriteFileBytes((game / "project.godot").string(), "");
  const test::ProcessEnd exported =
      test::RunCli({"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(), "--size", "30",
                    "--fnt", "text", "--layout", GetParam(), "--out", (game / "f").string()});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const auto [base, width] =
      test::ExpectedFromDescriptor(test::ReadFileBytes((game / "f" / "font.fnt").string()), "AVATAR To");
  // Godot keeps its user data under HOME: a folder of the test's own.
  const test::ProcessEnd godot =
      test::RunProgram("/usr/bin/env", {"HOME=" + dir.Path().string(), "godot3-server", "--no-window", "--path",
                                        game.string(), "-s", "fnt_width.gd"});
  ASSERT_TRUE(godot.exited && godot.status == 0) << godot.output;
  EXPECT_NE(godot.output.find("ascent " + std::to_string(base) + " width " + std::to_string(width)),
            std::string::npos)
      << godot.output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, GodotLoads, ::testing::Values("files", "atlas"));

}  // namespace
}  // namespace glyphory
