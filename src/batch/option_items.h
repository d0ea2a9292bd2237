// What the items of the option lists stand for: the front ends turn a list's
// selected item into the plain value a run takes.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace glyphory {

// An option list with no item selected was asked for its item's value.
class EListIndexError : public std::runtime_error {
 public:
  explicit EListIndexError(int index);
};

// Row filter set of a filter list item: None 1, Sub 2, Up 4, Average 8,
// Paeth 16, All 30; any other item (none selected) 1.
[[nodiscard]] std::uint8_t FilterSet(int filterItem);

// Bit depth of a bit-depth list item ("16", "8"); throws EListIndexError when
// no item is selected.
[[nodiscard]] int BitDepthOfItem(int item);

}  // namespace glyphory
