#include "batch/encoders.h"

#include <sstream>

#include "image/bitmap.h"
#include "image/png_writer.h"

namespace glyphory {

std::string PngEncoder::Encode(TPNGObject& image) const {
  image.SetRowFilters(options_.rowFilters);
  image.SetDeflateLevel(options_.deflateLevel);
  image.SetDeflateEngine(options_.deflate);
  std::ostringstream out(std::ios::binary);
  SavePNGToStream(image, out);
  return std::move(out).str();
}

std::string BmpEncoder::Encode(TPNGObject& image) const {
  TBitmap bitmap;
  ConvertToBitmap(image, bitmap);
  std::ostringstream out(std::ios::binary);
  bitmap.SaveToStream(out);
  return std::move(out).str();
}

std::unique_ptr<ImageEncoder> EncoderFor(ExportMode mode, const EncoderOptions& options) {
  if (mode == ExportMode::Png) {
    return std::make_unique<PngEncoder>(options);
  }
  return std::make_unique<BmpEncoder>(options);
}

}  // namespace glyphory
