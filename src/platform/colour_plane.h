// The pixels of a colour glyph: red, green, blue and alpha with the colour
// premultiplied by alpha, as FreeType gives colour bitmaps, and their scaling
// to another size by area averaging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace glyphory {

// A colour glyph that would be too large at the font's size: that code fails.
class EColourGlyphTooLarge : public std::runtime_error {
 public:
  EColourGlyphTooLarge() : std::runtime_error("The colour glyph scaled to the font's size would be too large.") {}
};

// Top-down rows of premultiplied RGBA pixels, 4 bytes each (every colour
// channel at most the alpha).
class ColourPlane {
 public:
  ColourPlane() = default;
  // A transparent plane of `width` x `height` pixels.
  ColourPlane(std::int32_t width, std::int32_t height);

  [[nodiscard]] std::int32_t Width() const { return width_; }
  [[nodiscard]] std::int32_t Height() const { return height_; }
  [[nodiscard]] const std::uint8_t* At(std::int32_t x, std::int32_t y) const { return &pixels_[Index(x, y)]; }
  [[nodiscard]] std::uint8_t* At(std::int32_t x, std::int32_t y) { return &pixels_[Index(x, y)]; }
  [[nodiscard]] std::uint8_t AlphaAt(std::int32_t x, std::int32_t y) const { return pixels_[Index(x, y) + 3]; }

 private:
  [[nodiscard]] std::size_t Index(std::int32_t x, std::int32_t y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The plane scaled by `scale` (above 0) by area averaging in premultiplied
// space: the source's top-left corner stays at (0, 0), each source pixel is a
// unit square that becomes a square of `scale` pixels, and each pixel of the
// result is the mean of the source over its square (the source's outside
// counting as transparent), rounded. The result is ceil(width x scale) by
// ceil(height x scale) pixels, so a source edge that falls inside a pixel
// leaves it partly covered. Throws EColourGlyphTooLarge for a result larger
// than kMaxScaledSide on a side or kMaxScaledPixels in all (a face whose
// strike claims a tiny cell would ask for a huge one), std::invalid_argument
// for a scale that is not above 0.
[[nodiscard]] ColourPlane AreaScale(const ColourPlane& source, double scale);

inline constexpr std::int32_t kMaxScaledSide = 1 << 15;
inline constexpr std::int64_t kMaxScaledPixels = std::int64_t{1} << 27;

}  // namespace glyphory
