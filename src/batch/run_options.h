// Everything one code of an export is drawn, named and written with, as plain
// values, and the one mapping from the settings rows to those values that the
// window and the command line share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/descriptor_format.h"
#include "image/deflate_engine.h"
#include "settings/language_table.h"
#include "settings/settings_keys.h"
#include "platform/desktop.h"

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
  bool kerning = true;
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

}  // namespace glyphory
