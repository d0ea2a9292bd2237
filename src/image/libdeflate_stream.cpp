#include "image/libdeflate_stream.h"

#include <libdeflate.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "image/deflate_stream.h"

namespace glyphory {

namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A compressor for a level already checked to be 0..9, which libdeflate
// accepts; so no compressor means no memory.
Compressor AllocateCompressor(int level) {
  Compressor compressor(libdeflate_alloc_compressor(level));
  if (!compressor) {
    throw EPNGOutMemory();
  }
  return compressor;
}

// The most bytes the stream of `length` input bytes can take. libdeflate
// adds its block overhead to the length, so a bound below it has wrapped.
std::size_t StreamBound(libdeflate_compressor* compressor, std::size_t length) {
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, length);
  if (bound < length) {
    throw EPNGOutMemory();
  }
  return bound;
}

std::vector<std::uint8_t> OutputBuffer(std::size_t bytes) {
  try {
    return std::vector<std::uint8_t>(bytes);
  } catch (const std::bad_alloc&) {
    throw EPNGOutMemory();
  } catch (const std::length_error&) {
    throw EPNGOutMemory();
  }
}

}  // namespace

std::vector<std::uint8_t> LibdeflateZlibStream(const std::uint8_t* data, std::size_t length, int level) {
  CheckDeflateLevel(level);
  const Compressor compressor = AllocateCompressor(level);
  std::vector<std::uint8_t> stream = OutputBuffer(StreamBound(compressor.get(), length));
  const std::size_t written = libdeflate_zlib_compress(compressor.get(), data, length, stream.data(), stream.size());
  if (written == 0) {
    throw EDeflateError("libdeflate could not compress " + std::to_string(length) + " bytes into " +
                        std::to_string(stream.size()) + " bytes.");
  }
  stream.resize(written);
  return stream;
}

}  // namespace glyphory
