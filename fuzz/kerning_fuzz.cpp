// The kerning source over arbitrary font bytes: making a source, asking for
// participants, pairs and pair units must never crash, leak or hit undefined
// behaviour. For the few code points the input names:
// - Participants is a subsequence of the points, in their order;
// - Pairs lists only ordered pairs of participants, each with a non-zero
//   amount whose sign is that of the pair's units, and asking again gives the
//   same list.
// Input: the font bytes, then (read from the end) the face index, the pixels
// per em, the number of code points and each code point in three bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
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

bool Contains(const std::vector<char32_t>& points, char32_t point) {
  return std::find(points.begin(), points.end(), point) != points.end();
}

// Whether `part` is `whole` with some elements left out.
bool IsSubsequence(const std::vector<char32_t>& part, const std::vector<char32_t>& whole) {
  auto at = whole.begin();
  for (const char32_t point : part) {
    at = std::find(at, whole.end(), point);
    if (at == whole.end()) {
      return false;
    }
    ++at;
  }
  return true;
}

int Sign(std::int64_t value) { return (value > 0) - (value < 0); }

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
  const std::vector<char32_t> participants = source.Participants(points);
  Check(IsSubsequence(participants, points));
  const std::vector<glyphory::PairAdjustment> pairs = source.Pairs(points);
  for (const glyphory::PairAdjustment& pair : pairs) {
    Check(Contains(participants, pair.first) && Contains(participants, pair.second));
    Check(pair.amount != 0);
    Check(Sign(pair.amount) == Sign(source.PairUnits(pair.first, pair.second)));
  }
  Check(source.Pairs(points) == pairs);
  return 0;
}
