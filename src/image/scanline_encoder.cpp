/*
 * Builds the PNG image data. For each row, top to bottom, FilterRows lays the pixels out as RGBA
 * samples in the ScanlineFilter's current row, FilterChoice filters it and picks a type, and the
 * sink gets the type and the candidate bytes. EncodeImage's sink streams them into a deflate
 * stream, and FilteredImageData's sink copies them into one buffer. The filter reuses its buffers
 * and keeps the previous raw row as the upper neighbour of the next row, so a sink must use a row
 * before the next row is laid out.
 */
#include "image/scanline_encoder.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace glyphory {

namespace {

// A zero-filled buffer; EPNGOutMemory when it cannot be had.
std::vector<std::uint8_t> ZeroedBuffer(std::size_t bytes) {
  try {
    return std::vector<std::uint8_t>(bytes, 0);
  } catch (const std::bad_alloc&) {
    throw EPNGOutMemory();
  } catch (const std::length_error&) {
    throw EPNGOutMemory();
  }
}

// Bit t allows filter type t, so pfAll = 30 allows types 1 to 4 but not None.
bool InSet(std::uint8_t rowFilters, int type) { return ((rowFilters >> type) & 1) != 0; }

// out[i] = current[i] - predictor(left, above, upper left), modulo 256; left
// and upper left are 0 for the first `distance` bytes.
template <int Type>
void FilterRow(const std::uint8_t* current, const std::uint8_t* previous, std::uint8_t* out, RowGeometry geometry) {
  const std::size_t d = geometry.distance;
  // The first pixel has no left or upper-left neighbour, so 0 is used there; with Average, a byte
  // of 7 below a byte of 10 becomes 7 - 5 = 2.
  for (std::size_t i = 0; i < d; ++i) {
    out[i] = static_cast<std::uint8_t>(current[i] - Predictor(Type, 0, previous[i], 0));
  }
  for (std::size_t i = d; i < geometry.rowBytes; ++i) {
    out[i] = static_cast<std::uint8_t>(current[i] - Predictor(Type, current[i - d], previous[i], previous[i - d]));
  }
}

void FilterRowOfType(int type, const std::uint8_t* current, const std::uint8_t* previous, std::uint8_t* out,
                     RowGeometry geometry) {
  switch (type) {
    case kFilterSub:
      FilterRow<kFilterSub>(current, previous, out, geometry);
      break;
    case kFilterUp:
      FilterRow<kFilterUp>(current, previous, out, geometry);
      break;
    case kFilterAverage:
      FilterRow<kFilterAverage>(current, previous, out, geometry);
      break;
    case kFilterPaeth:
      FilterRow<kFilterPaeth>(current, previous, out, geometry);
      break;
    default:
      break;
  }
}

}  // namespace

RowGeometry RowGeometryOf(const TPNGObject& image) {
  const PNGHeader& header = image.ImageHeader();
  if (header.ColorType != COLOR_RGBALPHA || (header.BitDepth != 8 && header.BitDepth != 16)) {
    throw EPNGError("Only RGBA images of bit depth 8 or 16 can be saved.");
  }
  // Width 3 at depth 16 gives 8 bytes per pixel, rowBytes 24 and distance 8.
  const std::size_t bytesPerPixel = header.BitDepth == 16 ? 8 : 4;
  return RowGeometry{bytesPerPixel * static_cast<std::size_t>(header.Width), bytesPerPixel};
}

void LayOutRow(const TPNGObject& image, std::int32_t y, std::uint8_t* out) {
  const std::uint8_t* pixel = image.PixelRow(y);
  const std::uint8_t* alpha = image.AlphaRow(y);
  const std::int32_t width = image.Width();
  if (image.ImageHeader().BitDepth == 16) {
    for (std::int32_t x = 0; x < width; ++x, pixel += 3, out += 8) {
      // The pixel memory keeps blue, green, red, hence the reversal; the zero low byte makes the
      // big-endian sample 256 times the 8-bit value, so 0xC8 becomes 0xC800.
      out[0] = pixel[2];
      out[1] = 0;
      out[2] = pixel[1];
      out[3] = 0;
      out[4] = pixel[0];
      out[5] = 0;
      out[6] = alpha[x];
      out[7] = 0;
    }
    return;
  }
  for (std::int32_t x = 0; x < width; ++x, pixel += 3, out += 4) {
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    out[3] = alpha[x];
  }
}

std::size_t RepeatScore(const std::uint8_t* row, std::size_t length) {
  std::size_t score = 0;
  // Positions 0 and 1 cannot score, so a row scores at most length - 2; {5, 5, 5, 7} scores 1, at
  // j = 2.
  for (std::size_t j = 2; j < length; ++j) {
    score += static_cast<std::size_t>((row[j] == row[j - 1]) | (row[j] == row[j - 2]));
  }
  return score;
}

// previous_ starts zeroed, so the first row's upper neighbours are 0.
ScanlineFilter::ScanlineFilter(RowGeometry geometry, std::uint8_t rowFilters)
    : geometry_(geometry),
      rowFilters_(rowFilters),
      current_(ZeroedBuffer(geometry.rowBytes)),
      previous_(ZeroedBuffer(geometry.rowBytes)) {
  // Only the filter types in the set get a candidate buffer.
  for (int type = kFilterSub; type < kFilterTypeCount; ++type) {
    if (InSet(rowFilters_, type)) {
      candidates_[type] = ZeroedBuffer(geometry.rowBytes);
    }
  }
}

void ScanlineFilter::ComputeCandidate(int type) {
  FilterRowOfType(type, current_.data(), previous_.data(), candidates_[type].data(), geometry_);
}

std::uint8_t ScanlineFilter::ChooseAndCompute() {
  // When only None is allowed, or nothing is, no candidate is computed.
  if (rowFilters_ == pfNone || rowFilters_ == 0) {
    return kFilterNone;
  }
  for (int type = kFilterSub; type < kFilterTypeCount; ++type) {
    if (rowFilters_ == (1 << type)) {
      ComputeCandidate(type);
      return static_cast<std::uint8_t>(type);
    }
  }
  // The types are tried in order and only a strictly higher score wins, so
  // once a candidate has the highest score a row can have, the remaining
  // types cannot win and are not computed.
  const std::size_t highest = geometry_.rowBytes >= 2 ? geometry_.rowBytes - 2 : 0;
  std::uint8_t bestType = kFilterNone;
  std::size_t bestScore = 0;
  // The loop ends early once bestScore reaches highest, which is 14 for a 16-byte row.
  for (int type = kFilterNone; type < kFilterTypeCount && bestScore < highest; ++type) {
    if (!InSet(rowFilters_, type)) {
      continue;
    }
    const std::uint8_t* candidate = current_.data();
    if (type != kFilterNone) {
      ComputeCandidate(type);
      candidate = candidates_[type].data();
    }
    const std::size_t score = RepeatScore(candidate, geometry_.rowBytes);
    // Only a strictly higher score wins, so a tie keeps the earlier type, and when every candidate
    // scores 0 the result is None even if None is not in the set.
    if (score > bestScore) {
      bestType = static_cast<std::uint8_t>(type);
      bestScore = score;
    }
  }
  return bestType;
}

std::uint8_t ScanlineFilter::FilterChoice() {
  const std::uint8_t type = ChooseAndCompute();
  // The current row becomes the row above the next one and, meanwhile, the
  // None candidate of this one.
  std::swap(current_, previous_);
  return type;
}

const std::uint8_t* ScanlineFilter::Candidate(std::uint8_t type) const {
  if (type == kFilterNone) {
    // After the swap, the chosen row's raw bytes sit in previous_; any candidate stays valid only
    // until the next FilterChoice.
    return previous_.data();
  }
  return candidates_[type].data();
}

void FilterRows(const TPNGObject& image, const FilteredRowSink& sink) {
  const RowGeometry geometry = RowGeometryOf(image);
  ScanlineFilter filter(geometry, image.RowFilters());
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    LayOutRow(image, y, filter.CurrentRow());
    const std::uint8_t type = filter.FilterChoice();
    sink(type, filter.Candidate(type));
  }
}

void EncodeImage(const TPNGObject& image, DeflateStream& stream) {
  const std::size_t rowBytes = RowGeometryOf(image).rowBytes;
  FilterRows(image, [&stream, rowBytes](std::uint8_t type, const std::uint8_t* row) {
    // Each row is its filter type byte followed by rowBytes filtered bytes, and Finish comes after
    // the last row.
    stream.Write(&type, 1);
    stream.Write(row, rowBytes);
  });
  stream.Finish();
}

std::size_t FilteredDataBytes(RowGeometry geometry, std::int32_t height) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const std::size_t rows = height > 0 ? static_cast<std::size_t>(height) : 0;
  // With rowBytes equal to the maximum, rowBytes + 1 would wrap to 0, so that case is refused;
  // width 2 at depth 8 with 3 rows needs (8 + 1) x 3 = 27 bytes.
  if (geometry.rowBytes == kMax || (rows > 0 && geometry.rowBytes + 1 > kMax / rows)) {
    throw EPNGOutMemory();
  }
  return (geometry.rowBytes + 1) * rows;
}

std::vector<std::uint8_t> FilteredImageData(const TPNGObject& image) {
  const RowGeometry geometry = RowGeometryOf(image);
  std::vector<std::uint8_t> data = ZeroedBuffer(FilteredDataBytes(geometry, image.Height()));
  std::uint8_t* next = data.data();
  FilterRows(image, [&next, &geometry](std::uint8_t type, const std::uint8_t* row) {
    *next++ = type;
    // At rowBytes + 1 bytes per row, the rows fill the buffer exactly.
    next = std::copy_n(row, geometry.rowBytes, next);
  });
  return data;
}

}  // namespace glyphory
