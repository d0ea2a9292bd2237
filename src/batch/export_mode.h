// The two kinds of export: RGBA PNG files, or black-on-white BMP files named
// through the character map.
#pragma once

namespace glyphory {

enum class ExportMode { Png, Bmp };

}  // namespace glyphory
