// The number format of BMP file names: literal text, "%%", and one integer
// conversion "%[-][width][.precision](d|u|x)". No text is ever handed to a
// printf-style routine; anything this formatter does not know is refused.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glyphory {

// A format that does not take exactly the one integer argument. The error
// keeps the format.
class ENameFormatError : public std::runtime_error {
 public:
  explicit ENameFormatError(const std::string& format);
  [[nodiscard]] const std::string& Format() const { return format_; }

 private:
  std::string format_;
};

// A formatted name that is no plain file name of the output folder: it holds
// "/" or NUL, or is "." or "..", so it would write somewhere else. The error
// keeps the format and the name as its message shows them (a NUL as "\0").
class EOutputNameError : public std::runtime_error {
 public:
  EOutputNameError(const std::string& format, const std::string& name);
  [[nodiscard]] const std::string& Format() const { return format_; }
  [[nodiscard]] const std::string& Name() const { return name_; }

 private:
  std::string format_;
  std::string name_;
};

// Formats `number` with `format`. Precision is the least number of digits
// (zeros after any sign), width the least field width (blanks on the left, on
// the right after "-"); "x" (or "X") gives upper-case hexadecimal of the 32-bit
// pattern, "u" the unsigned reading of it (a number outside the 32-bit range,
// as a PNG code plus a large offset makes, of its 64-bit pattern). Throws ENameFormatError for a conversion of
// another kind, a second conversion, or a "%" at the end.
// How a width written with a leading "0" ("%04X") pads: with blanks, as the
// BMP names' platform routine reads it (width 4), or with zeros after any
// sign, as C's printf and the engines' per-glyph names expect (PNG names; a
// precision or "-" makes it pad with blanks again, as in C).
enum class ZeroFlag { Width, Pads };

[[nodiscard]] std::string FormatNumber(std::string_view format, std::int64_t number,
                                       ZeroFlag zeroFlag = ZeroFlag::Width);

// FormatNumber, checked to give a plain file name; throws EOutputNameError
// otherwise. The conversion only ever adds digits, signs, blanks and letters,
// so a format gives a plain name for one number exactly when it does for all.
[[nodiscard]] std::string FormatFileName(std::string_view format, std::int64_t number,
                                         ZeroFlag zeroFlag = ZeroFlag::Width);

}  // namespace glyphory
