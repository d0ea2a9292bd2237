/*
 * Turns UTF-8 text into code lists and glyph text for a run. DecodeUtf8, through DecodeOne, is the
 * single way text comes in, so every path rejects malformed input with ECodeTextError at a byte
 * offset. DistinctCharacters or DistinctClusters then drop repeats and controls below 32,
 * CodesOfCharacters maps characters to codes, and FoldCodes or FoldClusters write the
 * comma-separated list. CodeListFromText takes the cluster path for code points and the
 * single-character path otherwise.
 */
#include "batch/code_text.h"

#include <set>
#include <unordered_set>

#include "batch/code_list.h"
#include "batch/emoji_clusters.h"
#include "batch/export_code.h"
#include "platform/int_text.h"
#include "platform/text_service.h"

namespace glyphory {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Only code points below 32, such as tab, CR and LF, are dropped from distinct lists; DEL and
// everything above it is kept.
constexpr char32_t kFirstCharacter = 32;

[[noreturn]] void ThrowInvalid(std::size_t offset) {
  throw ECodeTextError("The text is not valid UTF-8 at byte offset " + std::to_string(offset) + ".");
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character starting at `pos` and moves `pos` past it; throws at
// the offset of the sequence's first byte when it is not well-formed.
char32_t DecodeOne(std::string_view text, std::size_t& pos) {
  // Kept so that every throw reports the lead byte's offset, not the byte where decoding stopped;
  // the caller must keep pos below text.size().
  const std::size_t start = pos;
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  // Length counts the continuation bytes, and least is the smallest value that form may carry.
  // Example: D0 96 starts with value 0x10, then (0x10 << 6) | 0x16 gives 0x416.
  if ((lead & 0xE0) == 0xC0) {
    length = 1, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, value = lead & 0x07, least = 0x10000;
  } else {
    // A stray continuation byte (80 to BF) or a lead byte of F8 and above lands here.
    ThrowInvalid(start);
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) {
      ThrowInvalid(start);
    }
    value = (value << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values past U+10FFFF such as
  // those from F4 90 or F5 leads, and UTF-16 surrogates.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ThrowInvalid(start);
  }
  return value;
}

void AppendCode(std::string& list, std::int32_t code) {
  // Codes past kLastByteCode are written as '$' and IntToHex's digits, the rest in decimal, so 65
  // stays "65" and 0x410 becomes "$410".
  if (code > kLastByteCode) {
    list += '$';
    list += IntToHex(static_cast<std::uint32_t>(code));
  } else {
    list += std::to_string(code);
  }
}

// Characters that change how a terminal shows the text around them, or show
// nothing: DEL and the C1 controls, the invisible formatting and direction
// marks, the line and paragraph separators, the byte order mark, the
// interlinear annotation marks and the tag characters.
bool IsUnprintable(char32_t c) {
  return (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

}  // namespace

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  // substr clamps for texts shorter than the mark, so an empty or short text compares unequal and
  // decoding starts at 0.
  std::size_t pos = utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  std::u32string text;
  while (pos < utf8.size()) {
    text += DecodeOne(utf8, pos);
  }
  return text;
}

std::u32string DistinctCharacters(std::string_view utf8) {
  std::u32string characters;
  std::unordered_set<char32_t> seen;
  for (const char32_t c : DecodeUtf8(utf8)) {
    // insert(...).second is false for a repeat, so only the first appearance is appended and order
    // follows the text.
    if (c >= kFirstCharacter && seen.insert(c).second) {
      characters += c;
    }
  }
  return characters;
}

bool IsShownAsIs(char32_t c) {
  return c >= kFirstCharacter && !IsUnprintable(c);
}

std::string CharacterName(char32_t c) {
  std::string name;
  // IsShownAsIs is asked twice so the closing parenthesis follows only the quoted form: "'Ж'
  // (U+0416)" against "U+0085".
  if (IsShownAsIs(c)) {
    name += '\'';
    name += EncodeUtf8(c);
    name += "' (";
  }
  name += "U+";
  name += IntToHex(static_cast<std::uint32_t>(c), 4);
  return IsShownAsIs(c) ? name + ")" : name;
}

std::vector<std::int32_t> CodesOfCharacters(const std::u32string& characters, CodeKind kind,
                                            const std::array<char32_t, 256>& bytes) {
  std::vector<std::int32_t> codes;
  std::string named;
  std::size_t lacking = 0;
  for (const char32_t c : characters) {
    if (const auto code = EncodeCodePoint(c, kind, bytes)) {
      codes.push_back(*code);
      continue;
    }
    // Every lacking character is counted, but only the first kNamedLackingCharacters are named,
    // comma-separated; with 20 lacking, 8 are named and the tail reads " and 12 more".
    if (++lacking <= kNamedLackingCharacters) {
      named += lacking > 1 ? ", " : "";
      named += CharacterName(c);
    }
  }
  if (lacking > kNamedLackingCharacters) {
    named += " and " + std::to_string(lacking - kNamedLackingCharacters) + " more";
  }
  // Throws only after the whole pass, so the count covers every lacking character; the codes found
  // so far are discarded.
  if (lacking != 0) {
    throw ECodeTextError("The character set's code page has no " + named + ".");
  }
  return codes;
}

std::string FoldCodes(const std::vector<std::int32_t>& codes) {
  std::string list;
  std::size_t i = 0;
  while (i < codes.size()) {
    std::size_t last = i;
    // Extends the run while each next code is exactly one more; the 64-bit sum keeps INT32_MAX + 1
    // from overflowing. Codes 65,66,67,70 fold to "65-67,70", while a repeat such as 5,5 stays two
    // entries.
    while (last + 1 < codes.size() && static_cast<std::int64_t>(codes[last + 1]) == codes[last] + 1LL) {
      ++last;
    }
    if (!list.empty()) {
      list += ',';
    }
    AppendCode(list, codes[i]);
    if (last > i) {
      list += '-';
      AppendCode(list, codes[last]);
    }
    i = last + 1;
  }
  return list;
}

GlyphText TypedGlyphText(std::string_view utf8, CodeKind kind, std::uint8_t charset) {
  const std::u32string characters = DecodeUtf8(utf8);
  if (kind == CodeKind::CodePoint) {
    return GlyphText::FromCodePoints(characters);
  }
  const std::array<char32_t, 256> bytes = CodePointsOfBytes(charset);
  std::string encoded;
  for (const char32_t c : characters) {
    // Each character becomes its code-page byte, or '?' where EncodeCodePoint gives none; unlike
    // CodesOfCharacters nothing is thrown, and repeats are kept.
    encoded += static_cast<char>(EncodeCodePoint(c, kind, bytes).value_or('?'));
  }
  return GlyphText(encoded);
}

std::string CodeListOfFace(const LOGFONT& record, CodeKind kind) {
  const TFont font(record);
  std::vector<std::int32_t> codes;
  if (kind == CodeKind::CodePoint) {
    for (const char32_t c : font.Characters()) {
      if (IsDrawableCode(static_cast<std::int32_t>(c), kind)) {
        codes.push_back(static_cast<std::int32_t>(c));
      }
    }
  } else {
    // Each byte is tested as a one-character GlyphText, so the list comes out in ascending byte
    // order.
    for (int byte = 32; byte <= 255; ++byte) {
      if (font.HasGlyphs(GlyphText(std::string(1, static_cast<char>(byte))))) {
        codes.push_back(byte);
      }
    }
  }
  return FoldCodes(codes);
}

std::vector<std::u32string> DistinctClusters(std::string_view utf8) {
  std::vector<std::u32string> clusters;
  std::set<std::u32string> seen;
  for (std::u32string& cluster : EmojiClusters(DecodeUtf8(utf8))) {
    // A cluster is never empty because ClusterEnd always takes one code point, so front() is
    // defined; a control forms a cluster alone, so this test drops just that control.
    if (cluster.front() >= kFirstCharacter && seen.insert(cluster).second) {
      clusters.push_back(std::move(cluster));
    }
  }
  return clusters;
}

std::string FoldClusters(const std::vector<std::u32string>& clusters) {
  std::string list;
  const auto append = [&list](const std::string& items) {
    if (!list.empty()) {
      list += ',';
    }
    list += items;
  };
  std::vector<std::int32_t> singles;
  for (const std::u32string& cluster : clusters) {
    if (cluster.size() == 1) {
      singles.push_back(static_cast<std::int32_t>(cluster.front()));
      continue;
    }
    // Pending singles are flushed before each sequence so the list keeps text order: A, B, a flag
    // pair and C give "65-66", the flag's entry, then "67".
    if (!singles.empty()) {
      append(FoldCodes(singles));
      singles.clear();
    }
    append(SequenceEntry(cluster));
  }
  if (!singles.empty()) {
    append(FoldCodes(singles));
  }
  return list;
}

std::string CodeListFromText(std::string_view utf8, CodeKind kind, std::uint8_t charset) {
  if (kind == CodeKind::CodePoint) {
    return FoldClusters(DistinctClusters(utf8));
  }
  const std::u32string characters = DistinctCharacters(utf8);
  // Only CodeKind::Byte builds the charset's table; any other kind passes a zero-initialised
  // array.
  const std::array<char32_t, 256> bytes =
      kind == CodeKind::Byte ? CodePointsOfBytes(charset) : std::array<char32_t, 256>{};
  return FoldCodes(CodesOfCharacters(characters, kind, bytes));
}

}  // namespace glyphory
