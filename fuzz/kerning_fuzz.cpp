// The kerning source over arbitrary font bytes: making a source, asking for
// pairs and pair units must never crash, leak or hit undefined behaviour.
// For the few code points the input names, Pairs (which shapes one pair for
// each two kinds of glyph the font's tables tell apart) equals shaping every
// ordered pair of mapped points one by one, so a table read wrongly, which
// would put glyphs that kern differently into one kind, is caught. The
// substitutions come from the shaping library's own glyph collection, which
// trusts their tables to be in order, so a face with a GSUB table is only
// run, not compared.
// Input: the font bytes, then (read from the end) the face index, the pixels
// per em, the number of code points and each code point in three bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/kerning.h"

namespace {

constexpr long kMaxFaceIndex = 3;
constexpr int kMaxPixelsPerEm = 255;
constexpr std::size_t kMaxCodePoints = 6;  // pairs grow with the square
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Every ordered pair of the mapped points with a non-zero amount, each
// shaped on its own.
std::vector<glyphory::PairAdjustment> PairsOneByOne(const glyphory::KerningSource& source,
                                                    const std::vector<char32_t>& points) {
  std::vector<glyphory::PairAdjustment> pairs;
  for (const char32_t first : points) {
    for (const char32_t second : points) {
      if (source.Maps(first) && source.Maps(second)) {
        const std::int32_t pixels = source.PairPixels(first, second);
        if (pixels != 0) {
          pairs.push_back({first, second, pixels});
        }
      }
    }
  }
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const long faceIndex = input.ConsumeIntegralInRange<long>(0, kMaxFaceIndex);
  const int pixelsPerEm = input.ConsumeIntegralInRange<int>(0, kMaxPixelsPerEm);
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, kMaxCodePoints);
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back(input.ConsumeIntegralInRange<std::uint32_t>(0, kLastCodePoint));
  }
  const auto bytes = std::make_shared<const std::string>(input.ConsumeRemainingBytesAsString());

  const glyphory::KerningSource source(bytes, faceIndex, pixelsPerEm);
  const std::vector<glyphory::PairAdjustment> pairs = source.Pairs(points);
  if (bytes->find("GSUB") == std::string::npos) {
    Check(pairs == PairsOneByOne(source, points));
  }
  return 0;
}
