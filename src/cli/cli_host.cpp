#include "cli/cli_host.h"

#include "batch/code_text.h"
#include "batch/export_code.h"
#include "platform/code_page.h"
#include "cli/named_input.h"
#include "settings/charset_table.h"
#include "settings/font_files.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"
#include "settings/settings_keys.h"

namespace glyphory::cli {

namespace {

// The settings file's values with the command line's over them.
class LayeredSettings final : public SettingLookup {
 public:
  LayeredSettings(const CliOptions& cli, const FileLocations& files)
      : cli_(cli), store_(cli.settingsPath), defaultOutputFolder_(files.defaultOutputFolder) {}

  [[nodiscard]] SettingValue Value(SettingId id) const override {
    const auto given = cli_.settings.find(id);
    return given != cli_.settings.end() ? given->second : ReadSetting(store_, SettingKeyOf(id), defaultOutputFolder_);
  }
  // A file-system name: UTF-8 as given on the command line, else the stored
  // Windows-1251 text converted.
  [[nodiscard]] std::string FileText(SettingId id) const override {
    return cli_.Has(id) ? cli_.settings.at(id).text : Cp1251ToUtf8(Value(id).text);
  }
  // Whether the command line or the settings file gives the setting.
  [[nodiscard]] bool Given(SettingId id) const {
    const SettingKey& key = SettingKeyOf(id);
    return cli_.Has(id) || store_.ValueExists(key.section, key.key);
  }
  [[nodiscard]] std::int32_t Number(SettingId id) const { return Value(id).number; }
  [[nodiscard]] bool Flag(SettingId id) const { return Number(id) != 0; }
  [[nodiscard]] std::string Text(SettingId id) const { return Value(id).text; }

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

// Where the run's font file is named: its option, or its settings key.
std::string FontFileOption(const CliOptions& cli) {
  const SettingKey& key = SettingKeyOf(SettingId::CustomFont);
  if (cli.Has(SettingId::CustomFont)) {
    return key.option;
  }
  std::string place(1, '[');
  place += key.section;
  return place + "/" + key.key + "]";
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
  // A font file given on the command line is used; a stored one only while
  // no face is named there.
  if (cli.Has(Id::CustomFont) || (s.Flag(Id::UseCustomFont) && !cli.Has(Id::FontName))) {
    r.fontFile = s.FileText(Id::CustomFont);
    r.fontFileOption = FontFileOption(cli);
    if (!r.fontFile.empty()) {
      CheckNamedInput(r.fontFileOption, r.fontFile);  // before anything opens it and waits for a FIFO
    }
  }
  r.faceName = s.Text(Id::FontName);
  r.bold = s.Flag(Id::Bold);
  r.italic = s.Flag(Id::Italic);
  r.charsetRow = s.Number(Id::Charset);
  if (cli.codesFromPath) {
    r.codes = CodesFromFile(*cli.codesFromPath, r.charsetRow);
  }
  const TIniStore languages(files.DataFile(kLanguageFileName));
  r.language = s.Given(Id::Language) ? s.Text(Id::Language) : LanguageForLocale(languages, cli.messageLocale);
  r.options = RunOptionsFrom(s, cli.sizeInPixels, cli.charMapPath.value_or(files.DataFile("charsmod.ini")));
  r.options.codeFailedText = ReadCodeFailedText(languages, r.language);
  if (!r.language.empty()) {
    r.options.messageTexts = ReadMessageTexts(languages, r.language);
  }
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

void CheckFontFileUsable(const FontFileRegistration& fontFile, const std::string& option) {
  if (!fontFile.Path().empty() && !fontFile.Registered()) {
    throw EUsageError(option + ": '" + fontFile.Path() + "' holds no usable font");
  }
}

}  // namespace glyphory::cli
