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

// A copy of a face whose only kerning is one class-based lookup, in one of
// the shapes class_kerning_font.py makes.
std::string ClassKerningFont(const test::TempDir& dir, const std::string& shape,
                             const std::string& source = test::TestFontPath()) {
  const std::string copy = dir.File(shape + ".ttf");
  const test::ProcessEnd end = test::RunProgram(
      "/usr/bin/python3", {GLYPHORY_SOURCE_DIR "/tests/metrics/class_kerning_font.py", shape, source, copy});
  EXPECT_TRUE(end.exited && end.status == 0) << end.output;
  return copy;
}

class ClassKerningAgainstHbShape : public ::testing::TestWithParam<const char*> {};

TEST_P(ClassKerningAgainstHbShape, EveryPairEqualsShaping) {
  const test::TempDir dir;
  const std::string font = ClassKerningFont(dir, GetParam());
  const std::vector<char32_t> points = DefaultCodePoints();
  const auto ours = OurPairs(font, points);
  EXPECT_EQ(ours, HbShapePairs(font, points, dir));
  EXPECT_FALSE(ours.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClassKerningAgainstHbShape, ::testing::Values("class0", "every"));

TEST(ClassKerning, TheSecondClassZeroKernsEveryGlyphNoClassLists) {
  const test::TempDir dir;
  const auto ours = OurPairs(ClassKerningFont(dir, "class0"), DefaultCodePoints());
  const auto pixels = [](double units) { return static_cast<std::int32_t>(std::lround(units * kPixelsPerEm / kUnitsPerEm)); };
  // x, 7 and Я are in no class: the second class 0.
  for (const char32_t second : {U'x', U'7', U'Я'}) {
    EXPECT_EQ(ours.count({U'T', second}) ? ours.at({U'T', second}) : 0, pixels(-400)) << static_cast<int>(second);
    EXPECT_EQ(ours.count({U'A', second}), 0u) << "A kerns only with its listed class";
  }
  EXPECT_EQ(ours.at({U'V', U'o'}), pixels(-250));
  EXPECT_EQ(ours.at({U'A', U'e'}), pixels(120));
}

// Every code point of the face's character map below U+10000.
std::vector<char32_t> MappedPoints(const KerningSource& source) {
  std::vector<char32_t> points;
  for (char32_t c = 0x20; c < 0x10000; ++c) {
    if (source.Maps(c)) {
      points.push_back(c);
    }
  }
  return points;
}

TEST(ClassKerning, PairsPastTheCapAreRefusedNamingTheSwitch) {
  const test::TempDir dir;
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(ClassKerningFont(dir, "dense"))),
                             0, kPixelsPerEm);
  const std::vector<char32_t> points = MappedPoints(source);
  ASSERT_GT(points.size() * points.size(), 2'000'000u) << "more pairs than the cap";
  try {
    (void)source.Pairs(points);
    FAIL() << "kerning past the cap was not refused";
  } catch (const EKerningTooLarge& error) {
    EXPECT_NE(std::string(error.what()).find("--no-kerning"), std::string::npos) << error.what();
  }
}

TEST(ClassKerning, ALookupCoveringEveryGlyphIsShapedByClass) {
  const test::TempDir dir;
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(ClassKerningFont(dir, "every"))),
                             0, kPixelsPerEm);
  // Letters of three scripts: no marks, which are shaped with every point.
  std::vector<char32_t> points;
  for (const char32_t c : MappedPoints(source)) {
    if ((c >= 0x41 && c <= 0x24F) || (c >= 0x386 && c <= 0x3FF) || (c >= 0x400 && c <= 0x52F)) {
      points.push_back(c);
    }
  }
  int polls = 0;
  const std::vector<PairAdjustment> pairs = source.Pairs(points, [&] { ++polls; });
  // A twelfth of the ordered pairs kern (first class 1 of 4, second 2 of 3),
  // found with a few shapings for every kind of glyph rather than one for
  // every pair (the polls count the shapings by the thousand).
  EXPECT_GT(pairs.size(), points.size() * points.size() / 20);
  EXPECT_LT(static_cast<std::size_t>(polls) * 1024, points.size() * points.size() / 4);
  for (std::size_t i = 0; i < pairs.size(); i += 997) {
    EXPECT_EQ(pairs[i].amount, source.PairPixels(pairs[i].first, pairs[i].second))
        << std::hex << static_cast<int>(pairs[i].first) << " " << static_cast<int>(pairs[i].second);
  }
}

TEST(ClassKerning, AStopRequestAbandonsTheWork) {
  const test::TempDir dir;
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(test::TestFontPath())), 0,
                             kPixelsPerEm);
  struct Stopped {};
  EXPECT_THROW((void)source.Pairs(MappedPoints(source), [] { throw Stopped{}; }), Stopped);
}

// Real faces, with their substitutions (ligatures, Arabic forms), marks,
// spaces and mirrored brackets: shaping one pair for each two kinds of glyph
// gives what shaping every pair does.
std::vector<PairAdjustment> PairsOneByOne(const KerningSource& source, const std::vector<char32_t>& points) {
  std::vector<PairAdjustment> pairs;
  for (const char32_t first : points) {
    for (const char32_t second : points) {
      const std::int32_t pixels = source.PairPixels(first, second);
      if (pixels != 0) {
        pairs.push_back({first, second, pixels});
      }
    }
  }
  return pairs;
}

class KindsAgainstEveryPair : public ::testing::TestWithParam<const char*> {};

TEST_P(KindsAgainstEveryPair, EqualLists) {
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(GetParam())), 0, kPixelsPerEm);
  std::vector<char32_t> points;
  const auto add = [&](char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) {
      if (source.Maps(c)) {
        points.push_back(c);
      }
    }
  };
  add(0x20, 0x17F);    // Latin, with f, i, l of the ligatures
  add(0x300, 0x30F);   // combining marks
  add(0x391, 0x3C9);   // Greek
  add(0x410, 0x44F);   // Cyrillic
  add(0x5D0, 0x5EA);   // Hebrew (right to left)
  add(0x621, 0x64A);   // Arabic (joining forms)
  add(0x2000, 0x2015); // spaces and dashes
  add(0x4E00, 0x4EFF); // CJK
  add(0xFB00, 0xFB04); // ligatures encoded as characters
  ASSERT_GT(points.size(), 250u);
  EXPECT_EQ(source.Pairs(points), PairsOneByOne(source, points));
}

INSTANTIATE_TEST_SUITE_P(Faces, KindsAgainstEveryPair,
                         ::testing::Values("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
                                           "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
                                           "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
                         [](const auto& info) {
                           std::string name = std::string(info.param).substr(std::string(info.param).rfind('/') + 1);
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace glyphory
