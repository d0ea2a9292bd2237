/*
 * Turns command-line arguments into CliOptions. Each argument is matched against the command
 * line's own options first, then against a setting's option, then as a "--no-X" form that clears a
 * flag; anything else is a usage error. Setting values are checked by the setting's kind, choices
 * or range, and stored to lay over the settings file. The own-option table carries the apply
 * function that parses each option and the help text that UsageText prints. UsageText wraps that
 * help to 80 columns. Option combinations that cannot go together are rejected only after every
 * argument has been read.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/code_page.h"
#include "platform/int_text.h"
#include "settings/color_text.h"
#include "settings/ini_store.h"

namespace glyphory::cli {

namespace {

// The bounds are inclusive. For example, "--jobs 0" fails with "expected a whole number from 1 to
// 256, got '0'".
int ParseInt(const std::string& option, const std::string& value, std::int32_t minimum, std::int32_t maximum) {
  const std::optional<std::int32_t> number = TryStrToInt(value);
  if (!number || *number < minimum || *number > maximum) {
    throw EUsageError(option + ": expected a whole number from " + std::to_string(minimum) + " to " +
                      std::to_string(maximum) + ", got '" + value + "'");
  }
  return *number;
}

// Any std::exception from the conversion becomes a usage error that names the option and gives
// examples of colour forms.
TColor ParseColour(const std::string& option, const std::string& value) {
  try {
    return StringToColor(value);
  } catch (const std::exception&) {
    throw EUsageError(option + ": '" + value + "' is not a colour (e.g. clRed, $000000FF, 255)");
  }
}

// The choices are joined with "|" and no leading separator: {"png", "bmp"} gives "png|bmp".
std::string JoinChoices(const std::vector<std::string>& choices) {
  std::string list;
  for (const auto& choice : choices) {
    list += (list.empty() ? "" : "|") + choice;
  }
  return list;
}

// The match is exact and case-sensitive. The index is returned, so callers give each choice its
// meaning by its position in the vector.
int ParseChoice(const std::string& option, const std::string& value, const std::vector<std::string>& choices) {
  const auto found = std::find(choices.begin(), choices.end(), value);
  if (found == choices.end()) {
    throw EUsageError(option + ": expected one of " + JoinChoices(choices) + ", got '" + value + "'");
  }
  return static_cast<int>(found - choices.begin());
}

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return pos_ >= args_.size(); }
  // Next does not check bounds; callers test Done first.
  std::string Next() { return args_[pos_++]; }
  // The next argument is taken as the value whatever it looks like, so in "--text --quiet" the
  // value is "--quiet".
  std::string Value(const std::string& option) {
    if (Done()) {
      throw EUsageError(option + ": a value is missing");
    }
    return Next();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t pos_ = 0;
};

// The value a setting's option gives, checked against the setting's row.
SettingValue ParseSettingValue(const SettingKey& key, ArgReader& reader) {
  const std::string name = key.option;
  SettingValue value;
  switch (key.kind) {
    // A flag consumes no argument and gives 1.
    case SettingKind::Flag:
      value.number = 1;
      break;
    case SettingKind::Text:
      // Plain text is stored in Windows-1251, as the settings file holds it; file names and UTF-8
      // text are kept as given.
      value.text = Utf8ToCp1251(reader.Value(name));
      break;
    case SettingKind::FileText:
    case SettingKind::Utf8Text:
      value.text = reader.Value(name);
      break;
    case SettingKind::Colour:
      value.number = static_cast<std::int32_t>(ParseColour(name, reader.Value(name)));
      break;
    case SettingKind::Integer:
      // Named choices take precedence over a range. A clamped setting must lie within its bounds,
      // and any other integer accepts the full int32 range.
      if (key.choices != nullptr) {
        value.number = ParseChoice(name, reader.Value(name), ChoiceNames(key));
      } else if (key.range == SettingRange::Clamp) {
        value.number = ParseInt(name, reader.Value(name), key.minimum, key.maximum);
      } else {
        value.number = ParseInt(name, reader.Value(name), INT32_MIN, INT32_MAX);
      }
      break;
  }
  return value;
}

// An option of the command line's own, not a stored setting.
struct OwnOption {
  const char* name;
  const char* argument;
  std::string help;
  std::function<void(CliOptions&, ArgReader&, const std::string&)> apply;
  bool listedFirst = false;  // in the help before the settings' options
};

const std::vector<OwnOption>& OwnOptions() {
  // The table is built once and kept. Its order is the order of the help, and only entries marked
  // listedFirst come before the settings' options.
  static const std::vector<OwnOption> options = {
      {"--settings", "FILE",
       "settings file to start from (default: the window's, listed under Files below, or the built-in "
       "defaults without one); a FILE named here must exist",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         o.settingsPath = r.Value(n);
         // settingsNamed records that the user named the file, as distinct from the default path
         // set before parsing.
         o.settingsNamed = true;
       },
       true},
      {"--mode", "png|bmp", "export mode (default png)",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         // Choice index 0, "png", selects Png; "bmp" selects Bmp.
         o.mode = ParseChoice(n, r.Value(n), {"png", "bmp"}) == 0 ? ExportMode::Png : ExportMode::Bmp;
       },
       true},
      {"--unit", "px|pt", "the size is in pixels or points (default px)",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         o.sizeInPixels = ParseChoice(n, r.Value(n), {"px", "pt"}) == 0;
       }},
      {"--codes-from", "FILE",
       "the code list: every distinct character of a UTF-8 text file, in order of first appearance "
       "(in a one-byte character set each is encoded into its code page); under UNICODE an emoji sequence "
       "is one entry, drawn as one glyph by the first face that shapes it so and named by its code points "
       "(1f469-200d-1f33e.png)",
       [](CliOptions& o, ArgReader& r, const std::string& n) { o.codesFromPath = r.Value(n); }},
      {"--codes-from-face", "",
       "the code list: every character the face has, folded into ranges (in a one-byte character set, "
       "the bytes whose characters it has)",
       [](CliOptions& o, ArgReader&, const std::string&) { o.codesFromFace = true; }},
      {"--charmap", "FILE", "BMP character map (default: charsmod.ini from the data folders below)",
       [](CliOptions& o, ArgReader& r, const std::string& n) { o.charMapPath = r.Value(n); }},
      {"--preview", "FILE", "render the preview sample into FILE (PNG) instead of exporting",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         o.action = Action::Preview;
         o.previewPath = r.Value(n);
       }},
      {"--text", "S", "the preview sample (default: the language's sample)",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         o.previewTextUtf8 = r.Value(n);
         if (o.previewTextUtf8.empty()) {
           throw EUsageError(n + ": the text is empty");
         }
         // The UTF-8 text is kept alongside the Windows-1251 copy.
         o.previewText = Utf8ToCp1251(o.previewTextUtf8);
       }},
      {"--jobs", "N", "render in N threads, 1..256 (default: the number of cores)",
       [](CliOptions& o, ArgReader& r, const std::string& n) { o.jobs = ParseInt(n, r.Value(n), 1, 256); }},
      {"--page-size", "WxH", "atlas page size, e.g. 1024x512 (sets --page-width and --page-height)",
       [](CliOptions& o, ArgReader& r, const std::string& n) {
         const std::string value = r.Value(n);
         // The value is split at the first 'x', so "1024x512" gives "1024" and "512". Each half is
         // checked against PageWidth's and PageHeight's own bounds, but errors name --page-size.
         // As with every setting, a later --page-width or --page-height overrides it.
         const std::size_t x = value.find('x');
         if (x == std::string::npos) {
           throw EUsageError(n + ": expected WxH, got '" + value + "'");
         }
         for (const auto& [id, text] : {std::pair{SettingId::PageWidth, value.substr(0, x)},
                                        std::pair{SettingId::PageHeight, value.substr(x + 1)}}) {
           const SettingKey& key = SettingKeyOf(id);
           SettingValue setting;
           setting.number = ParseInt(n, text, key.minimum, key.maximum);
           o.settings[id] = setting;
         }
       }},
      {"--list-fonts", "", "list the installed scalable fonts",
       [](CliOptions& o, ArgReader&, const std::string&) { o.action = Action::ListFonts; }},
      {"--list-charsets", "", "list the character set names",
       [](CliOptions& o, ArgReader&, const std::string&) { o.action = Action::ListCharsets; }},
      {"--quiet", "", "no progress and no summary",
       [](CliOptions& o, ArgReader&, const std::string&) { o.quiet = true; }},
      {"--version", "", "print the version",
       [](CliOptions& o, ArgReader&, const std::string&) { o.action = Action::Version; }},
      {"--help", "", "print this help",
       [](CliOptions& o, ArgReader&, const std::string&) { o.action = Action::Help; }},
  };
  return options;
}

const SettingKey* SettingOfOption(const std::string& name) {
  for (const SettingKey& key : SettingKeys()) {
    // A setting with an empty option has no command-line form and is never matched.
    if (*key.option != '\0' && name == key.option) {
      return &key;
    }
  }
  return nullptr;
}

// The flag a "--no-X" option clears, for a flag whose option is "--X".
const SettingKey* ClearedFlag(const std::string& name) {
  // rfind with position 0 tests for the prefix. "--no-bold" looks up "--bold", and only a flag may
  // be cleared, so "--no-jobs" ends as an unknown option.
  if (name.rfind("--no-", 0) != 0) {
    return nullptr;
  }
  const SettingKey* key = SettingOfOption("--" + name.substr(5));
  return key != nullptr && key->kind == SettingKind::Flag ? key : nullptr;
}

// One help entry: the option and its argument, then the text, wrapped at
// word boundaries to fit an 80-column terminal.
std::string HelpLine(const std::string& option, const std::string& text) {
  // The text starts at column 25 and lines wrap before column 80.
  constexpr std::size_t kColumn = 25;
  constexpr std::size_t kWidth = 80;
  const std::string indent(kColumn, ' ');
  std::string line = "  ";
  line += option;
  // An option shorter than the column is padded; a longer one pushes its text to the next line,
  // indented to the column.
  if (line.size() < kColumn) {
    line.append(kColumn - line.size(), ' ');
  } else {
    line += '\n';
    line += indent;
  }
  // used equal to kColumn means no word is on the line yet, so the first word is never wrapped,
  // even when it is longer than the width.
  std::size_t used = kColumn;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    end = end == std::string::npos ? text.size() : end;
    const std::string_view word = std::string_view(text).substr(at, end - at);
    // A word that would pass the width starts a new indented line; otherwise it is joined with one
    // space.
    if (used > kColumn && used + 1 + word.size() > kWidth) {
      line += '\n';
      line += indent;
      used = kColumn;
    } else if (used > kColumn) {
      line += ' ';
      ++used;
    }
    line += word;
    used += word.size();
    // Stepping past the space after the last word leaves at beyond the text and ends the loop.
    at = end + 1;
  }
  line += '\n';
  return line;
}

std::string SettingHelp(const SettingKey& key) {
  std::string argument = key.argument;
  // A choice setting without its own argument text shows its choices, such as "png|bmp".
  if (key.choices != nullptr && argument.empty()) {
    argument = JoinChoices(ChoiceNames(key));
  }
  std::string text = key.help;
  // Only clamped settings show their bounds, as ", min..max".
  if (key.range == SettingRange::Clamp) {
    text += ", " + std::to_string(key.minimum) + ".." + std::to_string(key.maximum);
  }
  // Every setting's help ends with its "[section/key]" in the settings file.
  text += " [" + std::string(key.section) + "/" + key.key + "]";
  return HelpLine(std::string(key.option) + (argument.empty() ? "" : " " + argument), text);
}

std::string OwnHelp(const OwnOption& option) {
  const std::string argument = option.argument;
  return HelpLine(std::string(option.name) + (argument.empty() ? "" : " " + argument), option.help);
}

}  // namespace

CliOptions ParseCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
  return ParseCommandLine(args, PortableLocations(programFolder + kWindowProgramName));
}

CliOptions ParseCommandLine(const std::vector<std::string>& args, const FileLocations& files) {
  CliOptions options;
  // Before parsing, the settings path is the default location; --settings replaces it.
  options.settingsPath = files.settingsPath;
  ArgReader reader(args);
  while (!reader.Done()) {
    const std::string name = reader.Next();
    const auto& own = OwnOptions();
    // The own options are searched first, so an own name would take the place of a setting's
    // option with the same name.
    const auto found = std::find_if(own.begin(), own.end(), [&](const OwnOption& o) { return name == o.name; });
    if (found != own.end()) {
      found->apply(options, reader, name);
    } else if (const SettingKey* key = SettingOfOption(name)) {
      SettingValue value = ParseSettingValue(*key, reader);
      // Repeated values of a repeatable setting are joined in command-line order with
      // kListSeparator; for any other setting the last value wins.
      if (key->repeatable && options.Has(key->id)) {
        value.text = options.settings[key->id].text + kListSeparator + value.text;
      }
      options.settings[key->id] = std::move(value);
    } else if (const SettingKey* flag = ClearedFlag(name)) {
      // Clearing stores a default SettingValue over any earlier value, and a later "--X" sets the
      // flag again.
      options.settings[flag->id] = SettingValue{};
    } else {
      throw EUsageError(name + ": unknown option (see --help)");
    }
  }
  // These checks run after the loop, so the order of the conflicting options does not matter.
  if (options.codesFromPath && options.Has(SettingId::Codes)) {
    throw EUsageError("--codes-from: goes without --codes");
  }
  if (options.codesFromFace && (options.codesFromPath || options.Has(SettingId::Codes))) {
    throw EUsageError("--codes-from-face: goes without --codes and --codes-from");
  }
  // "--text" before or after "--preview" is accepted; only "--text" with no preview fails.
  if (options.previewText && options.action != Action::Preview) {
    throw EUsageError("--text: goes with --preview");
  }
  return options;
}

std::string MessageLocale() {
  // The first non-empty variable wins in this order; if all are unset or empty, the result is an
  // empty string.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

std::string UsageText(const FileLocations& files) {
  std::string text =
      "Usage: glyphory-cli [options]\n"
      "Exports one image per character code of a font, as the Glyphory window does.\n"
      "Options that change a setting name its [section/key] in the settings file, whose\n"
      "value they override; colours are given as clRed, $000000FF or 255. A flag option\n"
      "--X has the form --no-X that turns the setting off.\n\n";
  // Three passes: own options marked listedFirst, then every setting with an option in SettingKeys
  // order, then the remaining own options.
  for (const OwnOption& option : OwnOptions()) {
    if (option.listedFirst) {
      text += OwnHelp(option);
    }
  }
  for (const SettingKey& key : SettingKeys()) {
    if (*key.option != '\0') {
      text += SettingHelp(key);
    }
  }
  for (const OwnOption& option : OwnOptions()) {
    if (!option.listedFirst) {
      text += OwnHelp(option);
    }
  }
  text +=
      "\nExit status: 0 all written, 1 some codes failed (or memory ran out),\n"
      "2 usage error (nothing written).\n"
      "\nLanguage: the lines of failed codes and the preview sample are in the language\n"
      "the settings name [common/lang], else in the lang.ini section whose Locale key\n"
      "is the language of LC_ALL, LC_MESSAGES or LANG (ru_RU.UTF-8: ru), else English.\n";
  // The header names the portable or the installed locations, and FilesInUseText lists the files
  // under it.
  text += std::string("\nFiles (") + (files.portable ? "portable: beside the program" : "installed: XDG folders") +
          "):\n";
  return text + FilesInUseText(files);
}

}  // namespace glyphory::cli
