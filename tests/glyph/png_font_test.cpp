/*
 * Covers TPNGFont's construction, its setters and a full render. The constructor measures the text
 * with the font record and sizes the image to that extent at the given pixel or point height, with
 * fresh planes and default colours; SetText measures again. Smaller tests check point-to-pixel
 * rounding, that each alpha setter reruns the filter, that the background colour is the fill
 * brush, that glyph and canvas share one font colour, and the static Log hook. The last test runs
 * Render, MeasureInk, DrawEdging and AlphaFilter in that order on a real glyph.
 */
#include "glyph/png_font.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/text_service.h"
#include "glyph_fixture.h"
#include "image/png_errors.h"

namespace glyphory {
namespace {

using test::BlankGlyph;
using test::DejaVuRecord;
using test::LogRecorder;

// The planes a glyph has right after construction or BlankGlyph: all black, with alpha 0 at (0, 0)
// and 255 elsewhere. An ASSERT here ends only this helper, at the first bad pixel.
void ExpectFreshPlanes(const TPNGFont& glyph) {
  for (std::int32_t y = 0; y < glyph.Height(); ++y) {
    for (std::int32_t x = 0; x < glyph.Width(); ++x) {
      ASSERT_EQ(glyph.ReadPixel(x, y), clBlack) << x << "," << y;
      ASSERT_EQ(glyph.AlphaRow(y)[x], (x == 0 && y == 0) ? 0 : 255) << x << "," << y;
    }
  }
}

TEST(PNGFontConstruction, SizesToTheTextExtentWithTheInitialPlanesAndDefaults) {
  const TPNGFont glyph("Ag", DejaVuRecord(), true, 16, 8);
  LOGFONT record = DejaVuRecord();
  record.lfHeight = 16;
  // The expected width comes from the same font at 16 pixels, so no face metric is hard-coded.
  const TSize extent = TFont(record).TextExtent("Ag");
  EXPECT_EQ(glyph.Width(), extent.cx);
  EXPECT_EQ(glyph.Height(), 16);
  EXPECT_EQ(glyph.ImageHeader().BitDepth, 8);
  EXPECT_EQ(glyph.ImageHeader().ColorType, COLOR_RGBALPHA);
  ExpectFreshPlanes(glyph);
  EXPECT_EQ(glyph.Text(), "Ag");
  EXPECT_EQ(glyph.FontColor(), clBlack);
  EXPECT_EQ(glyph.BgColor(), clBlack);
  EXPECT_EQ(glyph.EdgeColor(), clBlack);
  EXPECT_EQ(glyph.BgAlpha(), 0);
  EXPECT_EQ(glyph.FontAlpha(), 255);
  EXPECT_EQ(glyph.TextX(), 0);
  EXPECT_EQ(glyph.TextY(), 0);
  EXPECT_FALSE(glyph.Smoothing());
  EXPECT_FALSE(glyph.Mono());
  EXPECT_EQ(glyph.Correction(), 40);
}

TEST(PNGFontConstruction, TakesTheBitDepthAndRefusesAnInvalidOne) {
  EXPECT_EQ(TPNGFont("A", DejaVuRecord(), true, 16, 16).ImageHeader().BitDepth, 16);
  // 8 and 16 are accepted bit depths; 3 is refused.
  EXPECT_THROW(TPNGFont("A", DejaVuRecord(), true, 16, 3), EPNGInvalidSpec);
}

TEST(PNGFontConstruction, FailsForTheEmptyTextWithTheResizeMessage) {
  try {
    // Empty text fails through the resize, so the error carries the resize message.
    TPNGFont glyph("", DejaVuRecord(), true, 16, 8);
    FAIL() << "the empty text was accepted";
  } catch (const EPNGInvalidNewSize& error) {
    EXPECT_STREQ(error.what(), "The new size provided for image resizing is invalid.");
  }
}

TEST(PNGFontConstruction, PointSizesBecomeTheSameCellAsPixelSizes) {
  // The false flag reads the size as points: 12 × 96 / 72 = 16, the same cell as 16 pixels. 20
  // points give 26.7, rounded to 27.
  EXPECT_EQ(TPNGFont("A", DejaVuRecord(), false, 12, 8).Height(), 16);
  EXPECT_EQ(TPNGFont("A", DejaVuRecord(), true, 16, 8).Height(), 16);
  EXPECT_EQ(TPNGFont("A", DejaVuRecord(), false, 20, 8).Height(), 27);
}

TEST(PNGFont, PointsToPixelsRoundsAtNinetySixPixelsPerInch) {
  const auto glyph = BlankGlyph(1, 1);
  EXPECT_EQ(glyph->PointsToPixels(12), 16);
  EXPECT_EQ(glyph->PointsToPixels(10), 13);
  EXPECT_EQ(glyph->PointsToPixels(20), 27);
  EXPECT_EQ(glyph->PointsToPixels(0), 0);
}

TEST(PNGFont, SettingTheTextMeasuresAndResizes) {
  TPNGFont glyph("A", DejaVuRecord(), true, 30, 8);
  const std::int32_t oneWide = glyph.Width();
  glyph.SetText("AAA");
  EXPECT_EQ(glyph.Text(), "AAA");
  // Three A's measure three times one, so the new width follows the text. The height stays at the
  // requested 30.
  EXPECT_EQ(glyph.Width(), 3 * oneWide);
  EXPECT_EQ(glyph.Height(), 30);
  // A refused text leaves the old size in place.
  EXPECT_THROW(glyph.SetText(""), EPNGInvalidNewSize);
  EXPECT_EQ(glyph.Width(), 3 * oneWide);
}

TEST(PNGFont, AlphaSettersOnAFreshImageChangeNoAlpha) {
  TPNGFont glyph("W", DejaVuRecord(), true, 20, 8);
  LogRecorder log;
  glyph.SetFontAlpha(100);
  glyph.SetBgAlpha(50);
  ExpectFreshPlanes(glyph);
  // Each setter ran the alpha filter.
  EXPECT_EQ(log.Messages().size(), 4u);
}

TEST(PNGFont, BgColorSetsTheBrushForFills) {
  auto glyph = BlankGlyph(6, 4);
  glyph->SetBgColor(PackRGB(255, 0, 0));
  // The rectangle's right and bottom are exclusive: (3, 2) is filled and (4, 2) is not.
  glyph->Canvas().FillRect({1, 1, 4, 3});
  EXPECT_EQ(glyph->ReadPixel(1, 1), PackRGB(255, 0, 0));
  EXPECT_EQ(glyph->ReadPixel(3, 2), PackRGB(255, 0, 0));
  EXPECT_EQ(glyph->ReadPixel(4, 2), clBlack);
  EXPECT_EQ(glyph->ReadPixel(0, 0), clBlack);
}

TEST(PNGFont, FontColorIsTheCanvasFontColour) {
  auto glyph = BlankGlyph(2, 2);
  glyph->SetFontColor(0x123456);
  EXPECT_EQ(glyph->Canvas().FontColor(), 0x123456u);
  // The colour is shared both ways: a change on either side is seen on the other.
  glyph->Canvas().SetFontColor(0x654321);
  EXPECT_EQ(glyph->FontColor(), 0x654321u);
}

TEST(PNGFontLog, DoesNothingWithoutASinkAndPassesMessagesToOne) {
  TPNGFont::Log("lost");  // no sink installed: nothing happens
  LogRecorder log;
  // The bytes reach the sink unchanged; the test compares them with the code-page form of its
  // expected text.
  TPNGFont::Log("\xCF\xF0\xE8");
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], Utf8ToCp1251("При"));
}

// ---- one glyph through the whole pipeline on a real font ----

TEST(PNGFontPipeline, BlackAOnFuchsiaWithAWhiteOutline) {
  TPNGFont glyph("A", DejaVuRecord(), true, 16, 8);
  glyph.SetFontColor(clBlack);
  glyph.SetBgColor(clFuchsia);
  glyph.SetFontAlpha(240);
  glyph.SetBgAlpha(0);
  // The order matters. MeasureInk and DrawEdging need the rendered ink, and AlphaFilter runs last
  // so the new outline gets its alpha.
  glyph.Render();
  const std::optional<InkExtent> ink = glyph.MeasureInk();
  ASSERT_TRUE(ink.has_value());
  glyph.DrawEdging(clWhite, 240, 1);
  glyph.AlphaFilter();

  // A one-pixel outline needs a column on each side of the ink, hence at least the ink span + 2.
  EXPECT_GE(glyph.Width(), ink->InkRight - ink->InkLeft + 2);
  EXPECT_EQ(glyph.Height(), 16);
  int outline = 0;
  int inked = 0;
  for (std::int32_t y = 0; y < glyph.Height(); ++y) {
    for (std::int32_t x = 0; x < glyph.Width(); ++x) {
      const TColor pixel = glyph.ReadPixel(x, y);
      const std::uint8_t alpha = glyph.AlphaRow(y)[x];
      // BgAlpha 0 makes the background transparent, and outline pixels take the 240 given to
      // DrawEdging. With smoothing off, every other pixel, full or partial ink, takes FontAlpha
      // 240.
      if (pixel == clFuchsia) {
        EXPECT_EQ(alpha, 0) << x << "," << y;
      } else if (pixel == clWhite) {
        EXPECT_EQ(alpha, 240) << x << "," << y;
        ++outline;
      } else {
        // A tint of black is a gray.
        EXPECT_EQ(pixel, PackRGB(RedOf(pixel), RedOf(pixel), RedOf(pixel))) << x << "," << y;
        EXPECT_EQ(alpha, 240) << x << "," << y;
        ++inked;
      }
    }
  }
  EXPECT_GT(outline, 0);
  EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace glyphory
