/*
 * Shapes one cluster with HarfBuzz and accepts the result only when it is a single real glyph. A
 * HarfBuzz font and buffer are made for each call.
 */
#include "platform/cluster_shaping.h"

#include <limits>
#include <new>

#include "platform/harfbuzz_handles.h"

namespace glyphory {

std::optional<unsigned> ShapedClusterGlyph(const std::string& bytes, long faceIndex, std::u32string_view cluster) {
  // HarfBuzz takes the length as an int, so a cluster longer than that gives nothing, as an empty
  // one does.
  if (cluster.empty() || cluster.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  const HbFontHandles hb = MakeHbFont(bytes, faceIndex);
  const HbBufferPtr buffer = MakeBuffer();
  static_assert(sizeof(hb_codepoint_t) == sizeof(char32_t));
  const auto length = static_cast<int>(cluster.size());
  hb_buffer_add_codepoints(buffer.get(), reinterpret_cast<const hb_codepoint_t*>(cluster.data()), length, 0, length);
  hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(hb.font.get(), buffer.get(), nullptr, 0);
  if (!hb_buffer_allocation_successful(buffer.get())) {
    throw std::bad_alloc();
  }
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
  // After shaping, codepoint holds a glyph index, and index 0 is the face's missing glyph.
  if (count != 1 || glyphs[0].codepoint == 0) {
    return std::nullopt;
  }
  return glyphs[0].codepoint;
}

}  // namespace glyphory
