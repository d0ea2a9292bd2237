/*
 * Splits the read-me into language parts at marker lines and picks the part for a wanted language.
 * It also turns raw bytes into LF-separated Unicode lines and sorts each line into a kind.
 */
#include "ui/readme_text.h"

#include <algorithm>
#include <vector>

#include "ui/text_codec.h"

namespace glyphory {

namespace {

constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kEnglish = "en";

struct LanguagePart {
  std::string_view language;
  std::string_view text;
};

// `text` without the line ends (blank lines) at its start and its end.
std::string_view WithoutOuterLineEnds(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kLineEnds);
  if (first == std::string_view::npos) {
    return {};
  }
  // For "\r\nabc\n" first is 2 and the last other character is at 4, giving "abc"; a text made
  // only of line ends gives an empty view.
  return text.substr(first, text.find_last_not_of(kLineEnds) + 1 - first);
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool SameLanguage(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Compares ASCII letters without case, so "RU" matches "ru", but the lengths must be equal: "en"
  // does not match "en-US".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// The parts in file order: each from the line after its marker to the start
// of the next marker line.
std::vector<LanguagePart> SplitParts(std::string_view readme) {
  std::vector<LanguagePart> parts;
  std::size_t partStart = 0;
  for (std::size_t lineStart = 0; lineStart < readme.size();) {
    std::size_t lineEnd = readme.find_first_of(kLineEnds, lineStart);
    if (lineEnd == std::string_view::npos) {
      lineEnd = readme.size();
    }
    const std::string_view line = readme.substr(lineStart, lineEnd - lineStart);
    std::size_t next = lineEnd;
    if (next < readme.size()) {
      // CR LF is stepped over as one line end, so it never opens an empty line; a lone CR or LF
      // counts as one.
      next += readme.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    }
    if (line.starts_with(kReadmeLanguageMarker)) {
      if (!parts.empty()) {
        // The earlier part ends where this marker line starts, so it keeps its trailing line end
        // for WithoutOuterLineEnds to strip.
        parts.back().text = readme.substr(partStart, lineStart - partStart);
      }
      parts.push_back({TrimBlanks(line.substr(kReadmeLanguageMarker.size())), {}});
      partStart = next;
    }
    lineStart = next;
  }
  if (!parts.empty()) {
    // The last part runs to the end of the text; it is empty when its marker is the final line.
    parts.back().text = readme.substr(std::min(partStart, readme.size()));
  }
  return parts;
}

}  // namespace

std::string_view ReadmePart(std::string_view readme, std::string_view language) {
  const std::vector<LanguagePart> parts = SplitParts(readme);
  if (parts.empty()) {
    // Without markers the text is returned as it is, outer line ends included.
    return readme;
  }
  for (const std::string_view wanted : {language, kEnglish}) {
    const auto found = std::find_if(parts.begin(), parts.end(), [wanted](const LanguagePart& part) {
      // An empty language is skipped, so it falls through to English.
      return !wanted.empty() && SameLanguage(part.language, wanted);
    });
    if (found != parts.end()) {
      return WithoutOuterLineEnds(found->text);
    }
  }
  return WithoutOuterLineEnds(parts.front().text);
}

QString ReadmeText(std::string_view bytes) {
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      lines += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
      }
    } else {
      lines += bytes[i];
    }
  }
  // A final line end closes the last line; it does not open an empty one.
  if (!lines.empty() && lines.back() == '\n') {
    lines.pop_back();
  }
  return FromCp1251(lines);
}

ReadmeLine KindOfReadmeLine(const QString& line) {
  // Checked in this order: a line "  - x" is an example, not an item.
  if (line.startsWith(QStringLiteral("  "))) {
    return ReadmeLine::Example;
  }
  if (line.startsWith(QStringLiteral("- "))) {
    return ReadmeLine::Item;
  }
  int letters = 0;
  for (const QChar c : line) {
    if (c.isLetter()) {
      if (!c.isUpper()) {
        return ReadmeLine::Paragraph;
      }
      ++letters;
    }
  }
  // Any lower-case letter makes a paragraph; digits and signs are ignored, so "STEP 2" is a
  // heading and "A" a paragraph.
  return letters >= 2 ? ReadmeLine::Heading : ReadmeLine::Paragraph;
}

}  // namespace glyphory
