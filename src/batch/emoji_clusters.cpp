/*
 * Splits decoded text into emoji grapheme clusters. EmojiClusters walks the text from its start
 * and asks ClusterEnd where each cluster ends. ClusterEnd applies the joining rules with
 * IsExtendedPictographic, a binary search of the sorted range table, and ExtendsEmoji. Because
 * clusters are cut from the start, how regional indicators pair depends on that walk.
 */
#include "batch/emoji_clusters.h"

#include <algorithm>
#include <array>
#include <utility>

namespace glyphory {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Extended_Pictographic of emoji-data.txt (Unicode 15.0), adjacent ranges
// merged.
constexpr std::array<std::pair<char32_t, char32_t>, 78> kExtendedPictographic = {{
    {0xA9, 0xA9},       {0xAE, 0xAE},       {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
}};

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Where the cluster that starts at `start` ends (one past its last code point).
std::size_t ClusterEnd(std::u32string_view text, std::size_t start) {
  // At least one code point is always taken, so the walk advances and no cluster is empty; start
  // must be below text.size().
  std::size_t end = start + 1;
  if (IsControl(text[start])) {
    return end;
  }
  // GB12/13: regional indicators pair from the start of their run.
  if (IsRegionalIndicator(text[start]) && end < text.size() && IsRegionalIndicator(text[end])) {
    ++end;
  }
  // GB11 wants an extended pictographic, extenders, a joiner, then another
  // pictographic: `pictographic` says whether the cluster so far ends in a
  // pictographic and extenders.
  bool pictographic = IsExtendedPictographic(text[start]);
  while (end < text.size()) {
    const char32_t c = text[end];
    // The keycap sequence 1 FE0F 20E3 stays one cluster through this rule alone, even though '1'
    // is not pictographic.
    if (ExtendsEmoji(c)) {  // GB9
      ++end;
      // For 1F468 200D 1F469, the joiner is taken, and because the cluster so far is pictographic
      // the next code point is taken too; pictographic stays true for a further joiner. A joiner
      // after a digit is taken but clears the flag, so what follows starts a new cluster.
      if (c == kZeroWidthJoiner && pictographic && end < text.size() && IsExtendedPictographic(text[end])) {
        ++end;  // GB11
      } else if (c == kZeroWidthJoiner) {
        pictographic = false;
      }
      continue;
    }
    break;
  }
  return end;
}

}  // namespace

bool IsExtendedPictographic(char32_t c) {
  // upper_bound finds the first range that starts past c, and the range before it is the only one
  // that can hold c, which needs a sorted, non-overlapping table. c = 0x2195 lands in 2194-2199; c
  // = 0x2200 falls after 21A9-21AA and is rejected; anything below 0xA9 has no earlier range.
  const auto range = std::upper_bound(kExtendedPictographic.begin(), kExtendedPictographic.end(), c,
                                      [](char32_t value, const auto& r) { return value < r.first; });
  return range != kExtendedPictographic.begin() && c <= std::prev(range)->second;
}

bool ExtendsEmoji(char32_t c) {
  return c == 0xFE0E || c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
         (c >= 0xE0020 && c <= 0xE007F) || c == kZeroWidthJoiner;
}

std::vector<std::u32string> EmojiClusters(std::u32string_view text) {
  std::vector<std::u32string> clusters;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = ClusterEnd(text, start);
    clusters.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return clusters;
}

}  // namespace glyphory
