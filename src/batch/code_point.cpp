/*
 * Turns an exported code into a character through the font's own byte-decoding table.
 */
#include "batch/code_point.h"

namespace glyphory {

char32_t CodePointOfCode(const TFont& font, std::int32_t code) {
  // The cast keeps only the low byte, so code 321 is decoded as byte 65.
  return font.DecodeByte(static_cast<unsigned char>(code));
}

}  // namespace glyphory
