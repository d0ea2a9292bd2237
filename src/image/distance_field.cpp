#include "image/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace glyphory {

namespace {

// Coverage level of the outline: one half of 255.
constexpr double kHalfCoverage = 127.5;

// A point of the outline, in pixels of the field (from the box's top-left).
struct OutlinePoint {
  double x = 0;
  double y = 0;
};

bool Inked(std::uint8_t value) { return value > kHalfCoverage; }

// Where the coverage crosses one half between two neighbouring samples `a`
// and `b`, as a share of the way from a to b.
double Crossing(std::uint8_t a, std::uint8_t b) { return (a - kHalfCoverage) / (static_cast<double>(a) - b); }

// The outline's points: every crossing of one half between samples next to
// each other in a row or a column, the coverage read linearly between them.
std::vector<OutlinePoint> OutlinePoints(const MagnifiedCoverage& coverage) {
  std::vector<OutlinePoint> points;
  const double step = 1.0 / coverage.scale;
  for (std::int32_t row = 0; row < coverage.Rows(); ++row) {
    for (std::int32_t column = 0; column < coverage.Columns(); ++column) {
      const std::uint8_t here = coverage.At(column, row);
      if (column + 1 < coverage.Columns()) {
        const std::uint8_t right = coverage.At(column + 1, row);
        if (Inked(here) != Inked(right)) {
          points.push_back({(column + 0.5 + Crossing(here, right)) * step, (row + 0.5) * step});
        }
      }
      if (row + 1 < coverage.Rows()) {
        const std::uint8_t below = coverage.At(column, row + 1);
        if (Inked(here) != Inked(below)) {
          points.push_back({(column + 0.5) * step, (row + 0.5 + Crossing(here, below)) * step});
        }
      }
    }
  }
  return points;
}

// The coverage read bilinearly between its samples at (x, y) in pixels of
// the field.
double CoverageAt(const MagnifiedCoverage& coverage, double x, double y) {
  const double u = std::clamp(x * coverage.scale - 0.5, 0.0, coverage.Columns() - 1.0);
  const double v = std::clamp(y * coverage.scale - 0.5, 0.0, coverage.Rows() - 1.0);
  const auto column = static_cast<std::int32_t>(u);
  const auto row = static_cast<std::int32_t>(v);
  const std::int32_t nextColumn = std::min(column + 1, coverage.Columns() - 1);
  const std::int32_t nextRow = std::min(row + 1, coverage.Rows() - 1);
  const double fx = u - column;
  const double fy = v - row;
  const double top = coverage.At(column, row) * (1 - fx) + coverage.At(nextColumn, row) * fx;
  const double bottom = coverage.At(column, nextRow) * (1 - fx) + coverage.At(nextColumn, nextRow) * fx;
  return top * (1 - fy) + bottom * fy;
}

// The squared distance from each pixel centre to the nearest outline point,
// at most spread squared.
std::vector<double> NearestSquared(const MagnifiedCoverage& coverage, const std::vector<OutlinePoint>& points,
                                   std::int32_t spread) {
  const std::int32_t width = coverage.width;
  const std::int32_t height = coverage.height;
  std::vector<double> nearest(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              static_cast<double>(spread) * spread);
  for (const OutlinePoint& point : points) {
    const std::int32_t left = std::max(0, static_cast<std::int32_t>(std::floor(point.x - 0.5 - spread)));
    const std::int32_t right = std::min(width - 1, static_cast<std::int32_t>(std::ceil(point.x - 0.5 + spread)));
    const std::int32_t top = std::max(0, static_cast<std::int32_t>(std::floor(point.y - 0.5 - spread)));
    const std::int32_t bottom = std::min(height - 1, static_cast<std::int32_t>(std::ceil(point.y - 0.5 + spread)));
    for (std::int32_t y = top; y <= bottom; ++y) {
      const double dy = y + 0.5 - point.y;
      double* line = nearest.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (std::int32_t x = left; x <= right; ++x) {
        const double dx = x + 0.5 - point.x;
        line[x] = std::min(line[x], dx * dx + dy * dy);
      }
    }
  }
  return nearest;
}

}  // namespace

std::vector<std::uint8_t> DistanceField(const MagnifiedCoverage& coverage, std::int32_t spread) {
  const std::vector<double> nearest = NearestSquared(coverage, OutlinePoints(coverage), spread);
  std::vector<std::uint8_t> field(nearest.size());
  const double perPixel = 0.5 / spread;
  for (std::int32_t y = 0; y < coverage.height; ++y) {
    for (std::int32_t x = 0; x < coverage.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage.width) +
                             static_cast<std::size_t>(x);
      const double distance = std::sqrt(nearest[at]);
      const bool inside = CoverageAt(coverage, x + 0.5, y + 0.5) > kHalfCoverage;
      const double value = 0.5 + (inside ? distance : -distance) * perPixel;
      field[at] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    }
  }
  return field;
}

}  // namespace glyphory
