#include "platform/text_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <cmath>
#include <cstdlib>

#include "platform/cluster_shaping.h"
#include "platform/code_page.h"
#include "platform/face_pool.h"
#include "platform/font_registry.h"
#include "platform/freetype_handles.h"

#include FT_BBOX_H
#include FT_COLOR_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace glyphory {

namespace {

// Design height of a face's cell in font units: the Windows ascent and
// descent, else the horizontal header's, else the em.
struct CellMetrics {
  double ascent = 0;
  double total = 0;
};

CellMetrics DesignCell(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    return {static_cast<double>(os2->usWinAscent),
            static_cast<double>(os2->usWinAscent) + os2->usWinDescent};
  }
  const double hheaTotal = static_cast<double>(face->ascender) - face->descender;
  if (hheaTotal > 0) {
    return {static_cast<double>(face->ascender), hheaTotal};
  }
  return {static_cast<double>(face->units_per_EM) * 0.8, static_cast<double>(face->units_per_EM)};
}

std::uint8_t Blend(std::uint8_t old, std::uint8_t text, unsigned coverage) {
  return static_cast<std::uint8_t>((old * (255u - coverage) + text * coverage + 127u) / 255u);
}

unsigned CoverageAt(const FT_Bitmap& bitmap, unsigned row, unsigned col) {
  const std::ptrdiff_t pitch = bitmap.pitch;
  const unsigned char* line = bitmap.pitch >= 0
                                  ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                                  : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -pitch;
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY:
      return bitmap.num_grays == 256 ? line[col] : line[col] * 255u / (bitmap.num_grays - 1u);
    case FT_PIXEL_MODE_MONO:
      return (line[col >> 3] & (0x80 >> (col & 7))) ? 255u : 0u;
    default:
      return 0;
  }
}

// FreeType's load flags for a rendering. Without antialiasing the hinting
// targets the monochrome rasteriser (light hinting keeps its own target: it
// only moves outlines vertically, which suits either rasteriser).
FT_Int32 LoadFlags(const GlyphRendering& rendering) {
  const FT_Int32 target = rendering.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  switch (rendering.hinting) {
    case Hinting::Light:
      return FT_LOAD_TARGET_LIGHT;
    case Hinting::None:
      return target | FT_LOAD_NO_HINTING;
    case Hinting::Auto:
      return target | FT_LOAD_FORCE_AUTOHINT;
    case Hinting::Normal:
      break;
  }
  return target;
}

FT_Render_Mode RenderMode(const GlyphRendering& rendering) {
  return rendering.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
}

// A colour bitmap of FreeType's (blue, green, red, alpha, premultiplied) as
// a plane of premultiplied RGBA.
ColourPlane PlaneOf(const FT_Bitmap& bitmap) {
  ColourPlane plane(static_cast<std::int32_t>(bitmap.width), static_cast<std::int32_t>(bitmap.rows));
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* line = bitmap.pitch >= 0
                                    ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                                    : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const unsigned char* bgra = line + static_cast<std::size_t>(col) * 4;
      std::uint8_t* rgba = plane.At(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
      rgba[0] = bgra[2];
      rgba[1] = bgra[1];
      rgba[2] = bgra[0];
      rgba[3] = bgra[3];
    }
  }
  return plane;
}

// A rendered glyph's pixels: FreeType's coverage bitmap, or a colour glyph's
// premultiplied plane.
class GlyphPixels {
 public:
  explicit GlyphPixels(const FT_Bitmap& bitmap) : bitmap_(&bitmap) {}
  explicit GlyphPixels(const ColourPlane& plane) : plane_(&plane) {}

  [[nodiscard]] unsigned Width() const {
    return plane_ != nullptr ? static_cast<unsigned>(plane_->Width()) : bitmap_->width;
  }
  [[nodiscard]] unsigned Rows() const {
    return plane_ != nullptr ? static_cast<unsigned>(plane_->Height()) : bitmap_->rows;
  }
  // The coverage, or a colour glyph's alpha, 0..255.
  [[nodiscard]] unsigned Coverage(unsigned row, unsigned col) const {
    return plane_ != nullptr ? plane_->AlphaAt(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row))
                             : CoverageAt(*bitmap_, row, col);
  }
  // The premultiplied RGBA of a pixel: a colour glyph's own, else `plain`
  // weighed by the coverage.
  void Premultiplied(unsigned row, unsigned col, TColor plain, std::uint8_t rgba[4]) const {
    if (plane_ != nullptr) {
      const std::uint8_t* own = plane_->At(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
      std::copy(own, own + 4, rgba);
      return;
    }
    const unsigned coverage = CoverageAt(*bitmap_, row, col);
    rgba[0] = static_cast<std::uint8_t>((RedOf(plain) * coverage + 127u) / 255u);
    rgba[1] = static_cast<std::uint8_t>((GreenOf(plain) * coverage + 127u) / 255u);
    rgba[2] = static_cast<std::uint8_t>((BlueOf(plain) * coverage + 127u) / 255u);
    rgba[3] = static_cast<std::uint8_t>(coverage);
  }

 private:
  const FT_Bitmap* bitmap_ = nullptr;
  const ColourPlane* plane_ = nullptr;
};

// The glyph `rgba` (premultiplied) over the premultiplied pixel `below`.
void PutOver(std::uint8_t* below, const std::uint8_t rgba[4]) {
  const unsigned through = 255u - rgba[3];
  for (int channel = 0; channel < 4; ++channel) {
    below[channel] = static_cast<std::uint8_t>(rgba[channel] + (below[channel] * through + 127u) / 255u);
  }
}

}  // namespace

// Gives a leased face back to the pool it came from, which it keeps alive;
// a face given up while an error unwinds (an allocation that failed half way
// through a FreeType call, say) is closed instead.
struct FaceReturner {
  std::shared_ptr<FacePool> pool;
  int unwinding = std::uncaught_exceptions();  // at the lease
  void operator()(PooledFace* face) const noexcept {
    std::unique_ptr<PooledFace> owned(face);
    if (std::uncaught_exceptions() > unwinding) {
      owned->damaged = true;
    }
    pool->Return(std::move(owned));
  }
};

struct TFont::Face {
  Face(const LOGFONT& record, const GlyphRendering& rendering)
      : source(FontRegistry::Instance().Resolve(record)),
        pooled(FacePool::Instance().Lease(source.bytes, source.faceIndex, record.lfHeight).release(),
               FaceReturner{FacePool::Shared()}),
        face(pooled ? pooled->face.get() : nullptr),
        loadFlags(LoadFlags(rendering)),
        renderMode(RenderMode(rendering)) {
    // A colour face's glyphs are loaded in colour; a face of colour bitmaps
    // has no outlines to hint.
    if (face != nullptr && FT_HAS_COLOR(face)) {
      strikes = IsColourBitmapFace(face);
      loadFlags = strikes ? FT_LOAD_COLOR : loadFlags | FT_LOAD_COLOR;
    }
  }

  // Loads (and styles) the glyph of an index (the missing glyph when that
  // one cannot be loaded); false when nothing can be loaded.
  bool LoadGlyph(FT_UInt index) const { return LoadGlyph(index, loadFlags); }
  // The same with other load flags.
  bool LoadGlyph(FT_UInt index, FT_Int32 flags) const;
  // The face's glyph of a code point (0 for kUndecodable).
  FT_UInt IndexOf(char32_t codePoint) const {
    return codePoint == kUndecodable ? 0 : FT_Get_Char_Index(face, codePoint);
  }
  // The one glyph the face shapes a cluster into, else 0; the last answer is
  // kept, as a glyph's text is measured and drawn several times.
  FT_UInt IndexOfCluster(const std::u32string& cluster);
  // Throws std::bad_alloc when FreeType ran short of memory in the face's
  // last call (which finished on the library's reserve); the face is closed.
  void CheckMemory() const {
    if (FtMemoryFailed(pooled->library)) {
      pooled->damaged = true;
      throw std::bad_alloc();
    }
  }
  // The loaded glyph's advance in whole pixels (a strike's scaled to the font's size).
  std::int32_t Advance() const {
    if (strikes) {
      return static_cast<std::int32_t>(std::lround(static_cast<double>(face->glyph->advance.x) * strikeScale / 64.0));
    }
    return static_cast<std::int32_t>((face->glyph->advance.x + 32) >> 6);
  }
  // Whether the loaded glyph is a colour glyph: a colour bitmap, or an
  // outline with colour layers.
  bool LoadedColour() const;

  FontSource source;
  std::unique_ptr<PooledFace, FaceReturner> pooled;
  FT_Face face = nullptr;  // the leased face
  // How every glyph is loaded and rendered. The flags go with each load, so a
  // pooled face keeps no state of an earlier font's rendering: FreeType sets
  // its hinting up again when the target changes.
  FT_Int32 loadFlags = FT_LOAD_DEFAULT;
  FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
  bool strikes = false;      // a face of colour bitmaps in fixed sizes
  double strikeScale = 1.0;  // from the selected strike to the font's size
  // The cluster last shaped and its glyph (at first the empty one, which
  // shapes into none).
  std::u32string shapedCluster;
  FT_UInt shapedIndex = 0;
};

bool TFont::Face::LoadedColour() const {
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
    return slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
  }
  FT_LayerIterator layers{};
  FT_UInt layerGlyph = 0;
  FT_UInt layerColour = 0;
  return slot->format == FT_GLYPH_FORMAT_OUTLINE &&
         FT_Get_Color_Glyph_Layer(face, slot->glyph_index, &layerGlyph, &layerColour, &layers);
}

FT_UInt TFont::Face::IndexOfCluster(const std::u32string& cluster) {
  if (cluster != shapedCluster) {
    shapedIndex = ShapedClusterGlyph(*source.bytes, source.faceIndex, cluster).value_or(0);
    shapedCluster = cluster;
  }
  return shapedIndex;
}

bool TFont::Face::LoadGlyph(FT_UInt index, FT_Int32 flags) const {
  if (FT_Load_Glyph(face, index, flags) != 0) {
    pooled->damaged = true;
    CheckMemory();
    if (index == 0 || FT_Load_Glyph(face, 0, flags) != 0) {
      CheckMemory();
      return false;
    }
  }
  CheckMemory();
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return true;
  }
  if (source.syntheticItalic) {
    FT_GlyphSlot_Oblique(face->glyph);
  }
  if (source.syntheticBold) {
    FT_GlyphSlot_Embolden(face->glyph);
  }
  CheckMemory();
  return true;
}

GlyphText GlyphText::FromCodePoints(std::u32string codePoints) {
  GlyphText text;
  text.text_ = std::move(codePoints);
  return text;
}

GlyphText GlyphText::FromCluster(std::u32string codePoints) {
  GlyphText text;
  text.text_ = Cluster{std::move(codePoints)};
  return text;
}

std::string GlyphText::Bytes() const {
  const auto* bytes = std::get_if<std::string>(&text_);
  return bytes != nullptr ? *bytes : std::string();
}

std::u32string GlyphText::CodePoints() const {
  const auto* codePoints = std::get_if<std::u32string>(&text_);
  return codePoints != nullptr ? *codePoints : std::u32string();
}

std::u32string GlyphText::ClusterCodePoints() const {
  const auto* cluster = std::get_if<Cluster>(&text_);
  return cluster != nullptr ? cluster->codePoints : std::u32string();
}

bool GlyphText::Empty() const {
  return std::visit([](const auto& text) { return text.empty(); }, text_);
}

TFont::TFont(const LOGFONT& record, GlyphRendering rendering)
    : record_(record), rendering_(rendering), face_(std::make_unique<Face>(record, rendering)) {
  if (face_->pooled) {
    face_->CheckMemory();
  }
  if (face_->face == nullptr || !IsUsableFace(face_->face)) {
    throw EFontError("The font file \"" + face_->source.path + "\" holds no usable face.");
  }
  SetSize(record.lfHeight);
  BuildDecodeTable();
}

TFont::~TFont() = default;

void TFont::SetSize(std::int32_t requestedHeight) {
  if (requestedHeight > kMaxCellHeight || requestedHeight < -kMaxCellHeight) {
    throw EFontError("The font height " + std::to_string(requestedHeight) +
                     " is out of range (at most " + std::to_string(kMaxCellHeight) + " pixels).");
  }
  if (face_->strikes) {
    SetStrikeSize(requestedHeight);
    return;
  }
  FT_Face face = face_->face;
  PooledFace& pooled = *face_->pooled;
  const CellMetrics design = DesignCell(face);
  const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
  double ppem = 0;
  std::int32_t cell = 0;
  if (requestedHeight < 0) {
    ppem = -requestedHeight;
    cell = static_cast<std::int32_t>(std::lround(ppem * design.total / unitsPerEm));
  } else {
    cell = requestedHeight == 0 ? kDefaultCellHeight : requestedHeight;
    ppem = cell * unitsPerEm / design.total;
  }
  cell = std::clamp(cell, 1, kMaxCellHeight * 4);
  ascent_ = std::clamp(static_cast<std::int32_t>(std::lround(design.ascent * ppem / unitsPerEm)), 0, cell);
  descent_ = cell - ascent_;
  const auto charSize = static_cast<FT_F26Dot6>(std::max(1.0, std::round(ppem * 64.0)));
  pixelsPerEm_ = static_cast<double>(charSize) / 64.0;
  if (pooled.charSize == charSize) {
    pooled.requestedHeight = requestedHeight;
    return;  // a reused face already at this size keeps its prepared hinting
  }
  pooled.charSize = 0;
  const FT_Error sized = FT_Set_Char_Size(face, 0, charSize, 72, 72);
  face_->CheckMemory();
  if (sized != 0) {
    pooled.damaged = true;
    throw EFontError("The font cannot be drawn at height " + std::to_string(requestedHeight) + ".");
  }
  pooled.charSize = charSize;
  pooled.requestedHeight = requestedHeight;
}

namespace {

// The strike a face of colour bitmaps draws a cell of `cell` pixels (or, for
// a cell of 0, an em of `ppem` pixels) from: the smallest that is at least
// as large, else the largest.
FT_Int ChosenStrike(FT_Face face, std::int32_t cell, double ppem) {
  FT_Int chosen = -1;
  FT_Int largest = 0;
  auto extent = [&](FT_Int i) {
    const FT_Bitmap_Size& size = face->available_sizes[i];
    return cell > 0 ? static_cast<double>(size.height) : static_cast<double>(size.y_ppem) / 64.0;
  };
  const double wanted = cell > 0 ? cell : ppem;
  for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
    if (extent(i) > extent(largest)) {
      largest = i;
    }
    if (extent(i) >= wanted && (chosen < 0 || extent(i) < extent(chosen))) {
      chosen = i;
    }
  }
  return chosen >= 0 ? chosen : largest;
}

}  // namespace

void TFont::SetStrikeSize(std::int32_t requestedHeight) {
  FT_Face face = face_->face;
  PooledFace& pooled = *face_->pooled;
  const std::int32_t wantedCell = requestedHeight == 0 ? kDefaultCellHeight : std::max(requestedHeight, 0);
  const double wantedPpem = requestedHeight < 0 ? -static_cast<double>(requestedHeight) : 0.0;
  const FT_Int strike = ChosenStrike(face, wantedCell, wantedPpem);
  pooled.charSize = 0;  // the pool's sizes are char sizes: none is set
  const FT_Error selected = FT_Select_Size(face, strike);
  face_->CheckMemory();
  if (selected != 0) {
    pooled.damaged = true;
    throw EFontError("The font cannot be drawn at height " + std::to_string(requestedHeight) + ".");
  }
  // The strike's cell and ascent (its line metrics, else its height).
  const FT_Size_Metrics& metrics = face->size->metrics;
  double strikeCell = static_cast<double>(metrics.ascender - metrics.descender) / 64.0;
  double strikeAscent = static_cast<double>(metrics.ascender) / 64.0;
  if (strikeCell < 1) {  // no line metrics (or none to believe): the strike's height
    strikeCell = std::max<double>(1, face->available_sizes[strike].height);
    strikeAscent = strikeCell * 0.8;
  }
  const double strikePpem = std::max(1.0, static_cast<double>(face->available_sizes[strike].y_ppem) / 64.0);
  const double scale = wantedCell > 0 ? wantedCell / strikeCell : wantedPpem / strikePpem;
  const std::int32_t cell =
      std::clamp(wantedCell > 0 ? wantedCell : static_cast<std::int32_t>(std::lround(strikeCell * scale)), 1,
                 kMaxCellHeight * 4);
  ascent_ = std::clamp(static_cast<std::int32_t>(std::lround(strikeAscent * scale)), 0, cell);
  descent_ = cell - ascent_;
  face_->strikeScale = scale;
  pixelsPerEm_ = strikePpem * scale;
  pooled.requestedHeight = requestedHeight;
}

void TFont::BuildDecodeTable() {
  FT_Face face = face_->face;
  PooledFace& pooled = *face_->pooled;
  const std::string codePage = CodePageName(record_.lfCharSet);
  if (codePage.empty()) {
    // Symbol text: the bytes themselves, in the symbol area for symbol fonts.
    symbolMap_ = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
    for (int byte = 0; byte < 256; ++byte) {
      decode_[static_cast<std::size_t>(byte)] = symbolMap_ ? 0xF000 + byte : static_cast<char32_t>(byte);
    }
    return;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The table is kept with the face, so a reused face skips the conversions.
  if (!pooled.decodeReady || pooled.codePage != codePage) {
    pooled.decodeReady = false;
    pooled.decode = DecodeTable(codePage);
    pooled.codePage = codePage;
    pooled.decodeReady = true;
  }
  decode_ = pooled.decode;
}

void TFont::SelectCharmapFor(const GlyphText& text) const {
  if (!symbolMap_) {
    return;  // the face stays on its Unicode map (or the only map it has)
  }
  FT_Select_Charmap(face_->face, text.IsCodePoints() ? FT_ENCODING_UNICODE : FT_ENCODING_MS_SYMBOL);
}

template <typename Use>
void TFont::ForEachGlyphIndex(const GlyphText& text, Use use) const {
  if (text.IsCluster()) {
    use(face_->IndexOfCluster(text.ClusterCodePoints()));
    return;
  }
  SelectCharmapFor(text);
  if (text.IsCodePoints()) {
    for (const char32_t codePoint : text.CodePoints()) {
      use(face_->IndexOf(codePoint));
    }
    return;
  }
  for (const char c : text.Bytes()) {
    use(face_->IndexOf(decode_[static_cast<unsigned char>(c)]));
  }
}

template <typename Use>
void TFont::ForEachRenderedGlyph(const GlyphText& text, std::int64_t penX, Use use) const {
  ForEachGlyphIndex(text, [&](FT_UInt index) {
    if (!face_->LoadGlyph(index)) {
      return;
    }
    const std::int32_t advance = face_->Advance();
    FT_GlyphSlot slot = face_->face->glyph;
    const bool rendered = FT_Render_Glyph(slot, face_->renderMode) == 0;
    face_->CheckMemory();
    if (!rendered) {
      face_->pooled->damaged = true;
    } else if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
      use(GlyphPixels(slot->bitmap), penX + slot->bitmap_left, slot->bitmap_top);
    } else if (!face_->strikes) {
      const ColourPlane plane = PlaneOf(slot->bitmap);
      use(GlyphPixels(plane), penX + slot->bitmap_left, slot->bitmap_top);
    } else {
      // A strike's bitmap scaled to the font's size, its corner on the whole
      // pixel nearest to where the scaling puts it.
      const double scale = face_->strikeScale;
      const ColourPlane plane = AreaScale(PlaneOf(slot->bitmap), scale);
      use(GlyphPixels(plane), penX + std::lround(slot->bitmap_left * scale),
          static_cast<std::int32_t>(std::lround(slot->bitmap_top * scale)));
    }
    penX += advance;
  });
}

namespace {

// Outlines as the font designs them: no hinting, no embedded bitmaps.
constexpr FT_Int32 kUnhintedLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// 26.6 values to whole pixels, rounded down and up.
std::int64_t FloorPixels(FT_Pos value) { return static_cast<std::int64_t>(value) >> 6; }
std::int64_t CeilPixels(FT_Pos value) { return -(static_cast<std::int64_t>(-value) >> 6); }

// Whole pixels: columns from the pen's start, rows down from the baseline.
struct PixelBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  void Include(const PixelBox& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
};

// The pixels an outline's ink touches, with the glyph's pen at `penX`;
// nothing for an outline that encloses no area.
std::optional<PixelBox> OutlinePixels(const FT_Outline& outline, std::int64_t penX) {
  FT_BBox box{};
  if (FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), &box) != 0 || box.xMax <= box.xMin ||
      box.yMax <= box.yMin) {
    return std::nullopt;
  }
  return PixelBox{penX + FloorPixels(box.xMin), -CeilPixels(box.yMax), penX + CeilPixels(box.xMax),
                  -FloorPixels(box.yMin)};
}

// The largest magnification up to `scale`, in steps of 2 (an odd one stays
// odd), at which the box's plane holds at most kMaxMagnifiedValues values
// (1 at least).
std::int32_t FittingScale(std::int64_t width, std::int64_t height, std::int32_t scale) {
  while (scale > 1 && width * scale * height * scale > kMaxMagnifiedValues) {
    scale -= 2;
  }
  return std::max(scale, 1);
}

}  // namespace

template <typename Use>
void TFont::ForEachUnhintedOutline(const GlyphText& text, Use use) const {
  std::int64_t penX = 0;
  ForEachGlyphIndex(text, [&](FT_UInt index) {
    if (!face_->LoadGlyph(index, kUnhintedLoad)) {
      return;
    }
    FT_GlyphSlot slot = face_->face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
      use(&slot->outline, penX);
    }
    penX += face_->Advance();
  });
}

std::optional<MagnifiedCoverage> TFont::OutlineCoverage(const GlyphText& text, std::int32_t scale,
                                                        std::int32_t margin) const {
  std::optional<PixelBox> ink;
  ForEachUnhintedOutline(text, [&](FT_Outline* outline, std::int64_t penX) {
    if (const std::optional<PixelBox> box = OutlinePixels(*outline, penX)) {
      if (ink) {
        ink->Include(*box);
      } else {
        ink = box;
      }
    }
  });
  if (!ink) {
    return std::nullopt;
  }
  const std::int64_t width = ink->right - ink->left + 2 * std::int64_t{margin};
  const std::int64_t height = ink->bottom - ink->top + 2 * std::int64_t{margin};
  if (width > kMaxCellHeight * 8 || height > kMaxCellHeight * 8) {
    throw EFontError("The glyph's outline is too large for a distance field.");
  }
  MagnifiedCoverage coverage;
  coverage.left = static_cast<std::int32_t>(ink->left - margin);
  coverage.top = static_cast<std::int32_t>(ink->top - margin);
  coverage.width = static_cast<std::int32_t>(width);
  coverage.height = static_cast<std::int32_t>(height);
  coverage.scale = FittingScale(width, height, scale);
  const auto columns = static_cast<unsigned>(coverage.Columns());
  const auto rows = static_cast<unsigned>(coverage.Rows());
  coverage.values.assign(static_cast<std::size_t>(columns) * rows, 0);
  std::vector<std::uint8_t> glyphValues(coverage.values.size());
  ForEachUnhintedOutline(text, [&](FT_Outline* outline, std::int64_t penX) {
    // The box's bottom-left corner becomes the outline's origin, then the
    // outline is magnified; FreeType draws it into a plane of the box's size.
    FT_Outline_Translate(outline, static_cast<FT_Pos>((penX - coverage.left) * 64),
                         static_cast<FT_Pos>((std::int64_t{coverage.top} + coverage.height) * 64));
    const FT_Fixed magnify = static_cast<FT_Fixed>(coverage.scale) << 16;
    FT_Matrix matrix{magnify, 0, 0, magnify};
    FT_Outline_Transform(outline, &matrix);
    std::fill(glyphValues.begin(), glyphValues.end(), std::uint8_t{0});
    FT_Bitmap target{};
    target.rows = rows;
    target.width = columns;
    target.pitch = static_cast<int>(columns);
    target.buffer = glyphValues.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    const bool drawn = FT_Outline_Get_Bitmap(face_->pooled->library.get(), outline, &target) == 0;
    face_->CheckMemory();
    if (!drawn) {
      face_->pooled->damaged = true;
      return;
    }
    std::transform(glyphValues.begin(), glyphValues.end(), coverage.values.begin(), coverage.values.begin(),
                   [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
  });
  return coverage;
}

std::optional<std::pair<std::int32_t, std::int32_t>> TFont::InkColumns(const GlyphText& text) const {
  std::optional<std::pair<std::int64_t, std::int64_t>> ink;
  ForEachRenderedGlyph(text, 0, [&](const GlyphPixels& pixels, std::int64_t left, std::int32_t) {
    // The columns of the bitmap that hold coverage (its box may hold empty
    // ones at an edge).
    for (unsigned col = 0; col < pixels.Width(); ++col) {
      bool covered = false;
      for (unsigned row = 0; row < pixels.Rows() && !covered; ++row) {
        covered = pixels.Coverage(row, col) != 0;
      }
      if (covered) {
        const std::int64_t x = left + col;
        ink = ink ? std::pair{std::min(ink->first, x), std::max(ink->second, x + 1)} : std::pair{x, x + 1};
      }
    }
  });
  if (!ink) {
    return std::nullopt;
  }
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  return std::pair{static_cast<std::int32_t>(std::clamp(ink->first, kLow, kHigh)),
                   static_cast<std::int32_t>(std::clamp(ink->second, kLow, kHigh))};
}

bool TFont::HasGlyphs(const GlyphText& text) const {
  bool all = true;
  ForEachGlyphIndex(text, [&](FT_UInt index) { all = all && index != 0; });
  return all;
}

std::vector<char32_t> TFont::Characters() const {
  std::vector<char32_t> characters;
  FT_Face face = face_->face;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    return characters;
  }
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
    characters.push_back(static_cast<char32_t>(code));
  }
  return characters;
}

std::vector<PairAdjustment> TFont::Kerning(const std::vector<char32_t>& codePoints,
                                           const std::function<void()>& poll) const {
  const KerningSource source(face_->source.bytes, face_->source.faceIndex, pixelsPerEm_);
  return source.Pairs(codePoints, poll);
}

TSize TFont::TextExtent(const GlyphText& text) const {
  std::int64_t width = 0;
  ForEachGlyphIndex(text, [&](FT_UInt index) {
    if (face_->LoadGlyph(index)) {
      width += face_->Advance();
    }
  });
  width = std::clamp<std::int64_t>(width, 0, INT32_MAX);
  return {static_cast<std::int32_t>(width), CellHeight()};
}

void TFont::DrawText(const PixelTarget& target, const TRect& clip, std::int32_t x, std::int32_t y,
                     const GlyphText& text, TColor color) const {
  const std::int64_t clipLeft = std::max(0, clip.Left);
  const std::int64_t clipTop = std::max(0, clip.Top);
  const std::int64_t clipRight = std::min(target.width, clip.Right);
  const std::int64_t clipBottom = std::min(target.height, clip.Bottom);
  const std::uint8_t red = RedOf(color);
  const std::uint8_t green = GreenOf(color);
  const std::uint8_t blue = BlueOf(color);
  const std::int64_t baseline = static_cast<std::int64_t>(y) + ascent_;
  ForEachRenderedGlyph(text, x, [&](const GlyphPixels& pixels, std::int64_t left, std::int32_t bitmapTop) {
    const std::int64_t top = baseline - bitmapTop;
    const std::int64_t rowFrom = std::max<std::int64_t>(0, clipTop - top);
    const std::int64_t rowTo = std::min<std::int64_t>(pixels.Rows(), clipBottom - top);
    const std::int64_t colFrom = std::max<std::int64_t>(0, clipLeft - left);
    const std::int64_t colTo = std::min<std::int64_t>(pixels.Width(), clipRight - left);
    for (std::int64_t row = rowFrom; row < rowTo; ++row) {
      std::uint8_t* line = target.Row(static_cast<std::int32_t>(top + row));
      for (std::int64_t col = colFrom; col < colTo; ++col) {
        const unsigned coverage = pixels.Coverage(static_cast<unsigned>(row), static_cast<unsigned>(col));
        if (coverage == 0) {
          continue;
        }
        std::uint8_t* pixel = line + static_cast<std::size_t>(left + col) * 3;
        pixel[0] = Blend(pixel[0], blue, coverage);
        pixel[1] = Blend(pixel[1], green, coverage);
        pixel[2] = Blend(pixel[2], red, coverage);
      }
    }
  });
}

bool TFont::HasColourGlyph(const GlyphText& text) const {
  if (!FT_HAS_COLOR(face_->face)) {
    return false;
  }
  bool colour = false;
  ForEachGlyphIndex(text, [&](FT_UInt index) {
    colour = colour || (face_->LoadGlyph(index) && face_->LoadedColour());
  });
  return colour;
}

void TFont::DrawColourText(ColourPlane& plane, std::int32_t x, std::int32_t y, const GlyphText& text,
                           TColor plainColor) const {
  const std::int64_t baseline = static_cast<std::int64_t>(y) + ascent_;
  ForEachRenderedGlyph(text, x, [&](const GlyphPixels& pixels, std::int64_t left, std::int32_t bitmapTop) {
    const std::int64_t top = baseline - bitmapTop;
    const std::int64_t rowFrom = std::max<std::int64_t>(0, -top);
    const std::int64_t rowTo = std::min<std::int64_t>(pixels.Rows(), plane.Height() - top);
    const std::int64_t colFrom = std::max<std::int64_t>(0, -left);
    const std::int64_t colTo = std::min<std::int64_t>(pixels.Width(), plane.Width() - left);
    for (std::int64_t row = rowFrom; row < rowTo; ++row) {
      for (std::int64_t col = colFrom; col < colTo; ++col) {
        std::uint8_t rgba[4];
        pixels.Premultiplied(static_cast<unsigned>(row), static_cast<unsigned>(col), plainColor, rgba);
        PutOver(plane.At(static_cast<std::int32_t>(left + col), static_cast<std::int32_t>(top + row)), rgba);
      }
    }
  });
}

}  // namespace glyphory
