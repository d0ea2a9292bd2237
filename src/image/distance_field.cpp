#include "image/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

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

// One coordinate of a bilinear reading: the two pixels read and the weight
// of the second, clamped at the box's sides as a texture sampler clamps.
struct Span {
  std::int32_t first = 0;
  std::int32_t second = 0;
  double weight = 0;

  // The weight pixel `at` (a coordinate) has in the reading.
  [[nodiscard]] double WeightOf(std::int32_t at) const {
    return (first == at ? 1 - weight : 0.0) + (second == at ? weight : 0.0);
  }
};

Span SpanAt(double position, std::int32_t count) {
  const double u = std::clamp(position - 0.5, 0.0, count - 1.0);
  const auto first = static_cast<std::int32_t>(u);
  return {first, std::min(first + 1, count - 1), u - first};
}

// The coverage read bilinearly between its samples at (x, y) in pixels of
// the field.
double CoverageAt(const MagnifiedCoverage& coverage, double x, double y) {
  const Span across = SpanAt(x * coverage.scale, coverage.Columns());
  const Span down = SpanAt(y * coverage.scale, coverage.Rows());
  const double top = coverage.At(across.first, down.first) * (1 - across.weight) +
                     coverage.At(across.second, down.first) * across.weight;
  const double bottom = coverage.At(across.first, down.second) * (1 - across.weight) +
                        coverage.At(across.second, down.second) * across.weight;
  return top * (1 - down.weight) + bottom * down.weight;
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

// How far the fitting may move a value from its centre's distance, in
// pixels: small beside the spread, so the field still reads as a distance
// (the slope engines' shaders smooth the edge by stays), yet enough to place
// the edges that bilinear reading misses at curves, corners and thin strokes.
constexpr double kFitReach = 0.125;

// Pixels farther than this from the outline have no edge in their reach.
constexpr double kFitNear = 2.0;

// The fitting passes over the field: the second settles the pixels whose
// neighbours the first moved.
constexpr int kFitPasses = 2;

// The field in progress: exact values (0..255, unrounded) and the rounded
// values the image will hold.
struct FieldValues {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<double> exact;
  std::vector<int> rounded;

  [[nodiscard]] std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// Where each column and each row of the magnified coverage's samples reads
// the field.
struct SampleSpans {
  std::vector<Span> columns;
  std::vector<Span> rows;
};

SampleSpans SpansOf(const MagnifiedCoverage& coverage) {
  SampleSpans spans;
  const double step = 1.0 / coverage.scale;
  for (std::int32_t column = 0; column < coverage.Columns(); ++column) {
    spans.columns.push_back(SpanAt((column + 0.5) * step, coverage.width));
  }
  for (std::int32_t row = 0; row < coverage.Rows(); ++row) {
    spans.rows.push_back(SpanAt((row + 0.5) * step, coverage.height));
  }
  return spans;
}

// The field read bilinearly where a sample lies.
double ReadingAt(const FieldValues& field, const Span& across, const Span& down) {
  const double top = field.rounded[field.Index(across.first, down.first)] * (1 - across.weight) +
                     field.rounded[field.Index(across.second, down.first)] * across.weight;
  const double bottom = field.rounded[field.Index(across.first, down.second)] * (1 - across.weight) +
                        field.rounded[field.Index(across.second, down.second)] * across.weight;
  return top * (1 - down.weight) + bottom * down.weight;
}

// The samples of the magnified coverage whose bilinear reading of the field
// involves pixel `at` (a coordinate), as a half-open range of sample indices.
std::pair<std::int32_t, std::int32_t> ReachOf(std::int32_t at, std::int32_t scale, std::int32_t samples) {
  const auto from = static_cast<std::int32_t>(std::floor((at - 0.5) * scale));
  const auto to = static_cast<std::int32_t>(std::ceil((at + 1.5) * scale));
  return {std::max(0, from), std::min(samples, to)};
}

// The samples whose reading starts at each pixel (the first of both its
// spans), as a half-open range of sample indices a pixel coordinate.
std::vector<std::pair<std::int32_t, std::int32_t>> StartingAt(const std::vector<Span>& spans, std::int32_t pixels) {
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges(static_cast<std::size_t>(pixels), {0, 0});
  for (std::size_t sample = 0; sample < spans.size(); ++sample) {
    auto& range = ranges[static_cast<std::size_t>(spans[sample].first)];
    if (range.first == range.second) {
      range.first = static_cast<std::int32_t>(sample);
    }
    range.second = static_cast<std::int32_t>(sample) + 1;
  }
  return ranges;
}

// The pixels worth fitting, among those near the outline: those the
// bilinear reading of a misplaced coverage sample (one the field as read now
// puts on the wrong side of one half) involves, and those already moved off
// their distance, which may move back once their neighbours have. Samples
// are taken a cell of four pixels at a time, and cells with no pixel near
// the outline are passed over.
std::vector<bool> PixelsToFit(const FieldValues& field, const MagnifiedCoverage& coverage, const SampleSpans& spans,
                              const std::vector<bool>& near) {
  std::vector<bool> marked(field.rounded.size(), false);
  const auto columnsAt = StartingAt(spans.columns, field.width);
  const auto rowsAt = StartingAt(spans.rows, field.height);
  for (std::int32_t y = 0; y < field.height; ++y) {
    for (std::int32_t x = 0; x < field.width; ++x) {
      const std::int32_t nextX = std::min(x + 1, field.width - 1);
      const std::int32_t nextY = std::min(y + 1, field.height - 1);
      const std::size_t corners[4] = {field.Index(x, y), field.Index(nextX, y), field.Index(x, nextY),
                                      field.Index(nextX, nextY)};
      if (!(near[corners[0]] || near[corners[1]] || near[corners[2]] || near[corners[3]])) {
        continue;
      }
      bool misplaced = false;
      const auto [top, bottom] = rowsAt[static_cast<std::size_t>(y)];
      const auto [left, right] = columnsAt[static_cast<std::size_t>(x)];
      for (std::int32_t row = top; row < bottom && !misplaced; ++row) {
        const Span& down = spans.rows[static_cast<std::size_t>(row)];
        for (std::int32_t column = left; column < right && !misplaced; ++column) {
          const Span& across = spans.columns[static_cast<std::size_t>(column)];
          misplaced = (ReadingAt(field, across, down) > kHalfCoverage) != Inked(coverage.At(column, row));
        }
      }
      if (misplaced) {
        for (const std::size_t corner : corners) {
          marked[corner] = near[corner];
        }
      }
    }
  }
  for (std::size_t at = 0; at < marked.size(); ++at) {
    marked[at] = marked[at] || (near[at] && field.rounded[at] != std::lround(field.exact[at]));
  }
  return marked;
}

// How many coverage samples within reach of pixel (x, y) the field read
// bilinearly would put on the wrong side of the outline, for each value
// from `low` to `high` that the pixel could hold. A sample is misplaced for
// the values on one side of the value that puts its reading at one half, so
// each sample marks where its count starts or stops and one sum adds them.
std::vector<int> MisplacedByValue(const FieldValues& field, const MagnifiedCoverage& coverage,
                                  const SampleSpans& spans, std::int32_t x, std::int32_t y, int low, int high) {
  const auto count = static_cast<std::size_t>(high - low + 1);
  std::vector<int> changes(count + 1, 0);
  const int current = field.rounded[field.Index(x, y)];
  const auto [left, right] = ReachOf(x, coverage.scale, coverage.Columns());
  const auto [top, bottom] = ReachOf(y, coverage.scale, coverage.Rows());
  for (std::int32_t row = top; row < bottom; ++row) {
    const Span& down = spans.rows[static_cast<std::size_t>(row)];
    const double rowWeight = down.WeightOf(y);
    if (rowWeight <= 0) {
      continue;  // the same for every value
    }
    for (std::int32_t column = left; column < right; ++column) {
      const Span& across = spans.columns[static_cast<std::size_t>(column)];
      const double weight = rowWeight * across.WeightOf(x);
      if (weight <= 0) {
        continue;
      }
      // The reading is above one half for the values above `turn`.
      const double rest = ReadingAt(field, across, down) - weight * current;
      const double turn = (kHalfCoverage - rest) / weight;
      const auto firstAbove =
          static_cast<std::size_t>(std::clamp(std::floor(turn) + 1 - low, 0.0, static_cast<double>(count)));
      if (Inked(coverage.At(column, row))) {
        ++changes[0];  // misplaced while the reading stays at or below one half
        --changes[firstAbove];
      } else {
        ++changes[firstAbove];
      }
    }
  }
  std::vector<int> misplaced(count);
  int running = 0;
  for (std::size_t i = 0; i < count; ++i) {
    running += changes[i];
    misplaced[i] = running;
  }
  return misplaced;
}

// The value from `low` to `high` that misplaces the fewest samples, the
// nearest to `exact` among equals; `current` unless another does better.
int BestValue(const std::vector<int>& misplaced, int low, int high, int current, double exact) {
  int best = current;
  int bestMisplaced =
      current >= low && current <= high ? misplaced[static_cast<std::size_t>(current - low)] : std::numeric_limits<int>::max();
  for (int value = low; value <= high; ++value) {
    const int misplacedHere = misplaced[static_cast<std::size_t>(value - low)];
    if (misplacedHere < bestMisplaced ||
        (misplacedHere == bestMisplaced && std::abs(value - exact) < std::abs(best - exact))) {
      best = value;
      bestMisplaced = misplacedHere;
    }
  }
  return best;
}

// Moves each value near the outline, within kFitReach of its distance, to
// the one whose bilinear reading puts the fewest magnified samples on the
// wrong side of the outline. Engines read the field bilinearly: exact
// distances at the pixel centres cut curves, corners and strokes barely
// wider than a pixel, which these moves restore.
void FitToCoverage(FieldValues& field, const MagnifiedCoverage& coverage, std::int32_t spread,
                   const std::vector<double>& nearest) {
  const double reach = kFitReach * 127.5 / spread;
  const SampleSpans spans = SpansOf(coverage);
  std::vector<bool> near(nearest.size());
  for (std::size_t at = 0; at < nearest.size(); ++at) {
    near[at] = nearest[at] <= kFitNear * kFitNear;
  }
  for (int pass = 0; pass < kFitPasses; ++pass) {
    const std::vector<bool> toFit = PixelsToFit(field, coverage, spans, near);
    for (std::int32_t y = 0; y < field.height; ++y) {
      for (std::int32_t x = 0; x < field.width; ++x) {
        const std::size_t at = field.Index(x, y);
        if (!toFit[at]) {
          continue;
        }
        const double exact = field.exact[at];
        const int low = std::max(0, static_cast<int>(std::ceil(exact - reach)));
        const int high = std::min(255, static_cast<int>(std::floor(exact + reach)));
        if (low <= high) {
          field.rounded[at] =
              BestValue(MisplacedByValue(field, coverage, spans, x, y, low, high), low, high, field.rounded[at], exact);
        }
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DistanceField(const MagnifiedCoverage& coverage, std::int32_t spread) {
  const std::vector<double> nearest = NearestSquared(coverage, OutlinePoints(coverage), spread);
  FieldValues values{coverage.width, coverage.height, std::vector<double>(nearest.size()),
                     std::vector<int>(nearest.size())};
  const double perPixel = 127.5 / spread;
  for (std::int32_t y = 0; y < coverage.height; ++y) {
    for (std::int32_t x = 0; x < coverage.width; ++x) {
      const std::size_t at = values.Index(x, y);
      const double distance = std::sqrt(nearest[at]);
      const bool inside = CoverageAt(coverage, x + 0.5, y + 0.5) > kHalfCoverage;
      values.exact[at] = std::clamp(kHalfCoverage + (inside ? distance : -distance) * perPixel, 0.0, 255.0);
      values.rounded[at] = static_cast<int>(std::lround(values.exact[at]));
    }
  }
  FitToCoverage(values, coverage, spread, nearest);
  return {values.rounded.begin(), values.rounded.end()};
}

}  // namespace glyphory
