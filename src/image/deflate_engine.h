// The deflate implementations the PNG writer can compress its image data with.
#pragma once

namespace glyphory {

// Both write one zlib stream at the image's deflate level (0..9). Zlib
// streams the filtered rows through zlib (window bits 15, memory level 8,
// default strategy); Libdeflate gathers all filtered rows in one buffer and
// compresses it in one libdeflate call at the same level.
enum class DeflateEngine { Zlib, Libdeflate };

}  // namespace glyphory
