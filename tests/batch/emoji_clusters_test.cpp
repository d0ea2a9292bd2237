/*
 * Checks how EmojiClusters splits decoded UTF-32 text into clusters. A parameterised table passes
 * UTF-8 text through DecodeUtf8 and EmojiClusters, then compares the result, rendered by Shown,
 * with the expected string. A second test checks IsExtendedPictographic at the edges of its
 * ranges. A third reads the installed emoji-test.txt: each listed sequence must form one cluster,
 * and all fully-qualified sequences written one after another must split back into the same list.
 */
#include "batch/emoji_clusters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "batch/code_text.h"

namespace glyphory {
namespace {

// The clusters as text: code points in hex joined by spaces, clusters by "|".
std::string Shown(const std::vector<std::u32string>& clusters) {
  std::ostringstream out;
  // Upper-case hex gives "4E2D" rather than "4e2d", matching the table's spelling. The "|" is
  // written before every cluster but the first, so an empty vector gives an empty string.
  out << std::hex << std::uppercase;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    out << (i > 0 ? "|" : "");
    for (std::size_t j = 0; j < clusters[i].size(); ++j) {
      // The cast makes the stream print the code point as a hex number rather than treat it as a
      // character.
      out << (j > 0 ? " " : "") << static_cast<std::uint32_t>(clusters[i][j]);
    }
  }
  return out.str();
}

struct SplitCase {
  const char* name;
  const char* text;  // UTF-8
  const char* clusters;
};

// gtest calls this to name a failing parameter by its name field instead of dumping the struct's
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class EmojiClusterSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(EmojiClusterSplit, GivesTheSequencesAsClusters) {
  EXPECT_EQ(Shown(EmojiClusters(DecodeUtf8(GetParam().text))), GetParam().clusters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmojiClusterSplit,
    testing::Values(
        SplitCase{"plain_text_stays_single", "Aж中", "41|436|4E2D"},
        SplitCase{"combining_marks_stay_single", "e\u0301\u0308", "65|301|308"},
        SplitCase{"zwj_sequence", "👩‍🌾", "1F469 200D 1F33E"},
        SplitCase{"zwj_family_of_four", "👨‍👩‍👧‍👦", "1F468 200D 1F469 200D 1F467 200D 1F466"},
        SplitCase{"zwj_with_selector", "❤️‍🔥x", "2764 FE0F 200D 1F525|78"},
        SplitCase{"skin_tone_modifier", "👍🏽", "1F44D 1F3FD"},
        SplitCase{"modifier_inside_zwj", "👩🏽‍🌾", "1F469 1F3FD 200D 1F33E"},
        SplitCase{"couple_with_two_tones", "🧑🏻‍🤝‍🧑🏿", "1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FF"},
        SplitCase{"flag", "🇺🇦", "1F1FA 1F1E6"},
        SplitCase{"flags_pair_from_the_start", "🇺🇦🇯🇵🇩", "1F1FA 1F1E6|1F1EF 1F1F5|1F1E9"},
        SplitCase{"keycap", "1️⃣", "31 FE0F 20E3"},
        SplitCase{"keycap_without_selector", "#⃣*️⃣", "23 20E3|2A FE0F 20E3"},
        SplitCase{"text_and_emoji_presentation", "☺︎❤️", "263A FE0E|2764 FE0F"},
        SplitCase{"tag_sequence", "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "1F3F4 E0067 E0062 E0073 E0063 E0074 E007F"},
        SplitCase{"joiner_before_no_pictographic", "👩‍a", "1F469 200D|61"},
        SplitCase{"joiner_after_no_pictographic", "a‍👩", "61 200D|1F469"},
        SplitCase{"joiner_after_joiner", "👩‍‍🌾", "1F469 200D 200D|1F33E"},
        SplitCase{"lone_selector_and_modifier", "\uFE0F🏽a", "FE0F 1F3FD|61"},
        SplitCase{"control_stops_every_rule", "👩\n\u200D🌾\t\uFE0F", "1F469|A|200D|1F33E|9|FE0F"},
        SplitCase{"emoji_between_words", "a😀b🙂", "61|1F600|62|1F642"}));

TEST(EmojiClusters, ExtendedPictographicRangesAtTheirEdges) {
  // The first list must be accepted and the second rejected, pairing neighbours such as 2199
  // accepted with 219A rejected, or 1FFFD accepted with 1FFFE rejected. The hex value streamed
  // after a failing check names the offending code point.
  for (const char32_t c : {U'\u00A9', U'\u00AE', U'\u2194', U'\u2199', U'\U0001F000', U'\U0001F3FA',
                           U'\U0001FAFF', U'\U0001FC00', U'\U0001FFFD'}) {
    EXPECT_TRUE(IsExtendedPictographic(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
  for (const char32_t c : {U'A', U'\u00AA', U'\u2193', U'\u219A', U'\U0001F1E6', U'\U0001F3FB', U'\U0001FB00',
                           U'\U0001FFFE', U'\U0010FFFF'}) {
    EXPECT_FALSE(IsExtendedPictographic(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
}

// Every line of Unicode's emoji-test.txt (Debian unicode-data) is one
// cluster: the fully-qualified, minimally-qualified and unqualified forms,
// and the components. The fully-qualified ones, one after another, split
// back into themselves.
TEST(EmojiClusters, EveryEmojiOfUnicodesTestFileIsOneCluster) {
  std::ifstream file("/usr/share/unicode/emoji/emoji-test.txt");
  ASSERT_TRUE(file) << "emoji-test.txt of the unicode-data package is missing";
  std::u32string fullyQualified;
  std::vector<std::u32string> expected;
  std::size_t lines = 0;
  for (std::string line; std::getline(file, line);) {
    // Data lines carry the code points before the first ';'. Blank lines, '#' lines and lines with
    // no ';' are skipped, so group headers and comments are never counted.
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) {
      continue;
    }
    std::istringstream points(line.substr(0, semicolon));
    std::u32string sequence;
    for (std::string hex; points >> hex;) {
      // Each space-separated field, such as "1F469", is read in base 16 as one code point.
      sequence += static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    }
    ++lines;
    EXPECT_EQ(EmojiClusters(sequence).size(), 1u) << line;
    // Only fully-qualified lines are appended. Each must start a new cluster right after the
    // previous one, so the concatenation has to split into exactly the expected list.
    if (line.find("; fully-qualified") != std::string::npos) {
      fullyQualified += sequence;
      expected.push_back(sequence);
    }
  }
  // The lower bound keeps a truncated or wrong file from passing with only a few lines checked.
  EXPECT_GT(lines, 4000u);
  EXPECT_EQ(EmojiClusters(fullyQualified), expected);
}

}  // namespace
}  // namespace glyphory
