/*
 * Parses INI text into classified lines and answers lookups or rewrites one key without touching
 * other bytes. SplitLines cuts the text into IniLine records, and Classify marks each one as a
 * section header, a key line or other. FindIniValue and SetIniValue rescan the text on every call
 * through FindSection and FindKey. TIniIndex reads the same lines once into hash maps keyed by
 * folded names. Both paths apply the same first-occurrence rule, so they give the same results.
 */
#include "settings/ini_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace glyphory {
namespace {

// kOther covers blank lines, comment lines, lines without "=" and lines with an empty key name.
enum class LineKind { kOther, kSection, kKey };

// One line of the text. `content` excludes the line end; `next` is the offset
// of the following line.
struct IniLine {
  std::string_view content;
  // The offset of the line's first byte in the whole text; SetIniValue edits the text at these
  // offsets.
  std::size_t begin = 0;
  std::size_t next = 0;
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // raw text after the first "=" of a key line
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are removed; a CR is dropped only by SplitLines, when it comes right before
// an LF.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Lower-case fold for ASCII and the Windows-1251 Cyrillic letters.
std::array<unsigned char, 256> MakeFoldTable() {
  // Starts as the identity, so every byte not set below folds to itself.
  std::array<unsigned char, 256> fold{};
  for (int c = 0; c < 256; ++c) {
    fold[c] = static_cast<unsigned char>(c);
  }
  for (int c = 'A'; c <= 'Z'; ++c) {
    fold[c] = static_cast<unsigned char>(c + 32);
  }
  for (int c = 0xC0; c <= 0xDF; ++c) {  // А..Я
    fold[c] = static_cast<unsigned char>(c + 32);
  }
  // Capital letters outside the main block and their small letters.
  constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kPairs = {{
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  }};
  for (const auto& [upper, lower] : kPairs) {
    fold[upper] = lower;
  }
  return fold;
}

unsigned char Fold(char c) {
  // Built once, on the first call.
  static const std::array<unsigned char, 256> kFold = MakeFoldTable();
  return kFold[static_cast<unsigned char>(c)];
}

// The header test runs before the comment test, and "[a" with no "]" falls through to the key
// test, so "[a=b" becomes key "[a".
void Classify(IniLine& line) {
  const std::string_view trimmed = Trim(line.content);
  if (!trimmed.empty() && trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close != std::string_view::npos) {
      line.kind = LineKind::kSection;
      // Takes the name between "[" and the first "]" and ignores the text after it: "[ Main ] ;x"
      // gives "Main".
      line.name = Trim(trimmed.substr(1, close - 1));
      return;
    }
  }
  if (trimmed.empty() || trimmed.front() == ';') {
    return;
  }
  // The search runs on the untrimmed content and finds the first "=", so "a=b=c" has the value
  // "b=c".
  const std::size_t equals = line.content.find('=');
  if (equals == std::string_view::npos) {
    return;
  }
  const std::string_view name = Trim(line.content.substr(0, equals));
  if (name.empty()) {
    return;
  }
  line.kind = LineKind::kKey;
  line.name = name;
  line.value = line.content.substr(equals + 1);
}

std::vector<IniLine> SplitLines(std::string_view text) {
  std::vector<IniLine> lines;
  std::size_t begin = 0;
  // Empty text gives no lines, and a final LF does not add an empty last line.
  while (begin < text.size()) {
    const std::size_t lf = text.find('\n', begin);
    IniLine line;
    line.begin = begin;
    if (lf == std::string_view::npos) {
      line.content = text.substr(begin);
      line.next = text.size();
    } else {
      std::size_t end = lf;
      // A CR is dropped only when an LF follows it; a CR at the end of a last line that has no LF
      // stays in content.
      if (end > begin && text[end - 1] == '\r') {
        --end;
      }
      line.content = text.substr(begin, end - begin);
      // For a last line without an LF, next equals begin plus the content size; SetIniValue relies
      // on this.
      line.next = lf + 1;
    }
    Classify(line);
    lines.push_back(line);
    begin = line.next;
  }
  return lines;
}

// Index range [first, last) of the lines of the first section of that name,
// header included; nothing when the section is missing.
struct SectionSpan {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::optional<SectionSpan> FindSection(const std::vector<IniLine>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection && SameIniName(lines[i].name, section)) {
      std::size_t end = i + 1;
      // The span stops at the next header, even when that header repeats this section's name, so
      // keys under a repeated section are never found.
      while (end < lines.size() && lines[end].kind != LineKind::kSection) {
        ++end;
      }
      return SectionSpan{i, end};
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<IniLine>& lines, const SectionSpan& span,
                                   std::string_view key) {
  // The search starts after the header, so keys that appear before any section never match.
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    if (lines[i].kind == LineKind::kKey && SameIniName(lines[i].name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::string Unquote(std::string_view value) {
  // Quotes are removed only when both ends hold the same quote character. The cut to
  // kMaxIniValueLength happens after unquoting.
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'')) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxIniValueLength));
}

// The line end new lines get: the text's first one, CRLF when it has none.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  // "a\nb" gives "\n", "a\r\nb" gives "\r\n", and text with no LF at all gives "\r\n".
  if (lf == std::string_view::npos || (lf > 0 && text[lf - 1] == '\r')) {
    return "\r\n";
  }
  return "\n";
}

std::string SingleLine(std::string_view text) {
  std::string line(text);
  // Each CR and LF becomes one blank, so the length stays the same.
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// The name with its letters folded: equal for names SameIniName calls equal.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    c = static_cast<char>(Fold(c));
  }
  return folded;
}

}  // namespace

// Fold maps one byte to one byte, so names of different lengths can never be equal.
bool SameIniName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
  const auto lines = SplitLines(text);
  const auto span = FindSection(lines, section);
  if (!span) {
    return std::nullopt;
  }
  const auto index = FindKey(lines, *span, key);
  if (!index) {
    return std::nullopt;
  }
  // The value is trimmed before unquoting, so ` "x" ` gives x, but blanks inside the quotes are
  // kept.
  return Unquote(Trim(lines[*index].value));
}

std::vector<std::string> IniSectionNames(std::string_view text) { return TIniIndex(text).SectionNames(); }

std::vector<std::string> IniKeyNames(std::string_view text, std::string_view section) {
  return TIniIndex(text).KeyNames(section);
}

// A single pass over the lines. sectionNames_ and sections_ grow together, so the index stored in
// sectionIndex_ points into both.
TIniIndex::TIniIndex(std::string_view text) {
  Section* current = nullptr;
  for (const IniLine& line : SplitLines(text)) {
    if (line.kind == LineKind::kSection) {
      // A later section of a name already seen is not read.
      const auto [at, added] = sectionIndex_.try_emplace(FoldedName(line.name), sections_.size());
      // Reset for a repeated header, so its keys are skipped, matching FindSection.
      current = nullptr;
      if (added) {
        sectionNames_.emplace_back(line.name);
        current = &sections_.emplace_back();
      }
    } else if (line.kind == LineKind::kKey && current != nullptr) {
      // try_emplace keeps the first value when a key repeats, as FindKey does.
      const auto [at, added] = current->values.try_emplace(FoldedName(line.name));
      if (added) {
        at->second = Unquote(Trim(line.value));
        current->keyNames.emplace_back(line.name);
      }
    }
  }
}

const TIniIndex::Section* TIniIndex::Find(std::string_view section) const {
  const auto at = sectionIndex_.find(FoldedName(section));
  // The pointer refers into sections_ and stays valid while this index is alive.
  return at == sectionIndex_.end() ? nullptr : &sections_[at->second];
}

std::optional<std::string> TIniIndex::Value(std::string_view section, std::string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) {
    return std::nullopt;
  }
  const auto at = found->values.find(FoldedName(key));
  if (at == found->values.end()) {
    return std::nullopt;
  }
  return at->second;
}

bool TIniIndex::HasKey(std::string_view section, std::string_view key) const {
  const Section* found = Find(section);
  return found != nullptr && found->values.count(FoldedName(key)) != 0;
}

std::vector<std::string> TIniIndex::KeyNames(std::string_view section) const {
  const Section* found = Find(section);
  // Returns a copy of the vector.
  return found == nullptr ? std::vector<std::string>() : found->keyNames;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  // The line end is taken from the unedited text.
  const std::string_view eol = LineEndOf(text);
  const std::string cleanSection = SingleLine(section);
  const std::string cleanKey = SingleLine(key);
  const std::string cleanValue = SingleLine(value);
  const auto lines = SplitLines(text);
  // The lookup uses the cleaned names, so it finds exactly what would be written.
  const auto span = FindSection(lines, cleanSection);
  std::string result(text);
  if (!span) {
    // "a=1" becomes "a=1\r\n[S]\r\nk=v\r\n".
    if (!result.empty() && result.back() != '\n') {
      result.append(eol);
    }
    result.append("[").append(cleanSection).append("]").append(eol);
    result.append(cleanKey).append("=").append(cleanValue).append(eol);
    return result;
  }
  if (const auto index = FindKey(lines, *span, cleanKey)) {
    // The key keeps the spelling it has in the file.
    const IniLine& line = lines[*index];
    const std::string replacement = std::string(line.name) + "=" + cleanValue;
    // Only the content bytes are replaced, so the line end is kept. Leading blanks before the key
    // are dropped.
    result.replace(line.begin, line.content.size(), replacement);
    return result;
  }
  // Blank lines at the end of the section are skipped, so the new key goes before them; with no
  // other lines it follows the header.
  std::size_t last = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (!Trim(lines[i].content).empty()) {
      last = i;
    }
  }
  const IniLine& after = lines[last];
  const std::string newLine = cleanKey + "=" + cleanValue;
  // Only the last line of the text can have no line end, because every other line's next offset
  // lies past its LF.
  if (after.next == after.begin + after.content.size()) {
    // The last line of the text has no line end: give it one first.
    result.insert(after.next, std::string(eol) + newLine);
  } else {
    result.insert(after.next, newLine + std::string(eol));
  }
  return result;
}

}  // namespace glyphory
