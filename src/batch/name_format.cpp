/*
 * Turns a number into a file name with a small printf-like format, never handing the format to a C
 * formatting routine. FormatNumber copies literal text and "%%" and sends the one conversion
 * through ParseConversion, which reads flags, width, precision and type, and then through Apply,
 * which takes Digits' digits and adds zeros, a sign and blanks. FormatFileName wraps FormatNumber
 * and refuses results that are no plain file name.
 */
#include "batch/name_format.h"

#include <cctype>
#include <cstdint>

#include "platform/file_output.h"

namespace glyphory {

namespace {

// Field widths and precisions beyond this are refused (no name needs them).
constexpr std::size_t kMaxField = 255;

// One parsed conversion; type holds the lower-cased letter, so "X" and "x" both read as 'x' and
// both give upper-case hexadecimal.
struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  std::size_t width = 0;
  bool hasPrecision = false;
  std::size_t precision = 0;
  char type = 0;
};

// Reads a decimal count at pos and moves past it; no digits gives 0. The limit is checked after
// each digit, so "%256d" throws on its last digit and the count can never overflow.
std::size_t ReadCount(std::string_view format, std::size_t& pos) {
  std::size_t value = 0;
  while (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos]))) {
    value = value * 10 + static_cast<std::size_t>(format[pos] - '0');
    if (value > kMaxField) {
      throw ENameFormatError(std::string(format));
    }
    ++pos;
  }
  return value;
}

// Parses the conversion that starts after a "%" at `pos`; leaves `pos` after it.
Conversion ParseConversion(std::string_view format, std::size_t& pos, ZeroFlag zeroFlag) {
  Conversion conv;
  if (pos < format.size() && format[pos] == '-') {
    conv.leftAlign = true;
    ++pos;
  }
  // Only in Pads mode is a leading "0" a flag; in Width mode ReadCount takes it as part of the
  // width, so "%04X" is width 4 padded with blanks. "-" is only looked for before "0", so "%0-4d"
  // fails on its type letter.
  if (zeroFlag == ZeroFlag::Pads && pos < format.size() && format[pos] == '0') {
    conv.zeroPad = true;
    ++pos;
  }
  conv.width = ReadCount(format, pos);
  // A "." with no digits after it gives precision 0.
  if (pos < format.size() && format[pos] == '.') {
    ++pos;
    conv.hasPrecision = true;
    conv.precision = ReadCount(format, pos);
  }
  // A format that ends after "%" or after its flags and counts has no type letter.
  if (pos >= format.size()) {
    throw ENameFormatError(std::string(format));
  }
  conv.type = format[pos++];
  if (conv.type != 'd' && conv.type != 'u' && conv.type != 'x' && conv.type != 'D' && conv.type != 'U' &&
      conv.type != 'X') {
    throw ENameFormatError(std::string(format));
  }
  conv.type = static_cast<char>(std::tolower(static_cast<unsigned char>(conv.type)));
  return conv;
}

std::string Digits(const Conversion& conv, std::int64_t number, bool& negative) {
  // Numbers inside the 32-bit range are read as their 32-bit pattern: -1 gives "FFFFFFFF" for 'x'
  // and 4294967295 for 'u'.
  const bool in32 = number >= INT32_MIN && number <= INT32_MAX;
  const std::uint64_t pattern =
      in32 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(number)) : static_cast<std::uint64_t>(number);
  negative = conv.type == 'd' && number < 0;
  if (conv.type == 'x') {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    std::uint64_t value = pattern;
    do {
      digits.insert(digits.begin(), kHex[value & 0xF]);
      value >>= 4;
    } while (value != 0);
    return digits;
  }
  // Only 'd' shows a sign; its magnitude comes from unsigned negation, which also holds for
  // INT64_MIN (9223372036854775808).
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : pattern;
  return std::to_string(magnitude);
}

std::string Apply(const Conversion& conv, std::int64_t number) {
  bool negative = false;
  std::string digits = Digits(conv, number, negative);
  if (conv.hasPrecision && digits.size() < conv.precision) {
    digits.insert(0, conv.precision - digits.size(), '0');
  }
  // Zero padding to the width needs the "0" flag with neither precision nor "-", and leaves room
  // for the sign: in Pads mode "%05d" of -42 gives "0042" and then "-0042", while in Width mode
  // the same format gives "  -42".
  if (conv.zeroPad && !conv.hasPrecision && !conv.leftAlign) {
    const std::size_t signWidth = negative ? 1 : 0;
    if (digits.size() + signWidth < conv.width) {
      digits.insert(0, conv.width - digits.size() - signWidth, '0');
    }
  }
  if (negative) {
    digits.insert(0, 1, '-');
  }
  // The sign counts toward the width; blanks go on the right after "-" and on the left otherwise.
  if (digits.size() < conv.width) {
    const std::size_t pad = conv.width - digits.size();
    if (conv.leftAlign) {
      digits.append(pad, ' ');
    } else {
      digits.insert(0, pad, ' ');
    }
  }
  return digits;
}

}  // namespace

ENameFormatError::ENameFormatError(const std::string& format)
    : std::runtime_error("Format '" + format + "' invalid or incompatible with argument"), format_(format) {}

EOutputNameError::EOutputNameError(const std::string& format, const std::string& name)
    : std::runtime_error("The name format '" + format + "' gives '" + name +
                         "', which is not a file name inside the output folder"),
      format_(format),
      name_(name) {}

std::string FormatFileName(std::string_view format, std::int64_t number, ZeroFlag zeroFlag) {
  std::string name = FormatNumber(format, number, zeroFlag);
  if (!IsPlainFileName(name)) {
    // A NUL would end the message early; show it as "\0".
    std::string shownFormat(format);
    std::string shownName(name);
    for (std::string* text : {&shownFormat, &shownName}) {
      // Searching on from the replaced position is enough, since the inserted backslash and "0"
      // are no NUL.
      for (std::size_t at = text->find('\0'); at != std::string::npos; at = text->find('\0', at)) {
        text->replace(at, 1, "\\0");
      }
    }
    throw EOutputNameError(shownFormat, shownName);
  }
  return name;
}

std::string FormatNumber(std::string_view format, std::int64_t number, ZeroFlag zeroFlag) {
  std::string result;
  bool converted = false;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos++];
    if (c != '%') {
      result += c;
      continue;
    }
    // "%%" gives one "%" and is no conversion, so it may appear any number of times.
    if (pos < format.size() && format[pos] == '%') {
      result += '%';
      ++pos;
      continue;
    }
    // A second conversion is refused; a format with no conversion at all returns its literal text
    // and leaves the number unused.
    if (converted) {
      throw ENameFormatError(std::string(format));
    }
    result += Apply(ParseConversion(format, pos, zeroFlag), number);
    converted = true;
  }
  return result;
}

}  // namespace glyphory
