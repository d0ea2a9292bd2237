// Kerning against HarfBuzz's own shaping tool: for every ordered pair of the
// default code list (decoded through Windows-1251), hb-shape's advance with
// the `kern` feature minus without it, scaled to pixels, must be what the
// kerning source gives. Run for DejaVu Sans, a copy without its old `kern`
// table (so only GPOS can give pairs), a copy without GPOS (so only the
// `kern` table can), and a face without kerning.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch/code_text.h"
#include "cli_process.h"
#include "platform/code_page.h"
#include "platform/kerning.h"
#include "test_support.h"

namespace glyphory {
namespace {

constexpr double kPixelsPerEm = 19.0;
constexpr double kUnitsPerEm = 2048.0;  // DejaVu's em

std::vector<char32_t> DefaultCodePoints() {
  const auto table = DecodeTable("CP1251");
  std::vector<int> codes;
  for (int c = 32; c <= 126; ++c) codes.push_back(c);
  for (int c : {168, 176, 184}) codes.push_back(c);
  for (int c = 192; c <= 255; ++c) codes.push_back(c);
  std::vector<char32_t> points;
  for (int c : codes) points.push_back(table[static_cast<std::size_t>(c)]);
  return points;
}

// The summed advance of every line of `textFile`, as hb-shape shapes it.
std::vector<long> ShapedAdvances(const std::string& font, const std::string& textFile, const char* features) {
  const test::ProcessEnd end = test::RunProgram(
      "/usr/bin/env", {"hb-shape", "--no-glyph-names", "--no-clusters", std::string("--features=") + features,
                       "--text-file=" + textFile, font});
  EXPECT_TRUE(end.exited && end.status == 0) << end.output;
  std::vector<long> sums;
  std::istringstream lines(end.output);
  for (std::string line; std::getline(lines, line);) {
    long sum = 0;
    // Each glyph reads name=cluster+advance: add the number after every "+".
    for (std::size_t plus = line.find('+'); plus != std::string::npos; plus = line.find('+', plus + 1)) {
      char* stop = nullptr;
      const long advance = std::strtol(line.c_str() + plus + 1, &stop, 10);
      if (stop != line.c_str() + plus + 1) {
        sum += advance;
      }
    }
    sums.push_back(sum);
  }
  return sums;
}

// The non-zero pixel adjustments hb-shape gives for every ordered pair.
std::map<std::pair<char32_t, char32_t>, std::int32_t> HbShapePairs(const std::string& font,
                                                                   const std::vector<char32_t>& points,
                                                                   const test::TempDir& dir) {
  std::string text;
  std::vector<std::pair<char32_t, char32_t>> pairs;
  for (char32_t a : points) {
    for (char32_t b : points) {
      text += EncodeUtf8(a) + EncodeUtf8(b) + "\n";
      pairs.emplace_back(a, b);
    }
  }
  test::WriteFileBytes(dir.File("pairs.txt"), text);
  const std::vector<long> with = ShapedAdvances(font, dir.File("pairs.txt"), "kern");
  const std::vector<long> without = ShapedAdvances(font, dir.File("pairs.txt"), "-kern");
  EXPECT_EQ(with.size(), pairs.size());
  EXPECT_EQ(without.size(), pairs.size());
  std::map<std::pair<char32_t, char32_t>, std::int32_t> result;
  for (std::size_t i = 0; i < pairs.size() && i < with.size() && i < without.size(); ++i) {
    const auto pixels = static_cast<std::int32_t>(std::lround((with[i] - without[i]) * kPixelsPerEm / kUnitsPerEm));
    if (pixels != 0) result[pairs[i]] = pixels;
  }
  return result;
}

std::map<std::pair<char32_t, char32_t>, std::int32_t> OurPairs(const std::string& font,
                                                               const std::vector<char32_t>& points) {
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(font)), 0, kPixelsPerEm);
  std::map<std::pair<char32_t, char32_t>, std::int32_t> result;
  for (const PairAdjustment& pair : source.Pairs(points)) {
    result[{pair.first, pair.second}] = pair.amount;
  }
  return result;
}

// A copy of DejaVu Sans without the named tables, made with fontTools.
std::string CopyWithout(const test::TempDir& dir, const std::string& tables) {
  const std::string copy = dir.File("copy.ttf");
  const test::ProcessEnd end = test::RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\nfor t in sys.argv[3].split(','):\n"
       "    del f[t]\nf.save(sys.argv[2])\n",
       test::TestFontPath(), copy, tables});
  EXPECT_TRUE(end.exited && end.status == 0) << end.output;
  return copy;
}

struct FontCase {
  const char* name;
  const char* removedTables;  // empty: the font as installed
  const char* file;
  bool hasKerning;
};

class KerningAgainstHbShape : public ::testing::TestWithParam<FontCase> {};

TEST_P(KerningAgainstHbShape, EveryPairEqualsShaping) {
  const FontCase& c = GetParam();
  const test::TempDir dir;
  const std::string font =
      std::string(c.removedTables).empty() ? test::TestFontPath(c.file) : CopyWithout(dir, c.removedTables);
  const std::vector<char32_t> points = DefaultCodePoints();
  const auto expected = HbShapePairs(font, points, dir);
  const auto ours = OurPairs(font, points);
  EXPECT_EQ(ours, expected);
  if (c.hasKerning) {
    EXPECT_GT(ours.size(), 100u);
    EXPECT_LT((ours.count({U'A', U'V'}) ? ours.at({U'A', U'V'}) : 0), 0) << "A V kerns closer";
  } else {
    EXPECT_TRUE(ours.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, KerningAgainstHbShape,
                         ::testing::Values(FontCase{"AsInstalled", "", "DejaVuSans.ttf", true},
                                           FontCase{"GposOnly", "kern", "DejaVuSans.ttf", true},
                                           FontCase{"KernTableOnly", "GPOS", "DejaVuSans.ttf", true},
                                           FontCase{"NoKerning", "", "DejaVuSansMono.ttf", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KerningParticipants, OnlyKernedGlyphsAreShaped) {
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(test::TestFontPath())), 0,
                             kPixelsPerEm);
  const std::vector<char32_t> points = DefaultCodePoints();
  const std::vector<char32_t> participants = source.Participants(points);
  EXPECT_LT(participants.size(), points.size());
  EXPECT_NE(std::find(participants.begin(), participants.end(), U'A'), participants.end());
  const KerningSource mono(
      std::make_shared<const std::string>(test::ReadFileBytes(test::TestFontPath("DejaVuSansMono.ttf"))), 0,
      kPixelsPerEm);
  EXPECT_TRUE(mono.Participants(points).empty());
}

}  // namespace
}  // namespace glyphory
