// The character map shipped in data/: an example that must not make two codes
// of one character set share a file.
#include "batch/char_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/charset_table.h"
#include "settings/ini_store.h"

namespace glyphory {
namespace {

const std::string kShippedMap = std::string(GLYPHORY_SOURCE_DIR) + "/data/charsmod.ini";

TEST(ShippedCharMap, HoldsCommonAndOnlyCharsetSections) {
  const TIniStore map(kShippedMap);
  const std::vector<std::string> sections = map.ReadSections();
  ASSERT_FALSE(sections.empty());
  for (const std::string& section : sections) {
    bool known = section == kCommonSection;
    for (const CharsetRow& row : CharsetTable) {
      known = known || section == row.name;
    }
    EXPECT_TRUE(known) << section;
  }
}

// With "All characters" every code of 32..255 is written, under its mapped
// number or its own: no two codes may end in the same file, for any charset.
TEST(ShippedCharMap, GivesEveryCodeItsOwnNumberUnderEveryCharset) {
  const TIniStore map(kShippedMap);
  for (const CharsetRow& row : CharsetTable) {
    std::map<std::int32_t, std::int32_t> codeOfNumber;
    for (std::int32_t code = 32; code <= 255; ++code) {
      const std::int32_t number = CharMapNumber(map, row.name, std::to_string(code), code);
      const auto [at, added] = codeOfNumber.emplace(number, code);
      EXPECT_TRUE(added) << row.name << ": codes " << at->second << " and " << code << " both give " << number;
    }
  }
}

}  // namespace
}  // namespace glyphory
