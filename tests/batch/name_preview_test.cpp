// The name the window shows for the first code of a list.
#include "batch/name_preview.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/logfont.h"

namespace glyphory {
namespace {

// One table row: the code list, kind, charset, offset and PNG name format go in, and the rest is
// what the preview must report; in DefaultOffset the name comes from 1040 plus 2048, which is 3088
// or 0xC10, hence "0C10.png".
struct PreviewCase {
  const char* name;
  const char* codes;  // UTF-8; ASCII in every case
  CodeKind kind;
  std::uint8_t charset;
  std::int32_t offset;
  const char* format;
  bool found;
  char32_t character;  // 0: none
  const char* fileName;
  bool nameError;
};

class FirstName : public testing::TestWithParam<PreviewCase> {};

TEST_P(FirstName, IsTheFirstDrawnCodesName) {
  const PreviewCase& c = GetParam();
  RunOptions options;
  options.kind = c.kind;
  options.nameOffset = c.offset;
  options.pngNameFormat = c.format;
  // The charset only decides which character a byte shows; in RussianByte the name is built from
  // the byte, 192 plus 2048 giving "2240.png", while the character is U+0410.
  const NamePreview preview = PreviewFirstName(c.codes, options, c.charset);
  EXPECT_EQ(preview.found, c.found);
  // Rows with found false leave their other fields unchecked, so their values there are
  // placeholders.
  if (!c.found) {
    return;
  }
  EXPECT_EQ(preview.character.value_or(0), c.character);
  EXPECT_EQ(preview.name, c.fileName);
  // Only whether an error is reported is compared, never its text.
  EXPECT_EQ(!preview.error.empty(), c.nameError);
}

// Each row's name becomes its test name, so names must differ and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstName,
    testing::Values(
        PreviewCase{"UnicodeHexWithoutOffset", "1040-1071", CodeKind::CodePoint, 1, 0, "%04X", true, 0x410, "0410.png", false},
        PreviewCase{"DefaultOffset", "1040", CodeKind::CodePoint, 1, 2048, "%04X", true, 0x410, "0C10.png", false},
        // A byte stands for its charset's character.
        PreviewCase{"RussianByte", "192", CodeKind::Byte, RUSSIAN_CHARSET, 2048, "%d", true, 0x410, "2240.png", false},
        // Entries that are not drawn are passed over.
        PreviewCase{"FirstDrawnCode", "$D800,65", CodeKind::CodePoint, 1, 0, "%d", true, 'A', "65.png", false},
        PreviewCase{"FormatWithoutAName", "65", CodeKind::Byte, 1, 0, "%s", true, 'A', "", true},
        PreviewCase{"EmptyList", "", CodeKind::Byte, 1, 0, "%d", false, 0, "", false},
        PreviewCase{"NoNumber", "abc,65", CodeKind::Byte, 1, 0, "%d", false, 0, "", false}),
    [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphory
