// Owners for HarfBuzz objects: each is destroyed exactly once, on every path.
// Seen by the platform's own sources only; the shaping library stays inside
// the platform layer.
#pragma once

#include <hb.h>

#include <memory>
#include <string>

namespace glyphory {

template <typename T, void (*Destroy)(T*)>
struct HbDeleter {
  void operator()(T* handle) const { Destroy(handle); }
};
using HbBlobPtr = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using HbFacePtr = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using HbFontPtr = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using HbBufferPtr = std::unique_ptr<hb_buffer_t, HbDeleter<hb_buffer_t, hb_buffer_destroy>>;
using HbSetPtr = std::unique_ptr<hb_set_t, HbDeleter<hb_set_t, hb_set_destroy>>;

// An empty set; throws std::bad_alloc when HarfBuzz could not make it.
[[nodiscard]] HbSetPtr MakeSet();

// A buffer of the caller's own: shaping fills it, so one buffer shared by
// callers on several threads would mix their glyphs. Throws std::bad_alloc
// when HarfBuzz could not make it.
[[nodiscard]] HbBufferPtr MakeBuffer();

// A face of a font file's bytes and a font of it at the face's own units per
// em. The bytes are read in place: they must outlive the handles.
struct HbFontHandles {
  HbBlobPtr blob;
  HbFacePtr face;
  HbFontPtr font;  // immutable once made: shared by callers on any thread
};
[[nodiscard]] HbFontHandles MakeHbFont(const std::string& bytes, long faceIndex);

}  // namespace glyphory
