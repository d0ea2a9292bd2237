/*
 * Table-driven CRC-32 of the kind PNG chunks carry. UpdateCrc can be chained over successive
 * buffers with a running value. Crc32 starts from kCrcStart and applies FinishCrc to one whole
 * buffer.
 */
#include "image/crc.h"

#include <array>

namespace glyphory {

namespace {

using CrcTable = std::array<std::uint32_t, 256>;

CrcTable BuildCrcTable() {
  CrcTable table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      // Each entry is byte n run through eight bit steps, least significant bit first.
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

// Built once, on the first CRC computed.
const CrcTable& SharedCrcTable() {
  // A function-local static is initialised once, even with concurrent first calls.
  static const CrcTable table = BuildCrcTable();
  return table;
}

}  // namespace

std::uint32_t UpdateCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
  const CrcTable& table = SharedCrcTable();
  for (std::size_t i = 0; i < length; ++i) {
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
  return FinishCrc(UpdateCrc(kCrcStart, data, length));
}

}  // namespace glyphory
