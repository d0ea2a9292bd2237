/*
 * Appends integers to a byte buffer one byte at a time: low byte first for the LE helpers, high
 * byte first for PutU32BE.
 */
#include "platform/byte_order.h"

namespace glyphory {

void PutU8(Bytes& out, std::uint8_t value) { out.push_back(value); }

void PutU16LE(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32LE(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

void PutU32BE(Bytes& out, std::uint32_t value) {
  // The value 0x01020304 is appended as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

}  // namespace glyphory
