/*
 * Colours transparent pixels from the nearest ink and multiplies colour by alpha, both in place.
 * BleedIntoTransparent seeds a breadth-first flood with every pixel whose alpha is not 0, marking
 * them in a width × height byte map. It then grows rings of eight-neighbour steps, and each newly
 * reached pixel copies the three colour bytes of the pixel it was reached from, so colours spread
 * outward unchanged. PremultiplyAlpha is independent of it and works row by row. Neither pass
 * writes alpha.
 */
#include "image/alpha_passes.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace glyphory {

namespace {

struct PixelAt {
  std::int32_t x;
  std::int32_t y;
};

std::uint8_t* BgrAt(TPNGObject& image, PixelAt at) {
  return image.PixelRow(at.y) + static_cast<std::size_t>(at.x) * 3;
}

// The inked pixels, in row order; `reached` marks them.
std::vector<PixelAt> InkedPixels(const TPNGObject& image, std::vector<std::uint8_t>& reached) {
  std::vector<PixelAt> inked;
  const auto width = static_cast<std::size_t>(image.Width());
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* alpha = image.AlphaRow(y);
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      if (alpha[x] != 0) {
        // Marking the seeds keeps the flood from ever recolouring an inked pixel.
        reached[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = 1;
        inked.push_back({x, y});
      }
    }
  }
  return inked;
}

}  // namespace

void BleedIntoTransparent(TPNGObject& image) {
  const std::int32_t width = image.Width();
  const std::int32_t height = image.Height();
  std::vector<std::uint8_t> reached(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Rings around the ink, one step further each round: a pixel first reached
  // takes the colour of the pixel it was reached from.
  std::vector<PixelAt> ring = InkedPixels(image, reached);
  std::vector<PixelAt> next;
  // Each round visits only the pixels first reached in the round before, so a pixel's round number
  // is its distance from the ink; an image without ink leaves this empty and the loop never runs.
  while (!ring.empty()) {
    next.clear();
    for (const PixelAt from : ring) {
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const PixelAt to{from.x + dx, from.y + dy};
          if (to.x < 0 || to.y < 0 || to.x >= width || to.y >= height) {
            continue;
          }
          std::uint8_t& mark = reached[static_cast<std::size_t>(to.y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(to.x)];
          // The first visit wins, so among sources at equal distance the one earliest in the ring
          // takes the pixel.
          if (mark == 0) {
            mark = 1;
            std::memcpy(BgrAt(image, to), BgrAt(image, from), 3);
            next.push_back(to);
          }
        }
      }
    }
    // Swapping reuses both buffers instead of allocating a new ring each round.
    ring.swap(next);
  }
}

void PremultiplyAlpha(TPNGObject& image) {
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    std::uint8_t* pixels = image.PixelRow(y);
    const std::uint8_t* alpha = image.AlphaRow(y);
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      std::uint8_t* bgr = pixels + static_cast<std::size_t>(x) * 3;
      for (int channel = 0; channel < 3; ++channel) {
        // Adding 127 before dividing rounds to nearest: channel 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100.
        bgr[channel] = static_cast<std::uint8_t>((bgr[channel] * alpha[x] + 127u) / 255u);
      }
    }
  }
}

}  // namespace glyphory
