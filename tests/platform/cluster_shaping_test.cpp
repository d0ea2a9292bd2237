// Which glyph a face shapes an emoji sequence into, judged against HarfBuzz's
// own hb-shape (libharfbuzz-bin) with the default ignorables kept; and the
// text service drawing such a cluster as that one glyph.
#include "platform/cluster_shaping.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "platform/font_registry.h"
#include "platform/text_service.h"
#include "test_support.h"

namespace glyphory {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const std::string kNotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// hb-shape's glyph when it shapes the code points into one glyph other than
// the missing one.
std::optional<unsigned> HbShapeGlyph(const std::string& font, const std::u32string& cluster) {
  std::ostringstream points;
  for (std::size_t i = 0; i < cluster.size(); ++i) {
    points << (i > 0 ? "," : "") << "U+" << std::hex << static_cast<std::uint32_t>(cluster[i]);
  }
  const test::ProcessEnd shaped =
      test::RunProgram("/usr/bin/hb-shape", {"--preserve-default-ignorables", "--no-glyph-names", "--no-positions",
                                             "--no-clusters", font, "-u", points.str()});
  EXPECT_TRUE(shaped.exited && shaped.status == 0) << shaped.output;
  const std::string& out = shaped.output;  // "[12]" or "[12|0|34]"
  if (out.find('|') != std::string::npos || out.size() < 3 || out[0] != '[') {
    return std::nullopt;
  }
  const unsigned glyph = static_cast<unsigned>(std::stoul(out.substr(1)));
  return glyph != 0 ? std::optional<unsigned>(glyph) : std::nullopt;
}

const std::vector<std::u32string> kClusters = {
    U"\U0001F469\u200D\U0001F33E",  // woman farmer
    U"\U0001F469\u200D\U0001F469",  // no such ligature
    U"\U0001F1FA\U0001F1E6",        // flag of Ukraine
    U"1\uFE0F\u20E3",               // keycap 1
    U"1\u20E3",                     // keycap 1 without the selector
    U"\u2764\uFE0F",                // red heart, emoji presentation
    U"\u263A\uFE0E",                // smiling face, text presentation
    U"\U0001F44D\U0001F3FD",        // thumbs up, medium skin tone
    U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",  // flag of England
    U"\U0001F600",                  // a single code point
};

TEST(ClusterShaping, GivesTheGlyphHbShapeGivesForEveryFace) {
  const test::TempDir dir;
  const std::string sequences = dir.File("sequences.ttf");
  test::WriteSequenceFont(sequences);
  for (const std::string& font : {kDejaVu, kDroid, kNotoEmoji, sequences}) {
    const std::string bytes = test::ReadFileBytes(font);
    ASSERT_FALSE(bytes.empty()) << font;
    int single = 0;
    for (const std::u32string& cluster : kClusters) {
      SCOPED_TRACE(font + " cluster " + std::to_string(&cluster - kClusters.data()));
      const std::optional<unsigned> glyph = ShapedClusterGlyph(bytes, 0, cluster);
      EXPECT_EQ(glyph, HbShapeGlyph(font, cluster));
      single += glyph ? 1 : 0;
    }
    // The table reaches both answers where a face has sequences at all.
    if (font == kNotoEmoji || font == sequences) {
      EXPECT_GE(single, 3);
      EXPECT_LT(single, static_cast<int>(kClusters.size()));
    }
  }
}

// The text service draws a cluster its face shapes into one glyph as that
// glyph, and has no glyph for one it shapes into several.
TEST(ClusterShaping, TheTextServiceDrawsTheShapedGlyph) {
  const test::TempDir dir;
  const std::string path = dir.File("sequences.ttf");
  test::WriteSequenceFont(path);
  FontRegistry& registry = FontRegistry::Instance();
  ASSERT_EQ(registry.AddFontFile(path), 1);
  LOGFONT record;
  record.SetFaceName(registry.QueryFaceName(path));
  record.lfHeight = 100;  // 100 px cell: 1000 units per em, win ascent + descent 1000
  {
    const TFont font(record);
    struct Case {
      std::u32string cluster;
      bool one;
      std::int32_t advance;  // pixels
    };
    for (const Case& c : {Case{U"\U0001F469\u200D\U0001F33E", true, 100}, Case{U"\U0001F1FA\U0001F1E6", true, 96},
                          Case{U"1\uFE0F\u20E3", true, 92}, Case{U"\U0001F469\u200D\U0001F469", false, 60},
                          Case{U"1\u20E3", false, 60}}) {
      const GlyphText text = GlyphText::FromCluster(c.cluster);
      SCOPED_TRACE(static_cast<int>(c.advance));
      EXPECT_EQ(font.HasGlyphs(text), c.one);
      // A cluster the face does not shape into one glyph draws the missing
      // glyph (500 units of ink, 600 of advance).
      EXPECT_EQ(font.TextExtent(text).cx, c.advance);
      const auto ink = font.InkColumns(text);
      ASSERT_TRUE(ink.has_value());
      EXPECT_EQ(ink->second - ink->first, c.one ? c.advance - 10 : 50);
    }
    // The same code points as a code-point text are their glyphs one by one.
    EXPECT_EQ(font.TextExtent(GlyphText::FromCodePoints(U"\U0001F469\u200D\U0001F33E")).cx, 40 + 0 + 42);
  }
  EXPECT_TRUE(registry.RemoveFontFile(path));
}

}  // namespace
}  // namespace glyphory
