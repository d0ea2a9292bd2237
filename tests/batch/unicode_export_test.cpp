// Exports under the UNICODE charset: codes are code points, drawn through the
// face's Unicode map; codes the face lacks draw the missing shape or are left
// out; the BMP map reads its "UNICODE" section.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/export_code.h"
#include "batch/export_run.h"
#include "batch/glyph_pipeline.h"
#include "png_decode.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestHost;

constexpr const char* kDejaVu = "DejaVu Sans";
constexpr const char* kDroid = "Droid Sans Fallback";  // CJK, no emoji (fonts-droid-fallback)

struct PlaneCase {
  const char* name;
  const char* entry;
  const char* face;
  const char* file;  // the file written; nullptr: skipped without a word
  bool faceHasGlyph;
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class UnicodeExport : public testing::TestWithParam<PlaneCase> {
 protected:
  void SetUp() override {
    host.folder = dir.Path().string();
    host.kind = CodeKind::CodePoint;
    host.offset = 0;
    host.pngNameFormat = "%04X";
    host.options.size = 24;
    host.record = ComposeLogFont(GetParam().face, false, false, DEFAULT_CHARSET);
    host.codes = GetParam().entry;
  }
  TempDir dir;
  TestHost host;
};

TEST_P(UnicodeExport, DrawsTheCodePointOrItsMissingShape) {
  const PlaneCase& c = GetParam();
  const RunSummary summary = RunExport(host, ExportMode::Png);
  EXPECT_TRUE(host.failures.empty());
  if (c.file == nullptr) {
    EXPECT_EQ(summary.written, 0u);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    return;
  }
  EXPECT_EQ(summary.written, 1u);
  EXPECT_TRUE(fs::exists(dir.Path() / c.file));
  const std::unique_ptr<TPNGFont> glyph =
      ConstructGlyph(host.record, host.options, 16, CodeGlyphText(std::stoi(c.entry + 1, nullptr, 16), host.kind));
  EXPECT_EQ(!LacksGlyph(*glyph), c.faceHasGlyph);
  EXPECT_GT(glyph->Width(), 0);
}

TEST_P(UnicodeExport, SkipMissingLeavesOutWhatTheFaceLacksAndCountsIt) {
  const PlaneCase& c = GetParam();
  host.skipMissing = true;
  const RunSummary summary = RunExport(host, ExportMode::Png);
  const bool drawn = c.file != nullptr && c.faceHasGlyph;
  EXPECT_EQ(summary.written, drawn ? 1u : 0u);
  EXPECT_EQ(summary.skippedMissing, c.file != nullptr && !c.faceHasGlyph ? 1u : 0u);
  EXPECT_EQ(fs::is_empty(dir.Path()), !drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, UnicodeExport,
    testing::Values(PlaneCase{"LatinA", "$41", kDejaVu, "0041.png", true},
                    PlaneCase{"CyrillicZhe", "$416", kDejaVu, "0416.png", true},
                    PlaneCase{"CjkInDroid", "$4E2D", kDroid, "4E2D.png", true},
                    PlaneCase{"CjkMissingInDejaVu", "$4E2D", kDejaVu, "4E2D.png", false},
                    PlaneCase{"EmojiInDejaVu", "$1F600", kDejaVu, "1F600.png", true},
                    PlaneCase{"EmojiMissingInDroid", "$1F600", kDroid, "1F600.png", false},
                    PlaneCase{"SurrogateSkipped", "$D800", kDejaVu, nullptr, false},
                    PlaneCase{"BeyondUnicodeSkipped", "$110000", kDejaVu, nullptr, false},
                    PlaneCase{"ControlSkipped", "$1F", kDejaVu, nullptr, false}),
    [](const testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

// U+0410 under UNICODE and byte 192 under RUSSIAN_CHARSET are the same
// character in the same face: the same image, byte for byte.
TEST(UnicodeExport, CodePointAndCodePageByteGiveTheSameImage) {
  TempDir dir;
  TestHost unicode;
  unicode.folder = dir.Path().string();
  unicode.kind = CodeKind::CodePoint;
  unicode.codes = "1040";
  TestHost russian;
  russian.folder = dir.Path().string();
  russian.record = ComposeLogFont(kDejaVu, false, false, RUSSIAN_CHARSET);
  russian.codes = "192";
  for (TestHost* host : {&unicode, &russian}) {
    host->options.size = 40;
    host->options.edgeWidth = 2;
    ASSERT_EQ(RunExport(*host, ExportMode::Png).written, 1u);
  }
  const std::string fromCodePoint = test::ReadFileBytes(dir.File("3088.png"));
  EXPECT_FALSE(fromCodePoint.empty());
  EXPECT_EQ(fromCodePoint, test::ReadFileBytes(dir.File("2240.png")));
}

TEST(UnicodeExport, BmpRunNumbersThroughTheMapsUnicodeSection) {
  TempDir dir;
  test::WriteFileBytes(dir.File("map.ini"), "[COMMON]\n65=1\n[DEFAULT_CHARSET]\n1040=9\n[UNICODE]\n1040=7\n");
  fs::create_directory(dir.Path() / "out");
  TestHost host;
  host.folder = dir.File("out");
  host.kind = CodeKind::CodePoint;
  host.charset = "UNICODE";
  host.charMapPath = dir.File("map.ini");
  host.codes = "1040,65,1041";  // 1041 is in no section: not written
  const RunSummary summary = RunExport(host, ExportMode::Bmp);
  EXPECT_EQ(summary.written, 2u);
  EXPECT_TRUE(fs::exists(dir.Path() / "out" / "0007.bmp"));
  EXPECT_TRUE(fs::exists(dir.Path() / "out" / "0001.bmp"));
}

TEST(UnicodeExport, FailureMessagesNameTheCodePoint) {
  EXPECT_NE(CodeFailureMessage(0x4E2D, CodeKind::CodePoint).find("\"U+4E2D\""), std::string::npos);
  EXPECT_NE(CodeFailureMessage(0x41, CodeKind::CodePoint).find("\"U+0041\""), std::string::npos);
  EXPECT_NE(CodeFailureMessage(65).find("\"A\""), std::string::npos);
}


// A combining mark advances the pen nowhere: its image is as wide as its ink,
// and the descriptor places it with no advance. A zero-width space has
// neither advance nor ink and is left out as a missing glyph is. Both walks
// give the same files.
TEST(ZeroAdvance, AMarkIsAsWideAsItsInkAndAZeroWidthSpaceIsSkipped) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    TempDir dir;
    TestHost host;
    host.folder = dir.Path().string();
    host.kind = CodeKind::CodePoint;
    host.offset = 0;
    host.pngNameFormat = "%04X";
    host.options.size = 40;
    host.options.edgeWidth = 0;
    host.codes = "$41,$301,$200B,$42";
    host.metrics.format = DescriptorFormat::Text;
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    EXPECT_EQ(summary.written, 3u);
    EXPECT_EQ(summary.skippedMissing, 1u);
    EXPECT_EQ(summary.failed, 0u);
    EXPECT_FALSE(fs::exists(dir.File("200B.png")));
    const test::DecodedPng mark = test::DecodeWithLibpng(test::ReadFileBytes(dir.File("0301.png")));
    ASSERT_TRUE(mark.ok) << mark.error;
    ASSERT_GT(mark.width, 0u);
    // Ink in the first and the last column: the image spans the ink exactly.
    for (const std::uint32_t x : {0u, mark.width - 1}) {
      bool inked = false;
      for (std::uint32_t y = 0; y < mark.height; ++y) {
        inked = inked || mark.samples[(static_cast<std::size_t>(y) * mark.width + x) * 4 + 3] != 0;
      }
      EXPECT_TRUE(inked) << "column " << x;
    }
    const std::string descriptor = test::ReadFileBytes(dir.File("font.fnt"));
    const std::size_t at = descriptor.find("char id=769 ");
    ASSERT_NE(at, std::string::npos) << descriptor;
    const std::string line = descriptor.substr(at, descriptor.find('\n', at) - at);
    EXPECT_NE(line.find(" xadvance=0 "), std::string::npos) << line;
    EXPECT_NE(line.find(" width=" + std::to_string(mark.width) + " "), std::string::npos) << line;
    EXPECT_EQ(descriptor.find("char id=8203 "), std::string::npos) << descriptor;
  }
}

}  // namespace
}  // namespace glyphory
