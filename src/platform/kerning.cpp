#include "platform/kerning.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/harfbuzz_handles.h"
#include "platform/pair_classes.h"

namespace glyphory {

namespace {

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

using HbPlanPtr = std::unique_ptr<hb_shape_plan_t, HbDeleter<hb_shape_plan_t, hb_shape_plan_destroy>>;

// Past these, kerning is refused rather than left to fill memory and time:
// the adjusted pairs a descriptor would list, and the pairs shaped to find
// them (one for each two kinds of glyph).
constexpr std::size_t kMaxKernedPairs = 1'000'000;
constexpr std::size_t kMaxShapedPairs = 16'000'000;
constexpr std::size_t kPollEvery = 1024;

// A table's bytes, kept alive by `blob`.
std::string_view TableOf(hb_face_t* face, hb_tag_t tag, HbBlobPtr& blob) {
  blob.reset(hb_face_reference_table(face, tag));
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob.get(), &length);
  return data != nullptr ? std::string_view(data, length) : std::string_view();
}

std::vector<unsigned> SetValues(const hb_set_t* set) {
  std::vector<unsigned> values;
  for (hb_codepoint_t value = HB_SET_VALUE_INVALID; hb_set_next(set, &value);) {
    values.push_back(value);
  }
  return values;
}

// The GPOS lookups that the `kern` feature uses, in any script.
std::vector<unsigned> KernLookups(hb_face_t* face) {
  const HbSetPtr lookups = MakeSet();
  const hb_tag_t features[] = {HB_TAG('k', 'e', 'r', 'n'), HB_TAG_NONE};
  hb_ot_layout_collect_lookups(face, HB_OT_TAG_GPOS, nullptr, nullptr, features, lookups.get());
  return SetValues(lookups.get());
}

// Adds the glyphs that the substitutions change to `changed` (a lookup acts
// only where one of them stands) and the glyphs they look at around them to
// `context`.
void AddLookupGlyphs(hb_face_t* face, hb_tag_t table, const std::vector<unsigned>& lookups, hb_set_t* changed,
                     hb_set_t* context) {
  for (const unsigned lookup : lookups) {
    hb_ot_layout_lookup_collect_glyphs(face, table, lookup, context, changed, context, nullptr);
  }
}

// The glyphs that the substitutions of shaping (ligatures, contextual and
// positional forms) may change in text of any of the scripts, and the glyphs
// they look at.
void AddSubstitutionGlyphs(hb_face_t* face, const std::set<hb_script_t>& scripts, hb_set_t* changed,
                           hb_set_t* context) {
  for (const hb_script_t script : scripts) {
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.script = script;
    properties.direction = hb_script_get_horizontal_direction(script);
    if (properties.direction == HB_DIRECTION_INVALID) {
      properties.direction = HB_DIRECTION_LTR;
    }
    properties.language = hb_language_get_default();
    const HbPlanPtr plan(hb_shape_plan_create_cached(face, &properties, &kKernOn, 1, nullptr));
    const HbSetPtr lookups = MakeSet();
    hb_ot_shape_plan_collect_lookups(plan.get(), HB_OT_TAG_GSUB, lookups.get());
    AddLookupGlyphs(face, HB_OT_TAG_GSUB, SetValues(lookups.get()), changed, context);
  }
}

// How a point that kerns unlike any other is shaped: with every point of the
// other side's kind always (by its character: it composes with or is
// reordered around its neighbour), or where the pair's script has a shaper
// that looks at the neighbour's character (by its glyph: substitutions
// change it, it is a mark that lookups may skip, or shaping treats the
// character apart from its glyph).
enum class Alone { No, ByGlyph, ByCharacter };

// Keys of points that kerns unlike any other start with one of these marks,
// followed by the point's place in the list; a glyph that substitutions look
// at beside the glyph they change is a kind of its own, shaped as any other.
constexpr std::int64_t kAloneByCharacter = -1;
constexpr std::int64_t kAloneByGlyph = -2;
constexpr std::int64_t kContext = -3;

// Characters that compose with, split beside or are reordered around their
// neighbour whatever their glyph: marks, Hangul jamo, Thai and Lao AM.
bool ComposedWithItsNeighbour(hb_unicode_funcs_t* unicode, char32_t codePoint) {
  switch (hb_unicode_general_category(unicode, codePoint)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      break;
  }
  const auto within = [codePoint](char32_t first, char32_t last) { return codePoint >= first && codePoint <= last; };
  return within(0x1100, 0x11FF) || within(0xA960, 0xA97F) || within(0xD7B0, 0xD7FF) || codePoint == 0x0E33 ||
         codePoint == 0x0EB3;
}

// Characters that shaping treats apart from their glyph: format and control
// characters (hidden, or joining controls), spaces, characters mirrored in
// right-to-left text, fillers that shaping hides.
bool ShapedApart(hb_unicode_funcs_t* unicode, char32_t codePoint) {
  switch (hb_unicode_general_category(unicode, codePoint)) {
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
    case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
      return true;
    default:
      break;
  }
  return hb_unicode_mirroring(unicode, codePoint) != codePoint || codePoint == 0x3164 || codePoint == 0xFFA0;
}

// The script a pair of points is shaped in: the first that is not shared.
hb_script_t PairScript(hb_script_t first, hb_script_t second) {
  const auto shared = [](hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
  };
  return !shared(first) ? first : !shared(second) ? second : HB_SCRIPT_INVALID;
}

// Scripts whose shaping looks only at the glyphs: their substitutions act
// the same beside any neighbour that no lookup names.
bool ShapedByGlyphsOnly(hb_script_t script) {
  switch (script) {
    case HB_SCRIPT_INVALID:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
      return true;
    default:
      return false;
  }
}

// Code points sorted into kinds: the points of one kind kern alike.
struct Kinds {
  std::vector<std::size_t> of;                    // each point's kind
  std::vector<std::vector<std::size_t>> members;  // each kind's points, in list order
  std::vector<Alone> alone;                       // each kind's
  std::vector<hb_script_t> script;                // each kind's (its points share it)
};

Alone AloneOf(const PairKey& key) {
  return key.front() == kAloneByCharacter ? Alone::ByCharacter
         : key.front() == kAloneByGlyph   ? Alone::ByGlyph
                                          : Alone::No;
}

Kinds SortIntoKinds(const std::vector<PairKey>& keys, const std::vector<hb_script_t>& scripts) {
  Kinds kinds;
  std::map<PairKey, std::size_t> known;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto [at, added] = known.emplace(keys[i], kinds.members.size());
    if (added) {
      kinds.members.emplace_back();
      kinds.alone.push_back(AloneOf(keys[i]));
      kinds.script.push_back(scripts[i]);
    }
    kinds.of.push_back(at->second);
    kinds.members[at->second].push_back(i);
  }
  return kinds;
}

// Each second point with its amount, in list order.
using KernedSeconds = std::vector<std::pair<std::size_t, std::int32_t>>;

// The kerning of every ordered pair of points, found by kinds: a pair of two
// kinds' first points stands for all their pairs; a point that kerns unlike
// any other is shaped with every point of the other kind where that matters.
class KindPairs {
 public:
  KindPairs(hb_font_t* font, double pixelsPerUnit, const std::vector<char32_t>& points, const Kinds& kinds,
            const std::function<void()>& poll)
      : font_(font), pixelsPerUnit_(pixelsPerUnit), points_(points), kinds_(kinds), poll_(poll),
        byKind_(kinds.members.size()), byPoint_(points.size()), buffer_(MakeBuffer()) {}

  // Refuses kinds that would take too many shapings, before any.
  void CheckWork() const {
    const std::size_t count = kinds_.members.size();
    std::size_t work = count * count;
    for (std::size_t a = 0; a < count && work <= kMaxShapedPairs; ++a) {
      for (std::size_t b = 0; b < count; ++b) {
        const Side side = Spread(a, b);
        work += side == Side::First ? kinds_.members[b].size() - 1
                : side == Side::Second ? kinds_.members[a].size() - 1
                                       : 0;
      }
    }
    if (work > kMaxShapedPairs) {
      throw EKerningTooLarge(EKerningTooLarge::Kind::Shapes, kMaxShapedPairs);
    }
  }

  void Shape() {
    for (std::size_t a = 0; a < kinds_.members.size(); ++a) {
      for (std::size_t b = 0; b < kinds_.members.size(); ++b) {
        ShapeKinds(a, b);
      }
    }
  }

  // The pairs in list order: by first point, then by second.
  [[nodiscard]] std::vector<PairAdjustment> Pairs() {
    std::vector<PairAdjustment> pairs;
    pairs.reserve(total_);
    for (KernedSeconds& kerned : byKind_) {
      std::sort(kerned.begin(), kerned.end());
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
      KernedSeconds own = std::move(byPoint_[i]);
      std::sort(own.begin(), own.end());
      KernedSeconds all;
      const KernedSeconds& shared = byKind_[kinds_.of[i]];
      std::merge(shared.begin(), shared.end(), own.begin(), own.end(), std::back_inserter(all));
      for (const auto& [second, pixels] : all) {
        pairs.push_back({points_[i], points_[second], pixels});
      }
    }
    return pairs;
  }

 private:
  // Which kind of a pair of kinds is shaped point by point against the
  // other's one point (none: one pair stands for all).
  enum class Side { None, First, Second };

  [[nodiscard]] bool SpreadsOver(std::size_t kind, std::size_t other) const {
    const Alone alone = kinds_.alone[kind];
    return alone == Alone::ByCharacter ||
           (alone == Alone::ByGlyph &&
            !ShapedByGlyphsOnly(PairScript(kinds_.script[kind], kinds_.script[other])));
  }

  [[nodiscard]] Side Spread(std::size_t a, std::size_t b) const {
    return SpreadsOver(a, b) ? Side::First : SpreadsOver(b, a) ? Side::Second : Side::None;
  }

  void ShapeKinds(std::size_t a, std::size_t b) {
    const std::vector<std::size_t>& firsts = kinds_.members[a];
    const std::vector<std::size_t>& seconds = kinds_.members[b];
    switch (Spread(a, b)) {
      case Side::First:  // a is one point: shaped with each second
        for (const std::size_t second : seconds) {
          Keep(byKind_[a], firsts.size(), second, Pixels(firsts.front(), second));
        }
        break;
      case Side::Second:  // b is one point: each first shaped with it
        for (const std::size_t first : firsts) {
          Keep(byPoint_[first], 1, seconds.front(), Pixels(first, seconds.front()));
        }
        break;
      case Side::None: {
        const std::int32_t pixels = Pixels(firsts.front(), seconds.front());
        for (const std::size_t second : seconds) {
          Keep(byKind_[a], firsts.size(), second, pixels);
        }
        break;
      }
    }
  }

  std::int32_t Pixels(std::size_t first, std::size_t second) {
    if (poll_ && ++shaped_ % kPollEvery == 0) {
      poll_();
    }
    const std::int32_t units = KernUnits(font_, buffer_.get(), points_[first], points_[second]);
    return static_cast<std::int32_t>(std::lround(units * pixelsPerUnit_));
  }

  // Keeps a non-zero amount for `firstCount` first points and one second.
  void Keep(KernedSeconds& into, std::size_t firstCount, std::size_t second, std::int32_t pixels) {
    if (pixels == 0) {
      return;
    }
    total_ += firstCount;
    if (total_ > kMaxKernedPairs) {
      throw EKerningTooLarge(EKerningTooLarge::Kind::Pairs, kMaxKernedPairs);
    }
    into.emplace_back(second, pixels);
  }

  hb_font_t* font_;
  double pixelsPerUnit_;
  const std::vector<char32_t>& points_;
  const Kinds& kinds_;
  const std::function<void()>& poll_;
  std::vector<KernedSeconds> byKind_;   // by first kind: the seconds all its points kern with
  std::vector<KernedSeconds> byPoint_;  // by first point: its own further seconds
  HbBufferPtr buffer_;                  // this search's own, reused for all its pairs
  std::size_t total_ = 0;
  std::size_t shaped_ = 0;
};

// The message of kerning past `limit`: "Kerning these codes would give more
// than 1000000 pairs; ...".
std::string TooMuchKerning(EKerningTooLarge::Kind kind, std::size_t limit) {
  const char* what = kind == EKerningTooLarge::Kind::Pairs ? "give" : "shape";
  return std::string("Kerning these codes would ") + what + " more than " + std::to_string(limit) +
         " pairs; turn kerning off (--no-kerning) or export fewer codes.";
}

}  // namespace

EKerningTooLarge::EKerningTooLarge(Kind kind, std::size_t limit)
    : std::runtime_error(TooMuchKerning(kind, limit)), kind_(kind), limit_(limit) {}

struct KerningSource::Handles {
  std::shared_ptr<const std::string> bytes;  // outlives the blob that reads it
  HbFontHandles hb;
};

KerningSource::KerningSource(std::shared_ptr<const std::string> bytes, long faceIndex, double pixelsPerEm)
    : handles_(std::make_unique<Handles>()) {
  Handles& h = *handles_;
  h.bytes = std::move(bytes);
  h.hb = MakeHbFont(*h.bytes, faceIndex);
  const unsigned upem = hb_face_get_upem(h.hb.face.get());
  pixelsPerUnit_ = pixelsPerEm / (upem > 0 ? upem : 1000);
}

KerningSource::~KerningSource() = default;

std::int32_t KerningSource::PairUnits(char32_t first, char32_t second) const {
  const HbBufferPtr buffer = MakeBuffer();
  return KernUnits(handles_->hb.font.get(), buffer.get(), first, second);
}

// The code points the face maps, with their glyphs and scripts.
struct KerningSource::Mapped {
  std::vector<char32_t> points;
  std::vector<hb_codepoint_t> glyphs;
  std::vector<hb_script_t> scripts;
};

KerningSource::Mapped KerningSource::MapPoints(const std::vector<char32_t>& codePoints) const {
  Mapped mapped;
  for (const char32_t codePoint : codePoints) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(handles_->hb.font.get(), codePoint, &glyph)) {
      mapped.points.push_back(codePoint);
      mapped.glyphs.push_back(glyph);
      mapped.scripts.push_back(hb_unicode_script(hb_unicode_funcs_get_default(), codePoint));
    }
  }
  return mapped;
}

bool KerningSource::Maps(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(handles_->hb.font.get(), codePoint, &glyph) != 0;
}

std::int32_t KerningSource::PairPixels(char32_t first, char32_t second) const {
  return static_cast<std::int32_t>(std::lround(PairUnits(first, second) * pixelsPerUnit_));
}

// Each mapped point's key: its script and glyph class, and its classes in
// the pair tables as the first and as the second glyph (both, as a pair of
// right-to-left text is kerned in the other order); a point that kerns unlike
// any other gets a key of its own, and every point does when the tables
// could not all be read.
std::vector<PairKey> KerningSource::KeysOf(const Mapped& mapped) const {
  hb_face_t* face = handles_->hb.face.get();
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  HbBlobPtr gposBlob;
  HbBlobPtr kernBlob;
  HbBlobPtr gdefBlob;
  const PairClasses classes(TableOf(face, HB_OT_TAG_GPOS, gposBlob), KernLookups(face),
                            TableOf(face, HB_TAG('k', 'e', 'r', 'n'), kernBlob),
                            TableOf(face, HB_OT_TAG_GDEF, gdefBlob));
  std::set<hb_script_t> scripts(mapped.scripts.begin(), mapped.scripts.end());
  scripts.insert(HB_SCRIPT_INVALID);
  const HbSetPtr changed = MakeSet();
  const HbSetPtr context = MakeSet();
  AddSubstitutionGlyphs(face, scripts, changed.get(), context.get());
  std::vector<PairKey> keys;
  for (std::size_t i = 0; i < mapped.points.size(); ++i) {
    const char32_t point = mapped.points[i];
    const hb_codepoint_t glyph = mapped.glyphs[i];
    const std::int64_t glyphClass = classes.GlyphClass(glyph);
    const auto place = static_cast<std::int64_t>(i);
    if (!classes.AllRead() || ComposedWithItsNeighbour(unicode, point)) {
      keys.push_back({kAloneByCharacter, place});
    } else if (ShapedApart(unicode, point) || hb_set_has(changed.get(), glyph) ||
               glyphClass == HB_OT_LAYOUT_GLYPH_CLASS_MARK) {
      keys.push_back({kAloneByGlyph, place});
    } else if (hb_set_has(context.get(), glyph)) {
      keys.push_back({kContext, place});
    } else {
      PairKey key{mapped.scripts[i], glyphClass};
      const PairKey classKey = classes.Key(glyph);
      key.insert(key.end(), classKey.begin(), classKey.end());
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

std::vector<PairAdjustment> KerningSource::Pairs(const std::vector<char32_t>& codePoints,
                                                 const std::function<void()>& poll) const {
  const Mapped mapped = MapPoints(codePoints);
  const Kinds kinds = SortIntoKinds(KeysOf(mapped), mapped.scripts);
  KindPairs pairs(handles_->hb.font.get(), pixelsPerUnit_, mapped.points, kinds, poll);
  pairs.CheckWork();
  pairs.Shape();
  return pairs.Pairs();
}

}  // namespace glyphory
