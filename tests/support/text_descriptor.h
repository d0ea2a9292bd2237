// A text BMFont descriptor read back for checks: its lines as tag and
// key=value fields (quoted values unquoted), independent of the writer.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace glyphory::test {

using DescriptorFields = std::map<std::string, std::string>;

struct TextDescriptor {
  DescriptorFields info;
  DescriptorFields common;
  std::map<int, std::string> pages;     // file by page id
  std::vector<DescriptorFields> chars;  // in file order
};

// The fields of one line after its tag: `key=value` or `key="value with
// blanks"`.
DescriptorFields ParseDescriptorFields(const std::string& line);

TextDescriptor ParseTextDescriptor(const std::string& text);

// A whole-number field; throws when it is missing or no number.
int FieldNumber(const DescriptorFields& fields, const std::string& key);

}  // namespace glyphory::test
