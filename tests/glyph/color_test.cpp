/*
 * Pins the colour arithmetic to a reference table: ToGray's weighted sum and rounding,
 * DarkenPercent, InvertColor and TintBlend. Each row stores a lambda and its expected colour, and
 * the parameterized test only calls it. Further tests cover the gray fixed points, the dropped
 * high bits, system colour lookup, the white-base refusal, MulDiv's rounding and failure value,
 * and GetSysColor's index range.
 */
#include "glyph/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/desktop.h"

namespace glyphory {
namespace {

constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return PackRGB(r, g, b); }
constexpr TColor Gray(std::uint32_t v) { return PackRGB(v, v, v); }

// compute is a plain function pointer; the captureless lambdas in the table convert to it.
struct ColorCase {
  const char* call;
  TColor (*compute)();
  TColor expected;
};

// Every row of the colour arithmetic's reference table.
const ColorCase kColorCases[] = {
    {"ToGray(0,0,0)", [] { return ToGray(Rgb(0, 0, 0)); }, Gray(0)},
    {"ToGray(255,255,255)", [] { return ToGray(Rgb(255, 255, 255)); }, Gray(255)},
    {"ToGray(128,128,128)", [] { return ToGray(Rgb(128, 128, 128)); }, Gray(128)},
    {"ToGray(255,0,0) tie to even", [] { return ToGray(Rgb(255, 0, 0)); }, Gray(76)},
    {"ToGray(0,255,0)", [] { return ToGray(Rgb(0, 255, 0)); }, Gray(150)},
    {"ToGray(0,0,255)", [] { return ToGray(Rgb(0, 0, 255)); }, Gray(28)},
    {"ToGray(200,100,50) tie to even", [] { return ToGray(Rgb(200, 100, 50)); }, Gray(124)},
    {"ToGray(16,37,17) extended sum", [] { return ToGray(Rgb(16, 37, 17)); }, Gray(29)},
    {"ToGray(0,5,5) extended sum", [] { return ToGray(Rgb(0, 5, 5)); }, Gray(3)},
    {"ToGray(255,255,254) near-white", [] { return ToGray(Rgb(255, 255, 254)); }, Gray(255)},
    {"DarkenPercent(gray 128, 40)", [] { return DarkenPercent(Gray(128), 40); }, Gray(77)},
    {"DarkenPercent((200,100,50), 40)", [] { return DarkenPercent(Rgb(200, 100, 50), 40); }, Rgb(120, 60, 30)},
    {"DarkenPercent(gray 1, 50) half up", [] { return DarkenPercent(Gray(1), 50); }, Gray(0)},
    {"DarkenPercent(c, 0)", [] { return DarkenPercent(Rgb(12, 200, 99), 0); }, Rgb(12, 200, 99)},
    {"DarkenPercent(c, 100)", [] { return DarkenPercent(Rgb(12, 200, 99), 100); }, Gray(0)},
    {"DarkenPercent(gray 200, 150) wraps", [] { return DarkenPercent(Gray(200), 150); }, Gray(156)},
    {"InvertColor(200,100,50)", [] { return InvertColor(Rgb(200, 100, 50)); }, Rgb(55, 155, 205)},
    {"TintBlend(black, black, g)", [] { return TintBlend(clBlack, clBlack, Rgb(10, 20, 30)); }, Rgb(10, 20, 30)},
    {"TintBlend(black, white, g)", [] { return TintBlend(clBlack, clWhite, Rgb(10, 20, 30)); }, clWhite},
    {"TintBlend(black, s, black)", [] { return TintBlend(clBlack, Rgb(40, 50, 60), clBlack); }, Rgb(40, 50, 60)},
    {"TintBlend(black, gray 77, red)", [] { return TintBlend(clBlack, Gray(77), Rgb(255, 0, 0)); }, Rgb(255, 77, 77)},
    {"TintBlend(black, gray 128, gray 128)", [] { return TintBlend(clBlack, Gray(128), Gray(128)); }, Gray(192)},
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.call; }

class ColorTable : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorTable, GivesTheReferenceResult) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(c.compute(), c.expected) << c.call;
}

INSTANTIATE_TEST_SUITE_P(ReferenceRows, ColorTable, testing::ValuesIn(kColorCases));

TEST(ToGray, MapsEveryPureGrayToItselfAndIgnoresHighBits) {
  for (std::uint32_t v = 0; v < 256; ++v) {
    EXPECT_EQ(ToGray(Gray(v)), Gray(v)) << v;
    // The weighted sum at extended precision, which grays are spared, gives
    // the gray back as well.
    const long double value = v;
    // Sums in the same order as the extended-sum rows, the first two products and then the third.
    // nearbyintl rounds in the current mode, which is ties to even by default.
    const long double luminance = (value * 0.3L + value * 0.59L) + value * 0.11L;
    EXPECT_EQ(static_cast<std::uint32_t>(std::nearbyintl(luminance)), v);
  }
  // Bits above the 24 colour bits are dropped before the sum.
  EXPECT_EQ(ToGray(0xFF000000u | Rgb(7, 7, 7)), Gray(7));
  EXPECT_EQ(ToGray(0xFF000000u | Rgb(255, 0, 0)), Gray(76));
}

TEST(DarkenPercent, LooksUpSystemColours) {
  // Bit 31 names system colour 5 (window background, white in the classic scheme).
  EXPECT_EQ(DarkenPercent(0x80000005u, 0), GetSysColor(5));
  // The system colour is looked up before darkening, so both calls agree.
  EXPECT_EQ(DarkenPercent(0x80000005u, 40), DarkenPercent(GetSysColor(5), 40));
}

TEST(TintBlend, RejectsAWhiteBase) {
  // A white base is refused with std::domain_error rather than given a colour.
  EXPECT_THROW((void)TintBlend(clWhite, clBlack, clBlack), std::domain_error);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailures) {
  // The rows match a rounded a × b / c: 10 × 96 / 72 = 13.3 gives 13, and 20 × 96 / 72 = 26.7
  // gives 27. Halves go away from zero: 0.5 to 1, -0.5 to -1 and -1.5 to -2.
  EXPECT_EQ(MulDiv(12, 96, 72), 16);
  EXPECT_EQ(MulDiv(10, 96, 72), 13);
  EXPECT_EQ(MulDiv(20, 96, 72), 27);
  EXPECT_EQ(MulDiv(1, 1, 2), 1);
  EXPECT_EQ(MulDiv(-1, 1, 2), -1);
  EXPECT_EQ(MulDiv(1, -3, 2), -2);
  EXPECT_EQ(MulDiv(1, 1, 3), 0);
  EXPECT_EQ(MulDiv(2, 1, 3), 1);
  // A zero divisor and a quotient beyond int32 both give -1.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, 1), -1);
  // Here the product overflows 32 bits but the quotient fits, so the product must be held wider.
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
}

TEST(GetSysColor, UnknownIndexGivesZero) {
  // Indexes out of range give 0 rather than failing.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(200), 0u);
  EXPECT_EQ(GetSysColor(5), clWhite);
}

}  // namespace
}  // namespace glyphory
