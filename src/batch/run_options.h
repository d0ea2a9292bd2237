// Everything one code of an export is drawn, named and written with, as plain
// values, and the one mapping from the settings rows to those values that the
// window and the command line share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/descriptor_format.h"
#include "batch/export_mode.h"
#include "glyph/engine_layers.h"
#include "image/deflate_engine.h"
#include "settings/language_table.h"
#include "settings/settings_keys.h"
#include "platform/desktop.h"
#include "platform/text_service.h"

namespace glyphory {

// What shapes one glyph image: size, colours, opacities, edging, shading.
struct GlyphOptions {
  std::int32_t size = 10;
  bool sizeInPixels = true;
  TColor fontColor = clBlack;
  TColor bgColor = clFuchsia;
  TColor edgeColor = clWhite;
  std::uint8_t fontAlpha = 240;
  std::uint8_t bgAlpha = 0;
  std::uint8_t edgeAlpha = 240;
  std::int32_t edgeWidth = 1;
  bool smoothing = false;
  std::int32_t correction = 40;
  // Tinted: the shades, smoothing and rigidity above; the engine models take
  // FreeType's coverage as it is.
  AlphaModel alpha = AlphaModel::Tinted;
  // FreeType's hinting, and antialiased or monochrome rasterising (the
  // document's rigidity and "Mono" work on the shades afterwards).
  GlyphRendering rendering;
  // A signed distance field of this spread in pixels instead of the
  // coverage (0: none): straight alpha, no edging, no tint.
  std::int32_t fieldSpread = 0;
};

// What shapes an image file: bit depth, row filters, deflate level and which
// deflate. The glyph files and the atlas pages share them.
struct EncoderOptions {
  int bitDepth = 16;  // 16 or 8; 0 when the bit-depth list has no item selected
  std::uint8_t rowFilters = 30;  // the PNG row filter set (All)
  std::uint8_t deflateLevel = 9;
  DeflateEngine deflate = DeflateEngine::Zlib;
};

// What the codes of a run are: bytes of the font record's code page (the
// one-byte charsets) or Unicode code points (the UNICODE charset).
enum class CodeKind { Byte, CodePoint };

// What a PNG run writes besides the glyph files: a BMFont descriptor and,
// in the atlas layout, the pages that hold the glyphs instead of the files.
enum class GlyphLayout { Files, Atlas };
enum class DescriptorIds { Unicode, Code };

struct MetricsOptions {
  DescriptorFormat format = DescriptorFormat::None;  // None: the document's export alone
  std::string name = "font";  // the descriptor's and the pages' name (UTF-8)
  DescriptorIds ids = DescriptorIds::Unicode;
  GlyphLayout layout = GlyphLayout::Files;
  std::int32_t pageWidth = 1024;
  std::int32_t pageHeight = 1024;
  std::int32_t padding = 1;
  // Pages are cut to the smallest size that holds their glyphs: a power of
  // two in each side, or the glyphs' own extent.
  bool powerOfTwo = true;
  bool kerning = true;
  // The bit depth of the images the descriptor describes (the pages, or the
  // glyph files in the files layout).
  int pageBitDepth = 8;
  CodeKind kind = CodeKind::Byte;  // what the export's codes are

  [[nodiscard]] bool Active() const { return format != DescriptorFormat::None; }
};

// One code's options, as a run reads them.
struct RunOptions {
  GlyphOptions glyph;
  EncoderOptions encoder;
  CodeKind kind = CodeKind::Byte;
  std::string folder;  // the output folder (UTF-8)
  // PNG names: code + offset formatted with the PNG name format (UTF-8).
  std::int32_t nameOffset = 2048;
  std::string pngNameFormat = "%d";
  // Codes whose glyph the face lacks are left out instead of drawing the
  // face's missing-glyph shape.
  bool skipMissing = false;
  // The faces that draw the codes the main face lacks, in order: font files
  // or installed faces (UTF-8).
  std::vector<std::string> fallbacks;
  // BMP: the number format (UTF-8),
  // whether codes the map does not hold are written, the map's section (the
  // charset's name, ASCII) and the map's path (UTF-8).
  std::string bmpNameFormat = "%0.4d";
  bool allChars = false;
  std::string charsetName = "DEFAULT_CHARSET";
  std::string charMapPath;
  MetricsOptions metrics;
  // The line a failed code is reported with ("{char}" stands for the
  // character, Windows-1251): the window's own unless a front end speaks
  // another language.
  std::string codeFailedText = kBuiltInCodeFailed;
  // The texts a failed code's cause is worded with when the language table
  // words its error (ReadMessageTexts, Windows-1251): the front end's
  // language. None: the errors' own English messages.
  std::optional<MessageTexts> messageTexts;
};

// The run options the settings give. The size's unit and the character map
// are no settings rows: the front end gives them.
[[nodiscard]] RunOptions RunOptionsFrom(const SettingLookup& settings, bool sizeInPixels,
                                        const std::string& charMapPath);

// The options as a run of `mode` uses them: a BMP run writes no descriptor
// and no distance field,
// and a PNG run that writes one makes its images at the page bit depth
// (engines take 8-bit pages), the bit-depth setting ruling the others.
[[nodiscard]] RunOptions OptionsForMode(ExportMode mode, RunOptions options);

}  // namespace glyphory
