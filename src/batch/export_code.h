// What a code of an export stands for: whether it is drawn, the text its
// glyph shows and the Unicode code point it is. Under a one-byte charset a
// code is a byte of the charset's code page; under UNICODE it is a code point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "batch/run_options.h"
#include "platform/text_service.h"

namespace glyphory {

inline constexpr std::int32_t kFirstDrawableCode = 32;
inline constexpr std::int32_t kLastByteCode = 255;
inline constexpr std::int32_t kLastCodePoint = 0x10FFFF;

// The kind of the codes under a charset list row: code points for UNICODE,
// bytes for every other row (and for none).
[[nodiscard]] CodeKind KindOfCharsetRow(int row);

// Whether an export draws the code: 32..255 for bytes; 32..0x10FFFF except
// the surrogates (U+D800..U+DFFF) for code points. Others are skipped.
[[nodiscard]] bool IsDrawableCode(std::int32_t code, CodeKind kind);

// The glyph text of a drawable code: the byte itself, or the code point.
[[nodiscard]] GlyphText CodeGlyphText(std::int32_t code, CodeKind kind);

// The Unicode code point an export code stands for: the code itself under
// UNICODE; a byte decoded through `bytes`, the code points of the bytes of the
// record's charset (CodePointsOfBytes). Nothing for a code that is not drawn
// or a byte that decodes to nothing alone.
[[nodiscard]] std::optional<char32_t> ExportCodePoint(std::int32_t code, CodeKind kind,
                                                      const std::array<char32_t, 256>& bytes);

// Code point of every byte under a charset (kUndecodable where a byte
// decodes to nothing alone); the symbol charset's bytes stand for themselves.
// Decoding a code page takes a while: callers converting many codes take the
// table once.
[[nodiscard]] std::array<char32_t, 256> CodePointsOfBytes(std::uint8_t charset);

// The code of the code list's kind for a character: the code point itself,
// or the byte whose entry of `bytes` (CodePointsOfBytes) is that character.
// Nothing when the code page has no such byte.
[[nodiscard]] std::optional<std::int32_t> EncodeCodePoint(char32_t codePoint, CodeKind kind,
                                                          const std::array<char32_t, 256>& bytes);

// The preview sample (Windows-1251 text) as the run's kind draws it: the
// bytes as they are, or decoded from Windows-1251 into code points.
[[nodiscard]] GlyphText SampleGlyphText(const std::string& cp1251, CodeKind kind);

// How a code is shown in messages (Windows-1251 text): the byte itself, or
// "U+XXXX" for a code point.
[[nodiscard]] std::string CodeLabel(std::int32_t code, CodeKind kind);

}  // namespace glyphory
