// Glyph images for engines: the glyph's coverage and its edging as layers of
// flat colour over the background, in straight or premultiplied alpha. The
// document's tinted model (Render, DrawEdging, AlphaFilter) stays the default.
#pragma once

#include <cstdint>

#include "glyph/png_font.h"

namespace glyphory {

// How a glyph image's colour and alpha are made: tinted (the shades tinted
// between glyph and background colour, the background colour kept in
// transparent pixels), straight (each pixel the colour of the layers that ink
// it, alpha their coverage times opacity) or premultiplied (straight with the
// colour multiplied by alpha).
enum class AlphaModel { Tinted, Straight, Premultiplied };

// The layers of an engine glyph, from the top: the glyph, its edging, the
// background.
struct InkLayers {
  TColor glyphColor = clBlack;
  std::uint8_t glyphAlpha = 255;
  TColor edgeColor = clWhite;
  std::uint8_t edgeAlpha = 255;
  std::int32_t edgeWidth = 0;  // 0: no edging
  TColor bgColor = clBlack;
  std::uint8_t bgAlpha = 0;
};

// Draws the glyph's text as FreeType's coverage and composes the layers,
// each over the one below: the background (bgAlpha everywhere), the edging
// (the highest glyph coverage within edgeWidth columns and rows, times
// edgeAlpha) and the glyph (its coverage times glyphAlpha). A pixel's colour
// is the layers' colours, each weighed by what it adds to the alpha; a pixel
// no layer inks takes the colour of the nearest ink (the glyph colour in an
// image without ink), so that filtering pulls in no foreign colour. In the
// premultiplied model the colour is then multiplied by alpha. The image is
// first widened to hold all of the glyph's ink and the edging around it
// (the pen moves with it; OriginX says where it starts). `model` is Straight
// or Premultiplied.
void ComposeEngineGlyph(TPNGFont& glyph, const InkLayers& layers, AlphaModel model);

// Composes a glyph whose text has a colour glyph (TFont::HasColourGlyph) as
// ComposeEngineGlyph composes a plain one, the glyph layer being the text's
// own colours (a glyph without colours of its own: its coverage of
// glyphColor) with its alpha times glyphAlpha, and the edging spread from
// that alpha. In the tinted model the layers are composed the same way
// (there is no shade to tint: the glyph's colours are its own), and a pixel
// without alpha keeps the background colour, as the tinted model keeps it in
// transparent pixels; the straight and premultiplied models finish as
// ComposeEngineGlyph does.
void ComposeColourGlyph(TPNGFont& glyph, const InkLayers& layers, AlphaModel model);

// Spreads of a distance field, in pixels; 0 is no field.
inline constexpr std::int32_t kMinFieldSpread = 2;
inline constexpr std::int32_t kMaxFieldSpread = 32;
// How many times the outline is magnified to place it within a pixel: odd,
// so that a pixel's centre is the centre of a magnified sample, and the
// outline's crossings along a row or column of samples pass through the
// pixel centres (with an even magnification they lie half a sample off, and
// a centre on the outline would read 1/16 px away from it).
inline constexpr std::int32_t kFieldMagnification = 9;

// Makes the glyph image a signed distance field of its text's outline
// (unhinted) in straight alpha: every pixel `color`, alpha 127.5 at the
// outline falling to 0 at `spread` pixels outside and rising to 255 at
// `spread` inside. The image is reframed to the ink's pixels plus `spread`
// on every side (OriginX and OriginY say where the pen and the cell's top
// are); an image without outline ink keeps its size, all transparent.
void ComposeDistanceFieldGlyph(TPNGFont& glyph, TColor color, std::int32_t spread);

}  // namespace glyphory
