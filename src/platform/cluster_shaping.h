// The glyph a face makes of a grapheme cluster (an emoji sequence such as a
// ZWJ sequence, a flag or a keycap) when HarfBuzz shapes it. The shaping
// library stays inside this unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphory {

// The index of the one glyph that face `faceIndex` of the font file's bytes
// shapes the code points into, with the face's default features. A joiner or
// variation selector that the face does not take into a ligature or a
// variation glyph stays a glyph of its own (HarfBuzz keeps the default
// ignorables), so a face that only has the sequence's parts shapes it into
// several glyphs. Nothing for several glyphs, none, or the missing glyph.
[[nodiscard]] std::optional<unsigned> ShapedClusterGlyph(const std::string& bytes, long faceIndex,
                                                        std::u32string_view cluster);

}  // namespace glyphory
