/*
 * Reads a text BMFont descriptor back line by line: ParseTextDescriptor sorts lines by their first
 * word and hands each to ParseDescriptorFields, which splits it into key=value pairs. FieldNumber
 * converts a field strictly and keys the pages by id.
 */
#include "text_descriptor.h"

#include <sstream>
#include <stdexcept>

namespace glyphory::test {

DescriptorFields ParseDescriptorFields(const std::string& line) {
  DescriptorFields fields;
  // Fields start after the first blank, so the tag is never a key; a line without a blank has
  // none.
  std::size_t at = line.find(' ');
  while (at != std::string::npos && at < line.size()) {
    while (at < line.size() && line[at] == ' ') {
      ++at;
    }
    const std::size_t equals = line.find('=', at);
    if (equals == std::string::npos) {
      break;
    }
    const std::string key = line.substr(at, equals - at);
    std::size_t end = 0;
    std::string value;
    // A quoted value runs to the next quote and may hold blanks: face="DejaVu Sans" size=32 gives
    // face = DejaVu Sans, then size = 32.
    if (equals + 1 < line.size() && line[equals + 1] == '"') {
      end = line.find('"', equals + 2);
      if (end == std::string::npos) {
        throw std::runtime_error("unterminated quote in: " + line);
      }
      value = line.substr(equals + 2, end - equals - 2);
      ++end;
    } else {
      end = line.find(' ', equals + 1);
      value = line.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
    }
    // A repeated key keeps its last value.
    fields[key] = value;
    at = end;
  }
  return fields;
}

TextDescriptor ParseTextDescriptor(const std::string& text) {
  TextDescriptor descriptor;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string tag = line.substr(0, line.find(' '));
    if (tag == "info") {
      descriptor.info = ParseDescriptorFields(line);
    } else if (tag == "common") {
      descriptor.common = ParseDescriptorFields(line);
    } else if (tag == "page") {
      const DescriptorFields page = ParseDescriptorFields(line);
      // at throws when a page line has no file field.
      descriptor.pages[FieldNumber(page, "id")] = page.at("file");
    } else if (tag == "char") {
      descriptor.chars.push_back(ParseDescriptorFields(line));
    }
  }
  return descriptor;
}

int FieldNumber(const DescriptorFields& fields, const std::string& key) {
  const auto found = fields.find(key);
  if (found == fields.end()) {
    throw std::runtime_error("no field " + key);
  }
  std::size_t used = 0;
  const int value = std::stoi(found->second, &used);
  // stoi accepts a numeric prefix, so the whole text must be used: "12px" is refused.
  if (used != found->second.size()) {
    throw std::runtime_error("field " + key + " is no number: " + found->second);
  }
  return value;
}

}  // namespace glyphory::test
