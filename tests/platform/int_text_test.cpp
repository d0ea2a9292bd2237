/*
 * Checks the text-to-integer conversions against one table. Each text either converts to the
 * listed value through both the optional-returning and the throwing form, or fails in both, with
 * the throwing form naming the text in its message. A separate test pins the hexadecimal
 * formatter's padding and letter case.
 */
#include "platform/int_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace glyphory {
namespace {

struct IntTextCase {
  const char* text;
  std::optional<std::int32_t> value;  // nothing: the conversion fails
};

// Lets gtest name a failing case by its quoted text instead of dumping the struct's bytes.
void PrintTo(const IntTextCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

// Hex texts take the whole 32-bit pattern, so "$FFFFFFFF" reads as -1 and "$80000000" as
// INT32_MIN, while decimal "2147483648" fails. Leading zeros never count toward the width, so
// "$000000000FF" is 255.
const IntTextCase kIntTextCases[] = {
    {"0", 0},
    {"65", 65},
    {"065", 65},
    {"+65", 65},
    {"-65", -65},
    {"   65", 65},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000000000000000042", 42},
    {"$41", 65},
    {"x41", 65},
    {"X41", 65},
    {"0x41", 65},
    {"0X41", 65},
    {"$ff", 255},
    {"$fF", 255},
    {"-$10", -16},
    {"+0x10", 16},
    {"  $7FFFFFFF", INT32_MAX},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"$FF00000F", static_cast<std::int32_t>(0xFF00000Fu)},
    {"$000000000FF", 255},
    // Failures.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"65 ", std::nullopt},
    {"6 5", std::nullopt},
    {"\t65", std::nullopt},
    {"- 65", std::nullopt},
    {"--65", std::nullopt},
    {"+-65", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$100000000", std::nullopt},
    {"$G", std::nullopt},
    {"0$10", std::nullopt},
    {"00x10", std::nullopt},
    {"1e3", std::nullopt},
    {"abc", std::nullopt},
    {"65\n", std::nullopt},
};

class IntTextTable : public testing::TestWithParam<IntTextCase> {};

TEST_P(IntTextTable, ConvertsOrFailsWithTheText) {
  const IntTextCase& c = GetParam();
  // Both forms must agree: a value here means StrToInt returns the same value, and nothing means
  // it throws.
  EXPECT_EQ(TryStrToInt(c.text), c.value);
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value);
  } else {
    try {
      (void)StrToInt(c.text);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(c.text) + "' is not a valid integer value");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntTextTable, testing::ValuesIn(kIntTextCases));

// Hexadecimal digits: zero is one digit, padding only up to `least`, the
// case asked for, the whole 32-bit range.
TEST(IntToHex, GivesTheDigitsPaddedInTheCaseAsked) {
  struct Case {
    std::uint64_t value;
    std::size_t least;
    bool lowerCase;
    const char* digits;
  };
  // The width is a minimum, never a cap: 0x1F469 with least 4 still gives five digits, and 0 with
  // least 1 gives the single digit "0".
  for (const Case& c : {Case{0, 1, false, "0"}, Case{0, 4, false, "0000"}, Case{0x41, 4, false, "0041"},
                        Case{0x1F469, 4, false, "1F469"}, Case{0x1F469, 1, true, "1f469"},
                        Case{0xFE0F, 1, true, "fe0f"}, Case{0xFFFFFFFF, 1, false, "FFFFFFFF"}}) {
    EXPECT_EQ(IntToHex(c.value, c.least, c.lowerCase), c.digits);
  }
}

}  // namespace
}  // namespace glyphory
