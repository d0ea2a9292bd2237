#include "image/png_chunks.h"

#include <algorithm>
#include <limits>

#include "platform/byte_order.h"
#include "image/crc.h"
#include "image/deflate_stream.h"
#include "image/libdeflate_stream.h"
#include "platform/file_output.h"
#include "image/png_object.h"
#include "image/scanline_encoder.h"

namespace glyphory {

namespace {

constexpr std::size_t kClassPrefixLength = 6;  // "TChunk"

// The 13 IHDR data bytes of an image.
Bytes HeaderData(const TPNGObject& image) {
  const PNGHeader& header = image.ImageHeader();
  Bytes data;
  PutU32BE(data, static_cast<std::uint32_t>(header.Width));   // width
  PutU32BE(data, static_cast<std::uint32_t>(header.Height));  // height
  PutU8(data, header.BitDepth);                               // bit depth
  PutU8(data, header.ColorType);                              // colour type
  PutU8(data, header.CompressionMethod);                      // compression method
  PutU8(data, header.FilterMethod);                           // filter method
  PutU8(data, image.InterlaceMode());                         // interlace method
  return data;
}

// Writes one framed chunk of a data block whose length must fit the chunk's
// 31-bit length field.
void WriteChunkData(std::ostream& out, const std::string& type, const Bytes& data) {
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw EPNGError("The " + type + " chunk is too long to be written.");
  }
  WriteChunk(out, type, data.data(), static_cast<std::uint32_t>(data.size()));
}

// Streams the rows through zlib: every time the output buffer (IdatLimit
// bytes) is full it becomes one IDAT chunk, and the sink never gets an empty
// piece, so no IDAT chunk is empty.
void WriteZlibIdat(const TPNGObject& image, std::ostream& out) {
  const auto limit = static_cast<std::size_t>(image.IdatLimit());
  DeflateStream stream(image.DeflateLevel(), limit, [&out](const std::uint8_t* data, std::size_t length) {
    WriteChunk(out, "IDAT", data, static_cast<std::uint32_t>(length));
  });
  EncodeImage(image, stream);
}

// Cuts a finished stream into IDAT chunks of `limit` bytes but the last,
// which holds the 1 to `limit` bytes left.
void WriteIdatChunks(std::ostream& out, const Bytes& stream, std::size_t limit) {
  for (std::size_t at = 0; at < stream.size(); at += limit) {
    const std::size_t length = std::min(limit, stream.size() - at);
    WriteChunk(out, "IDAT", stream.data() + at, static_cast<std::uint32_t>(length));
  }
}

// Compresses all filtered rows in one libdeflate call, then cuts the stream.
void WriteLibdeflateIdat(const TPNGObject& image, std::ostream& out) {
  const Bytes rows = FilteredImageData(image);
  const Bytes stream = LibdeflateZlibStream(rows.data(), rows.size(), image.DeflateLevel());
  WriteIdatChunks(out, stream, static_cast<std::size_t>(image.IdatLimit()));
}

}  // namespace

void WriteChunk(std::ostream& out, std::string_view type, const std::uint8_t* data, std::uint32_t length) {
  Bytes prefix;
  PutU32BE(prefix, length);  // length
  const auto* typeBytes = reinterpret_cast<const std::uint8_t*>(type.data());
  prefix.insert(prefix.end(), typeBytes, typeBytes + type.size());  // type
  std::uint32_t crc = UpdateCrc(kCrcStart, typeBytes, type.size());
  crc = FinishCrc(UpdateCrc(crc, data, length));
  Bytes suffix;
  PutU32BE(suffix, crc);  // CRC over type and data
  CheckedWrite(out, prefix.data(), prefix.size());
  if (length > 0) {
    CheckedWrite(out, data, length);
  }
  CheckedWrite(out, suffix.data(), suffix.size());
}

TChunk::TChunk(const TPNGObject& owner, std::string_view className)
    : type_(className.substr(std::min(kClassPrefixLength, className.size()))), owner_(&owner) {}

std::unique_ptr<TChunk> TChunk::CloneFor(const TPNGObject& owner) const {
  auto copy = std::make_unique<TChunk>(owner);
  copy->type_ = type_;
  copy->Assign(*this);
  return copy;
}

void TChunk::Assign(const TChunk& source) { data_ = source.data_; }

void TChunk::Write(std::ostream& out) const { WriteChunkData(out, type_, data_); }

std::unique_ptr<TChunk> TChunkIHDR::CloneFor(const TPNGObject& owner) const {
  auto copy = std::make_unique<TChunkIHDR>(owner);
  copy->Assign(*this);
  return copy;
}

void TChunkIHDR::Write(std::ostream& out) const { WriteChunkData(out, Type(), HeaderData(Owner())); }

std::unique_ptr<TChunk> TChunkIDAT::CloneFor(const TPNGObject& owner) const {
  return std::make_unique<TChunkIDAT>(owner);
}

void TChunkIDAT::Write(std::ostream& out) const {
  const TPNGObject& image = Owner();
  switch (image.DeflateEngine()) {
    case DeflateEngine::Zlib:
      WriteZlibIdat(image, out);
      return;
    case DeflateEngine::Libdeflate:
      WriteLibdeflateIdat(image, out);
      return;
  }
  CheckDeflateEngine(image.DeflateEngine());
}

std::unique_ptr<TChunk> TChunkIEND::CloneFor(const TPNGObject& owner) const {
  return std::make_unique<TChunkIEND>(owner);
}

}  // namespace glyphory
