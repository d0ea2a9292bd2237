// Glyph images for engines, judged from outside: the straight and
// premultiplied models against FreeType's own coverage (python3-freetype),
// the hinting choices and the monochrome rasteriser against FreeType's own
// renders with the same load, the halo an engine's bilinear sampling shows
// over white (simulated, and drawn by LÖVE), and atlas pages cut to what
// their glyphs need; signed distance fields against the outline and their
// descriptors as PixiJS reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "png_decode.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

const std::string kChecks = std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/";

// A colour as the command line takes it ($00BBGGRR) from RRGGBB.
std::string CliColour(const std::string& rgb) {
  return "$00" + rgb.substr(4, 2) + rgb.substr(2, 2) + rgb.substr(0, 2);
}

test::ProcessEnd ExportFont(const test::TempDir& dir, const fs::path& out, const std::string& font,
                            std::vector<std::string> options) {
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font-file", font, "--out", out.string()};
  args.insert(args.end(), options.begin(), options.end());
  return test::RunCli(args);
}

test::ProcessEnd Export(const test::TempDir& dir, const fs::path& out, std::vector<std::string> options) {
  return ExportFont(dir, out, test::TestFontPath(), std::move(options));
}

struct AlphaCase {
  const char* name;
  const char* model;
  const char* glyph;  // RRGGBB
  const char* edge;
  int edgeWidth;
  int glyphAlpha;
  int edgeAlpha;
};

class EngineAlpha : public ::testing::TestWithParam<AlphaCase> {};

// Every pixel of A-Z and a-z at 24 px: in straight alpha the inking layer's
// colour (a blend where glyph and edging meet), alpha FreeType's coverage x
// opacity within 1 without edging, every coverage level kept by a white
// glyph, transparent pixels only in inked colours; in premultiplied alpha no
// channel above alpha.
TEST_P(EngineAlpha, PixelsFollowFreeTypesCoverage) {
  const AlphaCase& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out,
             {"--size", "24", "--codes", "65-90,97-122", "--alpha", c.model, "--color", CliColour(c.glyph),
              "--edge-color", CliColour(c.edge), "--edge-width", std::to_string(c.edgeWidth), "--font-alpha",
              std::to_string(c.glyphAlpha), "--edge-alpha", std::to_string(c.edgeAlpha), "--fnt", "json"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const test::ProcessEnd check = test::RunProgram(
      "/usr/bin/python3", {kChecks + "engine_alpha_check.py", out.string(), test::TestFontPath(), "24", c.model,
                           c.glyph, c.edge, std::to_string(c.edgeWidth), std::to_string(c.glyphAlpha),
                           std::to_string(c.edgeAlpha)});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 52 glyphs"), std::string::npos) << check.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineAlpha,
    ::testing::Values(AlphaCase{"BlackPlain", "straight", "000000", "FFFFFF", 0, 255, 255},
                      AlphaCase{"WhiteKeepsEveryLevel", "straight", "FFFFFF", "FFFFFF", 0, 255, 255},
                      AlphaCase{"ColourHalfOpaque", "straight", "3050D0", "FFFFFF", 0, 160, 255},
                      AlphaCase{"BlackEdgedWhite", "straight", "000000", "FFFFFF", 2, 255, 255},
                      AlphaCase{"ColourEdgedColourOpacities", "straight", "0000FF", "00FFFF", 2, 160, 200},
                      AlphaCase{"PremultipliedWhite", "premultiplied", "FFFFFF", "000000", 0, 255, 255},
                      AlphaCase{"PremultipliedEdged", "premultiplied", "00FF80", "FF0000", 2, 200, 128}),
    [](const ::testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

const std::string kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::string kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";  // fonts-unifont

struct RenderingCase {
  std::string name;
  std::string font;
  int size = 0;
  std::vector<std::string> options;  // the hinting and antialiasing asked for
  const char* load;                  // the checker's FreeType load for them
  int worst;                         // the largest alpha deviation from FreeType's coverage allowed
};

// Monochrome (DejaVu Sans and Liberation Sans at 10-16 px, a pixel font at
// 16, 32 and 48 px, whole multiples of its grid), no hinting, light hinting
// and the auto-hinter.
std::vector<RenderingCase> RenderingCases() {
  std::vector<RenderingCase> cases;
  const std::vector<std::pair<std::string, std::string>> faces{{"DejaVu", test::TestFontPath()},
                                                               {"Liberation", kLiberationSans}};
  for (const auto& [face, font] : faces) {
    for (const int size : {10, 12, 14, 16}) {
      cases.push_back({"Mono" + face + std::to_string(size), font, size, {"--no-antialias"}, "mono", 0});
    }
    // Sizes whose unhinted ink stays inside the cell: at some sizes (DejaVu
    // Sans 12 px, Liberation Sans 11-13 px) a faint row under the
    // descenders falls below it, and the cell clips it, as it clips any ink
    // beyond its height.
    for (const int size : {14, 16}) {
      cases.push_back({"NoHinting" + face + std::to_string(size), font, size, {"--hinting", "none"}, "none", 1});
    }
    for (const int size : {12, 16}) {
      const std::string at = face + std::to_string(size);
      cases.push_back({"LightHinting" + at, font, size, {"--hinting", "light"}, "light", 0});
      cases.push_back({"AutoHinter" + at, font, size, {"--hinting", "auto"}, "auto", 0});
    }
  }
  // Monochrome after the other hinting choices.
  for (const auto& [hinting, load] : {std::pair{"light", "mono-light"}, std::pair{"none", "mono-none"},
                                      std::pair{"auto", "mono-auto"}}) {
    cases.push_back({std::string("Mono_") + hinting + "DejaVu16", test::TestFontPath(), 16,
                     {"--no-antialias", "--hinting", hinting}, load, 0});
  }
  for (const int size : {16, 32, 48}) {
    cases.push_back({"MonoUnifont" + std::to_string(size), kUnifont, size, {"--no-antialias"}, "mono", 0});
  }
  return cases;
}

void PrintTo(const RenderingCase& c, std::ostream* os) { *os << c.name; }

class Rendering : public ::testing::TestWithParam<RenderingCase> {};

// A-Z and a-z in straight alpha, without edging, at full opacity, so alpha
// is the coverage: every pixel and every advance as FreeType renders and
// advances the glyph with the same load flags and render mode (the pixels
// exactly, unhinted ones within 1). A monochrome render keeps a single
// level: each pixel is the glyph's or not.
TEST_P(Rendering, PixelsAndAdvancesAreFreeTypesOwn) {
  const RenderingCase& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  std::vector<std::string> options{"--size", std::to_string(c.size), "--codes", "65-90,97-122", "--alpha",
                                   "straight", "--edge-width", "0", "--font-alpha", "255", "--fnt", "json"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const test::ProcessEnd exported = ExportFont(dir, out, c.font, options);
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const test::ProcessEnd check =
      test::RunProgram("/usr/bin/python3", {kChecks + "engine_alpha_check.py", out.string(), c.font,
                                            std::to_string(c.size), "straight", "000000", "FFFFFF", "0", "255", "255",
                                            c.load});
  ASSERT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 52 glyphs"), std::string::npos) << check.output;
  const std::size_t worst = check.output.find("worst ");
  ASSERT_NE(worst, std::string::npos) << check.output;
  EXPECT_LE(std::stoi(check.output.substr(worst + 6)), c.worst) << check.output;
  if (std::string(c.load).starts_with("mono")) {
    EXPECT_NE(check.output.find(" 1 coverage levels"), std::string::npos) << check.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, Rendering, ::testing::ValuesIn(RenderingCases()),
                         [](const ::testing::TestParamInfo<RenderingCase>& info) { return info.param.name; });

// Without antialiasing the tinted model (the default, here without edging)
// has no shades either: every pixel of a pixel font's glyphs is the glyph
// colour or the background.
TEST(Monochrome, TintedPixelFontHasOnlyGlyphAndBackgroundColours) {
  for (const int size : {16, 32}) {
    SCOPED_TRACE(size);
    const test::TempDir dir;
    const fs::path out = dir.Path() / "out";
    const test::ProcessEnd exported =
        ExportFont(dir, out, kUnifont,
                   {"--size", std::to_string(size), "--codes", "33-126", "--no-antialias", "--edge-width", "0",
                    "--bit-depth", "8"});
    ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
    int glyphPixels = 0;
    for (const auto& file : fs::directory_iterator(out)) {
      const test::DecodedPng png = test::DecodeWithLibpng(test::ReadFileBytes(file.path().string()));
      ASSERT_TRUE(png.ok) << png.error;
      const std::vector<std::uint16_t>& rgba = png.samples;
      for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const bool glyph = rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
        const bool background = rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255;
        ASSERT_TRUE(glyph || background) << file.path() << " pixel " << i / 4;
        glyphPixels += glyph ? 1 : 0;
      }
    }
    EXPECT_GT(glyphPixels, 0);
  }
}

struct HaloCase {
  const char* model;
  const char* layout;
  bool halo;
};

class Halo : public ::testing::TestWithParam<HaloCase> {};

// The default export's 26 black glyphs with white edging, sampled bilinearly
// at half-texel offsets and blended over white: only the tinted model, whose
// transparent pixels keep the magenta background, pulls colour off the grey
// line.
TEST_P(Halo, BilinearSamplingOverWhiteStaysGrey) {
  const HaloCase& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out, {"--codes", "65-90", "--alpha", c.model, "--fnt", "text", "--layout", c.layout});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const test::ProcessEnd check =
      test::RunProgram("/usr/bin/python3", {kChecks + "halo_check.py", out.string(), "000000", c.model});
  ASSERT_TRUE(check.exited && check.status == 0) << check.output;
  if (c.halo) {
    EXPECT_EQ(check.output.find("tinted 0 "), std::string::npos) << check.output;
  } else {
    EXPECT_NE(check.output.find("tinted 0 worst 0"), std::string::npos) << check.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Halo,
                         ::testing::Values(HaloCase{"tinted", "files", true}, HaloCase{"tinted", "atlas", true},
                                           HaloCase{"straight", "files", false}, HaloCase{"straight", "atlas", false},
                                           HaloCase{"premultiplied", "files", false},
                                           HaloCase{"premultiplied", "atlas", false}),
                         [](const ::testing::TestParamInfo<HaloCase>& info) {
                           return std::string(info.param.model) + "_" + info.param.layout;
                         });

// LÖVE draws the atlas page scaled 1.5 times with linear filtering over
// white: a straight page gives only greys, a tinted one does not. Needs an X
// display (scripts/test starts Xvfb); skipped without one.
TEST(LoveHalo, AStraightPageScaledWithLinearFilteringStaysGrey) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  for (const bool straight : {true, false}) {
    SCOPED_TRACE(straight ? "straight" : "tinted");
    const test::TempDir dir;
    const fs::path game = dir.Path() / "game";
    fs::create_directories(game);
    fs::copy_file(kChecks + "love_halo/main.lua", game / "main.lua");
    fs::copy_file(kChecks + "love/conf.lua", game / "conf.lua");
    const fs::path out = dir.Path() / "out";
    const test::ProcessEnd exported = Export(dir, out,
                                             {"--codes", "65-90", "--size", "24", "--alpha",
                                              straight ? "straight" : "tinted", "--fnt", "text", "--layout", "atlas"});
    ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
    fs::copy_file(out / "font_0.png", game / "page.png");
    const test::ProcessEnd love = test::RunProgram("/usr/bin/env", {"love", game.string()});
    ASSERT_TRUE(love.exited && love.status == 0) << love.output;
    ASSERT_NE(love.output.find("off "), std::string::npos) << love.output;
    EXPECT_EQ(love.output.find("off 0 worst 0 "), straight ? love.output.find("off ") : std::string::npos)
        << love.output;
  }
}

// The descriptor's page size and every glyph's rectangle.
struct PackedPages {
  int width = 0;
  int height = 0;
  int pages = 0;
  long long glyphArea = 0;
  bool allInside = true;
  int right = 0;   // the furthest glyph edge
  int bottom = 0;
};

PackedPages ReadPacking(const std::string& fnt) {
  const test::TextDescriptor d = test::ParseTextDescriptor(fnt);
  PackedPages p;
  p.width = test::FieldNumber(d.common, "scaleW");
  p.height = test::FieldNumber(d.common, "scaleH");
  p.pages = static_cast<int>(d.pages.size());
  for (const test::DescriptorFields& f : d.chars) {
    const int x = test::FieldNumber(f, "x");
    const int y = test::FieldNumber(f, "y");
    const int w = test::FieldNumber(f, "width");
    const int h = test::FieldNumber(f, "height");
    p.glyphArea += static_cast<long long>(w) * h;
    p.allInside = p.allInside && x >= 0 && y >= 0 && x + w <= p.width && y + h <= p.height;
    p.right = std::max(p.right, x + w);
    p.bottom = std::max(p.bottom, y + h);
  }
  return p;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(PagesCutToFit, AsciiAt24PixelsFillsOneSmallPowerOfTwoPage) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out, {"--size", "24", "--codes", "32-126", "--fnt", "text", "--layout", "atlas"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const PackedPages p = ReadPacking(test::ReadFileBytes((out / "font.fnt").string()));
  EXPECT_EQ(p.pages, 1);
  EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height)) << p.width << " x " << p.height;
  EXPECT_LE(static_cast<long long>(p.width) * p.height, 2 * p.glyphArea) << p.width << " x " << p.height;
  EXPECT_TRUE(p.allInside);
}

TEST(PagesCutToFit, WithoutPowersOfTwoThePageEndsAtItsGlyphs) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out, {"--size", "24", "--codes", "32-126", "--fnt", "text", "--layout", "atlas", "--no-pot"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const PackedPages p = ReadPacking(test::ReadFileBytes((out / "font.fnt").string()));
  EXPECT_EQ(p.pages, 1);
  EXPECT_EQ(p.width, p.right);
  EXPECT_EQ(p.height, p.bottom);
}

TEST(PagesCutToFit, TheLargestPageSizeHoldsWhenGlyphsNeedSeveralPages) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      Export(dir, out,
             {"--size", "24", "--codes", "32-126,192-255", "--fnt", "text", "--layout", "atlas", "--page-width", "100",
              "--page-height", "128"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const PackedPages p = ReadPacking(test::ReadFileBytes((out / "font.fnt").string()));
  EXPECT_GT(p.pages, 1);
  EXPECT_LE(p.width, 100);
  EXPECT_LE(p.height, 128);
  EXPECT_TRUE(p.allInside);
}


const std::string kFonts = "/usr/share/fonts/truetype/";
// "AMWgk&@%$8QesÅÇø": straight and curved edges, thin joins, overlapping
// contours (Å, Ç).
const char* const kFieldCodes = "65,77,87,103,107,38,64,37,36,56,81,101,115,197,199,248";

struct FieldCase {
  std::string name;
  std::string font;
  int size = 0;
  int spread = 0;
  // The mean edge error allowed, in pixels. At 16 px strokes are 1.2 to
  // 1.5 px wide and joins sharper than a pixel, which bilinear scaling of
  // samples a pixel apart cannot rebuild: exact distances there give 0.09 to
  // 0.17 px, and the field fitted within an eighth of a pixel of them 0.055
  // to 0.085 px (DejaVu Serif and Noto Sans Mono the most). Values free to
  // leave the distance by a whole pixel still do not reach 0.05 px for Noto
  // Sans Mono, so a field that stays a distance cannot meet 0.04 px there.
  const char* mean;
};

std::vector<FieldCase> FieldCases() {
  const std::vector<std::pair<std::string, std::string>> faces{
      {"DejaVuSans", kFonts + "dejavu/DejaVuSans.ttf"},
      {"DejaVuSerif", kFonts + "dejavu/DejaVuSerif.ttf"},
      {"LiberationSans", kLiberationSans},
      {"NotoSansMono", kFonts + "noto/NotoSansMono-Regular.ttf"}};  // fonts-noto-mono
  std::vector<FieldCase> cases;
  for (const auto& [face, font] : faces) {
    cases.push_back({face + "16Spread4", font, 16, 4, "0.09"});
    cases.push_back({face + "32Spread4", font, 32, 4, "0.04"});
    cases.push_back({face + "48Spread8", font, 48, 8, "0.04"});
  }
  return cases;
}

class DistanceField : public ::testing::TestWithParam<FieldCase> {};

// Each field scaled up 8 times bilinearly and cut at 0.5 against FreeType's
// unhinted coverage at 8 times the size cut at 50 %: the mean edge error,
// no edge off by more than 0.6 px anywhere (a hole or a seam where contours
// overlap would be), the field at the pixel centres within 0.25 px of the
// outline's distance, the spread kept around the ink, one colour, and the
// JSON descriptor's distanceField.
TEST_P(DistanceField, EdgesFollowTheOutline) {
  const FieldCase& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported =
      ExportFont(dir, out, c.font,
                 {"--size", std::to_string(c.size), "--sdf", std::to_string(c.spread), "--alpha", "straight",
                  "--charset", "UNICODE", "--codes", kFieldCodes, "--fnt", "json"});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  const test::ProcessEnd check =
      test::RunProgram("/usr/bin/python3", {kChecks + "distance_field_check.py", out.string(), c.font,
                                            std::to_string(c.size), std::to_string(c.spread), c.mean});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 16 glyphs"), std::string::npos) << check.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceField, ::testing::ValuesIn(FieldCases()),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// An SDF atlas of the default codes: the XML and JSON descriptors state the
// field as PixiJS's parsers read it (fieldType "sdf", distanceRange twice the
// spread), and every glyph's box on the page keeps the spread around its ink.
TEST(DistanceFieldAtlas, DescriptorsStateTheFieldAndBoxesKeepTheSpread) {
  const test::TempDir dir;
  std::vector<std::string> args{"4"};
  for (const std::string format : {"xml", "json"}) {
    const fs::path out = dir.Path() / format;
    const test::ProcessEnd exported =
        Export(dir, out, {"--size", "32", "--sdf", "4", "--alpha", "straight", "--fnt", format, "--layout", "atlas"});
    ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
    args.push_back((out / (format == "xml" ? "font.fnt" : "font.json")).string());
  }
  args.insert(args.begin(), kChecks + "distance_field_descriptor_check.py");
  const test::ProcessEnd check = test::RunProgram("/usr/bin/python3", args);
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 2 files"), std::string::npos) << check.output;
}

struct RefusedField {
  const char* name;
  std::vector<std::string> options;
  const char* message;  // a part of the refusal
};

class DistanceFieldRefused : public ::testing::TestWithParam<RefusedField> {};

// Combinations a field cannot be made with end the run before anything is
// written, with the reason.
TEST_P(DistanceFieldRefused, RunEndsWithTheReason) {
  const RefusedField& c = GetParam();
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  std::vector<std::string> options{"--size", "24", "--codes", "65"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const test::ProcessEnd exported = Export(dir, out, options);
  ASSERT_TRUE(exported.exited);
  EXPECT_EQ(exported.status, 2) << exported.output;
  EXPECT_NE(exported.output.find(c.message), std::string::npos) << exported.output;
  EXPECT_FALSE(fs::exists(out / "2113.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceFieldRefused,
    ::testing::Values(
        RefusedField{"TintedModel", {"--sdf", "4"}, "choose the straight alpha model"},
        RefusedField{"Premultiplied", {"--sdf", "4", "--alpha", "premultiplied"}, "choose the straight alpha model"},
        RefusedField{"Monochrome", {"--sdf", "4", "--alpha", "straight", "--no-antialias"}, "turn antialiasing on"},
        RefusedField{"SpreadOne", {"--sdf", "1", "--alpha", "straight"}, "spread is 2 to 32 pixels"},
        RefusedField{"SpreadPastTheRange", {"--sdf", "33", "--alpha", "straight"}, "from 0 to 32"}),
    [](const ::testing::TestParamInfo<RefusedField>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphory
