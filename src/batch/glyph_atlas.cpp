/*
 * Cuts glyph images to their ink boxes, packs the boxes onto atlas pages with stb_rect_pack, and
 * composes pages from them. PackPieces fills pages of the maximum size one after another, each
 * taking what fits of what is left. When everything lands on one page, PackToFit tries smaller
 * power-of-two sizes; it then cuts the page sides to the pieces' reach. Places form a vector
 * indexed like the pieces, and pieces without ink are never packed and keep a default place.
 */
#include "batch/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <optional>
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
  // stb wants one node per pixel of width to pack without wasting space; the width here already
  // includes the padding.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
  stbrp_init_target(&context, width, height, nodes.data(), width);
  stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
  return static_cast<std::size_t>(std::count_if(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed; }));
}

// The stb rectangles of the pieces with ink, each with the padding at its
// right and bottom.
std::vector<stbrp_rect> PaddedRects(const std::vector<const GlyphPiece*>& pieces, std::int32_t padding) {
  std::vector<stbrp_rect> rects;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // A piece without ink gets no rectangle, and the id ties each rectangle back to its piece
    // index.
    if (pieces[i]->width > 0) {
      stbrp_rect rect{};
      rect.id = static_cast<int>(i);
      // Padding goes on the right and bottom only: with padding 2, a 10 x 12 piece takes 12 x 14.
      rect.w = pieces[i]->width + padding;
      rect.h = pieces[i]->height + padding;
      rects.push_back(rect);
    }
  }
  return rects;
}

// The places of every piece on one page of width x height, or nothing when
// they do not all fit.
std::optional<std::vector<PiecePlace>> PackOnOnePage(const std::vector<const GlyphPiece*>& pieces,
                                                     std::int32_t width, std::int32_t height, std::int32_t padding) {
  std::vector<stbrp_rect> rects = PaddedRects(pieces, padding);
  // This fails as soon as one rectangle is left over, whereas PackPieces carries the rest to
  // another page.
  if (PackOnePage(rects, width + padding, height + padding) != rects.size()) {
    return std::nullopt;
  }
  std::vector<PiecePlace> places(pieces.size());
  for (const stbrp_rect& rect : rects) {
    places[static_cast<std::size_t>(rect.id)] = {0, rect.x, rect.y};
  }
  return places;
}

// The powers of two below `largest`, and `largest` itself.
std::vector<std::int32_t> SideSizes(std::int32_t largest) {
  std::vector<std::int32_t> sizes;
  // SideSizes(600) gives 1, 2, 4, ..., 512, 600, and SideSizes(512) gives 1 to 256 and then 512.
  for (std::int32_t side = 1; side < largest; side *= 2) {
    sizes.push_back(side);
  }
  sizes.push_back(largest);
  return sizes;
}

// `extent` rounded up to a power of two, at most `largest`; at least 1.
std::int32_t CutSide(std::int32_t extent, std::int32_t largest, bool powerOfTwo) {
  // An extent of 0 still gives 1; 64-bit arithmetic keeps the doubling from overflowing before the
  // cap.
  std::int64_t side = std::max(extent, 1);
  if (powerOfTwo) {
    std::int64_t power = 1;
    while (power < side) {
      power *= 2;
    }
    side = power;
  }
  // With powers of two, 300 within 512 gives 512, but 300 within 400 gives 400.
  return static_cast<std::int32_t>(std::min<std::int64_t>(side, largest));
}

// The places of the pieces on one page as small as can be: page sizes with
// power-of-two sides, smallest area first (then the squarer), until one
// holds them all; the largest page always does. `poll` is called before
// each size is tried.
std::vector<PiecePlace> PackIntoSmallestPage(const std::vector<const GlyphPiece*>& pieces, std::int32_t maxWidth,
                                             std::int32_t maxHeight, std::int32_t padding,
                                             std::vector<PiecePlace> onLargest, const std::function<void()>& poll) {
  // The unpadded ink area is a lower bound; a size above it can still fail once padding is added.
  std::int64_t area = 0;
  for (const GlyphPiece* piece : pieces) {
    area += static_cast<std::int64_t>(piece->width) * piece->height;
  }
  struct Size {
    std::int32_t width;
    std::int32_t height;
  };
  std::vector<Size> sizes;
  for (const std::int32_t width : SideSizes(maxWidth)) {
    for (const std::int32_t height : SideSizes(maxHeight)) {
      // The full maximum size is left out, because onLargest already holds places on it.
      if (static_cast<std::int64_t>(width) * height >= area && (width < maxWidth || height < maxHeight)) {
        sizes.push_back({width, height});
      }
    }
  }
  auto longSide = [](const Size& s) { return std::max(s.width, s.height); };
  std::sort(sizes.begin(), sizes.end(), [&](const Size& a, const Size& b) {
    const std::int64_t areaA = static_cast<std::int64_t>(a.width) * a.height;
    const std::int64_t areaB = static_cast<std::int64_t>(b.width) * b.height;
    // Equal areas go squarer first: 64 x 64 comes before 128 x 32.
    return areaA != areaB ? areaA < areaB : longSide(a) < longSide(b);
  });
  for (const Size& size : sizes) {
    if (poll) {
      poll();
    }
    if (auto places = PackOnOnePage(pieces, size.width, size.height, padding)) {
      return std::move(*places);
    }
  }
  return onLargest;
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
  // Rows are trimmed first, so the column scans look only at rows inside the ink.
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
  // These scans need no bounds: at least one ink pixel lies between top and bottom, so both stop
  // inside the image.
  while (!ColumnHasInk(image, left, top, bottom)) {
    ++left;
  }
  while (!ColumnHasInk(image, right - 1, top, bottom)) {
    --right;
  }
  // Ink in columns 3 to 7 and rows 2 to 9 gives left 3, top 2, width 5, height 8.
  return {left, top, right - left, bottom - top};
}

GlyphPiece TrimGlyph(const TPNGObject& image, const InkBox& box) {
  GlyphPiece piece{box.left, box.top, box.width, box.height, {}, {}};
  const auto width = static_cast<std::size_t>(box.width);
  // Colour is copied at three bytes a pixel and alpha into its own plane, row by row; an empty box
  // gives empty buffers.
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
  // Every piece is checked against the unpadded page first, so an oversized piece is reported by
  // its own size.
  for (const GlyphPiece* piece : pieces) {
    if (piece->width > pageWidth || piece->height > pageHeight) {
      throw EGlyphLargerThanPage(piece->width, piece->height, pageWidth, pageHeight);
    }
  }
  // Each piece takes its size plus the padding at the right and bottom; the
  // page is as much larger, so a piece may still touch its right and bottom edge.
  std::vector<stbrp_rect> rects = PaddedRects(pieces, padding);
  std::vector<PiecePlace> places(pieces.size());
  // Each round opens a page for the rectangles still unplaced, and the poll before each page may
  // throw to abandon packing.
  for (std::int32_t page = 0; !rects.empty(); ++page) {
    if (poll) {
      poll();
    }
    // A fresh page that takes nothing would loop forever, so this throws with the first leftover's
    // size, padding removed.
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

FittedPages PackToFit(const std::vector<const GlyphPiece*>& pieces, std::int32_t maxWidth, std::int32_t maxHeight,
                      std::int32_t padding, bool powerOfTwo, const std::function<void()>& poll) {
  FittedPages fitted{PackPieces(pieces, maxWidth, maxHeight, padding, poll), 0, 0};
  // Only a single-page result is shrunk; with several pages the maximum-size layout stands before
  // the cut.
  if (PageCount(fitted.places) == 1) {
    fitted.places = PackIntoSmallestPage(pieces, maxWidth, maxHeight, padding, std::move(fitted.places), poll);
  }
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  // The reach uses the pieces' own sizes without padding, taken across every page.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i]->width > 0) {
      right = std::max(right, fitted.places[i].x + pieces[i]->width);
      bottom = std::max(bottom, fitted.places[i].y + pieces[i]->height);
    }
  }
  // A piece reaching x 300 gives 512 with powers of two and 300 without, never more than maxWidth.
  fitted.width = CutSide(right, maxWidth, powerOfTwo);
  fitted.height = CutSide(bottom, maxHeight, powerOfTwo);
  return fitted;
}

std::int32_t PageCount(const std::vector<PiecePlace>& places) {
  // Starting at 1 means no pieces, or only ink-less ones, still make one page.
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
    // Pieces are copied without their padding, so the gaps stay transparent.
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
