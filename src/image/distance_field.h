// Signed distance fields: for every pixel, how far its centre lies from the
// outline, inside or out, found from FreeType's coverage of the outline
// magnified (so the outline is placed to a small part of a pixel, and
// overlapping contours are one shape, as the coverage unites them).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_service.h"

namespace glyphory {

// One value a pixel of the coverage's box (width x height pixels, top-down
// rows): 127.5 at the outline, falling to 0 at `spread` pixels outside and
// rising to 255 at `spread` inside, in proportion to the distance, rounded.
// The outline is where the magnified coverage, read between its samples,
// crosses one half; a pixel centre is inside where that reading is above it.
// Values near the outline are then fitted, within an eighth of a pixel of
// their distance, so that the field read bilinearly (as engines sample it)
// and cut at one half follows the outline as closely as it can.
[[nodiscard]] std::vector<std::uint8_t> DistanceField(const MagnifiedCoverage& coverage, std::int32_t spread);

}  // namespace glyphory
