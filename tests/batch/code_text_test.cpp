#include "batch/code_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "batch/code_list.h"
#include "batch/export_code.h"
#include "platform/code_page.h"
#include "platform/int_text.h"
#include "platform/logfont.h"

namespace glyphory {
namespace {

constexpr std::uint8_t kRussian = RUSSIAN_CHARSET;
constexpr std::uint8_t kGreek = GREEK_CHARSET;

// A code list from a text file's characters: order of first appearance,
// repeats, BOM and line ends dropped, one-byte charsets encoded.
struct TextCase {
  const char* name;
  std::string text;  // UTF-8 bytes
  CodeKind kind;
  std::uint8_t charset;
  const char* list;     // the folded code list; nullptr: refused
  const char* message;  // a part of the refusal's message
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CodesFromText : public testing::TestWithParam<TextCase> {};

TEST_P(CodesFromText, GiveTheFoldedListOrARefusal) {
  const TextCase& c = GetParam();
  if (c.list != nullptr) {
    EXPECT_EQ(CodeListFromText(c.text, c.kind, c.charset), c.list);
    return;
  }
  try {
    (void)CodeListFromText(c.text, c.kind, c.charset);
    FAIL() << "refusal expected";
  } catch (const ECodeTextError& error) {
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodesFromText,
    testing::Values(
        TextCase{"BomCrlfAndRepeats", "\xEF\xBB\xBF" "baab\r\nc\r\nabc", CodeKind::CodePoint, kRussian, "98,97,99", ""},
        TextCase{"ConsecutiveCodesFold", "ABCDxyz", CodeKind::CodePoint, kRussian, "65-68,120-122", ""},
        TextCase{"CodePointsAbove255InHex", "Жж中😀", CodeKind::CodePoint, kRussian, "$416,$436,$4E2D,$1F600", ""},
        // Emoji sequences are entries of their own, once each, and break the ranges.
        TextCase{"EmojiSequencesAreEntries", "Aж中😀👩‍🌾🇺🇦1️⃣", CodeKind::CodePoint, kRussian,
                 "65,$436,$4E2D,$1F600,$1F469+$200D+$1F33E,$1F1FA+$1F1E6,49+$FE0F+$20E3", ""},
        TextCase{"RepeatedSequenceOnce", "👍🏽x👍🏽👍\n👍🏽", CodeKind::CodePoint, kRussian, "$1F44D+$1F3FD,120,$1F44D", ""},
        TextCase{"SequencesBreakRanges", "AB🇺🇦CD", CodeKind::CodePoint, kRussian, "65-66,$1F1FA+$1F1E6,67-68", ""},
        TextCase{"CombiningMarksStaySingle", "e\u0301", CodeKind::CodePoint, kRussian, "101,$301", ""},
        TextCase{"FoldingAcross255", "\xC3\xBF\xC4\x80", CodeKind::CodePoint, kRussian, "255-$100", ""},  // ÿĀ
        TextCase{"TabsAndControlsAreNoCharacters", "a\tb\x01", CodeKind::CodePoint, kRussian, "97-98", ""},
        TextCase{"RussianBytes", "АБВ ё", CodeKind::Byte, kRussian, "192-194,32,184", ""},
        TextCase{"GreekBytes", "Ωα", CodeKind::Byte, kGreek, "217,225", ""},
        TextCase{"EmptyText", "\xEF\xBB\xBF\r\n", CodeKind::CodePoint, kRussian, "", ""},
        TextCase{"CodePageLacksTheCharacters", "Aж中ж😀", CodeKind::Byte, kRussian, nullptr,
                 "'中' (U+4E2D), '😀' (U+1F600)"},
        TextCase{"ControlsAndDirectionMarksAreNamedByNumberOnly", "a\xC2\x85\xE2\x80\xAE\xC2\x9B", CodeKind::Byte,
                 kRussian, nullptr, "has no U+0085, U+202E, U+009B."},
        TextCase{"InvalidByteWithItsOffset", "ab\xFF" "c", CodeKind::CodePoint, kRussian, nullptr, "byte offset 2"},
        TextCase{"TruncatedSequence", "ab\xD0", CodeKind::CodePoint, kRussian, nullptr, "byte offset 2"},
        TextCase{"OffsetCountsTheBom", "\xEF\xBB\xBF" "a\xC0\x80", CodeKind::CodePoint, kRussian, nullptr,
                 "byte offset 4"},  // an overlong NUL
        TextCase{"EncodedSurrogate", "\xED\xA0\x80", CodeKind::CodePoint, kRussian, nullptr, "byte offset 0"},
        TextCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", CodeKind::CodePoint, kRussian, nullptr, "byte offset 0"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A text of very many characters the code page lacks: the refusal names the
// first few in order, counts the rest and holds no control character.
TEST(CodesFromText, ARefusalNamesTheFirstLackingCharactersAndCountsTheRest) {
  std::string text = "A";
  std::size_t lacking = 0;
  const std::array<char32_t, 256> bytes = CodePointsOfBytes(kRussian);
  for (char32_t c = 0x80; c < 0x30000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) {
      text += EncodeUtf8(c);
      lacking += std::find(bytes.begin(), bytes.end(), c) == bytes.end() ? 1 : 0;
    }
  }
  ASSERT_GT(lacking, kNamedLackingCharacters);
  try {
    (void)CodeListFromText(text, CodeKind::Byte, kRussian);
    FAIL() << "refusal expected";
  } catch (const ECodeTextError& error) {
    const std::string message = error.what();
    // Windows-1251 has none of the C1 controls, which come first.
    EXPECT_EQ(message, "The character set's code page has no U+0080, U+0081, U+0082, U+0083, U+0084, U+0085, U+0086, "
                       "U+0087 and " + std::to_string(lacking - kNamedLackingCharacters) + " more.");
  }
}

// The folded list expands back to the codes in their order.
TEST(CodesFromText, FoldedListExpandsToTheCodes) {
  const std::vector<std::int32_t> codes = {0x4E00, 0x4E01, 0x4E02, 65, 300, 32};
  const std::optional<CodeList> list = ParseCodeList(FoldCodes(codes));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (CodeList{"19968", "19969", "19970", "65", "$12C", "32"}));
}

// What an export code stands for under each kind.
struct CodePointCase {
  std::int32_t code;
  CodeKind kind;
  std::uint8_t charset;
  std::optional<char32_t> codePoint;
};

class ExportCodePoints : public testing::TestWithParam<CodePointCase> {};

TEST_P(ExportCodePoints, MapCodesToUnicode) {
  const CodePointCase& c = GetParam();
  EXPECT_EQ(ExportCodePoint(c.code, c.kind, CodePointsOfBytes(c.charset)), c.codePoint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportCodePoints,
    testing::Values(CodePointCase{0x41, CodeKind::CodePoint, DEFAULT_CHARSET, U'A'},
                    CodePointCase{0x4E2D, CodeKind::CodePoint, DEFAULT_CHARSET, U'\x4E2D'},
                    CodePointCase{0x1F600, CodeKind::CodePoint, DEFAULT_CHARSET, U'\x1F600'},
                    CodePointCase{0xD800, CodeKind::CodePoint, DEFAULT_CHARSET, std::nullopt},
                    CodePointCase{0x110000, CodeKind::CodePoint, DEFAULT_CHARSET, std::nullopt},
                    CodePointCase{31, CodeKind::CodePoint, DEFAULT_CHARSET, std::nullopt},
                    CodePointCase{192, CodeKind::Byte, RUSSIAN_CHARSET, U'\x410'},
                    CodePointCase{192, CodeKind::Byte, GREEK_CHARSET, U'\x390'},
                    CodePointCase{0xF0, CodeKind::Byte, SYMBOL_CHARSET, U'\xF0'},
                    CodePointCase{0x98, CodeKind::Byte, RUSSIAN_CHARSET, std::nullopt},  // unassigned
                    CodePointCase{300, CodeKind::Byte, RUSSIAN_CHARSET, std::nullopt}));

// The list of every character a face has: DejaVu Sans has Latin, Cyrillic
// and more, none of the drawn-never codes, and in a one-byte charset the
// bytes whose characters it has.
TEST(CodesOfFace, ListEveryCharacterTheFaceHas) {
  const LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, DEFAULT_CHARSET);
  const std::string unicode = CodeListOfFace(record, CodeKind::CodePoint);
  ASSERT_EQ(unicode.rfind("32-126,", 0), 0u) << unicode.substr(0, 40);
  const std::optional<CodeList> codes = ParseCodeList(unicode);
  ASSERT_TRUE(codes.has_value());
  std::vector<std::int32_t> numbers;
  for (const std::string& entry : *codes) {
    numbers.push_back(StrToInt(entry));  // "$4E00" as typed, range entries in decimal
  }
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  for (const std::int32_t expected : {0x410, 0x44F, 0x20AC, 0x2588}) {  // А я € █
    EXPECT_TRUE(std::binary_search(numbers.begin(), numbers.end(), expected)) << expected;
  }
  for (const std::int32_t never : {0x1F, 0xD800, 0x4E00}) {  // a control, a surrogate, a CJK ideograph
    EXPECT_FALSE(std::binary_search(numbers.begin(), numbers.end(), never)) << never;
  }

  const LOGFONT russian = ComposeLogFont("DejaVu Sans", false, false, RUSSIAN_CHARSET);
  const std::string bytes = CodeListOfFace(russian, CodeKind::Byte);
  EXPECT_EQ(bytes.rfind("32-126,", 0), 0u) << bytes;
  // All but DEL and 152, the byte the code page leaves empty.
  EXPECT_EQ(bytes, "32-126,128-151,153-255");
}

}  // namespace
}  // namespace glyphory
