// Fonts made from logical-font records: measuring 8-bit text and drawing it,
// antialiased and transparent, into a 24-bit bottom-up pixel memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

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

// Largest cell height a font is made for; larger requests raise EFontError.
constexpr std::int32_t kMaxCellHeight = 8192;

// Cell height of a record's font when its height is 0.
constexpr std::int32_t kDefaultCellHeight = 16;

class TFont {
 public:
  // Makes the font a record describes. A positive height is the cell height
  // (ascent plus descent), a negative one the character height (em size).
  explicit TFont(const LOGFONT& record);
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  [[nodiscard]] const LOGFONT& Record() const { return record_; }
  [[nodiscard]] std::int32_t CellHeight() const { return ascent_ + descent_; }
  [[nodiscard]] std::int32_t Ascent() const { return ascent_; }

  // Width = sum of the advances of the bytes' glyphs, height = cell height.
  [[nodiscard]] TSize TextExtent(std::string_view text) const;

  // Draws text with its first cell's top-left at (x, y). Each channel of a
  // pixel becomes old + (color - old) * coverage / 255, so uninked pixels keep
  // their exact value. Only pixels inside `clip` (and the target) change.
  void DrawText(const PixelTarget& target, const TRect& clip, std::int32_t x, std::int32_t y,
                std::string_view text, TColor color) const;

  // Code point a byte of text stands for (kUndecodable draws the missing glyph).
  [[nodiscard]] char32_t DecodeByte(unsigned char byte) const { return decode_[byte]; }

  // The non-zero kerning between ordered pairs of the code points, in pixels
  // at this font's size, as the face's shaping applies it.
  [[nodiscard]] std::vector<PairAdjustment> Kerning(const std::vector<char32_t>& codePoints) const;

 private:
  // The leased FreeType face and the font file it came from; defined with the
  // drawing code, so the rasteriser's headers stay inside the text service.
  struct Face;

  void SetSize(std::int32_t requestedHeight);
  void BuildDecodeTable();

  LOGFONT record_;
  std::unique_ptr<Face> face_;
  std::array<char32_t, 256> decode_{};
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
};

}  // namespace glyphory
