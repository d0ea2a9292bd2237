#include "platform/kerning.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <stdexcept>

namespace glyphory {

namespace {

template <typename T, void (*Destroy)(T*)>
struct HbDeleter {
  void operator()(T* handle) const { Destroy(handle); }
};
using HbBlobPtr = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using HbFacePtr = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using HbFontPtr = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using HbBufferPtr = std::unique_ptr<hb_buffer_t, HbDeleter<hb_buffer_t, hb_buffer_destroy>>;
using HbSetPtr = std::unique_ptr<hb_set_t, HbDeleter<hb_set_t, hb_set_destroy>>;

HbSetPtr MakeSet() {
  HbSetPtr set(hb_set_create());
  if (!hb_set_allocation_successful(set.get())) {
    throw std::bad_alloc();
  }
  return set;
}

// A buffer of the caller's own: shaping fills it, so one buffer shared by
// callers on several threads would mix their glyphs.
HbBufferPtr MakeBuffer() {
  HbBufferPtr buffer(hb_buffer_create());
  if (!hb_buffer_allocation_successful(buffer.get())) {
    throw std::bad_alloc();
  }
  return buffer;
}

constexpr hb_feature_t kKernOn{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
constexpr hb_feature_t kKernOff{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};

// The summed advance, in font units, of two code points shaped with one
// feature setting into `buffer`.
std::int64_t PairAdvance(hb_font_t* font, hb_buffer_t* buffer, char32_t first, char32_t second,
                         const hb_feature_t& feature) {
  hb_buffer_clear_contents(buffer);
  const hb_codepoint_t text[] = {first, second};
  hb_buffer_add_codepoints(buffer, text, 2, 0, 2);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, &feature, 1);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::int64_t sum = 0;
  for (unsigned i = 0; i < count; ++i) {
    sum += positions[i].x_advance;
  }
  return sum;
}

// The advance of the pair with kerning minus without it, in font units.
std::int32_t KernUnits(hb_font_t* font, hb_buffer_t* buffer, char32_t first, char32_t second) {
  return static_cast<std::int32_t>(PairAdvance(font, buffer, first, second, kKernOn) -
                                   PairAdvance(font, buffer, first, second, kKernOff));
}

// Big-endian reads of the kern table, bounds-checked by the caller.
std::uint32_t U16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t U32(const unsigned char* p) { return U16(p) << 16 | U16(p + 2); }

// Adds the glyphs of the format-0 pairs at `pairs` (nPairs, then search
// fields, then 6-byte pairs) to `glyphs`.
void AddFormat0Pairs(const unsigned char* pairs, const unsigned char* end, hb_set_t* glyphs) {
  if (end - pairs < 8) {
    return;
  }
  const std::uint32_t count = U16(pairs);
  const unsigned char* pair = pairs + 8;
  for (std::uint32_t i = 0; i < count && end - pair >= 6; ++i, pair += 6) {
    hb_set_add(glyphs, U16(pair));
    hb_set_add(glyphs, U16(pair + 2));
  }
}

// The glyphs of the old `kern` table's pairs. A subtable in a form other than
// a plain pair list makes every glyph a participant (returns false).
bool AddKernTableGlyphs(hb_face_t* face, hb_set_t* glyphs) {
  const HbBlobPtr blob(hb_face_reference_table(face, HB_TAG('k', 'e', 'r', 'n')));
  unsigned length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(blob.get(), &length));
  if (data == nullptr || length < 4) {
    return true;
  }
  const unsigned char* end = data + length;
  const bool apple = U16(data) == 1;  // version 1.0 (32 bits) in Apple's form
  if (apple && length < 8) {
    return true;  // no room for the table count
  }
  const unsigned char* sub = data + (apple ? 8 : 4);
  const std::uint32_t tables = apple ? U32(data + 4) : U16(data + 2);
  for (std::uint32_t t = 0; t < tables && end - sub >= (apple ? 8 : 6); ++t) {
    const std::uint32_t subLength = apple ? U32(sub) : U16(sub + 2);
    const std::uint32_t format = apple ? (U16(sub + 4) & 0xFF) : (U16(sub + 4) >> 8);
    const unsigned char* body = sub + (apple ? 8 : 6);
    if (format != 0) {
      return false;
    }
    const unsigned char* subEnd = (subLength >= 6 && subLength <= static_cast<std::uint32_t>(end - sub)) ? sub + subLength : end;
    AddFormat0Pairs(body, subEnd, glyphs);
    // A length that cannot be followed, or that runs past the table: no
    // subtable can come after it (and no pointer is formed past the end).
    if (subLength < 6 || subLength > static_cast<std::uint32_t>(end - sub)) {
      break;
    }
    sub += subLength;
  }
  return true;
}

// The glyphs of the GPOS lookups that the `kern` feature uses, in any script.
void AddGposKernGlyphs(hb_face_t* face, hb_set_t* glyphs) {
  const HbSetPtr lookups = MakeSet();
  const hb_tag_t features[] = {HB_TAG('k', 'e', 'r', 'n'), HB_TAG_NONE};
  hb_ot_layout_collect_lookups(face, HB_OT_TAG_GPOS, nullptr, nullptr, features, lookups.get());
  for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &lookup);) {
    hb_ot_layout_lookup_collect_glyphs(face, HB_OT_TAG_GPOS, lookup, glyphs, glyphs, glyphs, glyphs);
  }
}

}  // namespace

struct KerningSource::Handles {
  std::shared_ptr<const std::string> bytes;  // outlives the blob that reads it
  HbBlobPtr blob;
  HbFacePtr face;
  HbFontPtr font;  // immutable once made: shared by callers on any thread
};

KerningSource::KerningSource(std::shared_ptr<const std::string> bytes, long faceIndex, double pixelsPerEm)
    : handles_(std::make_unique<Handles>()) {
  Handles& h = *handles_;
  h.bytes = std::move(bytes);
  h.blob.reset(hb_blob_create(h.bytes->data(), static_cast<unsigned>(h.bytes->size()), HB_MEMORY_MODE_READONLY,
                              nullptr, nullptr));
  h.face.reset(hb_face_create(h.blob.get(), static_cast<unsigned>(faceIndex)));
  h.font.reset(hb_font_create(h.face.get()));
  const unsigned upem = hb_face_get_upem(h.face.get());
  hb_font_set_scale(h.font.get(), static_cast<int>(upem), static_cast<int>(upem));
  hb_font_make_immutable(h.font.get());
  pixelsPerUnit_ = pixelsPerEm / (upem > 0 ? upem : 1000);
}

KerningSource::~KerningSource() = default;

std::vector<char32_t> KerningSource::Participants(const std::vector<char32_t>& codePoints) const {
  const HbSetPtr glyphs = MakeSet();
  AddGposKernGlyphs(handles_->face.get(), glyphs.get());
  const bool listed = AddKernTableGlyphs(handles_->face.get(), glyphs.get());
  std::vector<char32_t> participants;
  for (const char32_t codePoint : codePoints) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(handles_->font.get(), codePoint, &glyph) &&
        (!listed || hb_set_has(glyphs.get(), glyph))) {
      participants.push_back(codePoint);
    }
  }
  return participants;
}

std::int32_t KerningSource::PairUnits(char32_t first, char32_t second) const {
  const HbBufferPtr buffer = MakeBuffer();
  return KernUnits(handles_->font.get(), buffer.get(), first, second);
}

std::vector<PairAdjustment> KerningSource::Pairs(const std::vector<char32_t>& codePoints) const {
  const std::vector<char32_t> participants = Participants(codePoints);
  const HbBufferPtr buffer = MakeBuffer();  // this call's own, reused for all its pairs
  std::vector<PairAdjustment> pairs;
  for (const char32_t first : participants) {
    for (const char32_t second : participants) {
      const std::int32_t units = KernUnits(handles_->font.get(), buffer.get(), first, second);
      const auto pixels = static_cast<std::int32_t>(std::lround(units * pixelsPerUnit_));
      if (pixels != 0) {
        pairs.push_back({first, second, pixels});
      }
    }
  }
  return pairs;
}

}  // namespace glyphory
