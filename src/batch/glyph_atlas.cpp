#include "batch/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <stb/stb_rect_pack.h>

namespace glyphory {

namespace {

bool RowHasInk(const TPNGObject& image, std::int32_t y) {
  const std::uint8_t* alpha = image.AlphaRow(y);
  return std::any_of(alpha, alpha + image.Width(), [](std::uint8_t a) { return a != 0; });
}

bool ColumnHasInk(const TPNGObject& image, std::int32_t x, std::int32_t top, std::int32_t bottom) {
  for (std::int32_t y = top; y < bottom; ++y) {
    if (image.AlphaRow(y)[x] != 0) return true;
  }
  return false;
}

// Packs what is left onto one more page; returns how many were placed.
std::size_t PackOnePage(std::vector<stbrp_rect>& rects, std::int32_t width, std::int32_t height) {
  stbrp_context context;
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
  stbrp_init_target(&context, width, height, nodes.data(), width);
  stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
  return static_cast<std::size_t>(std::count_if(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed; }));
}

}  // namespace

EGlyphLargerThanPage::EGlyphLargerThanPage(std::int32_t width, std::int32_t height, std::int32_t pageWidth,
                                           std::int32_t pageHeight)
    : std::runtime_error("The glyph is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, larger than an atlas page of " + std::to_string(pageWidth) + " x " +
                         std::to_string(pageHeight) + ".") {}

GlyphPiece TrimGlyph(const TPNGObject& image) {
  GlyphPiece piece;
  std::int32_t top = 0;
  std::int32_t bottom = image.Height();
  while (top < bottom && !RowHasInk(image, top)) ++top;
  while (bottom > top && !RowHasInk(image, bottom - 1)) --bottom;
  if (top == bottom) return piece;
  std::int32_t left = 0;
  std::int32_t right = image.Width();
  while (!ColumnHasInk(image, left, top, bottom)) ++left;
  while (!ColumnHasInk(image, right - 1, top, bottom)) --right;
  piece.left = left;
  piece.top = top;
  piece.width = right - left;
  piece.height = bottom - top;
  piece.rgb.reserve(static_cast<std::size_t>(piece.width) * piece.height * 3);
  piece.alpha.reserve(static_cast<std::size_t>(piece.width) * piece.height);
  for (std::int32_t y = top; y < bottom; ++y) {
    const std::uint8_t* pixels = image.PixelRow(y);  // B, G, R
    for (std::int32_t x = left; x < right; ++x) {
      const std::uint8_t* p = pixels + static_cast<std::size_t>(x) * 3;
      piece.rgb.insert(piece.rgb.end(), {p[2], p[1], p[0]});
    }
    const std::uint8_t* alpha = image.AlphaRow(y);
    piece.alpha.insert(piece.alpha.end(), alpha + left, alpha + right);
  }
  return piece;
}

std::vector<PiecePlace> PackPieces(const std::vector<const GlyphPiece*>& pieces, std::int32_t pageWidth,
                                   std::int32_t pageHeight, std::int32_t padding) {
  // Each piece takes its size plus the padding at the right and bottom; the
  // page is as much larger, so a piece may still touch its right and bottom edge.
  std::vector<stbrp_rect> rects;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GlyphPiece& piece = *pieces[i];
    if (piece.width > pageWidth || piece.height > pageHeight) {
      throw EGlyphLargerThanPage(piece.width, piece.height, pageWidth, pageHeight);
    }
    if (piece.width > 0) {
      stbrp_rect rect{};
      rect.id = static_cast<int>(i);
      rect.w = piece.width + padding;
      rect.h = piece.height + padding;
      rects.push_back(rect);
    }
  }
  std::vector<PiecePlace> places(pieces.size());
  for (std::int32_t page = 0; !rects.empty(); ++page) {
    if (PackOnePage(rects, pageWidth + padding, pageHeight + padding) == 0) {
      throw EGlyphLargerThanPage(rects.front().w - padding, rects.front().h - padding, pageWidth, pageHeight);
    }
    std::vector<stbrp_rect> left;
    for (const stbrp_rect& rect : rects) {
      if (rect.was_packed) {
        places[static_cast<std::size_t>(rect.id)] = {page, rect.x, rect.y};
      } else {
        stbrp_rect again = rect;
        again.was_packed = 0;
        left.push_back(again);
      }
    }
    rects = std::move(left);
  }
  return places;
}

std::int32_t PageCount(const std::vector<PiecePlace>& places) {
  std::int32_t count = 1;
  for (const PiecePlace& place : places) count = std::max(count, place.page + 1);
  return count;
}

std::unique_ptr<TPNGObject> ComposePage(const std::vector<const GlyphPiece*>& pieces,
                                        const std::vector<PiecePlace>& places, std::int32_t page,
                                        std::int32_t pageWidth, std::int32_t pageHeight, int bitDepth) {
  auto image = std::make_unique<TPNGObject>();
  image->MakeBlankImage(COLOR_RGBALPHA, bitDepth, pageWidth, pageHeight);  // black, alpha 0
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GlyphPiece& piece = *pieces[i];
    if (places[i].page != page || piece.width == 0) continue;
    for (std::int32_t y = 0; y < piece.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * piece.width;
      std::uint8_t* pixels = image->PixelRow(places[i].y + y) + static_cast<std::size_t>(places[i].x) * 3;
      for (std::int32_t x = 0; x < piece.width; ++x) {
        const std::uint8_t* rgb = piece.rgb.data() + (row + x) * 3;
        pixels[x * 3] = rgb[2];
        pixels[x * 3 + 1] = rgb[1];
        pixels[x * 3 + 2] = rgb[0];
      }
      std::memcpy(image->AlphaRow(places[i].y + y) + places[i].x, piece.alpha.data() + row,
                  static_cast<std::size_t>(piece.width));
    }
  }
  return image;
}

}  // namespace glyphory
