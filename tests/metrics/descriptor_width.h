// What an engine should report for a text descriptor: its base, and the width
// of a text as the sum of the advances plus the kerning the file gives.
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace glyphory::test {

// Base and the width of the text computed from the text descriptor alone.
inline std::pair<int, int> ExpectedFromDescriptor(const std::string& fnt, const std::string& text) {
  std::map<int, int> advance;
  std::map<std::pair<int, int>, int> kerning;
  int base = -1;
  std::istringstream lines(fnt);
  for (std::string line; std::getline(lines, line);) {
    // The whole-number fields of the line, key=value separated by blanks.
    std::map<std::string, int> f;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      const std::size_t equals = word.find('=');
      if (equals == std::string::npos) {
        continue;
      }
      char* stop = nullptr;
      const long value = std::strtol(word.c_str() + equals + 1, &stop, 10);
      if (stop != word.c_str() + equals + 1) {
        f[word.substr(0, equals)] = static_cast<int>(value);
      }
    }
    if (line.rfind("common ", 0) == 0) base = f["base"];
    if (line.rfind("char ", 0) == 0) advance[f["id"]] = f["xadvance"];
    if (line.rfind("kerning ", 0) == 0) kerning[{f["first"], f["second"]}] = f["amount"];
  }
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += advance.at(text[i]);
    if (i + 1 < text.size()) {
      const auto k = kerning.find({text[i], text[i + 1]});
      width += k == kerning.end() ? 0 : k->second;
    }
  }
  return {base, width};
}

}  // namespace glyphory::test
