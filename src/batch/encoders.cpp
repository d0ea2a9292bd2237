/*
 * Turns a TPNGObject into file bytes as PNG or BMP, with EncoderFor choosing the class from the
 * export mode. The PNG path can send its output through a stream buffer that calls a poll before
 * each bulk write, so a caller can abandon a long encoding by throwing.
 */
#include "batch/encoders.h"

#include <sstream>

#include "image/bitmap.h"
#include "image/png_writer.h"

namespace glyphory {

namespace {

// A string buffer that calls a poll before it takes each piece written.
class PollingBuffer final : public std::stringbuf {
 public:
  explicit PollingBuffer(const std::function<void()>& poll) : std::stringbuf(std::ios::out | std::ios::binary), poll_(poll) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    poll_();
    return std::stringbuf::xsputn(data, count);
  }

 private:
  // Held by reference, so the poll must outlive the buffer; it does here because Encode owns both.
  const std::function<void()>& poll_;
};

}  // namespace

std::string PngEncoder::Encode(TPNGObject& image) const { return Encode(image, {}); }

std::string PngEncoder::Encode(TPNGObject& image, const std::function<void()>& poll) const {
  // The settings are applied to the caller's image before saving, so the image keeps them
  // afterwards.
  image.SetRowFilters(options_.rowFilters);
  image.SetDeflateLevel(options_.deflateLevel);
  image.SetDeflateEngine(options_.deflate);
  if (!poll) {
    std::ostringstream out(std::ios::binary);
    SavePNGToStream(image, out);
    return std::move(out).str();
  }
  PollingBuffer buffer(poll);
  std::ostream out(&buffer);
  // Without badbit in the mask, the stream would catch the throw and only set badbit.
  out.exceptions(std::ios::badbit);  // what the poll throws passes through the stream
  SavePNGToStream(image, out);
  return std::move(buffer).str();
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
  // Any mode other than Png gets a BMP encoder.
  return std::make_unique<BmpEncoder>(options);
}

}  // namespace glyphory
