// glyphory-cli under the UNICODE charset: code lists from text, PNG name
// formats and codes the face lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "batch/code_text.h"
#include "batch/export_code.h"
#include "cli_process.h"
#include "platform/logfont.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Result = test::ProcessEnd;

// Puts an empty settings file and the DejaVu Sans face ahead of the test's own arguments, so every
// run starts from the same settings and face.
Result RunGlyphory(const TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--settings", test::EmptySettingsFile(dir), "--font", "DejaVu Sans"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunCli(all);
}

// Collects the bare file names in a folder. A folder that was never created gives the empty set
// rather than an error, so a refused run compares equal to nothing written.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
  }
  return names;
}

// The text holds Ё, ж, comma, space, ё and !, with Ё and ж repeated and CRLF line ends. The six
// expected names show that repeats collapse to one file and that the line breaks and the three
// leading bytes give no code. They also show %04X writes each code point as four upper-case hex
// digits, so ё, U+0451, becomes 0451.png.
TEST(CliUnicode, CodesFromTextNamedByHexCodePoint) {
  TempDir dir;
  test::WriteFileBytes(dir.File("text.txt"), "\xEF\xBB\xBF" "Ёж, ёж!\r\nЁж\r\n");
  const Result r = RunGlyphory(dir, {"--charset", "UNICODE", "--codes-from", dir.File("text.txt"), "--offset", "0",
                             "--png-name-format", "%04X", "--out", dir.File("out")});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(NamesIn(dir.File("out")),
            (std::set<std::string>{"0401.png", "0436.png", "002C.png", "0020.png", "0451.png", "0021.png"}));
}

// Under a one-byte charset the codes are the code page's bytes, not code points: Ё and ж become
// 168 and 230. They are named in decimal because no name format is given.
TEST(CliUnicode, CodesFromTextInAOneByteCharsetAreItsBytes) {
  TempDir dir;
  test::WriteFileBytes(dir.File("text.txt"), "Ёж");
  const Result r = RunGlyphory(dir, {"--charset", "RUSSIAN_CHARSET", "--codes-from", dir.File("text.txt"), "--offset", "0",
                             "--out", dir.File("out")});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(NamesIn(dir.File("out")), (std::set<std::string>{"168.png", "230.png"}));
}

// Four codes are listed but only three count as files. The face lacks two of those, so skipping
// writes one file and reports two skips.
TEST(CliUnicode, SkipMissingCountsTheCodesTheFaceLacks) {
  TempDir dir;
  const std::vector<std::string> args = {"--charset", "UNICODE", "--codes", "$41,$4E2D,$4E2E,$D800"};
  std::vector<std::string> skipping = args;
  skipping.insert(skipping.end(), {"--skip-missing", "--out", dir.File("skip")});
  const Result skipped = RunGlyphory(dir, skipping);
  EXPECT_EQ(skipped.status, 0) << skipped.output;
  EXPECT_NE(skipped.output.find("Wrote 1 of 3 files"), std::string::npos) << skipped.output;
  EXPECT_NE(skipped.output.find("2 skipped: the face has no glyph"), std::string::npos) << skipped.output;
  EXPECT_EQ(NamesIn(dir.File("skip")).size(), 1u);
  // The same codes without --skip-missing: every counted code gets a file, and the lacking ones
  // are drawn anyway.
  std::vector<std::string> drawing = args;
  drawing.insert(drawing.end(), {"--out", dir.File("draw")});
  const Result drawn = RunGlyphory(dir, drawing);
  EXPECT_EQ(drawn.status, 0) << drawn.output;
  EXPECT_EQ(NamesIn(dir.File("draw")).size(), 3u);  // the missing shape, twice
}

// One refused command line, run by the parameterized test below.
struct RefusalCase {
  const char* name;
  std::string text;  // the --codes-from file; empty: none
  // Extra arguments, placed before the --codes-from and --out that the test adds.
  std::vector<std::string> args;
  // A substring the output must contain, not the whole message.
  const char* message;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CliUnicodeRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliUnicodeRefusals, ExitWithStatus2AndWriteNothing) {
  const RefusalCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args = c.args;
  // An empty text means the case brings its own code source, or none. MissingFile relies on this
  // to pass a path that does not exist.
  if (!c.text.empty()) {
    test::WriteFileBytes(dir.File("text.txt"), c.text);
    args.insert(args.end(), {"--codes-from", dir.File("text.txt")});
  }
  args.insert(args.end(), {"--out", dir.File("out")});
  const Result r = RunGlyphory(dir, args);
  // Status 2 marks a refusal. The folder check below shows the refusal comes before anything is
  // written.
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir.File("out")));
}

// The last argument names each instance after its name field, so every name must stay a valid
// gtest identifier. In InvalidUtf8 the offset counts from 0: the four bytes a, b, CR and LF put
// the bad byte at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnicodeRefusals,
    testing::Values(
        RefusalCase{"CodePageLacksACharacter", "Жж中", {"--charset", "RUSSIAN_CHARSET"},
                    "code page has no '中' (U+4E2D)"},
        RefusalCase{"InvalidUtf8", "ab\r\n\xFE", {"--charset", "UNICODE"}, "not valid UTF-8 at byte offset 4"},
        RefusalCase{"NoCharacters", "\xEF\xBB\xBF\r\n", {"--charset", "UNICODE"}, "holds no characters"},
        RefusalCase{"BothCodeLists", "A", {"--codes", "65"}, "--codes-from: goes without --codes"},
        RefusalCase{"MissingFile", "", {"--codes-from", "/nonexistent/t.txt"}, "cannot read"},
        RefusalCase{"NameLeavesTheFolder", "", {"--png-name-format", "../%d"}, "--png-name-format"},
        RefusalCase{"NameFormatOfAnotherKind", "", {"--png-name-format", "%s"}, "--png-name-format"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A text of every character under a one-byte charset: the refusal names the
// first characters the code page lacks (the C1 controls by their numbers),
// counts the rest and stays one short line without control characters.
TEST(CliUnicode, ATextOfEveryCharacterIsRefusedInOneShortPrintableLine) {
  TempDir dir;
  std::string text;
  // Every code point from 32 upward except the surrogate range D800 to DFFF, which UTF-8 cannot
  // encode.
  for (char32_t c = 32; c <= 0x10FFFF; ++c) {
    if (c < 0xD800 || c > 0xDFFF) {
      text += EncodeUtf8(c);
    }
  }
  test::WriteFileBytes(dir.File("all.txt"), text);
  // The expected count uses the same helpers the program uses: distinct characters that are not
  // among the code page's 256 byte values. This way the test holds no hard-coded total.
  std::size_t lacking = 0;
  const std::array<char32_t, 256> bytes = CodePointsOfBytes(RUSSIAN_CHARSET);
  for (const char32_t c : DistinctCharacters(text)) {
    lacking += std::find(bytes.begin(), bytes.end(), c) == bytes.end() ? 1 : 0;
  }
  const Result r = RunGlyphory(dir, {"--charset", "RUSSIAN_CHARSET", "--codes-from", dir.File("all.txt"), "--out",
                                     dir.File("out")});
  EXPECT_EQ(r.status, 2);
  // The whole output must match: the first eight lacking characters by number, then lacking - 8
  // for the rest, all on one line ending in a newline.
  EXPECT_EQ(r.output, "--codes-from: " + dir.File("all.txt") +
                          ": The character set's code page has no U+0080, U+0081, U+0082, U+0083, U+0084, U+0085, "
                          "U+0086, U+0087 and " + std::to_string(lacking - 8) + " more.\n");
  EXPECT_FALSE(fs::exists(dir.File("out")));
}

TEST(CliUnicode, ListsUnicodeAsTheLastCharset) {
  TempDir dir;
  const Result r = RunGlyphory(dir, {"--list-charsets"});
  // Checks only that UNICODE comes straight after OEM_CHARSET, each on its own line.
  EXPECT_NE(r.output.find("OEM_CHARSET\nUNICODE\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace glyphory
