// The command line of glyphory-cli: options over the settings file.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/export_mode.h"
#include "settings/file_locations.h"
#include "settings/settings_keys.h"

namespace glyphory::cli {

// A usage error or a bad option value; the message names the option.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Action { Export, Preview, ListFonts, ListCharsets, Version, Help };

// What the command line asked for. Settings it overrides are held as the
// settings file would give them (see SettingKind for their encodings); the
// others fall back to the settings file.
struct CliOptions {
  Action action = Action::Export;
  std::string settingsPath;
  bool settingsNamed = false;  // --settings given: the file must be there
  ExportMode mode = ExportMode::Png;
  std::map<SettingId, SettingValue> settings;
  bool sizeInPixels = true;
  std::optional<std::string> charMapPath;
  std::optional<std::string> codesFromPath;  // the code list from a text file's characters
  bool codesFromFace = false;                // the code list: every character of the face
  std::string previewPath;
  std::optional<std::string> previewText;  // Windows-1251
  std::string previewTextUtf8;             // the same as given, for UNICODE
  int jobs = 0;  // 0: the number of cores
  bool quiet = false;
  // The locale the user asks messages in (MessageLocale()): it picks the
  // language table's section unless the settings name a language.
  std::string messageLocale;

  [[nodiscard]] bool Has(SettingId id) const { return settings.count(id) != 0; }
};

// Parses argv (without the program name); the settings file defaults to the
// window program's (`files.settingsPath`). Throws EUsageError.
[[nodiscard]] CliOptions ParseCommandLine(const std::vector<std::string>& args, const FileLocations& files);
// The same for a portable program in `programFolder` (ending in "/").
[[nodiscard]] CliOptions ParseCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

// The locale the environment asks messages in: LC_ALL, else LC_MESSAGES,
// else LANG, the first that is set and not empty; empty when none is.
[[nodiscard]] std::string MessageLocale();

// The help: the options, then which files are in use.
[[nodiscard]] std::string UsageText(const FileLocations& files);

}  // namespace glyphory::cli
