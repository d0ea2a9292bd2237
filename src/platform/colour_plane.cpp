#include "platform/colour_plane.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace glyphory {

namespace {

// A source pixel and the share of a result pixel it covers.
struct Tap {
  std::int32_t source = 0;
  double weight = 0;
};

// The result's length along one axis: a hair of rounding error (136 x
// 0.1875 computed as 25.500000001) does not add a pixel.
std::int32_t ScaledLength(std::int32_t length, double scale) {
  const double scaled = std::ceil(static_cast<double>(length) * scale - 1e-9);
  if (scaled > kMaxScaledSide) {
    throw EColourGlyphTooLarge();
  }
  return std::max(0, static_cast<std::int32_t>(scaled));
}

// For each result pixel along an axis, the source pixels its span [i / scale,
// (i + 1) / scale) overlaps, each weighed by the overlap times `scale`: the
// weights of a pixel inside the source add up to 1.
std::vector<std::vector<Tap>> AxisTaps(std::int32_t sourceLength, std::int32_t resultLength, double scale) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(resultLength));
  for (std::int32_t i = 0; i < resultLength; ++i) {
    const double from = i / scale;
    const double to = (i + 1) / scale;
    const auto first = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::floor(from)));
    const auto last = std::min<std::int32_t>(sourceLength, static_cast<std::int32_t>(std::ceil(to)));
    for (std::int32_t s = first; s < last; ++s) {
      const double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (overlap > 0) {
        taps[static_cast<std::size_t>(i)].push_back({s, overlap * scale});
      }
    }
  }
  return taps;
}

}  // namespace

ColourPlane::ColourPlane(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {}

ColourPlane AreaScale(const ColourPlane& source, double scale) {
  if (!(scale > 0)) {
    throw std::invalid_argument("A colour glyph's scale must be above 0.");
  }
  const std::int32_t width = ScaledLength(source.Width(), scale);
  const std::int32_t height = ScaledLength(source.Height(), scale);
  if (std::int64_t{width} * height > kMaxScaledPixels) {
    throw EColourGlyphTooLarge();
  }
  ColourPlane result(width, height);
  const auto columns = AxisTaps(source.Width(), result.Width(), scale);
  const auto rows = AxisTaps(source.Height(), result.Height(), scale);
  // Each source row averaged along the row first, then the rows down each column.
  std::vector<double> across(static_cast<std::size_t>(source.Height()) * static_cast<std::size_t>(result.Width()) * 4);
  for (std::int32_t y = 0; y < source.Height(); ++y) {
    for (std::int32_t x = 0; x < result.Width(); ++x) {
      double* sum = &across[(static_cast<std::size_t>(y) * static_cast<std::size_t>(result.Width()) +
                             static_cast<std::size_t>(x)) * 4];
      for (const Tap& tap : columns[static_cast<std::size_t>(x)]) {
        const std::uint8_t* pixel = source.At(tap.source, y);
        for (int channel = 0; channel < 4; ++channel) {
          sum[channel] += pixel[channel] * tap.weight;
        }
      }
    }
  }
  for (std::int32_t y = 0; y < result.Height(); ++y) {
    for (std::int32_t x = 0; x < result.Width(); ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (const Tap& tap : rows[static_cast<std::size_t>(y)]) {
        const double* row = &across[(static_cast<std::size_t>(tap.source) * static_cast<std::size_t>(result.Width()) +
                                     static_cast<std::size_t>(x)) * 4];
        for (int channel = 0; channel < 4; ++channel) {
          sum[channel] += row[channel] * tap.weight;
        }
      }
      std::uint8_t* pixel = result.At(x, y);
      for (int channel = 0; channel < 4; ++channel) {
        pixel[channel] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[channel]), 0L, 255L));
      }
    }
  }
  return result;
}

}  // namespace glyphory
