/*
 * Draws short texts in black onto a blank RGBA image and compares the pixels. DrawOn is the shared
 * path: measure the text, make an image of that extent, fill it with the background, draw, then
 * read every pixel back. The tests check that pooled faces keep each hinting and antialias choice
 * apart, and that positive heights give exact extents. They also check that uninked pixels keep
 * the background, and how bold, italic, character set, substitution and undecodable bytes behave.
 */
#include "platform/text_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/logfont.h"
#include "image/png_object.h"

namespace glyphory {
namespace {

// Only the face, height and character set are set; every other field keeps its default-constructed
// value.
LOGFONT Record(const char* face, std::int32_t height, std::uint8_t charset = DEFAULT_CHARSET) {
  LOGFONT record;
  record.SetFaceName(face);
  record.lfHeight = height;
  record.lfCharSet = charset;
  return record;
}

// An image filled with `background` with `text` drawn on it in black.
struct Drawn {
  // Row-major from the top row, in the order DrawOn reads them back.
  std::vector<TColor> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

Drawn DrawOn(const LOGFONT& record, const std::string& text, TColor background, GlyphRendering rendering = {}) {
  const TFont font(record, rendering);
  const TSize extent = font.TextExtent(text);
  TPNGObject image;
  // The width is held at one or more so that a text measuring zero wide still gets an image; the
  // height is the extent's own.
  image.MakeBlankImage(COLOR_RGBALPHA, 8, std::max(extent.cx, 1), extent.cy);
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      // Every pixel is set first, so any pixel later found unequal to the background was touched
      // by drawing.
      image.WritePixel(x, y, background);
    }
  }
  // The drawing call is given the address of the row at Height() - 1 plus the stride. Reading back
  // through ReadPixel keeps the comparison independent of that row order.
  const PixelTarget target{image.PixelRow(image.Height() - 1), image.Width(), image.Height(), image.Stride()};
  font.DrawText(target, {0, 0, image.Width(), image.Height()}, 0, 0, text, clBlack);
  Drawn drawn{{}, image.Width(), image.Height()};
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      drawn.pixels.push_back(image.ReadPixel(x, y));
    }
  }
  return drawn;
}

// With the background as colour, this counts the pixels that took any ink.
std::size_t CountNot(const Drawn& drawn, TColor colour) {
  return static_cast<std::size_t>(std::count_if(drawn.pixels.begin(), drawn.pixels.end(),
                                                 [colour](TColor p) { return p != colour; }));
}

// Width and height are compared too, so two images with the same pixel count but a different shape
// never match.
bool operator==(const Drawn& a, const Drawn& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Each of the four hinting modes, first with antialiasing on and then off: eight renderings.
const GlyphRendering kRenderings[] = {
    {Hinting::Normal, true}, {Hinting::Light, true},  {Hinting::None, true}, {Hinting::Auto, true},
    {Hinting::Normal, false}, {Hinting::Light, false}, {Hinting::None, false}, {Hinting::Auto, false},
};

// Faces are pooled with their size set; a face drawn with one rendering and
// then with another draws each exactly as it did before.
TEST(Rendering, APooledFaceDrawsEachRenderingAsBefore) {
  const LOGFONT record = Record("DejaVu Sans", 13);
  const std::string text = "Rag@wy";
  // Drawing with every other rendering in between makes any face state left over from one
  // rendering show up in the next drawing with the first.
  for (const GlyphRendering& first : kRenderings) {
    const Drawn before = DrawOn(record, text, clWhite, first);
    for (const GlyphRendering& other : kRenderings) {
      (void)DrawOn(record, text, clWhite, other);
      EXPECT_TRUE(DrawOn(record, text, clWhite, first) == before)
          << static_cast<int>(first.hinting) << first.antialias << " after " << static_cast<int>(other.hinting)
          << other.antialias;
    }
  }
}

// Without antialiasing every pixel is black or the background; with it the
// edges take shades. Each choice draws otherwise than the default.
TEST(Rendering, MonochromeHasNoShadesAndTheChoicesDiffer) {
  const LOGFONT record = Record("DejaVu Sans", 15);
  const std::string text = "Rag@wy";
  std::vector<Drawn> drawn;
  for (const GlyphRendering& rendering : kRenderings) {
    drawn.push_back(DrawOn(record, text, clWhite, rendering));
    const std::size_t shades = static_cast<std::size_t>(std::count_if(
        drawn.back().pixels.begin(), drawn.back().pixels.end(), [](TColor p) { return p != clWhite && p != clBlack; }));
    // Shades are counted as pixels neither white nor black; there must be none exactly when
    // antialiasing is off.
    EXPECT_EQ(shades == 0, !rendering.antialias) << static_cast<int>(rendering.hinting) << rendering.antialias;
  }
  // Each rendering is compared with the first entry, Normal hinting with antialiasing.
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_FALSE(drawn[i] == drawn[0]) << i;
  }
}

// Measuring loads the glyphs as drawing does: unhinted advances are the
// design's rounded, hinted ones fitted to the grid.
TEST(Rendering, AdvancesFollowTheHinting) {
  const LOGFONT record = Record("DejaVu Sans", 11);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const TFont normal(record);
  const TFont unhinted(record, {Hinting::None, true});
  // Over this long sentence at 11 pixels, grid-fitted and design advances add up to different
  // widths.
  EXPECT_NE(normal.TextExtent(text).cx, unhinted.TextExtent(text).cx);
}

class CellHeight : public testing::TestWithParam<std::int32_t> {};

// For a positive lfHeight, both the measured height and CellHeight equal it exactly, here for 16,
// 27 and 100.
TEST_P(CellHeight, APositiveHeightIsTheExtentHeight) {
  const TFont font(Record("DejaVu Sans", GetParam()));
  EXPECT_EQ(font.TextExtent("Ag").cy, GetParam());
  EXPECT_EQ(font.CellHeight(), GetParam());
  EXPECT_GT(font.TextExtent("Ag").cx, 0);
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans, CellHeight, testing::Values(16, 27, 100));

TEST(TextService, UninkedPixelsKeepTheirExactValueOnAnyBackground) {
  const LOGFONT record = Record("DejaVu Sans", 40);
  const Drawn onWhite = DrawOn(record, "Ag&", clWhite);
  // A non-gray colour, so any change to an uninked pixel would show.
  const TColor other = PackRGB(0x12, 0x34, 0x56);
  const Drawn onOther = DrawOn(record, "Ag&", other);
  ASSERT_EQ(onWhite.pixels.size(), onOther.pixels.size());
  std::size_t partial = 0;
  for (std::size_t i = 0; i < onWhite.pixels.size(); ++i) {
    // On white every bit of ink shows (255 - coverage), so a pixel still
    // white got none and must keep the other background exactly too.
    if (onWhite.pixels[i] == clWhite) {
      EXPECT_EQ(onOther.pixels[i], other) << i;
    }
    const TColor p = onWhite.pixels[i];
    // Black ink blended on white can only darken all three channels equally, so each pixel must
    // have red = green = blue.
    EXPECT_EQ(p, PackRGB(RedOf(p), RedOf(p), RedOf(p))) << "black on white gives grays, pixel " << i;
    if (p != clWhite && p != clBlack) {
      ++partial;
    }
  }
  EXPECT_GT(CountNot(onWhite, clWhite), 0u);
  // Partial pixels prove the default rendering antialiases, and so that the exactness check above
  // met real edges.
  EXPECT_GT(partial, 0u);
}

TEST(TextService, FullInkIsExactlyBlackInsideAStrokeAtALargeSize) {
  // At 100 pixels the stem of "I" is wide enough to hold fully covered pixels, which must come out
  // as exactly clBlack.
  const Drawn drawn = DrawOn(Record("DejaVu Sans", 100), "I", clWhite);
  EXPECT_NE(std::find(drawn.pixels.begin(), drawn.pixels.end(), clBlack), drawn.pixels.end());
}

TEST(TextService, ASpaceInksNothing) {
  const Drawn drawn = DrawOn(Record("DejaVu Sans", 30), " ", clWhite);
  // The space still has a positive advance width, yet no pixel changes.
  EXPECT_GT(drawn.width, 0);
  EXPECT_EQ(CountNot(drawn, clWhite), 0u);
}

TEST(TextService, AFaceThatIsNotInstalledDrawsThroughASubstitute) {
  // The height stays 30 and ink appears, so an unknown face name falls back to some face instead
  // of failing.
  const Drawn drawn = DrawOn(Record("Verdana", 30), "Ag", clWhite);
  EXPECT_EQ(drawn.height, 30);
  EXPECT_GT(CountNot(drawn, clWhite), 0u);
}

TEST(TextService, AnEmptyFaceNameDraws) {
  const Drawn drawn = DrawOn(Record("", 30), "Ag", clWhite);
  EXPECT_EQ(drawn.height, 30);
  EXPECT_GT(CountNot(drawn, clWhite), 0u);
}

TEST(TextService, BoldAndItalicChangeTheResult) {
  LOGFONT bold = Record("DejaVu Sans", 40);
  bold.lfWeight = FW_BOLD;
  LOGFONT italic = Record("DejaVu Sans", 40);
  italic.lfItalic = 1;
  const Drawn regular = DrawOn(Record("DejaVu Sans", 40), "Hm", clWhite);
  const Drawn drawnBold = DrawOn(bold, "Hm", clWhite);
  const Drawn drawnItalic = DrawOn(italic, "Hm", clWhite);
  EXPECT_NE(regular.pixels, drawnBold.pixels);
  EXPECT_NE(regular.pixels, drawnItalic.pixels);
  EXPECT_NE(drawnBold.pixels, drawnItalic.pixels);
  EXPECT_GT(CountNot(drawnBold, clWhite), CountNot(regular, clWhite));
}

TEST(TextService, TheCharacterSetChoosesTheCodePage) {
  // Byte 0xC0 is Cyrillic A (U+0410) under the Russian character set and Latin A with grave
  // (U+00C0) under ANSI.
  EXPECT_EQ(TFont(Record("DejaVu Sans", 16, RUSSIAN_CHARSET)).DecodeByte(0xC0), U'\u0410');
  EXPECT_EQ(TFont(Record("DejaVu Sans", 16, ANSI_CHARSET)).DecodeByte(0xC0), U'\u00C0');
}

TEST(TextService, HeightZeroIsTheDefaultCellAndAHugeHeightFails) {
  // Zero falls back to kDefaultCellHeight, pinned at 16 by the next line; 100000 throws already at
  // construction.
  EXPECT_EQ(TFont(Record("DejaVu Sans", 0)).TextExtent("A").cy, kDefaultCellHeight);
  EXPECT_EQ(kDefaultCellHeight, 16);
  EXPECT_THROW(TFont(Record("DejaVu Sans", 100000)), EFontError);
}

struct UndecodableCase {
  const char* name;
  std::uint8_t charset;
  std::string text;
};

void PrintTo(const UndecodableCase& c, std::ostream* os) { *os << c.name; }

class Undecodable : public testing::TestWithParam<UndecodableCase> {};

TEST_P(Undecodable, DrawsWithoutFailing) {
  const UndecodableCase& c = GetParam();
  const LOGFONT record = Record("DejaVu Sans", 24, c.charset);
  // The byte decodes to kUndecodable, yet the line with "A" after it still draws at full height
  // with ink, so one bad byte does not stop the text.
  EXPECT_EQ(TFont(record).DecodeByte(static_cast<unsigned char>(c.text[0])), kUndecodable);
  const Drawn drawn = DrawOn(record, c.text + "A", clWhite);
  EXPECT_EQ(drawn.height, 24);
  EXPECT_GT(CountNot(drawn, clWhite), 0u);
}

// One byte with no character in its code page and one Shift-JIS lead byte with no trail byte after
// it.
INSTANTIATE_TEST_SUITE_P(Bytes, Undecodable,
                         testing::Values(UndecodableCase{"0x98 in Windows-1251", RUSSIAN_CHARSET, "\x98"},
                                         UndecodableCase{"lone Shift-JIS lead byte", SHIFTJIS_CHARSET, "\x81"}));

}  // namespace
}  // namespace glyphory
