// Code lists from text (--codes-from) over arbitrary bytes, for code points and
// for the bytes of a one-byte code page. Checked beyond "no crash":
// - DecodeUtf8 throws ECodeTextError exactly when the bytes (less a leading
//   byte order mark) are not well-formed UTF-8 by the code page unit's own
//   validator; the error names the offset of the first bad sequence, and the
//   bytes before it decode. What decodes encodes back to the same bytes.
// - DistinctCharacters gives every decoded character >= 32 once, in order of
//   first appearance.
// - CodesOfCharacters gives each character's code (the code point, or a byte
//   the code page decodes to that character), or refuses naming the first
//   kNamedLackingCharacters characters the code page lacks, in order, and
//   counting the others; the refusal is UTF-8 without a control character
//   and shows no character that is not shown as is.
// - FoldCodes folds maximal runs into ranges, hexadecimal above 255, and the
//   code list expander turns the list back into exactly those codes in order.
// - Under code points, EmojiClusters splits the decoded text into non-empty
//   clusters that join back into it; DistinctClusters gives each cluster that
//   starts at 32 or above once, in order of first appearance; FoldClusters
//   makes a list that expands into them in order (a sequence of several code
//   points as one entry whose codes are its code points), and the same list
//   as FoldCodes when no cluster has more than one code point.
// - CodeListFromText is the steps together.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "batch/code_list.h"
#include "batch/code_text.h"
#include "batch/emoji_clusters.h"
#include "batch/export_code.h"
#include "platform/code_page.h"
#include "platform/int_text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOffsetLead = "at byte offset ";

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size()) : text;
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The byte offset an ECodeTextError for invalid UTF-8 names.
std::size_t OffsetOf(const glyphory::ECodeTextError& error) {
  const std::string message = error.what();
  const std::size_t lead = message.find(kOffsetLead);
  Check(lead != std::string::npos);
  const std::optional<std::int32_t> offset =
      glyphory::TryStrToInt(std::string_view(message).substr(lead + kOffsetLead.size()).substr(
          0, message.size() - lead - kOffsetLead.size() - 1));  // less the closing "."
  Check(offset.has_value() && *offset >= 0 && message.back() == '.');
  return static_cast<std::size_t>(*offset);
}

// Decodes `text`, checking either outcome; nothing when it is not UTF-8.
std::optional<std::u32string> CheckDecode(std::string_view text) {
  const std::string_view body = WithoutByteOrderMark(text);
  try {
    const std::u32string decoded = glyphory::DecodeUtf8(text);
    Check(glyphory::IsValidUtf8(body));
    std::string encoded;
    for (const char32_t c : decoded) {
      Check(IsScalarValue(c));
      encoded += glyphory::EncodeUtf8(c);
    }
    Check(encoded == body);
    return decoded;
  } catch (const glyphory::ECodeTextError& error) {
    Check(!glyphory::IsValidUtf8(body));
    const std::size_t offset = OffsetOf(error);
    Check(offset >= text.size() - body.size() && offset < text.size());
    // Everything before the named byte is well-formed.
    try {
      (void)glyphory::DecodeUtf8(text.substr(0, offset));
    } catch (const glyphory::ECodeTextError&) {
      Check(false);
    }
    return std::nullopt;
  }
}

void CheckDistinct(const std::u32string& decoded, const std::u32string& distinct) {
  std::unordered_map<char32_t, std::size_t> firstSeen;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] >= 32) {
      firstSeen.emplace(decoded[i], i);
    }
  }
  Check(distinct.size() == firstSeen.size());
  std::size_t previous = 0;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    const auto seen = firstSeen.find(distinct[i]);
    Check(seen != firstSeen.end());
    Check(i == 0 || seen->second > previous);
    previous = seen->second;
  }
}

// The name a refusal gives a lacking character: "'c' (U+XXXX)", or "U+XXXX"
// alone for one that is not shown as is.
std::string Label(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (char32_t rest = c; rest != 0 || digits.empty(); rest >>= 4) {
    digits.insert(digits.begin(), kHex[rest & 0xF]);
  }
  if (digits.size() < 4) {
    digits.insert(0, 4 - digits.size(), '0');
  }
  return glyphory::IsShownAsIs(c) ? "'" + glyphory::EncodeUtf8(c) + "' (U+" + digits + ")" : "U+" + digits;
}

// A refusal is UTF-8 that holds no control character (C0, DEL, C1).
void CheckPrintable(const std::string& message) {
  Check(glyphory::IsValidUtf8(message));
  for (const char32_t c : glyphory::DecodeUtf8(message)) {
    Check(c >= 32 && (c < 0x7F || c > 0x9F));
  }
}

// The refusal of `distinct` under `bytes`: the first lacking characters
// named in order, the others counted.
void CheckRefusal(const std::string& message, const std::u32string& distinct, const std::array<char32_t, 256>& bytes) {
  std::string expected;
  std::size_t lacking = 0;
  for (const char32_t c : distinct) {
    bool found = false;
    for (const char32_t b : bytes) {
      found = found || b == c;
    }
    if (found) {
      continue;
    }
    if (++lacking <= glyphory::kNamedLackingCharacters) {
      expected += (lacking > 1 ? ", " : "") + Label(c);
    }
  }
  Check(lacking != 0);
  if (lacking > glyphory::kNamedLackingCharacters) {
    expected += " and " + std::to_string(lacking - glyphory::kNamedLackingCharacters) + " more";
  }
  Check(message == "The character set's code page has no " + expected + ".");
  CheckPrintable(message);
}

std::optional<std::vector<std::int32_t>> CheckCodes(const std::u32string& distinct, glyphory::CodeKind kind,
                                                    const std::array<char32_t, 256>& bytes) {
  try {
    const std::vector<std::int32_t> codes = glyphory::CodesOfCharacters(distinct, kind, bytes);
    Check(codes.size() == distinct.size());
    std::unordered_set<std::int32_t> seen;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      Check(seen.insert(codes[i]).second);
      if (kind == glyphory::CodeKind::CodePoint) {
        Check(codes[i] == static_cast<std::int32_t>(distinct[i]));
      } else {
        Check(codes[i] >= 0 && codes[i] <= glyphory::kLastByteCode &&
              bytes[static_cast<std::size_t>(codes[i])] == distinct[i]);
      }
    }
    return codes;
  } catch (const glyphory::ECodeTextError& error) {
    Check(kind == glyphory::CodeKind::Byte);
    CheckRefusal(error.what(), distinct, bytes);
    return std::nullopt;
  }
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator, start)) {
    parts.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// One end of a folded item: decimal up to 255, "$" and upper-case hex above.
std::int32_t CheckedCode(std::string_view text) {
  Check(!text.empty());
  const bool hex = text[0] == '$';
  for (const char c : text.substr(hex ? 1 : 0)) {
    Check((c >= '0' && c <= '9') || (hex && c >= 'A' && c <= 'F'));
  }
  const std::optional<std::int32_t> code = glyphory::TryStrToInt(text);
  Check(code.has_value() && *code >= 0 && hex == (*code > glyphory::kLastByteCode));
  return *code;
}

void CheckFolded(const std::vector<std::int32_t>& codes, const std::string& list) {
  Check(list.empty() == codes.empty());
  if (!list.empty()) {
    // Items are maximal runs: a range item spans at least two codes, and no
    // item continues the one before it.
    std::optional<std::int32_t> previousLast;
    for (const std::string_view item : Split(list, ',')) {
      const std::vector<std::string_view> ends = Split(item, '-');
      Check(ends.size() == 1 || ends.size() == 2);
      const std::int32_t first = CheckedCode(ends.front());
      const std::int32_t last = CheckedCode(ends.back());
      Check(ends.size() == 1 || first < last);
      Check(!previousLast || static_cast<std::int64_t>(*previousLast) + 1 != first);
      previousLast = last;
    }
  }
  int messages = 0;
  const glyphory::CodeList expanded = glyphory::ExpandCodes(list, [&](const std::string&) { ++messages; });
  if (codes.size() > glyphory::kMaxCodeListEntries) {
    Check(messages == 1 && expanded.empty());
    return;
  }
  Check(messages == 0 && expanded.size() == codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    Check(glyphory::TryStrToInt(expanded[i]) == codes[i]);
  }
}

// The clusters of the decoded text and the list they fold into; returns the
// list.
std::string CheckClusters(std::string_view text, const std::u32string& decoded, const std::string& singleList) {
  std::u32string joined;
  std::vector<std::u32string> firsts;
  std::set<std::u32string> seen;
  for (const std::u32string& cluster : glyphory::EmojiClusters(decoded)) {
    Check(!cluster.empty());
    joined += cluster;
    if (cluster.front() >= 32 && seen.insert(cluster).second) {
      firsts.push_back(cluster);
    }
  }
  Check(joined == decoded);
  const std::vector<std::u32string> distinct = glyphory::DistinctClusters(text);
  Check(distinct == firsts);
  const std::string list = glyphory::FoldClusters(distinct);
  bool sequences = false;
  for (const std::u32string& cluster : distinct) {
    sequences = sequences || cluster.size() > 1;
  }
  Check(sequences || list == singleList);
  if (distinct.size() > glyphory::kMaxCodeListEntries) {
    return list;
  }
  int messages = 0;
  const glyphory::CodeList expanded = glyphory::ExpandCodes(list, [&](const std::string&) { ++messages; });
  Check(messages == 0 && expanded.size() == distinct.size());
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    const std::optional<std::vector<std::int32_t>> codes = glyphory::SequenceCodes(expanded[i]);
    Check(codes.has_value() == (distinct[i].size() > 1));
    if (codes) {
      Check(codes->size() == distinct[i].size());
      for (std::size_t j = 0; j < codes->size(); ++j) {
        Check((*codes)[j] == static_cast<std::int32_t>(distinct[i][j]));
      }
    } else {
      Check(glyphory::TryStrToInt(expanded[i]) == static_cast<std::int32_t>(distinct[i][0]));
    }
  }
  return list;
}

void CheckCodeListFromText(std::string_view text, glyphory::CodeKind kind, std::uint8_t charset,
                           const std::optional<std::string>& expected) {
  try {
    const std::string list = glyphory::CodeListFromText(text, kind, charset);
    Check(expected && list == *expected);
  } catch (const glyphory::ECodeTextError&) {
    Check(!expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto charset = input.ConsumeIntegral<std::uint8_t>();
  const glyphory::CodeKind kind = input.ConsumeBool() ? glyphory::CodeKind::CodePoint : glyphory::CodeKind::Byte;
  const std::string text = input.ConsumeRemainingBytesAsString();

  const std::optional<std::u32string> decoded = CheckDecode(text);
  if (!decoded) {
    try {
      (void)glyphory::DistinctCharacters(text);
      Check(false);
    } catch (const glyphory::ECodeTextError&) {
    }
    CheckCodeListFromText(text, kind, charset, std::nullopt);
    return 0;
  }
  const std::u32string distinct = glyphory::DistinctCharacters(text);
  CheckDistinct(*decoded, distinct);
  const std::array<char32_t, 256> bytes =
      kind == glyphory::CodeKind::Byte ? glyphory::CodePointsOfBytes(charset) : std::array<char32_t, 256>{};
  const std::optional<std::vector<std::int32_t>> codes = CheckCodes(distinct, kind, bytes);
  std::optional<std::string> list;
  if (codes) {
    list = glyphory::FoldCodes(*codes);
    CheckFolded(*codes, *list);
  }
  if (kind == glyphory::CodeKind::CodePoint) {
    list = CheckClusters(text, *decoded, list.value_or(""));
  }
  CheckCodeListFromText(text, kind, charset, list);
  return 0;
}
