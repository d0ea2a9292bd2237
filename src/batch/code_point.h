// The Unicode code point of an exported code: the one place that says what
// character a code stands for, for descriptors and kerning.
#pragma once

#include <cstdint>

#include "platform/text_service.h"

namespace glyphory {

// A code is a byte of the font record's code page, decoded by the font's own
// table (kUndecodable where the byte decodes to nothing alone).
[[nodiscard]] char32_t CodePointOfCode(const TFont& font, std::int32_t code);

}  // namespace glyphory
