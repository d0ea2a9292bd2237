/*
 * Compresses bytes through one zlib deflate stream into a fixed output buffer and hands that
 * buffer to the sink each time zlib fills it. The constructor checks the level and buffer size,
 * allocates the buffer and starts zlib pointed at it. Write feeds input through Deflate with no
 * flush. Finish drives Z_FINISH until the stream ends, then hands over the partly filled
 * remainder. Write calls belong before Finish.
 */
#include "image/deflate_stream.h"

#include <zlib.h>

#include <limits>
#include <new>
#include <string>

namespace glyphory {

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

// Prefers zlib's own message when msg is set, otherwise names the numeric code, e.g. "zlib error
// -2".
std::string ZlibMessage(const z_stream& stream, int result) {
  if (stream.msg != nullptr) {
    return stream.msg;
  }
  return "zlib error " + std::to_string(result);
}

// Both allocation failures, too large a size or no memory, surface as EPNGOutMemory.
std::unique_ptr<std::uint8_t[]> AllocateBuffer(std::size_t size) {
  try {
    return std::make_unique_for_overwrite<std::uint8_t[]>(size);
  } catch (const std::bad_alloc&) {
    throw EPNGOutMemory();
  } catch (const std::length_error&) {
    throw EPNGOutMemory();
  }
}

}  // namespace

void CheckDeflateLevel(int level) {
  if (level < 0 || level > 9) {
    throw EDeflateError("Invalid deflate level " + std::to_string(level) + ": it must be 0 to 9.");
  }
}

void CheckDeflateEngine(DeflateEngine engine) {
  if (engine != DeflateEngine::Zlib && engine != DeflateEngine::Libdeflate) {
    throw EDeflateError("Unknown deflate engine " + std::to_string(static_cast<int>(engine)) + ".");
  }
}

void DeflateStream::ZStreamDeleter::operator()(z_stream_s* stream) const {
  deflateEnd(stream);
  std::default_delete<z_stream>()(stream);
}

DeflateStream::DeflateStream(int level, std::size_t bufferSize, Sink sink) : sink_(std::move(sink)) {
  CheckDeflateLevel(level);
  // avail_out is a uInt, so a larger buffer could not be described to zlib, and zero leaves it no
  // room.
  if (bufferSize == 0 || bufferSize > std::numeric_limits<uInt>::max()) {
    throw EDeflateError("Invalid deflate output buffer size " + std::to_string(bufferSize) + ".");
  }
  buffer_ = AllocateBuffer(bufferSize);
  bufferSize_ = bufferSize;
  auto stream = std::make_unique<z_stream>();
  const int result = deflateInit2(stream.get(), level, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
  if (result != Z_OK) {
    if (result == Z_MEM_ERROR) {
      throw EPNGOutMemory();
    }
    throw EDeflateError("Deflate could not start: " + ZlibMessage(*stream, result) + ".");
  }
  // stream_ takes ownership only after deflateInit2 succeeds, so its deleter's deflateEnd never
  // runs on an unstarted stream.
  stream_.reset(stream.release());
  stream_->next_out = buffer_.get();
  stream_->avail_out = static_cast<uInt>(bufferSize_);
}

DeflateStream::~DeflateStream() = default;

void DeflateStream::EmitFullBuffer() {
  sink_(buffer_.get(), bufferSize_);
  stream_->next_out = buffer_.get();
  stream_->avail_out = static_cast<uInt>(bufferSize_);
}

void DeflateStream::Deflate(int flush, int& result) {
  result = deflate(stream_.get(), flush);
  if (result != Z_OK && result != Z_STREAM_END) {
    throw EDeflateError("Deflate failed: " + ZlibMessage(*stream_, result) + ".");
  }
  // Emitting a full buffer at once gives the next deflate call room; a partly filled buffer waits
  // for Finish.
  if (stream_->avail_out == 0) {
    EmitFullBuffer();
  }
}

void DeflateStream::Write(const std::uint8_t* data, std::size_t length) {
  // zlib counts input in uInt; feed very long blocks in parts.
  constexpr std::size_t kMaxPart = std::numeric_limits<uInt>::max();
  while (length > 0) {
    const std::size_t part = length < kMaxPart ? length : kMaxPart;
    stream_->next_in = const_cast<Bytef*>(data);
    stream_->avail_in = static_cast<uInt>(part);
    int result = Z_OK;
    while (stream_->avail_in > 0) {
      Deflate(Z_NO_FLUSH, result);
    }
    data += part;
    length -= part;
  }
}

void DeflateStream::Finish() {
  stream_->next_in = nullptr;
  stream_->avail_in = 0;
  int result = Z_OK;
  // Z_FINISH returns Z_OK when output space ran out; each round empties the full buffer and
  // retries.
  while (result != Z_STREAM_END) {
    Deflate(Z_FINISH, result);
  }
  // With bufferSize 4096 and avail_out 1000, rest is 3096; rest 0 means nothing is pending, so the
  // sink gets no empty piece.
  const std::size_t rest = bufferSize_ - stream_->avail_out;
  if (rest > 0) {
    sink_(buffer_.get(), rest);
  }
}

}  // namespace glyphory
