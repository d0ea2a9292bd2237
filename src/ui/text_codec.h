// Text between the core and the toolkit: the core keeps 8-bit text as
// Windows-1251 bytes, the toolkit's strings are Unicode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace glyphory {

[[nodiscard]] QString FromCp1251(std::string_view text);
[[nodiscard]] std::string ToCp1251(const QString& text);

// A message of the core: UTF-8 (paths, library messages) or Windows-1251
// (texts that quote 8-bit input), whichever decodes cleanly.
[[nodiscard]] QString FromCoreMessage(const char* message);

}  // namespace glyphory
