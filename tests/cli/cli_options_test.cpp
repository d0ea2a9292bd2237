// The command line's parser, called in-process.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "test_support.h"

namespace glyphory::cli {
namespace {

// Passed as the program's folder. With no --settings option, the settings path is this folder with
// "Glyphory.ini" appended.
const std::string kFolder = "/opt/glyphory/";

// A setting the command line gave: its number, its text.
std::int32_t N(const CliOptions& o, SettingId id) { return o.settings.at(id).number; }
// N and T use at(), so reading a setting the command line did not give throws std::out_of_range
// instead of returning a default.
std::string T(const CliOptions& o, SettingId id) { return o.settings.at(id).text; }

// One accepted command line: its arguments and a predicate that must hold on the parsed options.
struct ParsedCase {
  const char* name;
  std::vector<std::string> args;
  std::function<bool(const CliOptions&)> holds;
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const ParsedCase& c, std::ostream* os) { *os << c.name; }

class ParsesOptions : public testing::TestWithParam<ParsedCase> {};

TEST_P(ParsesOptions, IntoTheirFields) {
  const CliOptions options = ParseCommandLine(GetParam().args, kFolder);
  EXPECT_TRUE(GetParam().holds(options));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParsesOptions,
    testing::Values(
        ParsedCase{"nothing: export, default settings file, nothing overridden", {},
                   [](const CliOptions& o) {
                     // Parsing no arguments must give export in PNG mode, jobs 0, size in pixels,
                     // no settings file named, no character map and no overridden setting.
                     return o.action == Action::Export && o.settingsPath == kFolder + "Glyphory.ini" &&
                            !o.settingsNamed && !o.charMapPath && o.settings.empty() && o.mode == ExportMode::Png && o.jobs == 0 && o.sizeInPixels;
                   }},
        ParsedCase{"named files", {"--settings", "my.ini", "--charmap", "map.ini"},
                   [](const CliOptions& o) {
                     return o.settingsPath == "my.ini" && o.settingsNamed && o.charMapPath == "map.ini";
                   }},
        ParsedCase{"bounds of a range are taken", {"--size", "0", "--level", "9", "--edge-width", "50"},
                   [](const CliOptions& o) {
                     // Both ends of a range are accepted: size 0, level 9 and edge width 50.
                     return N(o, SettingId::FontSize) == 0 && N(o, SettingId::Compress) == 9 &&
                            N(o, SettingId::EdgeWidth) == 50;
                   }},
        ParsedCase{"hex integer text", {"--font-alpha", "$FF", "--offset", "-0x10"},
                   [](const CliOptions& o) { return N(o, SettingId::FontAlpha) == 255 && N(o, SettingId::NameNumberOffset) == -16; }},
        ParsedCase{"choices map to plain values", {"--bit-depth", "8", "--filter", "Paeth", "--unit", "pt"},
                   [](const CliOptions& o) {
                     // Choices are stored as plain numbers: bit depth "8" as 1 and filter "Paeth"
                     // as 4. The unit "pt" clears sizeInPixels.
                     return N(o, SettingId::BitDepth) == 1 && N(o, SettingId::Filter) == 4 && !o.sizeInPixels;
                   }},
        ParsedCase{"colours by name and by number", {"--color", "clRed", "--bg", "$00FF0000", "--edge-color", "255"},
                   [](const CliOptions& o) {
                     // "clRed" and the decimal 255 both give 0x0000FF, while "$00FF0000" is kept
                     // as 0xFF0000.
                     return N(o, SettingId::FontColor) == 0x0000FF && N(o, SettingId::BgColor) == 0xFF0000 &&
                            N(o, SettingId::EdgeColor) == 0x0000FF;
                   }},
        ParsedCase{"texts are carried as Windows-1251", {"--codes", "192-255", "--font", "Шрифт"},
                   [](const CliOptions& o) {
                     // The codes text is kept as given. Each of the five Cyrillic letters of the
                     // face name becomes a single byte.
                     return T(o, SettingId::Codes) == "192-255" && T(o, SettingId::FontName) == "\xD8\xF0\xE8\xF4\xF2";
                   }},
        ParsedCase{"charset by name", {"--charset", "RUSSIAN_CHARSET"},
                   [](const CliOptions& o) { return N(o, SettingId::Charset) == 14; }},
        ParsedCase{"preview with its text", {"--preview", "p.png", "--text", "Ab"},
                   [](const CliOptions& o) {
                     // --preview switches the action and records the file, and --text fills
                     // previewText.
                     return o.action == Action::Preview && o.previewPath == "p.png" && *o.previewText == "Ab";
                   }},
        ParsedCase{"a folder stays UTF-8, a face becomes Windows-1251", {"--out", "вывод", "--font-file", "ф.ttf"},
                   [](const CliOptions& o) {
                     // The folder and the font file path are both compared with the UTF-8 text
                     // exactly as given.
                     return T(o, SettingId::OutputFolder) == "вывод" && T(o, SettingId::CustomFont) == "ф.ttf";
                   }},
        ParsedCase{"the last action wins", {"--list-fonts", "--version"},
                   [](const CliOptions& o) { return o.action == Action::Version; }},
        ParsedCase{"flags", {"--bold", "--italic", "--smoothing", "--all-chars", "--quiet", "--mode", "bmp"},
                   [](const CliOptions& o) {
                     // Each flag stores 1 in its numeric setting, while --quiet and --mode set
                     // CliOptions fields directly.
                     return N(o, SettingId::Bold) == 1 && N(o, SettingId::Italic) == 1 &&
                            N(o, SettingId::Smooth) == 1 && N(o, SettingId::AllChars) == 1 && o.quiet &&
                            o.mode == ExportMode::Bmp;
                   }}));

struct RefusedCase {
  std::vector<std::string> args;
  const char* message;
};

class RefusesOptions : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesOptions, WithAMessageThatNamesTheOption) {
  try {
    (void)ParseCommandLine(GetParam().args, kFolder);
    // A parse that returns without throwing fails the case.
    FAIL() << "accepted";
  } catch (const EUsageError& error) {
    // Only EUsageError is caught, so any other exception fails the case. The message must match
    // character for character.
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Each message starts with the option's name. Ranges are 0-100 for size, 0-9 for level and 1-256
// for jobs, so "--jobs 0" is refused even though jobs is 0 when the option is absent. Choice names
// are case-sensitive: "paeth" is refused. --text needs --preview and must not be empty.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesOptions,
    testing::Values(RefusedCase{{"--size", "101"}, "--size: expected a whole number from 0 to 100, got '101'"},
                    RefusedCase{{"--size", "-1"}, "--size: expected a whole number from 0 to 100, got '-1'"},
                    RefusedCase{{"--level", "x"}, "--level: expected a whole number from 0 to 9, got 'x'"},
                    RefusedCase{{"--jobs", "0"}, "--jobs: expected a whole number from 1 to 256, got '0'"},
                    RefusedCase{{"--size"}, "--size: a value is missing"},
                    RefusedCase{{"--filter", "paeth"}, "--filter: expected one of None|Sub|Up|Average|Paeth|All, got 'paeth'"},
                    RefusedCase{{"--color", "reddish"}, "--color: 'reddish' is not a colour (e.g. clRed, $000000FF, 255)"},
                    RefusedCase{{"--charset", "RUSSIAN"}, "--charset: expected one of ANSI_CHARSET|DEFAULT_CHARSET|SYMBOL_CHARSET|"
                                                      "MAC_CHARSET|SHIFTJIS_CHARSET|HANGEUL_CHARSET|JOHAB_CHARSET|"
                                                      "GB2312_CHARSET|CHINESEBIG5_CHARSET|GREEK_CHARSET|TURKISH_CHARSET|"
                                                      "HEBREW_CHARSET|ARABIC_CHARSET|BALTIC_CHARSET|RUSSIAN_CHARSET|"
                                                      "THAI_CHARSET|EASTEUROPE_CHARSET|OEM_CHARSET|UNICODE, got 'RUSSIAN'"},
                    RefusedCase{{"--text", "x"}, "--text: goes with --preview"},
                    RefusedCase{{"--preview", "p.png", "--text", ""}, "--text: the text is empty"},
                    RefusedCase{{"--frobnicate"}, "--frobnicate: unknown option (see --help)"}));

}  // namespace
}  // namespace glyphory::cli
