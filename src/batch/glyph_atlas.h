// Atlas pages: glyph images trimmed of their fully transparent border rows and
// columns, packed with stb's rectangle packer into pages of one size with
// empty pixels between them, and composed into page images.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "image/png_object.h"

namespace glyphory {

// A glyph image larger than a page: that code fails. The error keeps both
// sizes, in pixels.
class EGlyphLargerThanPage : public std::runtime_error {
 public:
  EGlyphLargerThanPage(std::int32_t width, std::int32_t height, std::int32_t pageWidth, std::int32_t pageHeight);
  [[nodiscard]] std::int32_t Width() const { return width_; }
  [[nodiscard]] std::int32_t Height() const { return height_; }
  [[nodiscard]] std::int32_t PageWidth() const { return pageWidth_; }
  [[nodiscard]] std::int32_t PageHeight() const { return pageHeight_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t pageWidth_;
  std::int32_t pageHeight_;
};

// The smallest box of a glyph image that holds every pixel with non-zero
// alpha; 0 x 0 for an image without such a pixel.
struct InkBox {
  std::int32_t left = 0;  // columns and rows outside the box at the left and top
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

[[nodiscard]] InkBox FindInkBox(const TPNGObject& image);

// The pixels of a glyph image's ink box, and where the box was.
struct GlyphPiece {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // top-down rows, 3 bytes a pixel in the image's order (B, G, R)
  std::vector<std::uint8_t> alpha;   // top-down rows, 1 byte a pixel
};

[[nodiscard]] GlyphPiece TrimGlyph(const TPNGObject& image, const InkBox& box);
[[nodiscard]] GlyphPiece TrimGlyph(const TPNGObject& image);

struct PiecePlace {
  std::int32_t page = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Places pieces of the sizes given on pages of pageWidth x pageHeight, at
// least `padding` empty pixels apart; a 0 x 0 piece goes to (0, 0) of page 0.
// Throws EGlyphLargerThanPage for a piece that fits no page. `poll` is
// called before each page and may throw to abandon the packing.
[[nodiscard]] std::vector<PiecePlace> PackPieces(const std::vector<const GlyphPiece*>& pieces, std::int32_t pageWidth,
                                                 std::int32_t pageHeight, std::int32_t padding,
                                                 const std::function<void()>& poll = {});

// Pieces placed on pages of one size, the size cut to what the pieces need.
struct FittedPages {
  std::vector<PiecePlace> places;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Places the pieces as PackPieces does on pages of at most maxWidth x
// maxHeight, then cuts the pages down: when every piece fits one page, they
// are packed again into the smallest page with sides a power of two (the
// largest size itself counts) that holds them all; then every page is cut to
// the extent of its pieces, rounded up to a power of two in each side when
// `powerOfTwo` (but never past the largest size). All pages keep one size, as
// a descriptor names one.
[[nodiscard]] FittedPages PackToFit(const std::vector<const GlyphPiece*>& pieces, std::int32_t maxWidth,
                                    std::int32_t maxHeight, std::int32_t padding, bool powerOfTwo,
                                    const std::function<void()>& poll = {});

// The number of pages the places use.
[[nodiscard]] std::int32_t PageCount(const std::vector<PiecePlace>& places);

// Page `page`: transparent black with every piece placed on it copied in.
[[nodiscard]] std::unique_ptr<TPNGObject> ComposePage(const std::vector<const GlyphPiece*>& pieces,
                                                      const std::vector<PiecePlace>& places, std::int32_t page,
                                                      std::int32_t pageWidth, std::int32_t pageHeight, int bitDepth);

}  // namespace glyphory
