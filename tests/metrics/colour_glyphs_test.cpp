// Colour glyphs judged from outside: Noto Color Emoji as the main face and as
// a fallback after DejaVu Sans, against FreeType's own colour strike scaled
// down by Pillow (colour_glyph_check.py); colour layers against FreeType's
// composition (colour_layers_check.py); the options a colour glyph cannot be
// drawn with; atlas pages holding the same pixels as the glyph files.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "png_decode.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

const std::string kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

test::ProcessEnd Export(const test::TempDir& dir, const std::string& font, const fs::path& out,
                        std::vector<std::string> options) {
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font-file", font, "--charset",
                                "UNICODE", "--out", out.string()};
  args.insert(args.end(), options.begin(), options.end());
  return test::RunCli(args);
}

struct ColourCase {
  const char* name;
  bool fallback;  // after DejaVu Sans, else the main face
  const char* size;
  const char* model;
  const char* glyphAlpha;
  const char* edgeWidth;
  const char* edgeAlpha;
  const char* summary;  // a part of the closing line
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class ColourGlyphs : public testing::TestWithParam<ColourCase> {};

// U+1F600 (grinning face), U+1F680 (rocket), U+1F98A (fox), U+2764 (heart)
// and "#" are colour bitmaps of the emoji face; DejaVu Sans has U+1F600,
// U+2764 and "#" itself, so after it the emoji face draws the rocket and the
// fox alone.
TEST_P(ColourGlyphs, PixelsAreTheStrikeScaledDownByAreaAveraging) {
  const ColourCase& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const std::string main = c.fallback ? test::TestFontPath() : kEmoji;
  std::vector<std::string> options{"--size", c.size, "--codes", "$1F600,$1F680,$1F98A,$2764,35,65", "--alpha", c.model,
                                   "--font-alpha", c.glyphAlpha, "--edge-width", c.edgeWidth, "--edge-alpha",
                                   c.edgeAlpha, "--edge-color", "$FF0000", "--fnt", "json"};
  if (c.fallback) {
    options.insert(options.end(), {"--fallback-font", kEmoji});
  }
  const test::ProcessEnd exported = Export(dir, main, out, options);
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  EXPECT_NE(exported.output.find(c.summary), std::string::npos) << exported.output;
  const test::ProcessEnd check = test::RunProgram(
      "/usr/bin/python3", {std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/colour_glyph_check.py", out.string(),
                           main, kEmoji, c.size, c.model, c.glyphAlpha, "0000FF", c.edgeWidth, c.edgeAlpha});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("baseline shifts [0]"), std::string::npos) << check.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourGlyphs,
    testing::Values(
        // "A" is not in the emoji face: it gets the face's missing glyph, blank.
        ColourCase{"MainFaceStraight", false, "32", "straight", "255", "0", "255", "Wrote 6 of 6 files"},
        ColourCase{"MainFacePremultipliedEdged", false, "32", "premultiplied", "255", "2", "255", "Wrote 6 of 6"},
        ColourCase{"MainFaceTintedEdgedHalfOpaque", false, "32", "tinted", "128", "2", "200", "Wrote 6 of 6"},
        ColourCase{"MainFaceAt64", false, "64", "straight", "255", "0", "255", "Wrote 6 of 6"},
        ColourCase{"FallbackAfterDejaVuSans", true, "32", "straight", "200", "0", "255",
                   "; 2 drawn from Noto Color Emoji"},
        ColourCase{"FallbackAfterDejaVuSansEdged", true, "32", "premultiplied", "255", "2", "255",
                   "; 2 drawn from Noto Color Emoji"}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// A distance field and monochrome rendering have no form for colour pixels:
// the colour glyph fails with the reason, a plain glyph of the run is written.
TEST(ColourGlyphs, DistanceFieldAndMonochromeRefuseColourGlyphs) {
  const test::TempDir dir;
  for (const auto& [options, reason] :
       {std::pair{std::vector<std::string>{"--sdf", "4", "--alpha", "straight"},
                  std::string("no outline to measure a distance field from")},
        std::pair{std::vector<std::string>{"--no-antialias"}, std::string("cannot be drawn with antialiasing off")}}) {
    SCOPED_TRACE(reason);
    std::vector<std::string> all{"--codes", "65,$1F680", "--fallback-font", kEmoji};
    all.insert(all.end(), options.begin(), options.end());
    const test::ProcessEnd run = Export(dir, test::TestFontPath(), dir.Path() / "out", all);
    EXPECT_TRUE(run.exited && run.status == 1) << run.output;
    EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Wrote 1 of 2 files"), std::string::npos) << run.output;
  }
}

// A face with colour layers (COLR v0): "B" is FreeType's composition of its
// red and half-opaque blue layers, "A", without layers, the glyph colour.
TEST(ColourGlyphs, ColourLayersAreFreeTypesComposition) {
  const test::TempDir dir;
  const std::string script = std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/colour_layers_check.py";
  const std::string font = (dir.Path() / "ColourSquares.ttf").string();
  const test::ProcessEnd made = test::RunProgram("/usr/bin/python3", {script, "make", font});
  ASSERT_TRUE(made.exited && made.status == 0) << made.output;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, font, out,
             {"--size", "32", "--codes", "65,66", "--alpha", "premultiplied", "--edge-width", "0", "--font-alpha",
              "255", "--color", "$00FF00", "--fnt", "json"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const test::ProcessEnd check = test::RunProgram("/usr/bin/python3", {script, "check", out.string(), font, "32"});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 2 glyphs, 1 with layers"), std::string::npos) << check.output;
}

// An atlas of colour glyphs: each glyph's rectangle on the page holds the
// pixels of its file in the files layout, where the descriptors place them.
TEST(ColourGlyphs, AtlasPagesHoldTheGlyphFilesPixels) {
  const test::TempDir dir;
  const std::vector<std::string> common{"--size", "32", "--codes", "$1F600,$1F680,$2764", "--alpha", "straight",
                                        "--edge-width", "1", "--fnt", "text"};
  std::vector<std::string> atlasOptions = common;
  atlasOptions.insert(atlasOptions.end(), {"--layout", "atlas"});
  const test::ProcessEnd files = Export(dir, kEmoji, dir.Path() / "files", common);
  const test::ProcessEnd atlas = Export(dir, kEmoji, dir.Path() / "atlas", atlasOptions);
  ASSERT_TRUE(files.exited && files.status == 0) << files.output;
  ASSERT_TRUE(atlas.exited && atlas.status == 0) << atlas.output;
  const test::TextDescriptor fileChars =
      test::ParseTextDescriptor(test::ReadFileBytes((dir.Path() / "files" / "font.fnt").string()));
  const test::TextDescriptor atlasChars =
      test::ParseTextDescriptor(test::ReadFileBytes((dir.Path() / "atlas" / "font.fnt").string()));
  ASSERT_EQ(fileChars.chars.size(), 3u);
  ASSERT_EQ(atlasChars.chars.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const test::DescriptorFields& file = fileChars.chars[i];
    const test::DescriptorFields& packed = atlasChars.chars[i];
    SCOPED_TRACE(file.at("id"));
    ASSERT_EQ(file.at("id"), packed.at("id"));
    EXPECT_EQ(file.at("xadvance"), packed.at("xadvance"));
    const test::DecodedPng fileImage = test::DecodeWithLibpng(
        test::ReadFileBytes((dir.Path() / "files" / fileChars.pages.at(test::FieldNumber(file, "page"))).string()));
    const test::DecodedPng page = test::DecodeWithLibpng(
        test::ReadFileBytes((dir.Path() / "atlas" / atlasChars.pages.at(test::FieldNumber(packed, "page"))).string()));
    ASSERT_TRUE(fileImage.ok && page.ok);
    const int width = test::FieldNumber(packed, "width");
    const int height = test::FieldNumber(packed, "height");
    ASSERT_GT(width, 0);
    EXPECT_EQ(test::SampleBlock(page, test::FieldNumber(packed, "x"), test::FieldNumber(packed, "y"), width, height),
              test::SampleBlock(fileImage,
                                test::FieldNumber(packed, "xoffset") - test::FieldNumber(file, "xoffset"),
                                test::FieldNumber(packed, "yoffset") - test::FieldNumber(file, "yoffset"), width,
                                height));
  }
}

}  // namespace
}  // namespace glyphory
