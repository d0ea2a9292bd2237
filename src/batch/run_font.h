// The font of a run at the run's size: what the descriptor takes from the
// font as a whole (line height, base, kerning between the exported glyphs)
// rather than from one glyph.
#pragma once

#include <cstdint>
#include <vector>

#include "batch/run_options.h"
#include "batch/stop_flag.h"
#include "platform/logfont.h"
#include "platform/text_service.h"

namespace glyphory {

class RunFont {
 public:
  // The font the record describes, its height replaced by the options' size
  // (pixels, or points at the screen's resolution) and with the options'
  // hinting and rasteriser, as every glyph of the run is drawn. Throws
  // EFontError when no font can be made.
  RunFont(const LOGFONT& record, const GlyphOptions& options);

  // The record as the run was given it (its height untouched).
  [[nodiscard]] const LOGFONT& Record() const { return record_; }
  // The cell height asked for, in pixels.
  [[nodiscard]] std::int32_t PixelSize() const { return pixelSize_; }
  [[nodiscard]] std::int32_t LineHeight() const { return font_.CellHeight(); }
  [[nodiscard]] std::int32_t Ascent() const { return font_.Ascent(); }
  // The non-zero kerning between ordered pairs of the code points, in pixels;
  // throws ERunStopped on a stop request, EKerningTooLarge.
  [[nodiscard]] std::vector<PairAdjustment> Kerning(const std::vector<char32_t>& codePoints) const {
    return font_.Kerning(codePoints, ThrowIfStopRequested);
  }

 private:
  static LOGFONT Sized(LOGFONT record, std::int32_t pixels);

  LOGFONT record_;
  std::int32_t pixelSize_;
  TFont font_;
};

// A size in points as pixels at the screen's resolution (12 -> 16 at 96 dpi).
[[nodiscard]] std::int32_t PointsToScreenPixels(std::int32_t points);

}  // namespace glyphory
