/*
 * Describes each stored setting as one row of a constant table: its ini section and key, value
 * kind, default, range rule, window control, load and save order, and command-line option with
 * help. Everything else works from those rows. SettingKeys and SettingKeyOf hand rows out.
 * ReadSetting picks the store call by the row's kind and brings integers into the row's range.
 * IsDefaultValue compares a value with the row's default, and WriteSetting writes it back using
 * the same choice by kind. Choice lists are built on demand by the functions the rows name, and
 * map an item's position to the value it stands for.
 */
#include "settings/settings_keys.h"

#include <algorithm>
#include <stdexcept>

#include "settings/charset_table.h"
#include "settings/color_text.h"

namespace glyphory {

namespace {

using K = SettingKind;
using R = SettingRange;
using Id = SettingId;

// Radio index 0 stands for 16 bits and index 1 for 8, so the BitDepth row's default of 0 selects
// 16.
std::vector<SettingChoice> BitDepthChoices() { return {{"16", 16}, {"8", 8}}; }

// The row filter sets: None 1, Sub 2, Up 4, Average 8, Paeth 16, All 30.
std::vector<SettingChoice> FilterChoices() {
  // The values are bit sets, so All is 2+4+8+16 = 30, every filter but None. The Filter row's
  // default index 5 selects All.
  return {{"None", 1}, {"Sub", 2}, {"Up", 4}, {"Average", 8}, {"Paeth", 16}, {"All", 30}};
}

// A charset item stands for its row of the charset table.
std::vector<SettingChoice> CharsetChoices() {
  // Built from the charset table on every call, so the list always follows that table's order and
  // length.
  std::vector<SettingChoice> items;
  for (const CharsetRow& row : CharsetTable) {
    // The value is read before the push, so it equals the row's position in the table: the first
    // row gets 0, the second 1. The charset row's maximum, the last row's index, matches this.
    items.push_back({row.name, static_cast<std::int32_t>(items.size())});
  }
  return items;
}

// The descriptor's form: none, text, XML, binary, JSON.
std::vector<SettingChoice> DescriptorFormatChoices() {
  return {{"none", 0}, {"text", 1}, {"xml", 2}, {"binary", 3}, {"json", 4}};
}
// The descriptor's ids: Unicode code points, or the codes themselves.
std::vector<SettingChoice> DescriptorIdChoices() { return {{"unicode", 0}, {"code", 1}}; }
// The glyphs' layout: one file each, or atlas pages.
std::vector<SettingChoice> LayoutChoices() { return {{"files", 0}, {"atlas", 1}}; }
// How glyph images hold colour and alpha: the tinted shades, or the engine
// models.
std::vector<SettingChoice> AlphaModelChoices() { return {{"tinted", 0}, {"straight", 1}, {"premultiplied", 2}}; }
// FreeType's hinting: its default, light (vertical only), none, the auto-hinter.
std::vector<SettingChoice> HintingChoices() { return {{"normal", 0}, {"light", 1}, {"none", 2}, {"auto", 3}}; }
// The bit depth of the pages a descriptor describes.
std::vector<SettingChoice> PageBitDepthChoices() { return {{"8", 8}, {"16", 16}}; }
// The deflate implementation of the PNG files and pages.
std::vector<SettingChoice> DeflateChoices() { return {{"zlib", 0}, {"libdeflate", 1}}; }

// Ranges that the key, the control and the command line share.
constexpr std::int32_t kLastCharsetRow = static_cast<std::int32_t>(CharsetTable.size()) - 1;

// The rows, in the window's loading order.
const SettingKey kRows[] = {
    {.id = Id::OutputFolder, .section = "save", .key = "dir", .kind = K::FileText,
     .control = "btedOutFolder", .loadedAtStart = true, .saveOrder = 1,
     .option = "--out", .argument = "DIR", .help = "output folder; created if missing"},
    {.id = Id::FontSize, .section = "font", .key = "size", .kind = K::Integer, .defaultValue = 10,
     .range = R::Clamp, .minimum = 0, .maximum = 100,
     .control = "sedFontSize", .loadedAtStart = true, .saveOrder = 2,
     .option = "--size", .argument = "N", .help = "glyph size"},
    {.id = Id::FontName, .section = "font", .key = "name", .kind = K::Text, .defaultText = "Verdana",
     .control = "FontList", .loadedAtStart = true, .saveOrder = 3,
     .option = "--font", .argument = "NAME", .help = "installed face"},
    {.id = Id::FontColor, .section = "font", .key = "color", .kind = K::Colour, .defaultText = "clBlack",
     .control = "cedFontCol", .loadedAtStart = true, .saveOrder = 4,
     .option = "--color", .argument = "C", .help = "glyph colour: clRed, $000000FF, 255"},
    {.id = Id::EdgeWidth, .section = "edging", .key = "width", .kind = K::Integer, .defaultValue = 1,
     .range = R::Clamp, .minimum = 0, .maximum = 50,
     .control = "sedOkont", .loadedAtStart = true, .saveOrder = 5,
     .option = "--edge-width", .argument = "N", .help = "edging width"},
    {.id = Id::EdgeColor, .section = "edging", .key = "color", .kind = K::Colour, .defaultText = "clWhite",
     .control = "cedOkonCol", .loadedAtStart = true, .saveOrder = 6,
     .option = "--edge-color", .argument = "C", .help = "edging colour"},
    {.id = Id::BgColor, .section = "Background", .key = "color", .kind = K::Colour, .defaultText = "clFuchsia",
     .control = "cedBackCol", .loadedAtStart = true, .saveOrder = 7,
     .option = "--bg", .argument = "C", .help = "background colour"},
    {.id = Id::Bold, .section = "font", .key = "Bold", .kind = K::Flag,
     .control = "cbBold", .loadedAtStart = true, .saveOrder = 9,
     .option = "--bold", .help = "bold face"},
    {.id = Id::Italic, .section = "font", .key = "Italic", .kind = K::Flag,
     .control = "cbItalic", .loadedAtStart = true, .saveOrder = 10,
     .option = "--italic", .help = "italic face"},
    {.id = Id::Codes, .section = "common", .key = "codes", .kind = K::Text,
     .defaultText = "32-126,168,176,184,192-255",
     .control = "edCodes", .loadedAtStart = true, .saveOrder = 12,
     .option = "--codes", .argument = "LIST", .help = "code list, e.g. 32-126,168,192-255"},
    {.id = Id::FontAlpha, .section = "save", .key = "Font_HalfTrValue", .kind = K::Integer, .defaultValue = 240,
     .range = R::Clamp, .minimum = 0, .maximum = 255,
     .control = "tbFHalfTr", .loadedAtStart = true, .saveOrder = 13,
     .option = "--font-alpha", .argument = "N", .help = "glyph opacity"},
    {.id = Id::BitDepth, .section = "save", .key = "BitDepth", .kind = K::Integer, .defaultValue = 0,
     .range = R::RadioIndex, .minimum = 0, .maximum = 1, .choices = BitDepthChoices,
     .control = "rgBit", .loadedAtStart = true, .saveOrder = 14,
     .option = "--bit-depth", .help = "PNG bit depth"},
    {.id = Id::CustomFont, .section = "font", .key = "CustomFont", .kind = K::FileText,
     .control = "edoFont", .loadedAtStart = true, .saveOrder = 16,
     .option = "--font-file", .argument = "PATH", .help = "take the face from this font file, registered for the run"},
    {.id = Id::BgAlpha, .section = "save", .key = "BG_HalfTrValue", .kind = K::Integer, .defaultValue = 0,
     .range = R::Clamp, .minimum = 0, .maximum = 255,
     .control = "tbBgHalfTr", .loadedAtStart = true, .saveOrder = 17,
     .option = "--bg-alpha", .argument = "N", .help = "background opacity"},
    {.id = Id::EdgeAlpha, .section = "save", .key = "Edg_HalfTrValue", .kind = K::Integer, .defaultValue = 240,
     .range = R::Clamp, .minimum = 0, .maximum = 255,
     .control = "tbEHalfTr", .loadedAtStart = true, .saveOrder = 18,
     .option = "--edge-alpha", .argument = "N", .help = "edging opacity"},
    {.id = Id::Filter, .section = "save", .key = "Filter", .kind = K::Integer, .defaultValue = 5,
     .range = R::ComboIndex, .minimum = 0, .maximum = 5, .choices = FilterChoices,
     .control = "cbFilter", .loadedAtStart = true, .saveOrder = 19,
     .option = "--filter", .help = "PNG row filters"},
    {.id = Id::Compress, .section = "save", .key = "Compress", .kind = K::Integer, .defaultValue = 9,
     .range = R::Clamp, .minimum = 0, .maximum = 9,
     .control = "tbCompress", .loadedAtStart = true, .saveOrder = 22,
     .option = "--level", .argument = "N", .help = "deflate level"},
    {.id = Id::Charset, .section = "font", .key = "charset", .kind = K::Integer, .defaultValue = 1,
     .range = R::ComboIndex, .minimum = 0, .maximum = kLastCharsetRow, .choices = CharsetChoices,
     .control = "cbCharset", .loadedAtStart = true, .saveOrder = 23,
     .option = "--charset", .argument = "NAME", .help = "character set, e.g. RUSSIAN_CHARSET (see --list-charsets)"},
    {.id = Id::Correction, .section = "font", .key = "correction", .kind = K::Integer, .defaultValue = 40,
     .range = R::Clamp, .minimum = 0, .maximum = 100,
     .control = "seClType", .loadedAtStart = true, .saveOrder = 20,
     .option = "--rigidity", .argument = "N", .help = "shade rigidity (per cent)"},
    {.id = Id::Smooth, .section = "font", .key = "Smooth", .kind = K::Flag,
     .control = "cbSmoothing", .loadedAtStart = true, .saveOrder = 21,
     .option = "--smoothing", .help = "glyph opacity follows the shade"},
    {.id = Id::ShowBmp, .section = "common", .key = "bmp", .kind = K::Flag, .defaultValue = 1,
     .control = "bbtStartBMP", .viewOnly = true, .loadedAtStart = true},
    {.id = Id::AllChars, .section = "bmp", .key = "AllChars", .kind = K::Flag,
     .control = "cbAllChars", .loadedAtStart = true, .saveOrder = 24,
     .option = "--all-chars", .help = "BMP: write every code, not only those in the character map"},
    {.id = Id::Log, .section = "common", .key = "log", .kind = K::Flag},
    {.id = Id::Language, .section = "common", .key = "lang", .kind = K::Text,
     .defaultText = "\xF0\xF3\xF1\xF1\xEA\xE8\xE9",
     .control = "cbLang", .saveOrder = 8},
    {.id = Id::Preview, .section = "common", .key = "preview", .kind = K::Flag,
     .control = "gbPreview", .viewOnly = true, .saveOrder = 11},
    {.id = Id::UseCustomFont, .section = "font", .key = "UseCustomFont", .kind = K::Flag,
     .control = "gbOtherFont", .saveOrder = 15},
    {.id = Id::NameFormat, .section = "bmp", .key = "nameformat", .kind = K::FileText, .defaultText = "%0.4d",
     .option = "--name-format", .argument = "FMT", .help = "BMP number format"},
    {.id = Id::NameNumberOffset, .section = "save", .key = "NameNumberOffset", .kind = K::Integer,
     .defaultValue = 2048,
     .control = "sedNameOffset", .loadedAtStart = true, .saveOrder = 34, .savedWhenSet = true,
     .option = "--offset", .argument = "N", .help = "number added to the code in PNG names"},
    {.id = Id::SkipMissing, .section = "common", .key = "SkipMissing", .kind = K::Flag,
     .control = "cbSkipMissing", .loadedAtStart = true, .saveOrder = 25, .savedWhenSet = true,
     .option = "--skip-missing", .help = "leave out the codes whose glyph the face lacks (else its missing-glyph shape is drawn)"},
    {.id = Id::PngNameFormat, .section = "save", .key = "NameFormat", .kind = K::FileText, .defaultText = "%d",
     .control = "edPngNameFormat", .loadedAtStart = true, .saveOrder = 26, .savedWhenSet = true,
     .option = "--png-name-format", .argument = "FMT",
     .help = "PNG name format of code + offset: %d, %u, %x, %X with width and precision, e.g. %04X"},
    // The metrics options: a BMFont descriptor and the atlas layout (PNG runs). The ids have no window
    // control: the window uses what the file holds.
    // The preview's text: empty for the language's sample.
    {.id = Id::PreviewText, .section = "common", .key = "PreviewText", .kind = K::Utf8Text, .defaultText = "",
     .control = "edPreviewText", .loadedAtStart = true, .saveOrder = 36, .savedWhenSet = true},
    {.id = Id::MetricsFormat, .section = "metrics", .key = "Format", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 4, .choices = DescriptorFormatChoices,
     .control = "cbFntFormat", .loadedAtStart = true, .saveOrder = 27, .savedWhenSet = true,
     .option = "--fnt", .help = "write a BMFont descriptor <name>.fnt (.json) with a PNG run"},
    {.id = Id::MetricsName, .section = "metrics", .key = "Name", .kind = K::FileText, .defaultText = "font",
     .control = "edFntName", .loadedAtStart = true, .saveOrder = 35, .savedWhenSet = true,
     .option = "--fnt-name", .argument = "NAME", .help = "name of the descriptor and the atlas pages"},
    {.id = Id::MetricsIds, .section = "metrics", .key = "Ids", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 1, .choices = DescriptorIdChoices,
     .savedWhenSet = true,
     .option = "--fnt-ids", .help = "descriptor ids: Unicode code points or the codes themselves"},
    {.id = Id::MetricsLayout, .section = "metrics", .key = "Layout", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 1, .choices = LayoutChoices,
     .control = "cbFntLayout", .loadedAtStart = true, .saveOrder = 28, .savedWhenSet = true,
     .option = "--layout", .help = "one file per code, or atlas pages <name>_<n>.png (with --fnt)"},
    {.id = Id::PageWidth, .section = "metrics", .key = "PageWidth", .kind = K::Integer, .defaultValue = 1024,
     .range = R::Clamp, .minimum = 16, .maximum = 16384,
     .control = "sedPageWidth", .loadedAtStart = true, .saveOrder = 29, .savedWhenSet = true,
     .option = "--page-width", .argument = "N", .help = "atlas page width"},
    {.id = Id::PageHeight, .section = "metrics", .key = "PageHeight", .kind = K::Integer, .defaultValue = 1024,
     .range = R::Clamp, .minimum = 16, .maximum = 16384,
     .control = "sedPageHeight", .loadedAtStart = true, .saveOrder = 30, .savedWhenSet = true,
     .option = "--page-height", .argument = "N", .help = "atlas page height"},
    {.id = Id::AtlasPadding, .section = "metrics", .key = "Padding", .kind = K::Integer, .defaultValue = 1,
     .range = R::Clamp, .minimum = 0, .maximum = 64,
     .control = "sedPadding", .loadedAtStart = true, .saveOrder = 31, .savedWhenSet = true,
     .option = "--padding", .argument = "N", .help = "empty pixels between glyphs on an atlas page"},
    {.id = Id::Kerning, .section = "metrics", .key = "Kerning", .kind = K::Flag, .defaultValue = 1,
     .control = "cbKerning", .loadedAtStart = true, .saveOrder = 32, .savedWhenSet = true,
     .option = "--kerning", .help = "kerning pairs in the descriptor (--no-kerning: none)"},
    {.id = Id::Deflate, .section = "save", .key = "Deflate", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 1, .choices = DeflateChoices,
     .control = "cbDeflate", .loadedAtStart = true, .saveOrder = 33, .savedWhenSet = true,
     .option = "--deflate",
     .help = "deflate of the PNG files and pages: zlib, or libdeflate (much faster at the same level)"},
    {.id = Id::AlphaModel, .section = "save", .key = "Alpha", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 2, .choices = AlphaModelChoices,
     .control = "cbAlpha", .loadedAtStart = true, .saveOrder = 37, .savedWhenSet = true,
     .option = "--alpha",
     .help = "colour and alpha of the PNG images: tinted shades, or for engines straight alpha with the "
             "nearest ink's colour in transparent pixels, or premultiplied alpha"},
    {.id = Id::PageBitDepth, .section = "metrics", .key = "PageBitDepth", .kind = K::Integer, .defaultValue = 0,
     .range = R::RadioIndex, .minimum = 0, .maximum = 1, .choices = PageBitDepthChoices,
     .control = "rgPageBit", .loadedAtStart = true, .saveOrder = 38, .savedWhenSet = true,
     .option = "--page-bit-depth",
     .help = "bit depth of the images a descriptor describes (atlas pages or glyph files); --bit-depth rules "
             "runs without one"},
    {.id = Id::Fallbacks, .section = "font", .key = "Fallbacks", .kind = K::FileText, .defaultText = "",
     .control = "lwFallbacks", .loadedAtStart = true, .saveOrder = 43, .savedWhenSet = true, .repeatable = true,
     .option = "--fallback-font", .argument = "FILE|FACE",
     .help = "a face that draws the codes the main face lacks: a font file or an installed face, at the main "
             "face's cell and on its baseline; repeat the option for more, tried in order (the key holds them "
             "separated by \"|\")"},
    {.id = Id::PowerOfTwo, .section = "metrics", .key = "PowerOfTwo", .kind = K::Flag, .defaultValue = 1,
     .control = "cbPot", .loadedAtStart = true, .saveOrder = 39, .savedWhenSet = true,
     .option = "--pot",
     .help = "atlas pages cut to a power of two in each side (--no-pot: to the glyphs' own extent); "
             "the page size is the largest"},
    // How FreeType loads and rasterises the glyphs.
    {.id = Id::Hinting, .section = "font", .key = "Hinting", .kind = K::Integer, .defaultValue = 0,
     .range = R::ComboIndex, .minimum = 0, .maximum = 3, .choices = HintingChoices,
     .control = "cbHinting", .loadedAtStart = true, .saveOrder = 40, .savedWhenSet = true,
     .option = "--hinting",
     .help = "FreeType's hinting: normal (its default), light (vertical only), none, or auto (the auto-hinter "
             "forced)"},
    {.id = Id::Antialias, .section = "font", .key = "Antialias", .kind = K::Flag, .defaultValue = 1,
     .control = "cbAntialias", .loadedAtStart = true, .saveOrder = 41, .savedWhenSet = true,
     .option = "--antialias",
     .help = "antialiased glyphs (--no-antialias: FreeType's monochrome hinting and rasteriser, every pixel "
             "inked or not: for pixel fonts)"},
    {.id = Id::FieldSpread, .section = "font", .key = "SdfSpread", .kind = K::Integer, .defaultValue = 0,
     .range = R::Clamp, .minimum = 0, .maximum = 32,
     .control = "sedSdf", .loadedAtStart = true, .saveOrder = 42, .savedWhenSet = true,
     .option = "--sdf", .argument = "SPREAD",
     .help = "signed distance field images (PNG): the outline's distance in alpha, 0.5 at the outline, 0 at "
             "SPREAD pixels (2-32) outside and 1 inside, in the glyph colour with --alpha straight; edging and "
             "tint do not apply; 0: none"},
};

// Corrects an integer read from the file by the row's range rule. Clamp pins the value to
// minimum..maximum. The index rules keep -1 as a possible result, so a stored index that names no
// item ends up as -1 rather than as some other item.
std::int32_t BringIntoRange(const SettingKey& key, std::int32_t value) {
  switch (key.range) {
    case SettingRange::Clamp:
      // std::clamp needs minimum <= maximum, which every Clamp row in the table keeps.
      return std::clamp(value, key.minimum, key.maximum);
    case SettingRange::RadioIndex:
      // Only the upper bound and -1 are enforced; the row's minimum is not used here. For BitDepth
      // (maximum 1), 5 becomes 1, -3 becomes -1, and -1 and 0 stay as they are.
      return value > key.maximum ? key.maximum : (value < -1 ? -1 : value);
    case SettingRange::ComboIndex:
      // Unlike the radio rule, an index past either end is dropped entirely. For Filter (0..5), 6
      // and -2 both give -1 while 3 stays 3.
      return value < key.minimum || value > key.maximum ? -1 : value;
    case SettingRange::None:
      break;
  }
  // Reached by the None rule, whose value passes through unchanged.
  return value;
}

}  // namespace

// Splits a stored list, such as the Fallbacks key's faces, at each separator and drops empty
// pieces. Tracing "a||b|" with a one-character separator gives "a" and "b". An empty text gives an
// empty list.
std::vector<std::string> ListItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  // The <= lets the loop read the piece after the last separator, or the whole text when it has
  // none.
  while (from <= text.size()) {
    // min turns npos, meaning no further separator, into the end of the text, so the last piece is
    // cut at size().
    const std::size_t to = std::min(text.find(kListSeparator, from), text.size());
    // Empty pieces are skipped: two separators in a row, or one at either end.
    if (to > from) {
      items.push_back(text.substr(from, to - from));
    }
    // Steps one position past the separator. After the last piece `from` becomes size()+1, which
    // ends the loop.
    from = to + 1;
  }
  return items;
}

// The three text kinds share one path when reading, writing and comparing with the default; every
// other kind is held in SettingValue::number.
bool IsText(SettingKind kind) {
  return kind == SettingKind::Text || kind == SettingKind::FileText || kind == SettingKind::Utf8Text;
}

// The rows in the table's order, which follows the window's loading order rather than saveOrder.
std::span<const SettingKey> SettingKeys() { return kRows; }

// A linear search returning the first row with this id.
const SettingKey& SettingKeyOf(SettingId id) {
  const auto found = std::find_if(std::begin(kRows), std::end(kRows), [id](const SettingKey& key) { return key.id == id; });
  if (found == std::end(kRows)) {
    // An id with no row is treated as a program error rather than a missing setting.
    throw std::logic_error("unknown settings key");
  }
  return *found;
}

// The item names in choice order, such as the names of the charset table's rows. A row with no
// choice function gives an empty list.
std::vector<std::string> ChoiceNames(const SettingKey& key) {
  std::vector<std::string> names;
  if (key.choices != nullptr) {
    // Each call of key.choices() builds a new vector that lives for the loop, so its names can be
    // moved out without touching the table.
    for (SettingChoice& item : key.choices()) {
      names.push_back(std::move(item.name));
    }
  }
  return names;
}

// Turns a control's item index into the value it stands for. Filter index 5 gives 30 and BitDepth
// index 0 gives 16. A row without choices, a negative index such as the -1 an index range rule
// produces, or an index past the list all give nullopt.
std::optional<std::int32_t> ChoiceValue(const SettingKey& key, std::int32_t index) {
  if (key.choices == nullptr || index < 0) {
    return std::nullopt;
  }
  // The list is built once here and reused for both the bound check and the lookup.
  const std::vector<SettingChoice> items = key.choices();
  if (index >= static_cast<std::int32_t>(items.size())) {
    return std::nullopt;
  }
  return items[static_cast<std::size_t>(index)].value;
}

// Reads one setting, falling back to the row's default when the key is absent, and dispatches on
// the row's kind. The caller supplies the output folder's default, since that is the one value not
// taken from the row.
SettingValue ReadSetting(const TIniStore& store, const SettingKey& key, const std::string& defaultOutputFolder) {
  SettingValue value;
  if (IsText(key.kind)) {
    // Only OutputFolder takes the caller's default; every other text kind uses the row's
    // defaultText.
    const std::string fallback = key.id == SettingId::OutputFolder ? defaultOutputFolder : key.defaultText;
    value.text = store.ReadString(key.section, key.key, fallback);
  } else if (key.kind == SettingKind::Integer) {
    // Integers are brought into range only here, on reading. A file value of 300 for a 0..255
    // opacity is read back as 255, and file text that is not a number gets whatever ReadInteger
    // returns before that correction.
    value.number = BringIntoRange(key, store.ReadInteger(key.section, key.key, key.defaultValue));
  } else if (key.kind == SettingKind::Flag) {
    // Flags are stored as 0 or 1 whatever the row's defaultValue holds, which only counts as zero
    // or nonzero.
    value.number = store.ReadBool(key.section, key.key, key.defaultValue != 0) ? 1 : 0;
  } else {
    // Reached by any kind that is neither text, integer nor flag, which is how colours are read.
    // The default comes from parsing the row's colour name, such as "clBlack", and is kept as the
    // 32-bit value of the TColor.
    value.number = static_cast<std::int32_t>(store.ReadColor(key.section, key.key, StringToColor(key.defaultText)));
  }
  return value;
}

// Tells whether a value equals the row's default, which rows marked savedWhenSet can use to tell a
// set value from an untouched one.
bool IsDefaultValue(const SettingKey& key, const SettingValue& value) {
  if (IsText(key.kind)) {
    // Compares with the row's defaultText only. For OutputFolder this is not the folder default
    // that ReadSetting received.
    return value.text == key.defaultText;
  }
  if (key.kind == SettingKind::Colour) {
    // Colours are compared by value, not by text: the default name is parsed first, so any
    // spelling that gives the same TColor counts as the default.
    return value.number == static_cast<std::int32_t>(StringToColor(key.defaultText));
  }
  // Covers integers and flags alike. An index setting read as -1 therefore never equals a default
  // of 0.
  return value.number == key.defaultValue;
}

// Writes with the same choice by kind as ReadSetting, so a value written here reads back as the
// same setting. Integers are written as given, with no range correction.
void WriteSetting(TIniStore& store, const SettingKey& key, const SettingValue& value) {
  if (IsText(key.kind)) {
    store.WriteString(key.section, key.key, value.text);
  } else if (key.kind == SettingKind::Integer) {
    store.WriteInteger(key.section, key.key, value.number);
  } else if (key.kind == SettingKind::Flag) {
    // Any nonzero number is written as true, which ReadSetting reads back as 1.
    store.WriteBool(key.section, key.key, value.number != 0);
  } else {
    // The number is turned back into the TColor it was read as, so a colour round-trips bit for
    // bit.
    store.WriteColor(key.section, key.key, static_cast<TColor>(value.number));
  }
}

}  // namespace glyphory
