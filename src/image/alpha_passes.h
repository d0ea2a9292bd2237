// Passes over an RGBA image's colour and alpha for images that engines
// sample: transparent pixels coloured from the nearest ink, so that bilinear
// filtering never pulls in a colour the ink lacks, and colour multiplied by
// alpha.
#pragma once

#include "image/png_object.h"

namespace glyphory {

// Every pixel with alpha 0 takes the colour of the nearest pixel with alpha
// above 0 (nearest in steps to any of the eight neighbours, ties taken in
// row order); an image without such a pixel keeps its colours.
void BleedIntoTransparent(TPNGObject& image);

// Every colour channel becomes channel × alpha / 255, rounded.
void PremultiplyAlpha(TPNGObject& image);

}  // namespace glyphory
