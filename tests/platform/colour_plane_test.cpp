// Area averaging of premultiplied colour planes, on small planes whose
// averages are worked out by hand.
#include "platform/colour_plane.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace glyphory {
namespace {

using Pixel = std::array<int, 4>;  // premultiplied red, green, blue, alpha

struct ScaleCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::vector<Pixel> source;  // rows top-down
  double scale;
  std::int32_t scaledWidth;
  std::int32_t scaledHeight;
  std::vector<Pixel> scaled;
};

ColourPlane PlaneOf(std::int32_t width, std::int32_t height, const std::vector<Pixel>& pixels) {
  ColourPlane plane(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Pixel& pixel = pixels[static_cast<std::size_t>(y * width + x)];
      for (int channel = 0; channel < 4; ++channel) {
        plane.At(x, y)[channel] = static_cast<std::uint8_t>(pixel[static_cast<std::size_t>(channel)]);
      }
    }
  }
  return plane;
}

class AreaScaleCases : public testing::TestWithParam<ScaleCase> {};

TEST_P(AreaScaleCases, EachPixelIsTheMeanOfItsSquare) {
  const ScaleCase& c = GetParam();
  const ColourPlane scaled = AreaScale(PlaneOf(c.width, c.height, c.source), c.scale);
  ASSERT_EQ(scaled.Width(), c.scaledWidth);
  ASSERT_EQ(scaled.Height(), c.scaledHeight);
  for (std::int32_t y = 0; y < scaled.Height(); ++y) {
    for (std::int32_t x = 0; x < scaled.Width(); ++x) {
      const Pixel& expected = c.scaled[static_cast<std::size_t>(y * scaled.Width() + x)];
      const std::uint8_t* got = scaled.At(x, y);
      for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(got[channel], expected[static_cast<std::size_t>(channel)])
            << "(" << x << ", " << y << ") channel " << channel;
        EXPECT_LE(got[channel], got[3]) << "a premultiplied channel above alpha";
      }
    }
  }
}

constexpr Pixel kClear{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, AreaScaleCases,
    testing::Values(
        // Four different pixels, one of them transparent: the transparent one
        // counts as nothing (premultiplied), so the mean keeps its colours.
        ScaleCase{"HalfOfTwoByTwo", 2, 2, {{255, 0, 0, 255}, kClear, {0, 255, 0, 255}, {0, 0, 255, 255}}, 0.5, 1, 1,
                  {{64, 64, 64, 191}}},  // 63.75 and 191.25
        ScaleCase{"QuarterOfAFlatSquare", 4, 4, std::vector<Pixel>(16, {100, 50, 0, 200}), 0.25, 1, 1,
                  {{100, 50, 0, 200}}},
        ScaleCase{"WholeScaleKeepsEveryPixel", 3, 1, {{1, 2, 3, 4}, {10, 20, 30, 40}, {0, 0, 0, 255}}, 1.0, 3, 1,
                  {{1, 2, 3, 4}, {10, 20, 30, 40}, {0, 0, 0, 255}}},
        // 3 x 1 at half: 2 x 1, the right pixel half filled by the last
        // column, and every pixel's lower half past the source's one row.
        ScaleCase{"EdgesInsideAPixelLeaveItPartlyCovered", 3, 1, std::vector<Pixel>(3, {200, 100, 0, 255}), 0.5, 2, 1,
                  {{100, 50, 0, 128}, {50, 25, 0, 64}}},  // 127.5 -> 128, 63.75 -> 64
        // 3 x 3 at two thirds: a pixel takes two thirds of one column and a
        // third of the next (columns 90, 180, 0).
        ScaleCase{"UnevenSharesAtTwoThirds", 3, 3,
                  {{90, 90, 90, 255}, {180, 180, 180, 255}, kClear, {90, 90, 90, 255}, {180, 180, 180, 255}, kClear,
                   {90, 90, 90, 255}, {180, 180, 180, 255}, kClear},
                  2.0 / 3.0, 2, 2,
                  {{120, 120, 120, 255}, {60, 60, 60, 85}, {120, 120, 120, 255}, {60, 60, 60, 85}}},
        // Larger: each source pixel becomes a square of pixels.
        ScaleCase{"DoubleRepeatsEachPixel", 2, 1, {{10, 20, 30, 40}, {50, 60, 70, 80}}, 2.0, 4, 2,
                  {{10, 20, 30, 40}, {10, 20, 30, 40}, {50, 60, 70, 80}, {50, 60, 70, 80},
                   {10, 20, 30, 40}, {10, 20, 30, 40}, {50, 60, 70, 80}, {50, 60, 70, 80}}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(AreaScale, RefusesAScaleThatIsNotAboveZero) {
  const ColourPlane plane(2, 2);
  EXPECT_THROW((void)AreaScale(plane, 0.0), std::invalid_argument);
  EXPECT_THROW((void)AreaScale(plane, -1.0), std::invalid_argument);
}

// A strike that claims a tiny cell asks for a huge scale: refused before
// anything that size is allocated.
TEST(AreaScale, RefusesAResultTooLarge) {
  EXPECT_THROW((void)AreaScale(ColourPlane(2, 2), 20000.0), EColourGlyphTooLarge);     // a side past 32,768
  EXPECT_THROW((void)AreaScale(ColourPlane(1000, 1000), 20.0), EColourGlyphTooLarge);  // 400 million pixels
}

}  // namespace
}  // namespace glyphory
