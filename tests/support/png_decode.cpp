/*
 * Checks PNG files in memory in two ways: ParseChunks walks the chunks by hand and verifies each
 * CRC with zlib, with IdatData and InflateZlib rebuilding the image stream, while DecodeWithLibpng
 * decodes through libpng reading from the string. libpng errors land in OnError, which records the
 * message and longjmps back to DecodeInto, so the result reports failure instead of aborting.
 * DecodeCompletePng first requires the file to end with the end chunk, and SampleBlock cuts a
 * rectangle from the decoded samples.
 */
#include "png_decode.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace glyphory::test {

namespace {

// Big-endian, as PNG stores lengths and CRCs: 00 00 00 0D gives 13.
std::uint32_t ReadU32BE(const std::string& bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

struct MemoryReader {
  const std::string* bytes;
  std::size_t position;
};

// libpng's read callback; a request beyond the end of the string becomes a libpng error, so a
// truncated file fails instead of being read past its end.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->position + length > reader->bytes->size()) {
    png_error(png, "read past the end");
  }
  std::memcpy(out, reader->bytes->data() + reader->position, length);
  reader->position += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* decoded = static_cast<DecodedPng*>(png_get_error_ptr(png));
  decoded->error = message;
  // Jumps back to the setjmp in DecodeInto; this callback must not return normally.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The libpng part, kept apart so that no C++ object with a destructor lives
// in the frame that longjmp leaves.
void DecodeInto(const std::string& file, DecodedPng& decoded, std::vector<std::uint8_t>& pixels,
                std::vector<png_bytep>& rows) {
  // decoded is the error pointer, so OnError writes the message into it.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded, OnError, OnWarning);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file, 0};
  // setjmp returns nonzero after an error's longjmp; the structs are freed and ok stays false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  decoded.width = png_get_image_width(png, info);
  decoded.height = png_get_image_height(png, info);
  decoded.bitDepth = png_get_bit_depth(png, info);
  decoded.colorType = png_get_color_type(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  // One buffer of rowBytes times height, with rows pointing at each row's start, as png_read_image
  // needs.
  pixels.assign(rowBytes * decoded.height, 0);
  rows.resize(decoded.height);
  for (std::uint32_t y = 0; y < decoded.height; ++y) {
    rows[y] = pixels.data() + y * rowBytes;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  // ok is set only after the end of the file has been read as well.
  decoded.ok = true;
  png_destroy_read_struct(&png, &info, nullptr);
}

}  // namespace

std::vector<ParsedChunk> ParseChunks(const std::string& file) {
  std::vector<ParsedChunk> chunks;
  // Skips the 8-byte signature without checking it.
  std::size_t at = 8;
  // Each chunk needs 12 bytes beyond its data: length, type and CRC.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = ReadU32BE(file, at);
    // A chunk whose data runs past the end stops the walk; the chunks before it are kept.
    if (at + 12 + length > file.size()) {
      break;
    }
    ParsedChunk chunk;
    chunk.type = file.substr(at + 4, 4);
    chunk.data = file.substr(at + 8, length);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(file.data() + at + 4);
    // The CRC covers type and data, not the length.
    chunk.crcOk = crc32(0L, typeAndData, 4 + length) == ReadU32BE(file, at + 8 + length);
    chunks.push_back(chunk);
    at += 12 + length;
  }
  return chunks;
}

std::string IdatData(const std::vector<ParsedChunk>& chunks) {
  std::string data;
  for (const ParsedChunk& chunk : chunks) {
    if (chunk.type == "IDAT") {
      data += chunk.data;
    }
  }
  return data;
}

std::string InflateZlib(const std::string& stream, bool& ok) {
  ok = false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    return {};
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buffer[65536];
  int result = Z_OK;
  // Stops at the stream's end, on an error, or when inflate can make no progress.
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  // ok needs a complete stream with no bytes left after it; a truncated stream leaves the loop
  // with Z_BUF_ERROR, so ok is false.
  ok = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return out;
}

DecodedPng DecodeWithLibpng(const std::string& file) {
  DecodedPng decoded;
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
  DecodeInto(file, decoded, pixels, rows);
  if (!decoded.ok) {
    return decoded;
  }
  if (decoded.bitDepth == 16) {
    // 16-bit samples are stored high byte first: 12 34 gives 0x1234.
    for (std::size_t i = 0; i + 1 < pixels.size(); i += 2) {
      decoded.samples.push_back(static_cast<std::uint16_t>((pixels[i] << 8) | pixels[i + 1]));
    }
  } else {
    // At 8 bits and below each byte becomes one sample; depths under 8 stay packed.
    decoded.samples.assign(pixels.begin(), pixels.end());
  }
  return decoded;
}

DecodedPng DecodeCompletePng(const std::string& bytes) {
  static const std::string kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  // Only files ending with the exact 12 bytes of an empty IEND chunk go on to libpng.
  if (bytes.size() < kEnd.size() || bytes.compare(bytes.size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
    DecodedPng cut;
    cut.error = "does not end with the end chunk";
    return cut;
  }
  return DecodeWithLibpng(bytes);
}

std::string PngDefect(const std::string& bytes) {
  const DecodedPng decoded = DecodeCompletePng(bytes);
  return decoded.ok ? std::string() : decoded.error;
}

std::vector<std::uint16_t> SampleBlock(const DecodedPng& image, int x, int y, int width, int height) {
  std::vector<std::uint16_t> block;
  for (int row = y; row < y + height; ++row) {
    // Assumes four samples per pixel: for x 2, y 1 and width 10 the row starts at sample
    // (1*10+2)*4 = 48. The block must lie inside the image.
    const auto* start = image.samples.data() + (static_cast<std::size_t>(row) * image.width + x) * 4;
    block.insert(block.end(), start, start + static_cast<std::size_t>(width) * 4);
  }
  return block;
}

}  // namespace glyphory::test
