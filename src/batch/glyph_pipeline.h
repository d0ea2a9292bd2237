// The steps that turn one code (or the preview sample) into a finished image:
// construction, the options in their binding order and the passes; and the
// names of the files.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "batch/glyph_atlas.h"
#include "batch/run_options.h"
#include "platform/logfont.h"
#include "glyph/png_font.h"
#include "settings/language_table.h"

namespace glyphory {

// The code list expanded to nothing: there is no progress range to run over.
class EEmptyCodeList : public std::runtime_error {
 public:
  EEmptyCodeList();
};

// Settings a distance field cannot be made with.
class EFieldOptionsError : public std::runtime_error {
 public:
  enum class Kind {
    Spread,       // Spread() is outside kMinFieldSpread..kMaxFieldSpread
    Monochrome,   // antialiasing is off
    NotStraight,  // the alpha model is not the straight one
  };
  explicit EFieldOptionsError(Kind kind, std::int32_t spread = 0);

  [[nodiscard]] Kind WhatKind() const { return kind_; }
  [[nodiscard]] std::int32_t Spread() const { return spread_; }

 private:
  Kind kind_;
  std::int32_t spread_;
};

// Options a colour glyph cannot be drawn with.
class EColourGlyphOptionsError : public std::runtime_error {
 public:
  enum class Kind {
    Field,       // a distance field
    Monochrome,  // antialiasing off
  };
  explicit EColourGlyphOptionsError(Kind kind);

  [[nodiscard]] Kind WhatKind() const { return kind_; }

 private:
  Kind kind_;
};

// Whether a character of the glyph's text has a colour glyph in its face.
[[nodiscard]] bool IsColourGlyph(const TPNGFont& glyph);

// Refuses, for a colour glyph, a distance field (a colour bitmap has no
// outline, and a field would drop its colours) and monochrome rendering (its
// pixels are colours, not coverage to cut). Hinting does not apply to colour
// bitmaps and is left as it is.
void CheckColourOptions(const GlyphOptions& options);

// Whether the options make glyph images distance fields.
[[nodiscard]] bool DrawsField(const GlyphOptions& options);

// Refuses a spread other than 0 or 2 to 32, and with a field: monochrome
// rendering (the field is measured from the outline's antialiased coverage)
// and an alpha model other than straight (the tint has no meaning for a
// field, and premultiplying would scale the glyph colour by the distance).
void CheckFieldOptions(const GlyphOptions& options);

// (code + offset) formatted with `format` + ".png" ("%d": the decimal number;
// a width with a leading "0" pads with zeros, "%04X" gives "0410.png"); throws
// what FormatFileName throws.
[[nodiscard]] std::string PngName(std::int32_t code, std::int32_t offset, std::string_view format = "%d");
// The number formatted with `format` + ".bmp"; throws ENameFormatError, or
// EOutputNameError when the formatted name would leave the folder.
[[nodiscard]] std::string BmpName(std::int32_t number, std::string_view format);

// The failed-code line `text` (Windows-1251, "{char}" standing for the
// character) for the character `code`, a code point shown as "U+XXXX"; by
// default the window's "Ошибка генерации символа "<c>"!".
[[nodiscard]] std::string CodeFailureMessage(std::int32_t code, CodeKind kind = CodeKind::Byte,
                                             std::string_view text = kBuiltInCodeFailed);
// The same line for a character shown as `label` (an emoji sequence's
// "U+1F469 U+200D U+1F33E").
[[nodiscard]] std::string LabelFailureMessage(std::string_view label, std::string_view text);

// A glyph image of `text` at the options' size and `bitDepth`. Throws what
// construction throws (an empty text, an unknown depth, a glyph too large),
// and the list-index error for depth 0 (no bit-depth item selected).
[[nodiscard]] std::unique_ptr<TPNGFont> ConstructGlyph(const LOGFONT& record, const GlyphOptions& options,
                                                       int bitDepth, const GlyphText& text);

// Whether the face lacks a glyph of its own for a character of the glyph's
// text (it would show the missing-glyph shape).
[[nodiscard]] bool LacksGlyph(const TPNGFont& glyph);

// The box of a composed PNG glyph that the atlas keeps: its ink box, or for
// a distance field with ink the whole image, the field around the ink
// included (its outer pixels are 0 where the spread ends).
[[nodiscard]] InkBox KeptBox(const TPNGObject& image, const GlyphOptions& options);

// PNG export: colours, opacities, smoothing, rigidity, Render, DrawEdging,
// AlphaFilter; in an engine alpha model, the colours and opacities composed
// as layers of the glyph's coverage; with a field spread, the distance field
// in the glyph colour (ComposeDistanceFieldGlyph). A colour glyph is composed
// in its own colours in every model (ComposeColourGlyph), after
// CheckColourOptions. The writer settings are the encoder's.
void ComposePngGlyph(TPNGFont& glyph, const GlyphOptions& options);
// BMP export: a flat black glyph on opaque white.
void ComposeBmpGlyph(TPNGFont& glyph, const GlyphOptions& options);

// The preview: the PNG steps without smoothing and rigidity and without
// writer settings. Construction failures are thrown; a failure in the passes
// gives nullptr (the caller keeps its previous image).
[[nodiscard]] std::unique_ptr<TPNGFont> RenderPreview(const LOGFONT& record, const GlyphOptions& options,
                                                      const GlyphText& text, int bitDepth = 16);

}  // namespace glyphory
