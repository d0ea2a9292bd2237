// The glyph image: an RGBA image that knows the string it shows, its font,
// colours, opacities and options, with the passes that draw, outline and
// fill the alpha plane of it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/logfont.h"
#include "platform/desktop.h"
#include "platform/text_service.h"
#include "image/png_object.h"

namespace glyphory {

// Columns that hold ink: InkLeft is the first, InkRight one past the last.
struct InkExtent {
  std::int32_t InkLeft = 0;
  std::int32_t InkRight = 0;
};

constexpr std::int32_t kDefaultCorrection = 40;

// Callers configure a glyph image in a fixed order, because setting Text,
// FontAlpha or BgAlpha acts at once: construct, FontColor, BgColor, FontAlpha,
// BgAlpha, options, then Render, DrawEdging, AlphaFilter.
// Widest glyph image drawn, as wide as the tallest cell: a font whose advance
// is far beyond its height would otherwise cost gigabytes for one code.
inline constexpr std::int32_t kMaxGlyphWidth = 4 * kMaxCellHeight;

// A text wider than kMaxGlyphWidth pixels: that code fails, the run goes on.
class EGlyphTooWide : public std::runtime_error {
 public:
  explicit EGlyphTooWide(std::int32_t width);
};

// A code point whose glyph has neither advance nor ink (a zero-width space):
// there is nothing to draw.
class EGlyphWithoutInk : public std::runtime_error {
 public:
  EGlyphWithoutInk();
};

class TPNGFont : public TPNGObject {
 public:
  // Makes a glyph image for `text` in the font `record` describes, with its
  // height replaced by `size` (pixels when `sizeInPixels`, else points), at
  // `bitDepth` (8 or 16). The image is as large as the text's extent, all
  // black, with alpha 255 except 0 at (0, 0). Throws EPNGInvalidNewSize for a
  // text that measures 0 wide, EPNGInvalidSpec for a refused bit depth. The
  // font's glyphs are hinted and rasterised as `rendering` says.
  TPNGFont(const GlyphText& text, LOGFONT record, bool sizeInPixels, std::int32_t size, int bitDepth,
           GlyphRendering rendering = {});

  // The text drawn (8-bit text in the font's character set, or code points).
  // Setting it measures it and resizes the image to its extent. Code points
  // that advance the pen nowhere (a combining mark) make an image as wide as
  // their ink, the pen starting where that puts the ink; with no ink either
  // they throw EGlyphWithoutInk. Bytes keep the extent's width.
  [[nodiscard]] const GlyphText& Text() const { return text_; }
  void SetText(const GlyphText& text);

  // The glyph colour is the canvas font colour; the passes read it when they run.
  [[nodiscard]] TColor FontColor() const { return Canvas().FontColor(); }
  void SetFontColor(TColor color) { Canvas().SetFontColor(color); }

  // Background colour; setting it also sets the canvas brush colour.
  [[nodiscard]] TColor BgColor() const { return bgColor_; }
  void SetBgColor(TColor color);

  [[nodiscard]] TColor EdgeColor() const { return edgeColor_; }
  void SetEdgeColor(TColor color) { edgeColor_ = color; }

  // Setting either opacity runs AlphaFilter at once.
  [[nodiscard]] std::uint8_t BgAlpha() const { return bgAlpha_; }
  void SetBgAlpha(std::uint8_t alpha);
  [[nodiscard]] std::uint8_t FontAlpha() const { return fontAlpha_; }
  void SetFontAlpha(std::uint8_t alpha);

  // The pen advance of Text in the font (the image width before any widening).
  [[nodiscard]] std::int32_t Advance() const { return advance_; }
  // The column where Text's pen starts: 0, moved right by the widening of DrawEdging.
  [[nodiscard]] std::int32_t OriginX() const { return originX_; }
  // The row where the cell's top lies: 0, unless Reframe moved it.
  [[nodiscard]] std::int32_t OriginY() const { return originY_; }

  [[nodiscard]] std::int32_t TextX() const { return textX_; }
  [[nodiscard]] std::int32_t TextY() const { return textY_; }
  // Where Render puts the top of Text's cell: a face drawn on another face's
  // baseline is moved down by the difference of their ascents.
  void SetTextY(std::int32_t y) { textY_ = y; }
  [[nodiscard]] bool Smoothing() const { return smoothing_; }
  void SetSmoothing(bool on) { smoothing_ = on; }
  [[nodiscard]] bool Mono() const { return mono_; }
  void SetMono(bool on) { mono_ = on; }
  // Rigidity in per cent; only the low 8 bits darken the shade ramp.
  [[nodiscard]] std::int32_t Correction() const { return correction_; }
  void SetCorrection(std::int32_t percent) { correction_ = percent; }

  // Draws Text in black on white, reduces the shades to grays and tints them
  // with the glyph colour (Tint); uninked pixels become BgColor. Alpha is
  // left as it is.
  void Render();
  // Draws Text in black over white where Render draws it, and nothing more:
  // 255 minus a pixel's red is the glyph's coverage there.
  void RenderCoverage();
  // Render's gray pass: every pixel that is not exactly white becomes its gray.
  void GrayPass();
  // Maps every pixel onto `color`: white becomes BgColor, anything else
  // `color` when `mono`, else the screen blend of its darkened gray and `color`.
  void Tint(TColor color, bool mono);

  // Fills the alpha plane from the colours: BgColor gets BgAlpha, EdgeColor
  // keeps its alpha, other pixels get FontAlpha (scaled by darkness when
  // Smoothing is on).
  void AlphaFilter();

  // Outlines the glyph: background pixels within `edgeWidth` columns and rows
  // of a glyph pixel take `color` and `edgeAlpha`. The image is first widened
  // (and the glyph moved right) when the ink plus both outlines is wider than
  // it. Sets EdgeColor to `color` in any case.
  void DrawEdging(TColor color, std::uint8_t edgeAlpha, std::int32_t edgeWidth);
  // Widens the image before Text is drawn so that all of its ink, as the
  // face draws it, plus `margin` columns on both sides fits: the image's
  // width is the advance, which ink may pass at either side. The pen moves
  // right by the columns added at the left.
  void WidenForInk(std::int32_t margin);
  // Widens the image (moving the glyph right) as DrawEdging does: when the
  // ink plus `edgeWidth` columns on both sides is wider than the image.
  void WidenForEdging(std::int32_t edgeWidth);
  // The columns holding a pixel other than BgColor; none for an image without ink.
  [[nodiscard]] std::optional<InkExtent> MeasureInk();
  // Adds `left` columns at the left (moving the content right) and `right`
  // columns at the right (a negative amount drops columns), filled with the
  // canvas brush colour. Throws EPNGInvalidNewSize when the new width is not
  // a width an image can have.
  void Widen(std::int32_t left, std::int32_t right);
  // Makes the image `width` x `height` with its top-left at (left, top) of
  // the image as it is (either may be negative, the box may pass the cell):
  // the pen and the cell move with it (OriginX, OriginY). The pixels are then
  // the caller's to draw, every one of them.
  void Reframe(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Moves the pixels of `source` to `destination` (same size), working from
  // the bottom-right corner; the source pixels become BgColor and keep their
  // alpha.
  void MoveRegion(const TRect& source, const TRect& destination);

  // Point size to pixels at the canvas's vertical resolution (12 -> 16 at 96 dpi).
  [[nodiscard]] std::int32_t PointsToPixels(std::int32_t points) const;
  // Hands a progress message (Windows-1251 text) to the log, if there is one.
  static void Log(std::string_view message);

 private:
  // SetText for code points without advance: the image spans their ink.
  void SetInkOnlyText(const GlyphText& text, std::int32_t height);

  GlyphText text_;
  TColor bgColor_ = clBlack;
  TColor edgeColor_ = clBlack;
  std::uint8_t bgAlpha_ = 0;
  std::uint8_t fontAlpha_ = 255;
  std::int32_t advance_ = 0;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  std::int32_t textX_ = 0;
  std::int32_t textY_ = 0;
  bool smoothing_ = false;
  bool mono_ = false;
  std::int32_t correction_ = kDefaultCorrection;
};

}  // namespace glyphory
