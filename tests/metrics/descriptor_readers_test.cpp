// The four descriptor forms, read back by the npm BMFont readers (installed by
// scripts/setup into tests/metrics/readers): every form must give the same
// font, and the values must be the ones written.
#include <gtest/gtest.h>

#include <string>

#include "batch/bmfont_descriptor.h"
#include "cli_process.h"
#include "test_support.h"

namespace glyphory {
namespace {

// The readers live in the source tree, so the tests find them no matter where the build runs.
const std::string kReaders = std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/readers";

// Metrics that touch what each form must get right: a name with XML and JSON
// specials and non-ASCII text, negative offsets, an id beyond 16 bits, two
// pages, negative and positive kerning.
FontMetrics SampleMetrics() {
  FontMetrics m;
  m.info.face = "Sans & <Serif> 'Шрифт' \\ x";
  m.info.size = 24;
  m.info.bold = true;
  m.info.outline = 2;
  m.info.spacing = 1;
  // As the expected JSON below shows, the first three values are lineHeight, base and scaleW.
  m.common = {28, 22, 256, 128};
  m.pages = {"font_0.png", "font_1.png"};
  // Char fields in order are id, x, y, width, height, xoffset, yoffset, xadvance and page. 0x1F600
  // is 128512 in the expected output, and it sits on page 1.
  m.chars = {{65, 0, 0, 17, 20, -2, 3, 15, 0},
             {86, 18, 0, 16, 20, 0, 3, 15, 0},
             {0x1F600, 0, 0, 30, 30, -3, -1, 27, 1}};
  // Each entry is first, second and amount.
  m.kernings = {{65, 86, -2}, {86, 65, -1}, {0x1F600, 65, 3}};
  return m;
}

// The readers' verdict on the files, as the script prints it.
std::string ReadAll(const std::vector<std::string>& files) {
  // Running /usr/bin/env finds node on PATH. The check is EXPECT, not ASSERT, so the output still
  // comes back and the find checks print it.
  std::vector<std::string> args{"node", kReaders + "/read_all.js"};
  args.insert(args.end(), files.begin(), files.end());
  const test::ProcessEnd end = test::RunProgram("/usr/bin/env", args);
  EXPECT_TRUE(end.exited && end.status == 0) << "the readers failed (run scripts/setup to install them):\n"
                                             << end.output;
  return end.output;
}

TEST(DescriptorReaders, FourFormsReadIntoEqualFonts) {
  const test::TempDir dir;
  const FontMetrics metrics = SampleMetrics();
  // Text and binary both end in .fnt, so the extra .xml and .bin parts keep the four files apart.
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"font.fnt", FormatText(metrics)},
      {"font.xml.fnt", FormatXml(metrics)},
      {"font.bin.fnt", FormatBinary(metrics)},
      {"font.json", FormatJson(metrics)}};
  std::vector<std::string> files;
  for (const auto& [name, bytes] : forms) {
    test::WriteFileBytes(dir.File(name), bytes);
    files.push_back(dir.File(name));
  }
  const std::string verdict = ReadAll(files);
  EXPECT_NE(verdict.find("\"equal\":true"), std::string::npos) << verdict;
  // Readers report bold as 1 and unicode as 1, and they report the single spacing value as [1,1].
  // The face's backslash shows up doubled because the verdict is JSON.
  for (const char* expected :
       {"\"face\":\"Sans & <Serif> 'Шрифт' \\\\ x\"", "\"size\":24", "\"bold\":1", "\"unicode\":1", "\"outline\":2",
        "\"spacing\":[1,1]", "\"lineHeight\":28", "\"base\":22", "\"scaleW\":256", "\"pages\":[\"font_0.png\",\"font_1.png\"]",
        "{\"id\":65,\"x\":0,\"y\":0,\"width\":17,\"height\":20,\"xoffset\":-2,\"yoffset\":3,\"xadvance\":15,\"page\":0,\"chnl\":15}",
        "{\"id\":128512,\"x\":0,\"y\":0,\"width\":30,\"height\":30,\"xoffset\":-3,\"yoffset\":-1,\"xadvance\":27,\"page\":1",
        "{\"first\":65,\"second\":86,\"amount\":-2}", "{\"first\":128512,\"second\":65,\"amount\":3}"}) {
    EXPECT_NE(verdict.find(expected), std::string::npos) << expected << "\n" << verdict;
  }
}

TEST(DescriptorReaders, NoKerningGivesAnEmptyList) {
  const test::TempDir dir;
  FontMetrics metrics = SampleMetrics();
  metrics.kernings.clear();
  test::WriteFileBytes(dir.File("a.fnt"), FormatText(metrics));
  test::WriteFileBytes(dir.File("b.fnt"), FormatBinary(metrics));
  test::WriteFileBytes(dir.File("c.json"), FormatJson(metrics));
  // The XML form is not written for this test; the other three must still agree and read an empty
  // kerning list.
  const std::string verdict = ReadAll({dir.File("a.fnt"), dir.File("b.fnt"), dir.File("c.json")});
  EXPECT_NE(verdict.find("\"equal\":true"), std::string::npos) << verdict;
  EXPECT_NE(verdict.find("\"kernings\":[]"), std::string::npos) << verdict;
}

TEST(DescriptorForms, TextValuesCannotCloseTheirQuotes) {
  // A double quote becomes an apostrophe and the newline becomes a space, so the value cannot end
  // its quotes early.
  EXPECT_EQ(QuoteTextValue("a \"b\"\n"), "\"a 'b' \"");
  EXPECT_EQ(EscapeXml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&apos;");
  EXPECT_EQ(JsonString("q\"\\\n\x01"), "\"q\\\"\\\\\\u000a\\u0001\"");
}

TEST(DescriptorForms, BinaryRefusesWhatItsFieldsCannotHold) {
  struct Case {
    const char* what;
    void (*change)(FontMetrics&);
  };
  // Each change breaks one limit: a width over 16 bits, an xoffset below the 16-bit signed range,
  // page 256 beyond a byte, a kerning amount of 40000, a negative lineHeight, and page names of 6
  // and 7 bytes.
  const Case cases[] = {
      {"width", [](FontMetrics& m) { m.chars[0].width = 70000; }},
      {"xoffset", [](FontMetrics& m) { m.chars[0].xoffset = -40000; }},
      {"page", [](FontMetrics& m) { m.chars[0].page = 256; }},
      {"amount", [](FontMetrics& m) { m.kernings[0].amount = 40000; }},
      {"lineHeight", [](FontMetrics& m) { m.common.lineHeight = -1; }},
      {"one length", [](FontMetrics& m) { m.pages = {"32.png", "100.png"}; }},
  };
  for (const Case& c : cases) {
    FontMetrics metrics = SampleMetrics();
    c.change(metrics);
    // The error message must name the field it refuses; any exception other than EDescriptorError
    // escapes the try and fails the test.
    try {
      (void)FormatBinary(metrics);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EDescriptorError& error) {
      EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
  }
}

TEST(DescriptorForms, BinaryHeaderAndBlockSizes) {
  const std::string bytes = FormatBinary(SampleMetrics());
  ASSERT_GT(bytes.size(), 9u);
  // The header is "BMF" followed by version byte 3. Each block then opens with a type byte and a
  // 4-byte size, and only the low byte of that size is checked here.
  EXPECT_EQ(bytes.substr(0, 4), std::string("BMF\x03", 4));
  EXPECT_EQ(bytes[4], '\x01');  // the info block comes first
  // The info block is 14 fixed bytes, plus the face in UTF-8 bytes (the Cyrillic letters take two
  // bytes each), plus a terminating zero.
  const std::size_t infoSize = 14 + std::string("Sans & <Serif> 'Шрифт' \\ x").size() + 1;
  EXPECT_EQ(static_cast<unsigned char>(bytes[5]), infoSize);
  EXPECT_EQ(bytes[9 + infoSize], '\x02');  // then common, 15 bytes
  EXPECT_EQ(static_cast<unsigned char>(bytes[10 + infoSize]), 15);
}

TEST(DescriptorForms, FileNames) {
  EXPECT_EQ(DescriptorFileName(DescriptorFormat::Text, "font"), "font.fnt");
  // Text and binary share the .fnt ending, so the file name alone does not tell the two apart.
  EXPECT_EQ(DescriptorFileName(DescriptorFormat::Binary, "font"), "font.fnt");
  EXPECT_EQ(DescriptorFileName(DescriptorFormat::Json, "game"), "game.json");
}

}  // namespace
}  // namespace glyphory
