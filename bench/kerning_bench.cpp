// Times the kerning a descriptor asks of the font (TFont::Kerning: the code
// points sorted into kinds by the font's pair tables, then one pair shaped
// for each two kinds): the 162 codes of the
// default list in DejaVu Sans at 32 px, and the 20,992 code points of the CJK
// Unified Ideographs block in Droid Sans Fallback at 32 px. Prints the median
// and the spread in milliseconds beside the target.
//   kerning_bench [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "batch/code_list.h"
#include "platform/int_text.h"
#include "platform/logfont.h"
#include "platform/text_service.h"

namespace {

struct Case {
  const char* name;
  const char* face;
  std::vector<char32_t> points;
  const char* target;
};

std::vector<char32_t> DefaultListPoints(const glyphory::TFont& font) {
  std::vector<char32_t> points;
  for (const std::string& entry : glyphory::ExpandCodes("32-126,168,176,184,192-255", [](const std::string&) {})) {
    points.push_back(font.DecodeByte(static_cast<unsigned char>(glyphory::StrToInt(entry))));
  }
  return points;
}

std::vector<char32_t> CjkPoints() {
  std::vector<char32_t> points;
  for (char32_t point = 0x4E00; point <= 0x9FFF; ++point) points.push_back(point);
  return points;
}

glyphory::LOGFONT Record(const char* face, unsigned char charset) {
  glyphory::LOGFONT record = glyphory::ComposeLogFont(face, false, false, charset);
  record.lfHeight = 32;
  return record;
}

void Time(const char* name, const glyphory::TFont& font, const std::vector<char32_t>& points, int runs,
          const char* target) {
  std::vector<double> times;
  std::size_t pairs = 0;
  for (int run = 0; run <= runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    pairs = font.Kerning(points).size();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (run > 0) times.push_back(ms);  // the first call loads the face's tables
  }
  std::sort(times.begin(), times.end());
  std::printf("| %s | %zu | %zu | %.2f | %.2f | %.2f | %s |\n", name, points.size(), pairs, times[times.size() / 2],
              times.front(), times.back(), target);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  std::printf("| kerning | codes | pairs | median ms | min ms | max ms | target |\n|---|---|---|---|---|---|---|\n");
  const glyphory::TFont dejavu(Record("DejaVu Sans", glyphory::RUSSIAN_CHARSET));
  Time("DejaVu Sans, default list", dejavu, DefaultListPoints(dejavu), runs, "< 5 ms");
  const glyphory::TFont droid(Record("Droid Sans Fallback", glyphory::DEFAULT_CHARSET));
  Time("Droid Sans Fallback, U+4E00..U+9FFF", droid, CjkPoints(), std::max(1, runs / 4),
       "< 10 % of the files export (cjk_compare.py)");
  return 0;
}
