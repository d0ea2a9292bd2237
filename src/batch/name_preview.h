// The name the first code of a list gets, for the window to show while the
// name options are typed ("А → 0410.png").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/run_options.h"

namespace glyphory {

struct NamePreview {
  bool found = false;                  // the list has a code to draw
  std::optional<char32_t> character;   // the character it stands for, where it stands for one
  std::string name;                    // its PNG file's name (UTF-8) ...
  std::string error;                   // ... or why the name format gives none
};

// The first drawn code of `codesText` (Windows-1251) with `options`'s PNG
// names; `charset` decodes byte codes. A list that does not expand, or whose
// first entries are no numbers, has no preview (`found` false).
[[nodiscard]] NamePreview PreviewFirstName(std::string_view codesText, const RunOptions& options,
                                           std::uint8_t charset);

}  // namespace glyphory
