#include "batch/option_items.h"

#include <string>

#include "image/png_object.h"
#include "platform/int_text.h"
#include "settings/settings_keys.h"

namespace glyphory {

EListIndexError::EListIndexError(int index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")") {}

std::uint8_t FilterSet(int filterItem) {
  switch (filterItem) {
    case 0: return pfNone;
    case 1: return pfSub;
    case 2: return pfUp;
    case 3: return pfAverage;
    case 4: return pfPaeth;
    case 5: return pfAll;
    default: return pfNone;
  }
}

int BitDepthOfItem(int item) {
  const auto items = SettingKeyOf(SettingId::BitDepth).choices();
  if (item < 0 || item >= static_cast<int>(items.size())) {
    throw EListIndexError(item);
  }
  return StrToInt(items[static_cast<std::size_t>(item)]);
}

}  // namespace glyphory
