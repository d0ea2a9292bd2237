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
    if (image.AlphaRow(y)[x] != 0) {
      return true;
    }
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
                         std::to_string(pageHeight) + "."),
      width_(width),
      height_(height),
      pageWidth_(pageWidth),
      pageHeight_(pageHeight) {}

InkBox FindInkBox(const TPNGObject& image) {
  std::int32_t top = 0;
  std::int32_t bottom = image.Height();
  while (top < bottom && !RowHasInk(image, top)) {
    ++top;
  }
  while (bottom > top && !RowHasInk(image, bottom - 1)) {
    --bottom;
  }
  if (top == bottom) {
    return {};
  }
  std::int32_t left = 0;
  std::int32_t right = image.Width();
  while (!ColumnHasInk(image, left, top, bottom)) {
    ++left;
  }
  while (!ColumnHasInk(image, right - 1, top, bottom)) {
    --right;
  }
  return {left, top, right - left, bottom - top};
}

GlyphPiece TrimGlyph(const TPNGObject& image, const InkBox& box) {
  GlyphPiece piece{box.left, box.top, box.width, box.height, {}, {}};
  const auto width = static_cast<std::size_t>(box.width);
  piece.pixels.resize(width * static_cast<std::size_t>(box.height) * 3);
  piece.alpha.resize(width * static_cast<std::size_t>(box.height));
  for (std::int32_t y = 0; y < box.height; ++y) {
    const auto row = static_cast<std::size_t>(y) * width;
    std::memcpy(piece.pixels.data() + row * 3, image.PixelRow(box.top + y) + static_cast<std::size_t>(box.left) * 3,
                width * 3);
    std::memcpy(piece.alpha.data() + row, image.AlphaRow(box.top + y) + box.left, width);
  }
  return piece;
}

GlyphPiece TrimGlyph(const TPNGObject& image) { return TrimGlyph(image, FindInkBox(image)); }

std::vector<PiecePlace> PackPieces(const std::vector<const GlyphPiece*>& pieces, std::int32_t pageWidth,
                                   std::int32_t pageHeight, std::int32_t padding,
                                   const std::function<void()>& poll) {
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
    if (poll) {
      poll();
    }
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
  for (const PiecePlace& place : places) {
    count = std::max(count, place.page + 1);
  }
  return count;
}

std::unique_ptr<TPNGObject> ComposePage(const std::vector<const GlyphPiece*>& pieces,
                                        const std::vector<PiecePlace>& places, std::int32_t page,
                                        std::int32_t pageWidth, std::int32_t pageHeight, int bitDepth) {
  auto image = std::make_unique<TPNGObject>();
  image->MakeBlankImage(COLOR_RGBALPHA, bitDepth, pageWidth, pageHeight);  // black, alpha 0
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GlyphPiece& piece = *pieces[i];
    if (places[i].page != page || piece.width == 0) {
      continue;
    }
    const auto width = static_cast<std::size_t>(piece.width);
    for (std::int32_t y = 0; y < piece.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width;
      std::memcpy(image->PixelRow(places[i].y + y) + static_cast<std::size_t>(places[i].x) * 3,
                  piece.pixels.data() + row * 3, width * 3);
      std::memcpy(image->AlphaRow(places[i].y + y) + places[i].x, piece.alpha.data() + row, width);
    }
  }
  return image;
}

}  // namespace glyphory
