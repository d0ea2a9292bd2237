/*
 * Builds the list-index error, naming the offending index in its message.
 */
#include "batch/option_items.h"

#include <string>

namespace glyphory {

EListIndexError::EListIndexError(int index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")") {}

}  // namespace glyphory
