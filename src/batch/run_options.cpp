/*
 * Maps the rows a SettingLookup holds onto the plain RunOptions a run uses, grouped into glyph,
 * encoder and metrics options. List settings go through Chosen, which turns the selected row into
 * the value that row stands for, or the caller's fallback when nothing is selected; small switch
 * functions then map those values onto enums, sending every unknown value to a default.
 * OptionsForMode returns a copy of finished options adjusted for one export mode.
 */
#include "batch/run_options.h"

#include "batch/export_code.h"
#include "platform/code_page.h"
#include "settings/charset_table.h"

namespace glyphory {

namespace {

using Id = SettingId;

std::int32_t Number(const SettingLookup& s, SettingId id) { return s.Value(id).number; }
bool Flag(const SettingLookup& s, SettingId id) { return Number(s, id) != 0; }
TColor Colour(const SettingLookup& s, SettingId id) { return static_cast<TColor>(Number(s, id)); }
// Keeps only the low eight bits of the stored number: 300 becomes 44.
std::uint8_t Byte(const SettingLookup& s, SettingId id) { return static_cast<std::uint8_t>(Number(s, id)); }

// The value the selected item of an index setting stands for; `none` when no
// item is selected.
std::int32_t Chosen(const SettingLookup& s, SettingId id, std::int32_t none) {
  return ChoiceValue(SettingKeyOf(id), Number(s, id)).value_or(none);
}

// Values 1 and 2 select the straight and premultiplied models; 0, the fallback GlyphOptionsFrom
// passes, and any other value give Tinted.
AlphaModel AlphaModelOf(std::int32_t value) {
  switch (value) {
    case 1: return AlphaModel::Straight;
    case 2: return AlphaModel::Premultiplied;
    default: return AlphaModel::Tinted;
  }
}

// Values 1 to 3 pick Light, None and Auto; 0 and any other value keep Normal hinting.
Hinting HintingOf(std::int32_t value) {
  switch (value) {
    case 1: return Hinting::Light;
    case 2: return Hinting::None;
    case 3: return Hinting::Auto;
    default: return Hinting::Normal;
  }
}

// The size stays in the unit sizeInPixels states; RunFont turns points into pixels from that flag.
GlyphOptions GlyphOptionsFrom(const SettingLookup& s, bool sizeInPixels) {
  GlyphOptions o;
  o.size = Number(s, Id::FontSize);
  o.sizeInPixels = sizeInPixels;
  o.fontColor = Colour(s, Id::FontColor);
  o.bgColor = Colour(s, Id::BgColor);
  o.edgeColor = Colour(s, Id::EdgeColor);
  o.fontAlpha = Byte(s, Id::FontAlpha);
  o.bgAlpha = Byte(s, Id::BgAlpha);
  o.edgeAlpha = Byte(s, Id::EdgeAlpha);
  o.edgeWidth = Number(s, Id::EdgeWidth);
  o.smoothing = Flag(s, Id::Smooth);
  o.correction = Number(s, Id::Correction);
  o.alpha = AlphaModelOf(Chosen(s, Id::AlphaModel, 0));
  o.rendering.hinting = HintingOf(Chosen(s, Id::Hinting, 0));
  o.rendering.antialias = Flag(s, Id::Antialias);
  o.fieldSpread = Number(s, Id::FieldSpread);
  return o;
}

// No filter item selected writes every row unfiltered.
EncoderOptions EncoderOptionsFrom(const SettingLookup& s) {
  EncoderOptions e;
  e.bitDepth = Chosen(s, Id::BitDepth, 0);
  e.rowFilters = static_cast<std::uint8_t>(Chosen(s, Id::Filter, 1));
  e.deflateLevel = Byte(s, Id::Compress);
  // Only value 1 selects libdeflate; 0, unknown values and no selection use zlib.
  e.deflate = Chosen(s, Id::Deflate, 0) == 1 ? DeflateEngine::Libdeflate : DeflateEngine::Zlib;
  return e;
}

// Values 1 to 4 pick text, XML, binary and JSON; 0 and anything else give None, which leaves the
// descriptor off.
DescriptorFormat FormatOf(std::int32_t value) {
  switch (value) {
    case 1: return DescriptorFormat::Text;
    case 2: return DescriptorFormat::Xml;
    case 3: return DescriptorFormat::Binary;
    case 4: return DescriptorFormat::Json;
    default: return DescriptorFormat::None;
  }
}

// The code kind is passed in so the metrics carry the run's kind. For ids and layout only value 1
// picks Code and Atlas, so no selection keeps Unicode ids and separate files, and the page bit
// depth falls back to 8.
MetricsOptions MetricsOptionsFrom(const SettingLookup& s, CodeKind kind) {
  MetricsOptions m;
  m.format = FormatOf(Chosen(s, Id::MetricsFormat, 0));
  m.name = s.FileText(Id::MetricsName);
  m.ids = Chosen(s, Id::MetricsIds, 0) == 1 ? DescriptorIds::Code : DescriptorIds::Unicode;
  m.layout = Chosen(s, Id::MetricsLayout, 0) == 1 ? GlyphLayout::Atlas : GlyphLayout::Files;
  m.pageWidth = Number(s, Id::PageWidth);
  m.pageHeight = Number(s, Id::PageHeight);
  m.padding = Number(s, Id::AtlasPadding);
  m.powerOfTwo = Flag(s, Id::PowerOfTwo);
  m.kerning = Flag(s, Id::Kerning);
  m.pageBitDepth = Chosen(s, Id::PageBitDepth, 8);
  m.kind = kind;
  return m;
}

// The charset list's text: the row's name, empty when no row is selected.
std::string CharsetNameOf(std::int32_t row) {
  // A negative row or one past the table gives the empty name instead of indexing out of range.
  const bool known = row >= 0 && row < static_cast<std::int32_t>(CharsetTable.size());
  return known ? CharsetTable[static_cast<std::size_t>(row)].name : "";
}

}  // namespace

// The failure line and message texts are not read from the settings and keep their defaults.
RunOptions RunOptionsFrom(const SettingLookup& s, bool sizeInPixels, const std::string& charMapPath) {
  RunOptions r;
  r.glyph = GlyphOptionsFrom(s, sizeInPixels);
  r.encoder = EncoderOptionsFrom(s);
  // The charset row is read once so the code kind and the charset name follow the same row.
  const std::int32_t charsetRow = Number(s, Id::Charset);
  r.kind = KindOfCharsetRow(charsetRow);
  r.folder = s.FileText(Id::OutputFolder);
  r.nameOffset = Number(s, Id::NameNumberOffset);
  r.pngNameFormat = s.FileText(Id::PngNameFormat);
  r.skipMissing = Flag(s, Id::SkipMissing);
  r.fallbacks = ListItems(s.FileText(Id::Fallbacks));
  r.bmpNameFormat = s.FileText(Id::NameFormat);
  r.allChars = Flag(s, Id::AllChars);
  r.charsetName = CharsetNameOf(charsetRow);
  r.charMapPath = charMapPath;
  // Built after r.kind is set, since the metrics options copy that kind.
  r.metrics = MetricsOptionsFrom(s, r.kind);
  return r;
}

// Works on a copy taken by value. A BMP run drops the descriptor and the distance field; a PNG run
// that writes a descriptor has its image bit depth replaced by the page bit depth, so glyph files
// and pages match, while a PNG run without one keeps the bit-depth setting.
RunOptions OptionsForMode(ExportMode mode, RunOptions options) {
  if (mode != ExportMode::Png) {
    options.metrics.format = DescriptorFormat::None;
    options.glyph.fieldSpread = 0;  // BMP images are flat black glyphs
  } else if (options.metrics.Active()) {
    options.encoder.bitDepth = options.metrics.pageBitDepth;
  }
  return options;
}

}  // namespace glyphory
