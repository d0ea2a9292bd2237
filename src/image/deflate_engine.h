// Which deflate implementation compresses a PNG's image data.
#pragma once

namespace glyphory {

enum class DeflateEngine { Zlib, Libdeflate };

}  // namespace glyphory
