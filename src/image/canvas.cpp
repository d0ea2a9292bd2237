/*
 * Draws into whatever pixel memory was last bound. The font is made on first use from a default
 * record when none was set. Fills are clipped to the bound memory. In opaque mode TextOut fills
 * the text's extent with the background colour before the font draws the glyphs in the font
 * colour, clipped to the same memory.
 */
#include "image/canvas.h"

#include <algorithm>

namespace glyphory {

void TCanvas::Bind(const PixelTarget& target) {
  target_ = target;
  bkMode_ = TBkMode::Opaque;
  bkColor_ = clWhite;
}

void TCanvas::SetFont(const LOGFONT& record, GlyphRendering rendering) {
  font_ = std::make_unique<TFont>(record, rendering);
}

const TFont& TCanvas::Font() const {
  if (!font_) {
    // Font() is const, but font_ is mutable, so the default font can still be made lazily.
    font_ = std::make_unique<TFont>(LOGFONT{});
  }
  return *font_;
}

TRect TCanvas::ClipRect() const { return {0, 0, target_.width, target_.height}; }

void TCanvas::FillSolid(const TRect& rect, TColor color) {
  // Clamping to the bound memory; a rectangle wholly outside it leaves an empty loop.
  const std::int32_t left = std::max(rect.Left, 0);
  const std::int32_t top = std::max(rect.Top, 0);
  const std::int32_t right = std::min(rect.Right, target_.width);
  const std::int32_t bottom = std::min(rect.Bottom, target_.height);
  for (std::int32_t y = top; y < bottom; ++y) {
    std::uint8_t* row = target_.Row(y);
    for (std::int32_t x = left; x < right; ++x) {
      std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
      pixel[0] = BlueOf(color);
      pixel[1] = GreenOf(color);
      pixel[2] = RedOf(color);
    }
  }
}

void TCanvas::FillRect(const TRect& rect) { FillSolid(rect, brushColor_); }

TSize TCanvas::TextExtent(const GlyphText& text) const { return Font().TextExtent(text); }

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const GlyphText& text) {
  const TFont& font = Font();
  if (bkMode_ == TBkMode::Opaque) {
    const TSize extent = font.TextExtent(text);
    // The filled box is the text's full extent, taken from the same font that draws it.
    FillSolid({x, y, x + extent.cx, y + extent.cy}, bkColor_);
  }
  font.DrawText(target_, ClipRect(), x, y, text, fontColor_);
}

}  // namespace glyphory
