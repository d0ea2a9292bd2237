/*
 * Turns one code, or the preview sample, into a finished glyph image. Checks refuse option sets
 * that a distance field or a colour glyph cannot use, ConstructGlyph builds the image, and
 * ComposePngGlyph, ComposeBmpGlyph or RenderPreview run the passes. The PNG path and the preview
 * pick one branch in a fixed order: a colour glyph first, then a distance field, then an engine
 * alpha model, and the tinted model last with Render, DrawEdging and AlphaFilter. The option
 * errors build their messages from their kind, and small helpers turn a code into file names and
 * failure lines.
 */
#include "batch/glyph_pipeline.h"

#include <string>

#include "batch/export_code.h"
#include "batch/name_format.h"
#include "batch/option_items.h"

namespace glyphory {

namespace {

// Both the PNG path and the preview call this before choosing a branch, so every composing branch
// starts from the options' colours and opacities.
void ApplyColoursAndOpacities(TPNGFont& glyph, const GlyphOptions& options) {
  glyph.SetFontColor(options.fontColor);
  glyph.SetBgColor(options.bgColor);
  glyph.SetFontAlpha(options.fontAlpha);
  glyph.SetBgAlpha(options.bgAlpha);
}

// Packs the fill, edge and background settings in the order InkLayers takes them, for the colour
// and engine composers.
InkLayers LayersOf(const GlyphOptions& options) {
  return {options.fontColor, options.fontAlpha, options.edgeColor, options.edgeAlpha,
          options.edgeWidth, options.bgColor, options.bgAlpha};
}

}  // namespace

namespace {

std::string FieldOptionsMessage(EFieldOptionsError::Kind kind, std::int32_t spread) {
  switch (kind) {
    case EFieldOptionsError::Kind::Spread:
      // Only the spread kind shows a number, after the allowed range; a spread of 40 ends the text
      // with "not 40.".
      return "The distance field's spread is " + std::to_string(kMinFieldSpread) + " to " +
             std::to_string(kMaxFieldSpread) + " pixels (0: no field), not " + std::to_string(spread) + ".";
    case EFieldOptionsError::Kind::Monochrome:
      return "A distance field is measured from the outline's antialiased coverage: it cannot be made with "
             "monochrome rendering; turn antialiasing on.";
    case EFieldOptionsError::Kind::NotStraight:
      // NotStraight leaves the switch so that it gets the text after it, as does any value outside
      // the three listed kinds.
      break;
  }
  return "A distance field is written in straight alpha (the field in alpha, the glyph colour in every pixel): "
         "choose the straight alpha model.";
}

std::string ColourGlyphOptionsMessage(EColourGlyphOptionsError::Kind kind) {
  if (kind == EColourGlyphOptionsError::Kind::Field) {
    return "A colour glyph has no outline to measure a distance field from: it cannot be drawn with --sdf.";
  }
  // Every kind other than Field, that is Monochrome, gets the antialiasing text.
  return "A colour glyph is drawn from its own colour pixels, which have no monochrome form: it cannot be drawn "
         "with antialiasing off.";
}

}  // namespace

EFieldOptionsError::EFieldOptionsError(Kind kind, std::int32_t spread)
    : std::runtime_error(FieldOptionsMessage(kind, spread)), kind_(kind), spread_(spread) {}

EColourGlyphOptionsError::EColourGlyphOptionsError(Kind kind)
    : std::runtime_error(ColourGlyphOptionsMessage(kind)), kind_(kind) {}

// A spread of 0 means no field; CheckFieldOptions then range-checks any other value, negative ones
// included.
bool DrawsField(const GlyphOptions& options) { return options.fieldSpread != 0; }

void CheckFieldOptions(const GlyphOptions& options) {
  if (!DrawsField(options)) {
    return;
  }
  // The range test comes first, so a bad spread is reported even when antialiasing or the alpha
  // model is also wrong.
  if (options.fieldSpread < kMinFieldSpread || options.fieldSpread > kMaxFieldSpread) {
    throw EFieldOptionsError(EFieldOptionsError::Kind::Spread, options.fieldSpread);
  }
  if (!options.rendering.antialias) {
    throw EFieldOptionsError(EFieldOptionsError::Kind::Monochrome);
  }
  if (options.alpha != AlphaModel::Straight) {
    throw EFieldOptionsError(EFieldOptionsError::Kind::NotStraight);
  }
}

bool IsColourGlyph(const TPNGFont& glyph) { return glyph.Canvas().Font().HasColourGlyph(glyph.Text()); }

// Unlike CheckFieldOptions, this throws for any non-zero spread whatever its value, because any
// such spread draws a field.
void CheckColourOptions(const GlyphOptions& options) {
  if (DrawsField(options)) {
    throw EColourGlyphOptionsError(EColourGlyphOptionsError::Kind::Field);
  }
  if (!options.rendering.antialias) {
    throw EColourGlyphOptionsError(EColourGlyphOptionsError::Kind::Monochrome);
  }
}

InkBox KeptBox(const TPNGObject& image, const GlyphOptions& options) {
  const InkBox ink = FindInkBox(image);
  // An image without ink keeps its 0 x 0 box even with a field, so an empty glyph adds nothing to
  // the atlas.
  if (!DrawsField(options) || ink.width == 0) {
    return ink;
  }
  // With a field and some ink, a 40 x 50 image gives {0, 0, 40, 50}, so the field around the ink
  // is not trimmed away.
  return {0, 0, image.Width(), image.Height()};
}

EEmptyCodeList::EEmptyCodeList() : std::runtime_error("The code list holds no codes to export.") {}

std::string PngName(std::int32_t code, std::int32_t offset, std::string_view format) {
  // The sum is taken in 64 bits, so code plus offset cannot overflow int32; code 65 with offset
  // 1000 and "%d" gives "1065.png".
  const std::int64_t number = static_cast<std::int64_t>(code) + offset;
  return FormatFileName(format, number, ZeroFlag::Pads) + ".png";
}

// Unlike PngName, no offset is added, and the zero flag is left at FormatFileName's default.
std::string BmpName(std::int32_t number, std::string_view format) { return FormatFileName(format, number) + ".bmp"; }

std::string CodeFailureMessage(std::int32_t code, CodeKind kind, std::string_view text) {
  return LabelFailureMessage(CodeLabel(code, kind), text);
}

std::string LabelFailureMessage(std::string_view label, std::string_view text) {
  std::string message(text);
  // Only the first placeholder is replaced; a text without one is returned unchanged.
  const std::size_t at = message.find(kCodeFailedCharacter);
  if (at != std::string::npos) {
    message.replace(at, std::string_view(kCodeFailedCharacter).size(), label);
  }
  return message;
}

std::unique_ptr<TPNGFont> ConstructGlyph(const LOGFONT& record, const GlyphOptions& options, int bitDepth,
                                         const GlyphText& text) {
  // Checked before make_unique, so no glyph is built; the error carries the index -1.
  if (bitDepth == 0) {
    throw EListIndexError(-1);
  }
  return std::make_unique<TPNGFont>(text, record, options.sizeInPixels, options.size, bitDepth, options.rendering);
}

bool LacksGlyph(const TPNGFont& glyph) { return !glyph.Canvas().Font().HasGlyphs(glyph.Text()); }

void ComposePngGlyph(TPNGFont& glyph, const GlyphOptions& options) {
  ApplyColoursAndOpacities(glyph, options);
  // The colour check runs only in this branch, so a colour glyph is refused here even when its
  // options passed CheckFieldOptions.
  if (IsColourGlyph(glyph)) {
    CheckColourOptions(options);
    ComposeColourGlyph(glyph, LayersOf(options), options.alpha);
    return;
  }
  if (DrawsField(options)) {
    ComposeDistanceFieldGlyph(glyph, options.fontColor, options.fieldSpread);
    return;
  }
  // Every model except Tinted goes to the engine composer; only Tinted reaches smoothing,
  // correction and the passes below.
  if (options.alpha != AlphaModel::Tinted) {
    ComposeEngineGlyph(glyph, LayersOf(options), options.alpha);
    return;
  }
  glyph.SetSmoothing(options.smoothing);
  glyph.SetCorrection(options.correction);
  glyph.Render();
  glyph.DrawEdging(options.edgeColor, options.edgeAlpha, options.edgeWidth);
  glyph.AlphaFilter();
}

void ComposeBmpGlyph(TPNGFont& glyph, const GlyphOptions& options) {
  glyph.SetFontColor(options.fontColor);
  // The canvas draws in black whatever fontColor the glyph got, on white with both alphas at 255,
  // and SetMono asks for monochrome rendering before Render.
  glyph.Canvas().SetFontColor(clBlack);
  glyph.SetBgColor(clWhite);
  glyph.SetFontAlpha(255);
  glyph.SetBgAlpha(255);
  glyph.SetMono(true);
  glyph.Render();
}

std::unique_ptr<TPNGFont> RenderPreview(const LOGFONT& record, const GlyphOptions& options, const GlyphText& text,
                                        int bitDepth) {
  // Construction stays outside the try, so its failures reach the caller.
  auto glyph = ConstructGlyph(record, options, bitDepth, text);
  // Same branch order as ComposePngGlyph, but the tinted branch skips smoothing and correction;
  // any std::exception from the checks or passes, the colour refusal included, becomes nullptr.
  try {
    ApplyColoursAndOpacities(*glyph, options);
    if (IsColourGlyph(*glyph)) {
      CheckColourOptions(options);
      ComposeColourGlyph(*glyph, LayersOf(options), options.alpha);
    } else if (DrawsField(options)) {
      ComposeDistanceFieldGlyph(*glyph, options.fontColor, options.fieldSpread);
    } else if (options.alpha != AlphaModel::Tinted) {
      ComposeEngineGlyph(*glyph, LayersOf(options), options.alpha);
    } else {
      glyph->Render();
      glyph->DrawEdging(options.edgeColor, options.edgeAlpha, options.edgeWidth);
      glyph->AlphaFilter();
    }
  } catch (const std::exception&) {
    return nullptr;  // the preview keeps its previous image, without a word
  }
  return glyph;
}

}  // namespace glyphory
