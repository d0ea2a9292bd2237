// Small geometry types shared by the drawing surfaces: a size, a rectangle,
// and a 24-bit bottom-up pixel memory that text and fills are drawn into.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphory {

struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
};

// Right and bottom are exclusive.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

// A 24-bit bottom-up pixel memory (blue, green, red per pixel; image row y
// starts at byte (height - 1 - y) * stride).
struct PixelTarget {
  std::uint8_t* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t stride = 0;

  [[nodiscard]] std::uint8_t* Row(std::int32_t y) const {
    return bits + static_cast<std::size_t>(height - 1 - y) * stride;
  }
};

}  // namespace glyphory
