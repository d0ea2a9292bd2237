// The error of an option list that has no item selected when a run needs the
// value of its item.
#pragma once

#include <stdexcept>

namespace glyphory {

// An option list with no item selected was asked for its item's value.
class EListIndexError : public std::runtime_error {
 public:
  explicit EListIndexError(int index);
};

}  // namespace glyphory
