/*
 * Checks code-list texts against the entries they expand to. One table drives ExpandCodes,
 * ParseCodeList and CodeListRefusal together, so each text either yields its entries with no
 * message and an empty refusal, or yields nothing, reports the one error message once, parses to
 * no value and gets a refusal text. A second table pins the wording of refusals. The sequence
 * tests check that "+"-joined entries read back to their codes and that SequenceEntry writes what
 * SequenceCodes reads.
 */
#include "batch/code_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace glyphory {
namespace {

// Decimal texts first..last.
CodeList Seq(int first, int last) {
  CodeList list;
  // Yields nothing when first exceeds last. Seq(0, 0x10FFFF) builds all 1114112 decimal texts for
  // the limit case.
  for (int code = first; code <= last; ++code) {
    list.push_back(std::to_string(code));
  }
  return list;
}

CodeList Join(std::vector<CodeList> parts) {
  // Keeps the parts' order and any duplicates, since expansion keeps both.
  CodeList all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The entries are only compared when the text does not fail; failing cases leave them empty.
struct ExpandCase {
  const char* name;
  std::string text;
  bool fails;
  CodeList entries;  // expected entries when the expansion succeeds
};

// Quotes the text so that leading or trailing blanks show in a failing test's name.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name << " '" << c.text << "'"; }

// Rules the table fixes: only a range is rewritten in decimal, while a single item stays as typed
// (hex, blanks, leading zeros, words). A blank may precede the first number or follow the hyphen,
// but not precede the hyphen or follow the end. One bad item empties the whole list. The
// 1114112-entry limit counts across all items.
const ExpandCase kExpandCases[] = {
    {"default list", "32-126,168,176,184,192-255", false,
     Join({Seq(32, 126), {"168", "176", "184"}, Seq(192, 255)})},
    {"single", "65", false, {"65"}},
    {"empty items", "65,,66,", false, {"65", "66"}},
    {"leading comma", ",65", false, {"65"}},
    {"only commas", ",,,", false, {}},
    {"empty text", "", false, {}},
    {"reversed range", "70-65", false, {}},
    {"reversed range between items", "1,70-65,2", false, {"1", "2"}},
    {"one-code range", "65-65", false, {"65"}},
    {"blank before range", " 65-70", false, Seq(65, 70)},
    {"blank after hyphen", "65- 70", false, Seq(65, 70)},
    {"blank before hyphen", "65 -70", true, {}},
    {"blank after range end", "65-70 ", true, {}},
    {"hex range", "$41-$43", false, {"65", "66", "67"}},
    {"0x range", "0x41-0X42", false, {"65", "66"}},
    {"hex single kept", "$41", false, {"$41"}},
    {"open end", "65-", true, {}},
    {"open start", "-70", true, {}},
    {"double hyphen", "65--70", true, {}},
    {"second hyphen ends range", "1-5-9", false, Seq(1, 5)},
    {"second hyphen, junk after", "1-3-x", false, Seq(1, 3)},
    {"word kept", "abc", false, {"abc"}},
    {"leading blank kept", " 65", false, {" 65"}},
    {"trailing blank kept", "65 ", false, {"65 "}},
    {"blank-only item kept", " ", false, {" "}},
    {"leading zeros kept", "065,65", false, {"065", "65"}},
    {"duplicates and order kept", "66,65,65-66", false, {"66", "65", "65", "66"}},
    {"bad range drops the good part", "65,66,x-70", true, {}},
    {"wide range", "0-1000", false, Seq(0, 1000)},
    {"negative range through hex", "$FFFFFFFE-1", false, {"-2", "-1", "0", "1"}},
    {"line breaks separate like commas", "65\r\n66\n67\r68", false, {"65", "66", "67", "68"}},
    {"exactly the entry limit: all of Unicode", "0-$10FFFF", false, Seq(0, 0x10FFFF)},
    {"one range past the limit", "0-$110000", true, {}},
    {"limit reached by several items", "0-$10FFFF,x", true, {}},
    {"huge range", "0-2000000000", true, {}},
    {"full 32-bit range", "-$7FFFFFFF-$7FFFFFFF", true, {}},
};

class ExpandCodesTable : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandCodesTable, GivesTheEntriesOrFailsWithTheMessage) {
  const ExpandCase& c = GetParam();
  std::vector<std::string> messages;
  // Collects every reported message, so a second report would break the size check below.
  const CodeList list = ExpandCodes(c.text, [&](const std::string& m) { messages.push_back(m); });
  if (c.fails) {
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kCodeListErrorMessage);
    // The three entry points must refuse exactly the same texts.
    EXPECT_FALSE(ParseCodeList(c.text).has_value());
    EXPECT_FALSE(CodeListRefusal(c.text).empty());
  } else {
    EXPECT_TRUE(messages.empty());
    // Compared in order and with repeats, since expansion neither sorts nor deduplicates.
    EXPECT_EQ(list, c.entries);
    EXPECT_EQ(CodeListRefusal(c.text), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandCodesTable, testing::ValuesIn(kExpandCases));

struct RefusalCase {
  const char* name;
  std::string text;
  std::string refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CodeListRefusals : public testing::TestWithParam<RefusalCase> {};

// What a refused list is told: the item that is no range, shown printably and
// short, or the list's size and the limit.
TEST_P(CodeListRefusals, SayWhyTheListIsRefused) {
  const RefusalCase& c = GetParam();
  // Worked limits: "0-$110000" is 0..1114112, 1114113 codes. "1-1000000,1-114112,65,66" is 1000000
  // + 114112 + 2 = 1114114. A bad item that comes before the limit is passed is named instead of
  // the count.
  EXPECT_EQ(CodeListRefusal(c.text), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeListRefusals,
    testing::Values(
        RefusalCase{"one past the limit", "0-$110000",
                    "the code list would hold 1114113 codes; one list holds at most 1114112, the whole Unicode code space"},
        RefusalCase{"limit reached by several items", "1-1000000,1-114112,65,66",
                    "the code list would hold 1114114 codes; one list holds at most 1114112, the whole Unicode code space"},
        RefusalCase{"first bad range named", "65,x-70,y-", "'x-70' is not a range of two whole numbers"},
        RefusalCase{"bad range before the limit", "a-1,1-2000000", "'a-1' is not a range of two whole numbers"},
        RefusalCase{"control bytes shown as ?", "\x1B[2J-\x7F", "'?[2J-?' is not a range of two whole numbers"},
        RefusalCase{"long item cut", std::string(100, 'x').append("-1"),
                    std::string(1, '\'').append(40, 'x').append("...' is not a range of two whole numbers")}),
    [](const testing::TestParamInfo<RefusalCase>& info) {
      // Test names may hold only letters, digits and underscores, so "control bytes shown as ?"
      // becomes "control_bytes_shown_as__".
      std::string name;
      for (const char c : std::string(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

TEST(ExpandCodes, DefaultListHas162Entries) {
  // 95 codes in 32-126, 3 singles and 64 in 192-255 make 162.
  EXPECT_EQ(ExpandCodes("32-126,168,176,184,192-255", {}).size(), 162u);
}

}  // namespace
}  // namespace glyphory

namespace glyphory {
namespace {

// Entries that name an emoji sequence: integer texts joined by "+"; any other
// entry is no sequence and stays what it was (a single code, or no number).
struct SequenceCase {
  const char* entry;
  std::vector<std::int32_t> codes;  // empty: no sequence
};

class SequenceEntries : public testing::TestWithParam<SequenceCase> {};

// No value for a lone code, an empty entry, or a "+" with nothing or a non-number on either side.
// A blank before a part, as in " 65+ $42", is accepted.
TEST_P(SequenceEntries, GiveTheirCodesOrNothing) {
  const SequenceCase& c = GetParam();
  const auto codes = SequenceCodes(c.entry);
  if (c.codes.empty()) {
    EXPECT_FALSE(codes.has_value());
    return;
  }
  ASSERT_TRUE(codes.has_value());
  EXPECT_EQ(*codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceEntries,
    testing::Values(SequenceCase{"$1F469+$200D+$1F33E", {0x1F469, 0x200D, 0x1F33E}},
                    SequenceCase{"49+$FE0F+$20E3", {49, 0xFE0F, 0x20E3}}, SequenceCase{"65+66", {65, 66}},
                    SequenceCase{" 65+ $42", {65, 0x42}}, SequenceCase{"65", {}}, SequenceCase{"+65", {}},
                    SequenceCase{"65+", {}}, SequenceCase{"65++66", {}}, SequenceCase{"65+x", {}},
                    SequenceCase{"", {}}));

TEST(SequenceEntries, WriteTheirCodesAsTheListDoes) {
  // Small codes such as 49 come out in decimal and larger ones such as U+200D as "$" hex, the form
  // the text-derived lists use. The last check round-trips codes on both sides of 255.
  EXPECT_EQ(SequenceEntry(U"\U0001F469\u200D\U0001F33E"), "$1F469+$200D+$1F33E");
  EXPECT_EQ(SequenceEntry(U"1\uFE0F\u20E3"), "49+$FE0F+$20E3");
  EXPECT_EQ(SequenceCodes(SequenceEntry(U"\u00FF\u0100")), (std::vector<std::int32_t>{255, 256}));
}

}  // namespace
}  // namespace glyphory
