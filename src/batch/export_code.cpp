/*
 * Converts export codes between bytes of a charset's code page and Unicode code points, decides
 * which codes are drawn, and builds their glyph text and message labels. CodePointsOfBytes builds
 * the byte-to-code-point table that ExportCodePoint and EncodeCodePoint read, so a caller builds
 * it once and passes it to both; under CodeKind::CodePoint neither reads the table.
 */
#include "batch/export_code.h"

#include <array>

#include "platform/code_page.h"
#include "settings/charset_table.h"

namespace glyphory {

namespace {

constexpr std::int32_t kFirstSurrogate = 0xD800;
constexpr std::int32_t kLastSurrogate = 0xDFFF;

}  // namespace

std::array<char32_t, 256> CodePointsOfBytes(std::uint8_t charset) {
  const std::string codePage = CodePageName(charset);
  // A charset without a code page name maps each byte to the code point of the same number, so
  // byte 0xC0 stands for U+00C0.
  if (codePage.empty()) {
    std::array<char32_t, 256> identity{};
    for (std::size_t byte = 0; byte < identity.size(); ++byte) {
      identity[byte] = static_cast<char32_t>(byte);
    }
    return identity;
  }
  return DecodeTable(codePage);
}

CodeKind KindOfCharsetRow(int row) { return row == kUnicodeCharsetRow ? CodeKind::CodePoint : CodeKind::Byte; }

bool IsDrawableCode(std::int32_t code, CodeKind kind) {
  if (kind == CodeKind::Byte) {
    return code >= kFirstDrawableCode && code <= kLastByteCode;
  }
  // Surrogate halves are excluded because they are not characters on their own.
  return code >= kFirstDrawableCode && code <= kLastCodePoint && (code < kFirstSurrogate || code > kLastSurrogate);
}

GlyphText CodeGlyphText(std::int32_t code, CodeKind kind) {
  if (kind == CodeKind::CodePoint) {
    return GlyphText::FromCodePoints(std::u32string(1, static_cast<char32_t>(code)));
  }
  return GlyphText(std::string(1, static_cast<char>(code)));
}

std::optional<char32_t> ExportCodePoint(std::int32_t code, CodeKind kind, const std::array<char32_t, 256>& bytes) {
  if (!IsDrawableCode(code, kind)) {
    return std::nullopt;
  }
  if (kind == CodeKind::CodePoint) {
    return static_cast<char32_t>(code);
  }
  // IsDrawableCode has already limited a byte code to 32..255, so this index stays inside the
  // table.
  const char32_t codePoint = bytes[static_cast<std::size_t>(code)];
  if (codePoint == kUndecodable) {
    return std::nullopt;
  }
  return codePoint;
}

std::optional<std::int32_t> EncodeCodePoint(char32_t codePoint, CodeKind kind,
                                            const std::array<char32_t, 256>& bytes) {
  if (kind == CodeKind::CodePoint) {
    return static_cast<std::int32_t>(codePoint);
  }
  // A linear search, so when two bytes decode to the same code point the lower byte is returned.
  for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
    if (bytes[byte] == codePoint) {
      return static_cast<std::int32_t>(byte);
    }
  }
  return std::nullopt;
}

GlyphText SampleGlyphText(const std::string& cp1251, CodeKind kind) {
  if (kind == CodeKind::Byte) {
    return GlyphText(cp1251);
  }
  // The table is rebuilt on every call, so callers should not call this for many samples in a
  // loop.
  const std::array<char32_t, 256> table = DecodeTable("CP1251");
  std::u32string codePoints;
  for (const char c : cp1251) {
    codePoints += table[static_cast<unsigned char>(c)];
  }
  return GlyphText::FromCodePoints(std::move(codePoints));
}

std::string CodeLabel(std::int32_t code, CodeKind kind) {
  if (kind == CodeKind::Byte) {
    return std::string(1, static_cast<char>(code));
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  auto value = static_cast<std::uint32_t>(code);
  do {
    digits.insert(digits.begin(), kHex[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  // Padding to at least four hex digits: 0x41 gives "41", then "0041", so "U+0041"; 0x1F600 keeps
  // its five digits.
  if (digits.size() < 4) {
    digits.insert(0, 4 - digits.size(), '0');
  }
  return "U+" + digits;
}

}  // namespace glyphory
