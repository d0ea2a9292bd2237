// Fallback faces, judged from outside: each code drawn by the first face that
// has it, on the main face's baseline (against FreeType's own renders with
// python3-freetype), codes no face has, refused fallbacks, kerning within the
// main face alone, and LÖVE loading the descriptor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "descriptor_width.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

test::ProcessEnd Export(const test::TempDir& dir, const fs::path& out, std::vector<std::string> options) {
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(),
                                "--charset", "UNICODE", "--out", out.string()};
  args.insert(args.end(), options.begin(), options.end());
  return test::RunCli(args);
}

// A, ж (DejaVu Sans has them), 中, 一 and あ (only Droid Sans Fallback has
// them): every pixel is FreeType's coverage of the first face that has the
// character, on DejaVu Sans's baseline, and every advance that face's.
TEST(FallbackFaces, EachCodeIsDrawnByTheFirstFaceThatHasIt) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out,
             {"--size", "24", "--codes", "65,1078,20013,19968,12354", "--fallback-font", kDroid, "--alpha",
              "straight", "--edge-width", "0", "--font-alpha", "255", "--fnt", "json"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  EXPECT_NE(exported.output.find("Wrote 5 of 5 files and font.json"), std::string::npos) << exported.output;
  EXPECT_NE(exported.output.find("; 3 drawn from Droid Sans Fallback"), std::string::npos) << exported.output;
  const test::ProcessEnd check = test::RunProgram(
      "/usr/bin/python3", {std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/engine_alpha_check.py", out.string(),
                           test::TestFontPath() + "," + kDroid, "24", "straight", "000000", "FFFFFF", "0", "255",
                           "255"});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 5 glyphs"), std::string::npos) << check.output;
}

// U+10FFFD is in no face: it gets the main face's missing-glyph shape, as
// without fallbacks, or is skipped and counted as missing from every face.
TEST(FallbackFaces, ACodeNoFaceHasIsTheMainFacesOrSkipped) {
  const test::TempDir dir;
  const test::ProcessEnd plain = Export(dir, dir.Path() / "plain", {"--codes", "$10FFFD"});
  const test::ProcessEnd withFallback =
      Export(dir, dir.Path() / "fallback", {"--codes", "$10FFFD", "--fallback-font", kDroid});
  ASSERT_TRUE(plain.exited && plain.status == 0) << plain.output;
  ASSERT_TRUE(withFallback.exited && withFallback.status == 0) << withFallback.output;
  const std::string name = std::to_string(0x10FFFD + 2048) + ".png";
  EXPECT_EQ(test::ReadFileBytes((dir.Path() / "fallback" / name).string()),
            test::ReadFileBytes((dir.Path() / "plain" / name).string()));
  EXPECT_NE(withFallback.output.find("; 0 drawn from Droid Sans Fallback"), std::string::npos) << withFallback.output;

  const test::ProcessEnd skipped =
      Export(dir, dir.Path() / "skipped", {"--codes", "65,$10FFFD", "--fallback-font", kDroid, "--skip-missing"});
  ASSERT_TRUE(skipped.exited && skipped.status == 0) << skipped.output;
  EXPECT_NE(skipped.output.find("Wrote 1 of 2 files"), std::string::npos) << skipped.output;
  EXPECT_NE(skipped.output.find("1 skipped: no face has the glyph"), std::string::npos) << skipped.output;
}

// A fallback that gives no face is a usage error before anything is written.
TEST(FallbackFaces, AFallbackThatGivesNoFaceIsRefused) {
  const test::TempDir dir;
  const std::string notAFont = (dir.Path() / "notes.ttf").string();
  test::WriteFileBytes(notAFont, "not a font");
  for (const auto& [fallback, message] :
       {std::pair{std::string("No Such Face Anywhere"), std::string("is neither a font file nor an installed face")},
        std::pair{notAFont, std::string("holds no usable face")}}) {
    SCOPED_TRACE(fallback);
    const fs::path out = dir.Path() / "out";
    const test::ProcessEnd refused = Export(dir, out, {"--codes", "65", "--fallback-font", fallback});
    EXPECT_TRUE(refused.exited && refused.status == 2) << refused.output;
    EXPECT_NE(refused.output.find("--fallback-font: "), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find(message), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(out / "2113.png"));
  }
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The kerning pairs are the main face's: a glyph a fallback drew is in none.
TEST(FallbackFaces, KerningStaysWithinTheMainFace) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out, {"--codes", "65,86,20013,19968", "--fallback-font", kDroid, "--fnt", "text"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const std::string fnt = test::ReadFileBytes((out / "font.fnt").string());
  EXPECT_NE(fnt.find("kerning first=65 second=86"), std::string::npos) << fnt;
  for (const std::string id : {"=20013 ", "=19968 "}) {
    EXPECT_EQ(Occurrences(fnt, id), 1u) << id << fnt;  // its own char line alone
  }
}

// LÖVE 11 loads the descriptor of an atlas with fallback glyphs. Needs an X
// display (scripts/test starts Xvfb); skipped without one.
TEST(FallbackFaces, LoveLoadsTheDescriptor) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const test::TempDir dir;
  const fs::path game = dir.Path() / "game";
  fs::create_directories(game);
  for (const char* file : {"main.lua", "conf.lua"}) {
    fs::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/love/" + file, game / file);
  }
  const test::ProcessEnd exported =
      Export(dir, game / "f",
             {"--size", "30", "--codes", "32-126,20013,19968", "--fallback-font", kDroid, "--fnt", "text", "--layout",
              "atlas"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const auto [base, width] =
      test::ExpectedFromDescriptor(test::ReadFileBytes((game / "f" / "font.fnt").string()), "AVATAR To");
  const test::ProcessEnd love = test::RunProgram("/usr/bin/env", {"love", game.string()});
  ASSERT_TRUE(love.exited && love.status == 0) << love.output;
  EXPECT_NE(love.output.find("baseline " + std::to_string(base) + " width " + std::to_string(width)),
            std::string::npos)
      << love.output;
}

}  // namespace
}  // namespace glyphory
