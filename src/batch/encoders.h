// The encoders that turn a finished image into a file's bytes: PNG with the
// run's bit depth, row filters, deflate level and deflate implementation, or a
// 24-bit BMP flattened over white. The glyph files and the atlas pages use
// the same encoders.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "batch/export_mode.h"
#include "batch/run_options.h"
#include "image/png_object.h"

namespace glyphory {

class ImageEncoder {
 public:
  virtual ~ImageEncoder() = default;

  // The file's bytes. The image takes the encoder's writer settings first.
  [[nodiscard]] virtual std::string Encode(TPNGObject& image) const = 0;
  // The same, calling `poll` now and then while the bytes are made (an
  // encoder that makes them in one step calls it never); `poll` may throw to
  // abandon the encoding, and what it throws passes through.
  [[nodiscard]] virtual std::string Encode(TPNGObject& image, const std::function<void()>& /*poll*/) const {
    return Encode(image);
  }
  // The file name extension, with its dot.
  [[nodiscard]] virtual std::string_view Extension() const = 0;
  // The bit depth images are made at for this encoder.
  [[nodiscard]] virtual int BitDepth() const = 0;
};

class PngEncoder final : public ImageEncoder {
 public:
  explicit PngEncoder(const EncoderOptions& options) : options_(options) {}

  [[nodiscard]] std::string Encode(TPNGObject& image) const override;
  // Polls before each piece of the PNG data it puts out: with zlib, every
  // IDAT chunk (the compressed data comes out as it is made); libdeflate
  // compresses in one step.
  [[nodiscard]] std::string Encode(TPNGObject& image, const std::function<void()>& poll) const override;
  [[nodiscard]] std::string_view Extension() const override { return ".png"; }
  [[nodiscard]] int BitDepth() const override { return options_.bitDepth; }

 private:
  EncoderOptions options_;
};

class BmpEncoder final : public ImageEncoder {
 public:
  explicit BmpEncoder(const EncoderOptions& options) : bitDepth_(options.bitDepth) {}

  [[nodiscard]] std::string Encode(TPNGObject& image) const override;
  [[nodiscard]] std::string_view Extension() const override { return ".bmp"; }
  [[nodiscard]] int BitDepth() const override { return bitDepth_; }

 private:
  int bitDepth_;
};

// The encoder of an export mode's files.
[[nodiscard]] std::unique_ptr<ImageEncoder> EncoderFor(ExportMode mode, const EncoderOptions& options);

}  // namespace glyphory
