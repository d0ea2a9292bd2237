#include "cli/cli_host.h"

#include <algorithm>

#include "batch/code_text.h"
#include "batch/export_code.h"
#include "platform/code_page.h"
#include "batch/option_items.h"
#include "cli/named_input.h"
#include "settings/charset_table.h"
#include "settings/font_files.h"
#include "settings/ini_store.h"
#include "settings/settings_keys.h"

namespace glyphory::cli {

namespace {

// The settings file's values with the command line's over them.
class LayeredSettings {
 public:
  LayeredSettings(const CliOptions& cli, const FileLocations& files)
      : cli_(cli), store_(cli.settingsPath), defaultOutputFolder_(files.defaultOutputFolder) {}

  [[nodiscard]] SettingValue Value(SettingId id) const {
    const auto given = cli_.settings.find(id);
    return given != cli_.settings.end() ? given->second : ReadSetting(store_, SettingKeyOf(id), defaultOutputFolder_);
  }
  [[nodiscard]] std::int32_t Number(SettingId id) const { return Value(id).number; }
  [[nodiscard]] bool Flag(SettingId id) const { return Number(id) != 0; }
  [[nodiscard]] TColor Colour(SettingId id) const { return static_cast<TColor>(Number(id)); }
  [[nodiscard]] std::uint8_t Byte(SettingId id) const { return static_cast<std::uint8_t>(Number(id)); }
  [[nodiscard]] std::string Text(SettingId id) const { return Value(id).text; }
  // A file-system name: UTF-8 as given on the command line, else the stored
  // Windows-1251 text converted.
  [[nodiscard]] std::string FileText(SettingId id) const {
    return cli_.Has(id) ? cli_.settings.at(id).text : Cp1251ToUtf8(Value(id).text);
  }

 private:
  const CliOptions& cli_;
  const TIniStore store_;
  const std::string defaultOutputFolder_;
};

// The code list of a text file's characters (Windows-1251 text, as stored).
std::string CodesFromFile(const std::string& path, int charsetRow) {
  const std::string bytes = ReadNamedInput("--codes-from", path);
  try {
    std::string codes = CodeListFromText(bytes, KindOfCharsetRow(charsetRow), CharsetOfRow(charsetRow));
    if (codes.empty()) {
      throw EUsageError("--codes-from: '" + path + "' holds no characters");
    }
    return codes;
  } catch (const ECodeTextError& error) {
    throw EUsageError("--codes-from: " + path + ": " + error.what());
  }
}

}  // namespace

ResolvedRun ResolveRun(const CliOptions& cli, const std::string& programFolder) {
  return ResolveRun(cli, PortableLocations(programFolder + kWindowProgramName));
}

ResolvedRun ResolveRun(const CliOptions& cli, const FileLocations& files) {
  const LayeredSettings s(cli, files);
  using Id = SettingId;
  ResolvedRun r;
  r.codes = s.Text(Id::Codes);
  r.folder = s.FileText(Id::OutputFolder);
  // A font file given on the command line is used; a stored one only while
  // no face is named there.
  if (cli.Has(Id::CustomFont) || (s.Flag(Id::UseCustomFont) && !cli.Has(Id::FontName))) {
    r.fontFile = s.FileText(Id::CustomFont);
  }
  r.faceName = s.Text(Id::FontName);
  r.bold = s.Flag(Id::Bold);
  r.italic = s.Flag(Id::Italic);
  r.charsetRow = s.Number(Id::Charset);
  if (cli.codesFromPath) {
    r.codes = CodesFromFile(*cli.codesFromPath, r.charsetRow);
  }
  GlyphOptions& o = r.options;
  r.bitDepthItem = s.Number(Id::BitDepth);
  o.size = s.Number(Id::FontSize);
  o.sizeInPixels = cli.sizeInPixels;
  o.fontColor = s.Colour(Id::FontColor);
  o.bgColor = s.Colour(Id::BgColor);
  o.edgeColor = s.Colour(Id::EdgeColor);
  o.fontAlpha = s.Byte(Id::FontAlpha);
  o.bgAlpha = s.Byte(Id::BgAlpha);
  o.edgeAlpha = s.Byte(Id::EdgeAlpha);
  o.edgeWidth = s.Number(Id::EdgeWidth);
  o.smoothing = s.Flag(Id::Smooth);
  o.correction = s.Number(Id::Correction);
  o.rowFilters = FilterSet(s.Number(Id::Filter));
  o.deflateLevel = s.Byte(Id::Compress);
  r.offset = s.Number(Id::NameNumberOffset);
  r.pngNameFormat = s.FileText(Id::PngNameFormat);
  r.skipMissing = s.Flag(Id::SkipMissing);
  r.nameFormat = s.FileText(Id::NameFormat);
  r.allChars = s.Flag(Id::AllChars);
  r.charMapPath = cli.charMapPath.value_or(files.DataFile("charsmod.ini"));
  r.language = s.Text(Id::Language);
  MetricsOptions& m = r.metrics;
  m.format = static_cast<DescriptorFormat>(std::max(0, s.Number(Id::MetricsFormat)));
  m.name = s.FileText(Id::MetricsName);
  m.ids = s.Number(Id::MetricsIds) == 1 ? DescriptorIds::Code : DescriptorIds::Unicode;
  m.layout = s.Number(Id::MetricsLayout) == 1 ? GlyphLayout::Atlas : GlyphLayout::Files;
  m.pageWidth = s.Number(Id::PageWidth);
  m.pageHeight = s.Number(Id::PageHeight);
  m.padding = s.Number(Id::AtlasPadding);
  m.kerning = s.Flag(Id::Kerning);
  m.kind = KindOfCharsetRow(r.charsetRow);
  return r;
}

LOGFONT ComposeRecord(const ResolvedRun& r) {
  std::string face = r.faceName;
  if (!r.fontFile.empty()) {
    const std::string fileFace = GetFontFileFaceName(r.fontFile);
    if (!fileFace.empty()) {
      face = fileFace;
    }
  }
  return ComposeLogFont(face, r.bold, r.italic, CharsetOfRow(r.charsetRow));
}

CliHost::CliHost(ResolvedRun run, LOGFONT record) : run_(std::move(run)), record_(record) {
  // The charset combo's text: the row's name, empty outside the table.
  const bool knownRow = run_.charsetRow >= 0 && run_.charsetRow < static_cast<int>(CharsetTable.size());
  charsetName_ = knownRow ? CharsetTable[static_cast<std::size_t>(run_.charsetRow)].name : "";
}

CodeKind CliHost::KindOfCodes() { return KindOfCharsetRow(run_.charsetRow); }

GlyphOptions CliHost::Options() {
  GlyphOptions options = run_.options;
  options.bitDepth = BitDepthOfItem(run_.bitDepthItem);
  return options;
}

bool FontFileUsable(const FontFileRegistration& fontFile, std::ostream& err) {
  if (fontFile.Path().empty() || fontFile.Registered()) {
    return true;
  }
  err << "The font file '" << fontFile.Path() << "' holds no usable font.\n";
  return false;
}

}  // namespace glyphory::cli
