/*
 * Turns a LOGFONT and a text into a glyph image with an alpha plane. The constructor sizes the
 * image from the text's extent; text with no advance but some ink is sized to its ink columns
 * instead. Render draws black coverage on white, turns inked pixels gray and tints them, and
 * AlphaFilter then derives alpha from those colours. DrawEdging widens the image and paints the
 * edging in edgeColor_, which later AlphaFilter runs leave untouched. Widening, reframing and
 * moving regions keep textX_, textY_, originX_ and originY_ in step with the pixels, so the pen
 * and cell origin stay where they were.
 */
#include "glyph/png_font.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "glyph/color.h"
#include "glyph/edge_dilation.h"
#include "platform/log_sink.h"
#include "image/png_errors.h"

namespace glyphory {

namespace {

// Progress messages, Windows-1251 text.
// "начало AlphaFilter"
constexpr std::string_view kAlphaFilterStart = "\xED\xE0\xF7\xE0\xEB\xEE AlphaFilter";
// "завершение AlphaFilter"
constexpr std::string_view kAlphaFilterEnd = "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE8\xE5 AlphaFilter";
// "Начало окантовки"
constexpr std::string_view kEdgingStart = "\xCD\xE0\xF7\xE0\xEB\xEE \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8";
// "Завершение окантовки"
constexpr std::string_view kEdgingEnd =
    "\xC7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE8\xE5 \xEE\xEA\xE0\xED\xF2\xEE\xE2\xEA\xE8";
// "получение реального размера буквы"
constexpr std::string_view kMeasureStart =
    "\xEF\xEE\xEB\xF3\xF7\xE5\xED\xE8\xE5 \xF0\xE5\xE0\xEB\xFC\xED\xEE\xE3\xEE \xF0\xE0\xE7\xEC\xE5\xF0\xE0 "
    "\xE1\xF3\xEA\xE2\xFB";
// "завершение получения реального размера"
constexpr std::string_view kMeasureEnd =
    "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE8\xE5 \xEF\xEE\xEB\xF3\xF7\xE5\xED\xE8\xFF "
    "\xF0\xE5\xE0\xEB\xFC\xED\xEE\xE3\xEE \xF0\xE0\xE7\xEC\xE5\xF0\xE0";
// "Изменение размера [+слева]:[+справа] "
constexpr std::string_view kWidenStart =
    "\xC8\xE7\xEC\xE5\xED\xE5\xED\xE8\xE5 \xF0\xE0\xE7\xEC\xE5\xF0\xE0 [+\xF1\xEB\xE5\xE2\xE0]:"
    "[+\xF1\xEF\xF0\xE0\xE2\xE0] ";
// "Завершение изменения размера"
constexpr std::string_view kWidenEnd =
    "\xC7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE8\xE5 \xE8\xE7\xEC\xE5\xED\xE5\xED\xE8\xFF \xF0\xE0\xE7\xEC\xE5\xF0\xE0";
// "Начало вырезки/вставки [width] "
constexpr std::string_view kMoveStart =
    "\xCD\xE0\xF7\xE0\xEB\xEE \xE2\xFB\xF0\xE5\xE7\xEA\xE8/\xE2\xF1\xF2\xE0\xE2\xEA\xE8 [width] ";
// "вырезка/вставка завершена"
constexpr std::string_view kMoveEnd =
    "\xE2\xFB\xF0\xE5\xE7\xEA\xE0/\xE2\xF1\xF2\xE0\xE2\xEA\xE0 \xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xE0";

// RenderCoverage fills with white before drawing black text, so an exact white pixel is taken as
// untouched by the glyph: GrayPass skips it and Tint gives it the background colour.
constexpr TColor kNoInk = clWhite;

// A column count computed in 64 bits, as an image width or margin; a value
// no image can have raises EPNGInvalidNewSize.
std::int32_t CheckedColumns(std::int64_t columns) {
  // Example: a width of 2,000,000,000 widened by 200,000,000 columns exceeds the int32 range and
  // throws instead of wrapping to a negative width.
  if (columns < std::numeric_limits<std::int32_t>::min() || columns > std::numeric_limits<std::int32_t>::max()) {
    throw EPNGInvalidNewSize();
  }
  return static_cast<std::int32_t>(columns);
}

// Stores a colour's low 24 bits into a blue, green, red pixel.
void StoreColor(std::uint8_t* bgr, TColor color) {
  bgr[0] = BlueOf(color);
  bgr[1] = GreenOf(color);
  bgr[2] = RedOf(color);
}

}  // namespace

TPNGFont::TPNGFont(const GlyphText& text, LOGFONT record, bool sizeInPixels, std::int32_t size, int bitDepth,
                   GlyphRendering rendering) {
  // The order matters: SetText measures with the font, so SetFont must come first, and textX_ is
  // read from originX_ only after SetText has set it.
  MakeBlankImage(COLOR_RGBALPHA, bitDepth, 1, 1);
  // record is a copy, so the caller's height is untouched; 12 points at 96 dpi become MulDiv(12,
  // 96, 72) = 16 pixels.
  record.lfHeight = sizeInPixels ? size : PointsToPixels(size);
  Canvas().SetFont(record, rendering);
  SetFontColor(clBlack);
  SetText(text);
  SetBgAlpha(0);
  textX_ = originX_;  // 0, but where the pen starts right of a mark's ink
  textY_ = 0;
  SetFontAlpha(255);
  smoothing_ = false;
  mono_ = false;
  correction_ = kDefaultCorrection;
}

EGlyphTooWide::EGlyphTooWide(std::int32_t width)
    : std::runtime_error("The glyph would be " + std::to_string(width) + " pixels wide; at most " +
                         std::to_string(kMaxGlyphWidth) + " are drawn.") {}

EGlyphWithoutInk::EGlyphWithoutInk() : std::runtime_error("The glyph has neither advance nor ink.") {}

void TPNGFont::SetText(const GlyphText& text) {
  const TSize extent = Canvas().TextExtent(text);
  // The width check comes before any sizing, so a text that is too wide leaves the image as it
  // was.
  if (extent.cx > kMaxGlyphWidth) {
    throw EGlyphTooWide(extent.cx);
  }
  // A code-point text that is not empty but has no advance is sized by its ink, not by its
  // zero-width extent.
  if (extent.cx == 0 && text.IsCodePoints() && !text.Empty()) {
    SetInkOnlyText(text, extent.cy);
    return;
  }
  text_ = text;
  SetImageSize(extent.cx, extent.cy);
  advance_ = extent.cx;
  originX_ = 0;
}

void TPNGFont::SetInkOnlyText(const GlyphText& text, std::int32_t height) {
  const auto ink = Canvas().Font().InkColumns(text);
  if (!ink) {
    throw EGlyphWithoutInk();
  }
  // The span is taken in 64 bits so a very wide ink range cannot wrap before the width check.
  // Example: ink columns -3 to 5 give width 8, and originX_ becomes 3, so the pen sits three
  // columns in from the left edge.
  const std::int64_t width = static_cast<std::int64_t>(ink->second) - ink->first;
  if (width > kMaxGlyphWidth) {
    throw EGlyphTooWide(static_cast<std::int32_t>(width));
  }
  text_ = text;
  SetImageSize(static_cast<std::int32_t>(width), height);
  advance_ = 0;
  originX_ = -ink->first;
}

void TPNGFont::SetBgColor(TColor color) {
  bgColor_ = color;
  // The brush also gets this colour, so later fills, such as the new columns in Widen, come out as
  // background.
  Canvas().SetBrushColor(color);
}

void TPNGFont::SetBgAlpha(std::uint8_t alpha) {
  bgAlpha_ = alpha;
  // Each alpha setter recomputes the whole alpha plane at once from the current pixel colours.
  AlphaFilter();
}

void TPNGFont::SetFontAlpha(std::uint8_t alpha) {
  fontAlpha_ = alpha;
  AlphaFilter();
}

std::int32_t TPNGFont::PointsToPixels(std::int32_t points) const {
  return MulDiv(points, Canvas().PixelsPerInchY(), 72);
}

void TPNGFont::Log(std::string_view message) { LogMessage(message); }

// ---- rasterisation and tinting ----

void TPNGFont::Render() {
  // Tint relies on white still meaning no ink, so coverage must be drawn and grayed before it.
  RenderCoverage();
  GrayPass();
  Tint(Canvas().FontColor(), mono_);
}

void TPNGFont::RenderCoverage() {
  TCanvas& canvas = Canvas();
  const TColor glyphColor = canvas.FontColor();
  // Coverage is always drawn in black; the real glyph colour is put back at the end because Tint
  // and AlphaFilter read it from the canvas.
  canvas.SetFontColor(clBlack);
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(canvas.ClipRect());
  // With a transparent background mode, the text cell does not paint the background brush over the
  // white; the brush is left set to the background for later fills.
  canvas.SetBrushColor(bgColor_);
  canvas.SetBkMode(TBkMode::Transparent);
  canvas.TextOut(textX_, textY_, text_);
  canvas.SetFontColor(glyphColor);
}

void TPNGFont::GrayPass() {
  for (std::int32_t y = 0; y < Height(); ++y) {
    std::uint8_t* pixels = PixelRow(y);
    for (std::int32_t x = 0; x < Width(); ++x) {
      std::uint8_t* bgr = pixels + static_cast<std::size_t>(x) * 3;
      const TColor pixel = PackRGB(bgr[2], bgr[1], bgr[0]);
      if (pixel != kNoInk) {
        // Pixels are stored blue, green, red, three bytes each.
        StoreColor(bgr, ToGray(pixel));
      }
    }
  }
}

void TPNGFont::Tint(TColor color, bool mono) {
  const auto percent = static_cast<std::uint8_t>(correction_ & 0xFF);
  for (std::int32_t y = 0; y < Height(); ++y) {
    std::uint8_t* pixels = PixelRow(y);
    for (std::int32_t x = 0; x < Width(); ++x) {
      std::uint8_t* bgr = pixels + static_cast<std::size_t>(x) * 3;
      const TColor pixel = PackRGB(bgr[2], bgr[1], bgr[0]);
      if (pixel == kNoInk) {
        StoreColor(bgr, bgColor_);
      } else if (mono) {
        StoreColor(bgr, color);
      } else {
        // With black as base the divisor is always 255. Example with percent 0: a gray 128 tinted
        // with pure red gives 255 - (0 * 127) / 255 = 255 for red, and 255 - (255 * 127) / 255 =
        // 128 for green and blue, which is (255, 128, 128). A black pixel comes out exactly the
        // glyph colour.
        StoreColor(bgr, TintBlend(clBlack, DarkenPercent(pixel, percent), color));
      }
    }
  }
}

// ---- alpha plane ----

void TPNGFont::AlphaFilter() {
  Log(kAlphaFilterStart);
  const TColor glyphColor = Canvas().FontColor();
  for (std::int32_t y = 0; y < Height(); ++y) {
    const std::uint8_t* pixels = PixelRow(y);
    std::uint8_t* alpha = AlphaRow(y);
    for (std::int32_t x = 0; x < Width(); ++x) {
      const std::uint8_t* bgr = pixels + static_cast<std::size_t>(x) * 3;
      const TColor pixel = PackRGB(bgr[2], bgr[1], bgr[0]);
      if (pixel == edgeColor_) {
        continue;  // edging (and whatever shares its colour) keeps its alpha
      }
      if (pixel == bgColor_) {
        alpha[x] = bgAlpha_;
      } else if (smoothing_) {
        // Example: fontAlpha_ 200 and a pixel whose gray is 64 give coverage 191, and (191 * 200 +
        // 127) / 255 = 150.
        const unsigned coverage = pixel == glyphColor ? fontAlpha_ : 255u - RedOf(ToGray(pixel));
        alpha[x] = static_cast<std::uint8_t>((coverage * fontAlpha_ + 127u) / 255u);
      } else {
        alpha[x] = fontAlpha_;
      }
    }
  }
  Log(kAlphaFilterEnd);
}

// ---- edging ----

void TPNGFont::DrawEdging(TColor color, std::uint8_t edgeAlpha, std::int32_t edgeWidth) {
  Log(kEdgingStart);
  // edgeColor_ is set first so the painting and every later AlphaFilter run recognise the edging
  // pixels.
  edgeColor_ = color;
  WidenForEdging(edgeWidth);
  PaintEdging(*this, bgColor_, edgeColor_, edgeAlpha, edgeWidth);
  Log(kEdgingEnd);
}

void TPNGFont::WidenForInk(std::int32_t margin) {
  const auto ink = Canvas().Font().InkColumns(text_);
  if (!ink) {
    return;
  }
  // The ink columns are relative to the pen. Example: textX_ 0, ink 2 to 10, margin 3 and width 10
  // give from -1 and to 13, so Widen(1, 3) makes the width 14 and textX_ 1.
  const std::int64_t from = static_cast<std::int64_t>(textX_) + ink->first - margin;
  const std::int64_t to = static_cast<std::int64_t>(textX_) + ink->second + margin;
  const std::int32_t left = CheckedColumns(std::max<std::int64_t>(0, -from));
  const std::int32_t right = CheckedColumns(std::max<std::int64_t>(0, to - Width()));
  if (left > 0 || right > 0) {
    Widen(left, right);
    // Widen moves the pixels and originX_ but not textX_, so the pen is shifted here.
    textX_ += left;
  }
}

void TPNGFont::WidenForEdging(std::int32_t edgeWidth) {
  // An image without ink has nothing to outline, so it is not widened either.
  if (const std::optional<InkExtent> ink = MeasureInk()) {
    const std::int64_t reach = edgeWidth;
    // Example: width 10, ink 2 to 8 and reach 3 need 6 + 6 = 12 columns, more than 10, so the
    // image is widened by 1 on each side.
    if (static_cast<std::int64_t>(ink->InkRight) - ink->InkLeft + 2 * reach > Width()) {
      Widen(CheckedColumns(std::abs(ink->InkLeft - reach)), CheckedColumns(ink->InkRight + reach - Width()));
    }
  }
}

std::optional<InkExtent> TPNGFont::MeasureInk() {
  Log(kMeasureStart);
  auto columnHasInk = [this](std::int32_t x) {
    for (std::int32_t y = 0; y < Height(); ++y) {
      if (ReadPixel(x, y) != bgColor_) {
        return true;
      }
    }
    return false;
  };
  std::optional<InkExtent> ink;
  std::int32_t left = 0;
  while (left < Width() && !columnHasInk(left)) {
    ++left;
  }
  // InkRight is exclusive. The right-hand scan needs no bound, because the column at left is known
  // to hold ink.
  if (left < Width()) {
    std::int32_t right = Width() - 1;
    while (!columnHasInk(right)) {
      --right;
    }
    ink = InkExtent{left, right + 1};
  }
  Log(kMeasureEnd);
  return ink;
}

void TPNGFont::Widen(std::int32_t left, std::int32_t right) {
  Log(std::string(kWidenStart) + std::to_string(left) + ":" + std::to_string(right));
  const std::int32_t oldWidth = Width();
  const std::int32_t height = Height();
  const std::int32_t newWidth = CheckedColumns(static_cast<std::int64_t>(oldWidth) + left + right);
  SetImageSize(newWidth, height);
  originX_ += left;
  // The new columns are filled with the brush, the background after SetBgColor, before the old
  // block is shifted into place.
  Canvas().FillRect({oldWidth, 0, newWidth, height});
  if (left != 0) {
    MoveRegion({0, 0, oldWidth, height}, {left, 0, left + oldWidth, height});
    Log(kWidenEnd);
  }
}

void TPNGFont::Reframe(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  SetImageSize(width, height);
  // The pen and cell origin move by the frame's offset, so they keep their place against the
  // pixels: a left of 5 lowers textX_ and originX_ by 5.
  originX_ -= left;
  originY_ -= top;
  textX_ -= left;
  textY_ -= top;
}

void TPNGFont::MoveRegion(const TRect& source, const TRect& destination) {
  const std::int32_t width = source.Right - source.Left;
  const std::int32_t height = source.Bottom - source.Top;
  Log(std::string(kMoveStart) + std::to_string(width));
  auto inside = [this](std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x < Width() && y < Height(); };
  auto movePixel = [&](std::int32_t dx, std::int32_t dy) {
    const std::int32_t sx = source.Left + dx;
    const std::int32_t sy = source.Top + dy;
    const std::int32_t tx = destination.Left + dx;
    const std::int32_t ty = destination.Top + dy;
    WritePixel(tx, ty, ReadPixel(sx, sy));
    if (inside(sx, sy) && inside(tx, ty)) {
      AlphaRow(ty)[tx] = AlphaRow(sy)[sx];
    }
    // The source is cleared after it is read. Example: moving columns 0 to 9 right by 2 works from
    // column 9 down; column 2 is moved and cleared before column 0 is written into it, so nothing
    // is read after being overwritten.
    WritePixel(sx, sy, bgColor_);
  };
  if (source.Top == destination.Top) {
    // A sideways move (as widening makes) touches each row on its own, so the
    // rows can be taken one after the other, each still from the right.
    for (std::int32_t dy = height - 1; dy >= 0; --dy) {
      for (std::int32_t dx = width - 1; dx >= 0; --dx) {
        movePixel(dx, dy);
      }
    }
  } else {
    // For a move that changes rows, columns go from the right and rows from the bottom, so a block
    // moving right or down is read before it is overwritten.
    for (std::int32_t dx = width - 1; dx >= 0; --dx) {
      for (std::int32_t dy = height - 1; dy >= 0; --dy) {
        movePixel(dx, dy);
      }
    }
  }
  Log(kMoveEnd);
}

}  // namespace glyphory
