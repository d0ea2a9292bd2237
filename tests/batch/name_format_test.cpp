#include "batch/name_format.h"

#include <gtest/gtest.h>

#include "batch/glyph_pipeline.h"

namespace glyphory {
namespace {

struct FormatCase {
  const char* format;
  std::int32_t number;
  const char* expected;  // nullptr: the format is refused
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << "\" " << c.number; }

const FormatCase kFormatCases[] = {
    {"%0.4d", 65, "0065"},
    {"%0.4d", 7, "0007"},
    {"%0.4d", -5, "-0005"},
    {"%0.4d", 12345, "12345"},
    {"%d", 65, "65"},
    {"%x", 65, "41"},
    {"%x", 255, "FF"},
    {"%x", -1, "FFFFFFFF"},
    {"%u", -1, "4294967295"},
    {"%d", INT32_MIN, "-2147483648"},
    {"char%.3d", 65, "char065"},
    {"%5d", 65, "   65"},
    {"%-5d|", 65, "65   |"},
    {"%6.3d", -7, "  -007"},
    {"100%%_%d", 3, "100%_3"},
    {"plain", 3, "plain"},
    {"%.0d", 0, "0"},
    {"%s", 65, nullptr},
    {"%f", 65, nullptr},
    {"%", 65, nullptr},
    {"%5", 65, nullptr},
    {"%d%d", 65, nullptr},
    {"%*d", 65, nullptr},
    {"%999d", 65, nullptr},
};

class NameFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NameFormat, FormatsOrRefuses) {
  const FormatCase& c = GetParam();
  if (c.expected == nullptr) {
    EXPECT_THROW((void)FormatNumber(c.format, c.number), ENameFormatError);
  } else {
    EXPECT_EQ(FormatNumber(c.format, c.number), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NameFormat, testing::ValuesIn(kFormatCases));

}  // namespace
}  // namespace glyphory

namespace glyphory {
namespace {

// PNG names: a width with a leading zero pads with zeros (as C's printf does),
// numbers beyond 32 bits (a code plus a large offset) keep their value; the
// BMP reading of the same formats is unchanged.
struct PngNameCase {
  const char* format;
  std::int32_t code;
  std::int32_t offset;
  const char* expected;
};

void PrintTo(const PngNameCase& c, std::ostream* os) { *os << '"' << c.format << "\" " << c.code; }

class PngNames : public testing::TestWithParam<PngNameCase> {};

TEST_P(PngNames, FormatCodePlusOffset) {
  const PngNameCase& c = GetParam();
  EXPECT_EQ(PngName(c.code, c.offset, c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngNames,
    testing::Values(PngNameCase{"%d", 65, 2048, "2113.png"},             // today's names
                    PngNameCase{"%04X", 0x410, 0, "0410.png"},           // Cyrillic А, per-glyph folders
                    PngNameCase{"%04X", 0x1F600, 0, "1F600.png"},        // wider than the width
                    PngNameCase{"%04x", 0x4E2D, 0, "4E2D.png"},          // hex digits are upper case
                    PngNameCase{"u%05d", 65, 0, "u00065.png"},
                    PngNameCase{"%-4X|", 10, 0, "A   |.png"},            // "-" pads with blanks
                    PngNameCase{"%06.3d", 7, 0, "   007.png"},           // a precision wins, as in C
                    PngNameCase{"%05d", -7, 0, "-0007.png"},             // zeros after the sign
                    PngNameCase{"%d", 255, INT32_MAX, "2147483902.png"},  // beyond 32 bits
                    PngNameCase{"%X", 255, INT32_MAX, "800000FE.png"}));

TEST(PngNames, RefuseNamesOutsideTheFolderAndFormatsOfAnotherKind) {
  EXPECT_THROW((void)PngName(65, 0, "../%d"), EOutputNameError);
  EXPECT_THROW((void)PngName(65, 0, "%s"), ENameFormatError);
}

TEST(NameFormat, BmpNamesKeepReadingALeadingZeroAsWidth) {
  EXPECT_EQ(FormatNumber("%04d", 65), "  65");
  EXPECT_EQ(FormatNumber("%04d", 65, ZeroFlag::Pads), "0065");
}

}  // namespace
}  // namespace glyphory
