/*
 * Makes HarfBuzz sets, buffers and fonts held by owners. A failed set or buffer allocation becomes
 * std::bad_alloc, and a font is built from blob to face to font, then made immutable.
 */
#include "platform/harfbuzz_handles.h"

#include <new>

namespace glyphory {

HbSetPtr MakeSet() {
  HbSetPtr set(hb_set_create());
  // HarfBuzz hands back an inert object rather than null on failure, so success must be asked.
  if (!hb_set_allocation_successful(set.get())) {
    throw std::bad_alloc();
  }
  return set;
}

HbBufferPtr MakeBuffer() {
  HbBufferPtr buffer(hb_buffer_create());
  if (!hb_buffer_allocation_successful(buffer.get())) {
    throw std::bad_alloc();
  }
  return buffer;
}

HbFontHandles MakeHbFont(const std::string& bytes, long faceIndex) {
  HbFontHandles h;
  h.blob.reset(
      hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  h.face.reset(hb_face_create(h.blob.get(), static_cast<unsigned>(faceIndex)));
  h.font.reset(hb_font_create(h.face.get()));
  const auto upem = static_cast<int>(hb_face_get_upem(h.face.get()));
  // Scale equals units per em, so shaped advances come out in font units.
  hb_font_set_scale(h.font.get(), upem, upem);
  hb_font_make_immutable(h.font.get());
  return h;
}

}  // namespace glyphory
