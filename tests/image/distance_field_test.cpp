// The distance field from magnified coverage, on shapes whose distances are
// known exactly: a straight edge across the box at a fraction of a pixel, in
// either direction, and a rectangle with its corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/distance_field.h"

namespace glyphory {
namespace {

constexpr std::int32_t kScale = 9;  // as the glyphs are magnified

// The share of the span from `from` to `to` that lies below `limit`.
double ShareBelow(double from, double to, double limit) { return std::clamp((limit - from) / (to - from), 0.0, 1.0); }

// A box of width x height pixels magnified kScale times, each sample's
// coverage the share of its area `covered` gives (for the sample's left,
// top, right and bottom, in pixels of the box), rounded to 0..255 as
// FreeType's is.
MagnifiedCoverage CoverageOf(std::int32_t width, std::int32_t height,
                             const std::function<double(double, double, double, double)>& covered) {
  MagnifiedCoverage coverage;
  coverage.width = width;
  coverage.height = height;
  coverage.scale = kScale;
  for (std::int32_t row = 0; row < coverage.Rows(); ++row) {
    for (std::int32_t column = 0; column < coverage.Columns(); ++column) {
      const double share = covered(static_cast<double>(column) / kScale, static_cast<double>(row) / kScale,
                                   (column + 1.0) / kScale, (row + 1.0) / kScale);
      coverage.values.push_back(static_cast<std::uint8_t>(std::lround(share * 255)));
    }
  }
  return coverage;
}

// The field's value for a signed distance (inside positive), rounded as the
// field rounds it.
int Expected(double distance, std::int32_t spread) {
  const double value = std::clamp(0.5 + distance / (2.0 * spread), 0.0, 1.0);
  return static_cast<int>(std::lround(value * 255));
}

struct EdgeCase {
  const char* name;
  double edge;   // where the edge lies, in pixels from the box's left or top
  bool columns;  // an edge across the rows (ink at the left) or across the columns (ink at the top)
  std::int32_t spread;
};

class FieldOfAnEdge : public ::testing::TestWithParam<EdgeCase> {};

// Every pixel's value is its centre's distance from the edge, within one
// step of the field's 255.
TEST_P(FieldOfAnEdge, EveryPixelHoldsItsDistance) {
  const EdgeCase& c = GetParam();
  const std::int32_t size = 16;
  const MagnifiedCoverage coverage =
      CoverageOf(size, size, [&](double left, double top, double right, double bottom) {
        return c.columns ? ShareBelow(left, right, c.edge) : ShareBelow(top, bottom, c.edge);
      });
  const std::vector<std::uint8_t> field = DistanceField(coverage, c.spread);
  ASSERT_EQ(field.size(), static_cast<std::size_t>(size * size));
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const double centre = (c.columns ? x : y) + 0.5;
      const int value = field[static_cast<std::size_t>(y * size + x)];
      EXPECT_NEAR(value, Expected(c.edge - centre, c.spread), 1) << "pixel (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldOfAnEdge,
                         ::testing::Values(EdgeCase{"ColumnsQuarter", 6.25, true, 4},
                                           EdgeCase{"ColumnsHalf", 6.5, true, 2},
                                           EdgeCase{"ColumnsWhole", 7.0, true, 8},
                                           EdgeCase{"RowsEighth", 5.125, false, 4},
                                           EdgeCase{"RowsThreeQuarters", 9.75, false, 3}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A rectangle: inside, each pixel is its distance from the nearest side;
// outside, from the nearest point of the outline (a corner beyond the sides).
TEST(FieldOfARectangle, EveryPixelHoldsItsDistance) {
  const std::int32_t size = 24;
  const std::int32_t spread = 4;
  const double left = 4.25;
  const double top = 4.5;
  const double right = 19.75;
  const double bottom = 14.125;
  const MagnifiedCoverage coverage = CoverageOf(size, size, [&](double x0, double y0, double x1, double y1) {
    const double across = ShareBelow(x0, x1, right) - ShareBelow(x0, x1, left);
    const double down = ShareBelow(y0, y1, bottom) - ShareBelow(y0, y1, top);
    return across * down;
  });
  const std::vector<std::uint8_t> field = DistanceField(coverage, spread);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      const double dx = std::max({left - cx, cx - right, 0.0});
      const double dy = std::max({top - cy, cy - bottom, 0.0});
      const bool inside = cx > left && cx < right && cy > top && cy < bottom;
      const double distance =
          inside ? std::min({cx - left, right - cx, cy - top, bottom - cy}) : -std::hypot(dx, dy);
      // Off the corners the nearest crossing may lie up to half a sample
      // (1/18 px) beside the corner itself: two steps there.
      const int allowed = dx > 0 && dy > 0 ? 2 : 1;
      EXPECT_NEAR(field[static_cast<std::size_t>(y * size + x)], Expected(distance, spread), allowed)
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace glyphory
