// Compressing a whole buffer into one zlib stream with libdeflate, the second
// deflate engine of the PNG writer. libdeflate's own header stays in the .cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphory {

// The zlib stream (header, deflate data, Adler-32) of `length` bytes,
// compressed in one call at libdeflate's level `level`; level 0 writes
// stored blocks only. Throws EDeflateError for a level outside 0..9 or when
// libdeflate produces no stream, EPNGOutMemory when the compressor or the
// output buffer cannot be had.
[[nodiscard]] std::vector<std::uint8_t> LibdeflateZlibStream(const std::uint8_t* data, std::size_t length,
                                                             int level);

}  // namespace glyphory
