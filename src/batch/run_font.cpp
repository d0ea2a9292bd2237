/*
 * Builds the run's font at its pixel size while keeping the given record unchanged.
 */
#include "batch/run_font.h"

#include "platform/desktop.h"

namespace glyphory {

std::int32_t PointsToScreenPixels(std::int32_t points) { return MulDiv(points, kPixelsPerInchY, 72); }

LOGFONT RunFont::Sized(LOGFONT record, std::int32_t pixels) {
  record.lfHeight = pixels;
  return record;
}

// Members initialise in declaration order, so pixelSize_ is set before font_ reads it.
RunFont::RunFont(const LOGFONT& record, const GlyphOptions& options)
    : record_(record),
      pixelSize_(options.sizeInPixels ? options.size : PointsToScreenPixels(options.size)),
      font_(Sized(record, pixelSize_), options.rendering) {}

}  // namespace glyphory
