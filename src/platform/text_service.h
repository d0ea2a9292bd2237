// Fonts made from logical-font records: measuring text (8-bit text in the
// record's code page, or Unicode code points) and drawing it, antialiased and
// transparent, into a 24-bit bottom-up pixel memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/colour_plane.h"
#include "platform/desktop.h"
#include "platform/geometry.h"
#include "platform/kerning.h"
#include "platform/logfont.h"

namespace glyphory {

// A font that cannot be made (no face at all, or a size out of range).
class EFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How FreeType fits outlines to the pixel grid before they are rasterised:
// its default hinting (the face's own instructions, else the auto-hinter),
// light hinting (vertical only), none, or the auto-hinter forced.
enum class Hinting { Normal, Light, None, Auto };

// How a font's glyphs are loaded and rasterised: the hinting, and either
// antialiased coverage or FreeType's monochrome hinting and rasteriser, which
// leaves each pixel inked or not. Measuring and drawing use the same load, so
// advances follow the choice. The defaults are FreeType's defaults.
struct GlyphRendering {
  Hinting hinting = Hinting::Normal;
  bool antialias = true;

  friend bool operator==(const GlyphRendering&, const GlyphRendering&) = default;
};

// Largest cell height a font is made for; larger requests raise EFontError.
constexpr std::int32_t kMaxCellHeight = 8192;

// Cell height of a record's font when its height is 0.
constexpr std::int32_t kDefaultCellHeight = 16;

// The text a glyph shows: bytes in the font record's code page (each byte
// decoded through it), Unicode code points looked up in the face's Unicode
// character map as they are, or a grapheme cluster (an emoji sequence) drawn
// as the one glyph the face shapes it into. Byte texts convert implicitly, so
// 8-bit callers pass their strings unchanged.
class GlyphText {
 public:
  GlyphText() = default;
  GlyphText(std::string_view bytes) : text_(std::string(bytes)) {}        // NOLINT(implicit)
  GlyphText(const std::string& bytes) : text_(bytes) {}                  // NOLINT(implicit)
  GlyphText(const char* bytes) : text_(std::string(bytes)) {}            // NOLINT(implicit)
  [[nodiscard]] static GlyphText FromCodePoints(std::u32string codePoints);
  // One glyph: the one the face's shaping makes of the cluster's code points
  // (ShapedClusterGlyph). A face that shapes it into anything else draws its
  // missing glyph and has no glyph for it (HasGlyphs).
  [[nodiscard]] static GlyphText FromCluster(std::u32string codePoints);

  [[nodiscard]] bool IsCodePoints() const { return std::holds_alternative<std::u32string>(text_); }
  [[nodiscard]] bool IsCluster() const { return std::holds_alternative<Cluster>(text_); }
  // The bytes of a byte text; empty for code points and clusters.
  [[nodiscard]] std::string Bytes() const;
  // The code points of a code-point text; empty for bytes and clusters.
  [[nodiscard]] std::u32string CodePoints() const;
  // The code points of a cluster; empty for the other texts.
  [[nodiscard]] std::u32string ClusterCodePoints() const;
  [[nodiscard]] bool Empty() const;

  friend bool operator==(const GlyphText&, const GlyphText&) = default;

 private:
  struct Cluster {
    std::u32string codePoints;
    [[nodiscard]] bool empty() const { return codePoints.empty(); }
    friend bool operator==(const Cluster&, const Cluster&) = default;
  };
  std::variant<std::string, std::u32string, Cluster> text_;
};

// The coverage of a text's outlines, unhinted, magnified: FreeType's
// antialiased coverage of the outlines scaled `scale` times. The box spans
// the whole pixels (at the font's own size) that the outlines' ink touches,
// plus a margin on every side; left and top say where it lies from the pen's
// start on the baseline (rows counted down), in pixels at the font's size.
struct MagnifiedCoverage {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t scale = 1;
  // (width x scale) columns by (height x scale) rows, top-down, 0..255.
  std::vector<std::uint8_t> values;

  [[nodiscard]] std::int32_t Columns() const { return width * scale; }
  [[nodiscard]] std::int32_t Rows() const { return height * scale; }
  [[nodiscard]] std::uint8_t At(std::int32_t column, std::int32_t row) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns()) +
                  static_cast<std::size_t>(column)];
  }
};

// The most values a magnified coverage holds: a larger glyph is magnified
// less.
inline constexpr std::int64_t kMaxMagnifiedValues = std::int64_t{1} << 26;

class TFont {
 public:
  // Makes the font a record describes. A positive height is the cell height
  // (ascent plus descent), a negative one the character height (em size).
  // Its glyphs are loaded and rasterised as `rendering` says. A face of
  // colour bitmaps draws from the strike nearest above the height (else its
  // largest), scaled by area averaging so that the strike's cell becomes the
  // font's.
  explicit TFont(const LOGFONT& record, GlyphRendering rendering = {});
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  [[nodiscard]] const LOGFONT& Record() const { return record_; }
  [[nodiscard]] const GlyphRendering& Rendering() const { return rendering_; }
  [[nodiscard]] std::int32_t CellHeight() const { return ascent_ + descent_; }
  [[nodiscard]] std::int32_t Ascent() const { return ascent_; }

  // Width = sum of the advances of the characters' glyphs, height = cell height.
  [[nodiscard]] TSize TextExtent(const GlyphText& text) const;

  // Draws text with its first cell's top-left at (x, y). Each channel of a
  // pixel becomes old + (color - old) * coverage / 255, so uninked pixels keep
  // their exact value. Only pixels inside `clip` (and the target) change. A
  // colour glyph's coverage is its alpha.
  void DrawText(const PixelTarget& target, const TRect& clip, std::int32_t x, std::int32_t y,
                const GlyphText& text, TColor color) const;

  // Whether a character of the text has a colour glyph (colour bitmaps, or
  // colour layers that FreeType composes).
  [[nodiscard]] bool HasColourGlyph(const GlyphText& text) const;
  // Draws text with its first cell's top-left at (x, y) over the plane's
  // pixels: colour glyphs in their own colours, other glyphs as their
  // coverage of `plainColor`, each over what is there.
  void DrawColourText(ColourPlane& plane, std::int32_t x, std::int32_t y, const GlyphText& text,
                      TColor plainColor) const;

  // Code point a byte of text stands for (kUndecodable draws the missing glyph).
  [[nodiscard]] char32_t DecodeByte(unsigned char byte) const { return decode_[byte]; }

  // The columns the text inks when drawn with its pen starting at column 0:
  // the first and one past the last (the first may be negative, as a
  // combining mark's ink lies left of its pen); nothing for a text without
  // ink.
  [[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> InkColumns(const GlyphText& text) const;
  // The coverage of the text's outlines loaded without hinting, magnified
  // `scale` times (less, down to 1, when the plane would pass
  // kMaxMagnifiedValues), with `margin` pixels around the ink's pixels;
  // nothing for a text without outline ink. The pen moves by each glyph's
  // advance in whole pixels.
  [[nodiscard]] std::optional<MagnifiedCoverage> OutlineCoverage(const GlyphText& text, std::int32_t scale,
                                                                 std::int32_t margin) const;

  // Whether the face has a glyph of its own for every character of the text
  // (a byte that decodes to nothing, or a code point the face's character map
  // lacks, would draw the missing-glyph shape).
  [[nodiscard]] bool HasGlyphs(const GlyphText& text) const;

  // Every code point the face's Unicode character map gives a glyph, in
  // ascending order; none for a face without such a map.
  [[nodiscard]] std::vector<char32_t> Characters() const;
  // The non-zero kerning between ordered pairs of the code points, in pixels
  // at this font's size, as the face's shaping applies it. `poll` is called
  // now and then and may throw to abandon the work; throws EKerningTooLarge.
  [[nodiscard]] std::vector<PairAdjustment> Kerning(const std::vector<char32_t>& codePoints,
                                                    const std::function<void()>& poll = {}) const;

 private:
  // The leased FreeType face and the font file it came from; defined with the
  // drawing code, so the rasteriser's headers stay inside the text service.
  struct Face;

  void SetSize(std::int32_t requestedHeight);
  // SetSize for a face of colour bitmaps: selects a strike and the scale
  // from it to the font's cell.
  void SetStrikeSize(std::int32_t requestedHeight);
  void BuildDecodeTable();
  // Selects the character map the text is looked up in: Unicode for code
  // points, the symbol map again for a symbol font's bytes.
  void SelectCharmapFor(const GlyphText& text) const;
  // Calls `use` with the glyph index of each character of the text, in
  // order: the face's glyph of a code point (0, the missing glyph, for one it
  // lacks or a byte that decodes to nothing), or the one glyph of a cluster.
  template <typename Use>
  void ForEachGlyphIndex(const GlyphText& text, Use use) const;
  // Calls `use` with the rendered pixels of each character that renders
  // (GlyphPixels: FreeType's coverage, or a colour glyph's plane at the
  // font's size), their left column for a pen starting at column `penX`, and
  // their top row counted up from the baseline; the pen moves by each
  // glyph's advance.
  template <typename Use>
  void ForEachRenderedGlyph(const GlyphText& text, std::int64_t penX, Use use) const;
  // Calls `use` with each character's unhinted outline (FreeType's, as a
  // pointer the call may change) and the pen's column; the pen moves by each
  // glyph's advance.
  template <typename Use>
  void ForEachUnhintedOutline(const GlyphText& text, Use use) const;

  LOGFONT record_;
  GlyphRendering rendering_;
  std::unique_ptr<Face> face_;
  std::array<char32_t, 256> decode_{};
  bool symbolMap_ = false;  // the bytes are looked up in the face's symbol map
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
  double pixelsPerEm_ = 0;  // the em at the font's size, as kerning measures it
};

}  // namespace glyphory
