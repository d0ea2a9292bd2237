#include "batch/glyph_pipeline.h"

#include "batch/export_code.h"
#include "batch/name_format.h"
#include "batch/option_items.h"

namespace glyphory {

namespace {

void ApplyColoursAndOpacities(TPNGFont& glyph, const GlyphOptions& options) {
  glyph.SetFontColor(options.fontColor);
  glyph.SetBgColor(options.bgColor);
  glyph.SetFontAlpha(options.fontAlpha);
  glyph.SetBgAlpha(options.bgAlpha);
}

InkLayers LayersOf(const GlyphOptions& options) {
  return {options.fontColor, options.fontAlpha, options.edgeColor, options.edgeAlpha,
          options.edgeWidth, options.bgColor, options.bgAlpha};
}

}  // namespace

EEmptyCodeList::EEmptyCodeList() : std::runtime_error("The code list holds no codes to export.") {}

std::string PngName(std::int32_t code, std::int32_t offset, std::string_view format) {
  const std::int64_t number = static_cast<std::int64_t>(code) + offset;
  return FormatFileName(format, number, ZeroFlag::Pads) + ".png";
}

std::string BmpName(std::int32_t number, std::string_view format) { return FormatFileName(format, number) + ".bmp"; }

std::string CodeFailureMessage(std::int32_t code, CodeKind kind, std::string_view text) {
  std::string message(text);
  const std::size_t at = message.find(kCodeFailedCharacter);
  if (at != std::string::npos) {
    message.replace(at, std::string_view(kCodeFailedCharacter).size(), CodeLabel(code, kind));
  }
  return message;
}

std::unique_ptr<TPNGFont> ConstructGlyph(const LOGFONT& record, const GlyphOptions& options, int bitDepth,
                                         const GlyphText& text) {
  if (bitDepth == 0) {
    throw EListIndexError(-1);
  }
  return std::make_unique<TPNGFont>(text, record, options.sizeInPixels, options.size, bitDepth, options.rendering);
}

bool LacksGlyph(const TPNGFont& glyph) { return !glyph.Canvas().Font().HasGlyphs(glyph.Text()); }

void ComposePngGlyph(TPNGFont& glyph, const GlyphOptions& options) {
  ApplyColoursAndOpacities(glyph, options);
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
  glyph.Canvas().SetFontColor(clBlack);
  glyph.SetBgColor(clWhite);
  glyph.SetFontAlpha(255);
  glyph.SetBgAlpha(255);
  glyph.SetMono(true);
  glyph.Render();
}

std::unique_ptr<TPNGFont> RenderPreview(const LOGFONT& record, const GlyphOptions& options, const GlyphText& text,
                                        int bitDepth) {
  auto glyph = ConstructGlyph(record, options, bitDepth, text);
  try {
    ApplyColoursAndOpacities(*glyph, options);
    if (options.alpha != AlphaModel::Tinted) {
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
