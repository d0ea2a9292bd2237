// What an engine should report for a text descriptor: its base, and the width
// of a text as the sum of the advances plus the kerning the file gives.
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace glyphory::test {

// Base and the width of the text computed from the text descriptor alone.
inline std::pair<int, int> ExpectedFromDescriptor(const std::string& fnt, const std::string& text) {
  std::map<int, int> advance;
  std::map<std::pair<int, int>, int> kerning;
  int base = -1;
  static const std::regex field(R"((\w+)=(-?\d+))");
  std::istringstream lines(fnt);
  for (std::string line; std::getline(lines, line);) {
    std::map<std::string, int> f;
    for (std::sregex_iterator it(line.begin(), line.end(), field), end; it != end; ++it) {
      f[(*it)[1]] = std::stoi((*it)[2]);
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
