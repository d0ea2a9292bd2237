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
      // (1/18 px) beside the corner itself: two steps there. Near the
      // corners the field is fitted so that its bilinear reading keeps the
      // corner: up to an eighth of a pixel (four steps at this spread)
      // besides the rounding. Along the sides it needs no fitting.
      const bool nearCorner = std::min(std::abs(cx - left), std::abs(cx - right)) < 2 &&
                              std::min(std::abs(cy - top), std::abs(cy - bottom)) < 2;
      const int allowed = nearCorner ? 5 : dx > 0 && dy > 0 ? 2 : 1;
      EXPECT_NEAR(field[static_cast<std::size_t>(y * size + x)], Expected(distance, spread), allowed)
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

// The share of a box's magnified samples that the field, read bilinearly
// between pixel centres as a texture sampler reads it and cut at one half,
// puts on the wrong side of the shape's outline.
double MisplacedShare(const std::vector<int>& field, std::int32_t size, const std::function<bool(double, double)>& in) {
  constexpr std::int32_t kSamples = 8;
  std::int64_t misplaced = 0;
  for (std::int32_t row = 0; row < size * kSamples; ++row) {
    for (std::int32_t column = 0; column < size * kSamples; ++column) {
      const double x = (column + 0.5) / kSamples;
      const double y = (row + 0.5) / kSamples;
      const double u = std::clamp(x - 0.5, 0.0, size - 1.0);
      const double v = std::clamp(y - 0.5, 0.0, size - 1.0);
      const auto x0 = static_cast<std::int32_t>(u);
      const auto y0 = static_cast<std::int32_t>(v);
      const std::int32_t x1 = std::min(x0 + 1, size - 1);
      const std::int32_t y1 = std::min(y0 + 1, size - 1);
      const auto at = [&](std::int32_t px, std::int32_t py) { return field[static_cast<std::size_t>(py * size + px)]; };
      const double top = at(x0, y0) * (1 - (u - x0)) + at(x1, y0) * (u - x0);
      const double bottom = at(x0, y1) * (1 - (u - x0)) + at(x1, y1) * (u - x0);
      const double reading = top * (1 - (v - y0)) + bottom * (v - y0);
      if ((reading > 127.5) != in(x, y)) {
        ++misplaced;
      }
    }
  }
  return static_cast<double>(misplaced) / (size * size * kSamples * kSamples);
}

struct SmallShapeCase {
  const char* name;
  std::function<double(double, double)> distance;  // signed, inside positive
};

class FieldOfASmallShape : public ::testing::TestWithParam<SmallShapeCase> {};

// Shapes barely a pixel or two across, where exact distances at the pixel
// centres, read bilinearly, lose the outline: the field misplaces at most
// two thirds of what the exact distances misplace, and every value stays
// within an eighth of a pixel of its distance.
TEST_P(FieldOfASmallShape, BilinearReadingKeepsTheOutline) {
  const SmallShapeCase& c = GetParam();
  const std::int32_t size = 12;
  const std::int32_t spread = 4;
  const auto in = [&](double x, double y) { return c.distance(x, y) > 0; };
  // Each magnified sample's coverage from a 5 x 5 grid inside it.
  const MagnifiedCoverage coverage = CoverageOf(size, size, [&](double x0, double y0, double x1, double y1) {
    int inside = 0;
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) {
        inside += in(x0 + (x1 - x0) * (i + 0.5) / 5, y0 + (y1 - y0) * (j + 0.5) / 5) ? 1 : 0;
      }
    }
    return inside / 25.0;
  });
  const std::vector<std::uint8_t> fitted = DistanceField(coverage, spread);
  std::vector<int> exact;
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      exact.push_back(Expected(c.distance(x + 0.5, y + 0.5), spread));
      const int value = fitted[static_cast<std::size_t>(y * size + x)];
      EXPECT_NEAR(value, exact.back(), 5) << "pixel (" << x << ", " << y << ")";
    }
  }
  const double before = MisplacedShare(exact, size, in);
  const double after = MisplacedShare({fitted.begin(), fitted.end()}, size, in);
  EXPECT_GT(before, 0.0);
  EXPECT_LE(after, before * 2 / 3) << "exact distances misplace " << before << ", the field " << after;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldOfASmallShape,
    ::testing::Values(
        SmallShapeCase{"DiscOfRadius1_3", [](double x, double y) { return 1.3 - std::hypot(x - 6.2, y - 5.9); }},
        SmallShapeCase{"Stroke1_2Wide",
                       [](double x, double) { return 0.6 - std::abs(x - 5.85); }},
        SmallShapeCase{"RingOfWidth1_4",
                       [](double x, double y) { return 0.7 - std::abs(std::hypot(x - 6.0, y - 6.0) - 3.3); }}),
    [](const ::testing::TestParamInfo<SmallShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphory
