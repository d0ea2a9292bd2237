// Times a whole glyph (construct, Render, DrawEdging, AlphaFilter) at 100 px
// for several edging widths, and compares the widest outline with none.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/logfont.h"
#include "glyph/png_font.h"

namespace {

using glyphory::TPNGFont;

// "As_Бё 32 (*)" in Windows-1251.
constexpr std::string_view kSample = "As_\xC1\xB8 32 (*)";
// Number of timed runs per edging width. TimeGlyph makes kRepeats + 1 runs and drops the first, so
// 15 times are sorted and the median is element 7.
constexpr int kRepeats = 15;

// The character set is Russian, to go with the Windows-1251 bytes of kSample. Every other field
// keeps its default.
glyphory::LOGFONT SampleRecord() {
  glyphory::LOGFONT record;
  record.lfCharSet = glyphory::RUSSIAN_CHARSET;
  record.SetFaceName("DejaVu Sans");
  return record;
}

struct Figure {
  double milliseconds = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Each run builds a new TPNGFont, so construction is timed together with Render, DrawEdging and
// AlphaFilter.
Figure TimeGlyph(const glyphory::LOGFONT& record, std::int32_t edgeWidth) {
  std::vector<double> times;
  Figure figure;
  for (int run = 0; run < kRepeats + 1; ++run) {
    const auto start = std::chrono::steady_clock::now();
    TPNGFont glyph(kSample, record, true, 100, 8);
    glyph.SetFontColor(glyphory::clBlack);
    glyph.SetBgColor(glyphory::clFuchsia);
    glyph.SetFontAlpha(240);
    glyph.SetBgAlpha(0);
    glyph.Render();
    glyph.DrawEdging(glyphory::clWhite, 240, edgeWidth);
    glyph.AlphaFilter();
    const auto end = std::chrono::steady_clock::now();
    if (run > 0) {  // the first run warms the font caches
      times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Overwritten on every run. Since each run has the same inputs, the size kept is that of the
    // last run.
    figure.width = glyph.Width();
    figure.height = glyph.Height();
  }
  std::sort(times.begin(), times.end());
  figure.milliseconds = times[times.size() / 2];
  return figure;
}

}  // namespace

int main() {
  const glyphory::LOGFONT record = SampleRecord();
  // The title spells the sample in UTF-8 for the terminal, while kSample itself stays in
  // Windows-1251.
  std::printf("whole glyph \"As_\xD0\x91\xD1\x91 32 (*)\", DejaVu Sans, 100 px, median of %d runs\n", kRepeats);
  double widthZero = 0;
  double widthFifty = 0;
  for (const std::int32_t edgeWidth : {0, 1, 10, 50}) {
    const Figure figure = TimeGlyph(record, edgeWidth);
    std::printf("edging width %2d: %8.3f ms  (image %d x %d)\n", edgeWidth, figure.milliseconds, figure.width,
                figure.height);
    if (edgeWidth == 0) {
      widthZero = figure.milliseconds;
    }
    if (edgeWidth == 50) {
      widthFifty = figure.milliseconds;
    }
  }
  // Divides the two medians kept in the loop. The 3x target is only printed: the exit status is 0
  // either way.
  std::printf("ratio width 50 / width 0: %.2fx (target < 3x)\n", widthFifty / widthZero);
  return 0;
}
