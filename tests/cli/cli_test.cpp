/*
 * End-to-end tests that start glyphory-cli as a child process with chosen arguments, settings
 * files and shell environments, then check its exit status, its printed output and the files it
 * leaves in a temporary output folder. Exit status 0 means success, 2 a usage error refused before
 * writing, and 1 a failure during the run, such as a code that could not be drawn or named, or
 * memory running out. FilesIn reads a whole output folder into a name-to-bytes map, so two runs
 * can be compared byte for byte, including a CLI run against the core's RunExport fed the same
 * options. Parameterised suites cover option errors, unreadable named inputs, the message language
 * chosen from settings and locale, and refusals worded in both languages.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "batch/export_run.h"
#include "image/png_object.h"
#include "cli_process.h"
#include "folder_locks.h"
#include "settings/ini_store.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Result = test::ProcessEnd;

// Runs glyphory-cli with the arguments and the given settings file.
Result RunCli(const std::vector<std::string>& args, const std::string& settings) {
  // The settings path goes first and the caller's arguments follow, so an option in args that
  // repeats --settings comes later on the command line than this one.
  std::vector<std::string> all{"--settings", settings};
  all.insert(all.end(), args.begin(), args.end());
  // When the child ends by a signal, status is set to -1 just below, so it cannot match an
  // expected 0, 1 or 2.
  Result result = test::RunCli(all);
  if (!result.exited) {
    result.status = -1;  // a signal is never an exit status
  }
  return result;
}

// Maps each top-level file name in the folder to its bytes; subfolders are not entered. A folder
// that does not exist gives an empty map, so "nothing was written" checks pass whether the program
// made the folder or not. std::map keeps names sorted, so begin() and rbegin() are the first and
// last names in byte order.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) {
    return files;
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::ReadFileBytes(entry.path().string());
  }
  return files;
}

// Fixture with one temporary folder per test; Out names paths inside it and Settings hands
// test::EmptySettingsFile that folder.
class Cli : public testing::Test {
 protected:
  std::string Settings() const { return test::EmptySettingsFile(dir); }
  std::string Out(const std::string& name) const { return dir.File(name); }
  TempDir dir;
};

TEST_F(Cli, DefaultExportWritesTheDefaultCodesAndIsTheSameOnOneOrTwoThreads) {
  // --quiet is passed so progress output is suppressed; each run gets its own folder so the two
  // results can be compared afterwards.
  const Result one = RunCli({"--out", Out("one"), "--jobs", "1", "--quiet"}, Settings());
  const Result two = RunCli({"--out", Out("two"), "--jobs", "2", "--quiet"}, Settings());
  ASSERT_EQ(one.status, 0) << one.output;
  ASSERT_EQ(two.status, 0) << two.output;
  const auto filesOne = FilesIn(Out("one"));
  // The two names checked below are the lowest and highest in sorted order. 162 files span them,
  // so the range has gaps where codes give no file.
  EXPECT_EQ(filesOne.size(), 162u);
  EXPECT_EQ(filesOne.begin()->first, "2080.png");
  EXPECT_EQ(filesOne.rbegin()->first, "2303.png");
  // Comparing the maps checks both the set of names and every file's bytes, so the thread count
  // must change neither.
  EXPECT_EQ(filesOne, FilesIn(Out("two")));
}

TEST_F(Cli, BmpWithAllCharsWritesEveryDrawableCode) {
  const Result r = RunCli({"--mode", "bmp", "--all-chars", "--codes", "0-300", "--out", Out("bmp"), "--quiet"},
                          Settings());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto files = FilesIn(Out("bmp"));
  // 0032 to 0255 inclusive is 255 - 32 + 1 = 224 names, so with 224 files every code from 32 to
  // 255 is written and none from 0-31 or 256-300, although --codes asked for 0-300. Names are
  // zero-padded to four digits.
  EXPECT_EQ(files.size(), 224u);
  EXPECT_EQ(files.begin()->first, "0032.bmp");
  EXPECT_EQ(files.rbegin()->first, "0255.bmp");
}

// One parameter for CliMatchesCore: the CLI arguments, and a function that sets the same options
// on a TestHost for the core run.
struct OptionSet {
  const char* name;
  std::vector<std::string> args;
  void (*apply)(test::TestHost&);
};

// gtest calls this to print a parameter in failure messages, so the set's name is shown instead of
// its raw bytes.
void PrintTo(const OptionSet& set, std::ostream* os) { *os << set.name; }

class CliMatchesCore : public testing::TestWithParam<OptionSet> {};

// The command line and the core's own run loop, fed the same options, write
// the same files byte for byte.
TEST_P(CliMatchesCore, WritesTheSameFiles) {
  const OptionSet& set = GetParam();
  TempDir dir;
  std::vector<std::string> args = set.args;
  // Two jobs on the CLI side, so any difference caused by parallel work would also show against
  // the core run.
  args.insert(args.end(), {"--out", dir.File("cli"), "--quiet", "--jobs", "2"});
  const Result r = RunCli(args, test::EmptySettingsFile(dir));
  ASSERT_EQ(r.status, 0) << r.output;

  test::TestHost host;
  // The host starts from the values the CLI has with no option set; the "defaults" set adds
  // nothing, so it only passes if these match the CLI's defaults.
  host.codes = "32-126,168,176,184,192-255";
  host.record = ComposeLogFont("Verdana", false, false, DEFAULT_CHARSET);
  host.folder = dir.File("core");
  fs::create_directory(host.folder);
  // The set's own changes go on top of the defaults, mirroring how its args go on top of the CLI's
  // defaults.
  set.apply(host);
  // Png mode, since the CLI arguments name no --mode and the CLI files are compared as PNGs.
  RunExport(host, ExportMode::Png);
  EXPECT_EQ(FilesIn(dir.File("cli")), FilesIn(dir.File("core")));
}

INSTANTIATE_TEST_SUITE_P(
    OptionSets, CliMatchesCore,
    testing::Values(OptionSet{"defaults", {}, [](test::TestHost&) {}},
                    OptionSet{"tuned",
                              {"--bit-depth", "8", "--filter", "Paeth", "--level", "1", "--bold", "--italic",
                               "--edge-width", "3", "--smoothing", "--font", "DejaVu Sans", "--size", "24",
                               "--color", "clRed"},
                              [](test::TestHost& host) {
                                // The CLI's --bold and --italic become the two flags of the face
                                // record here, with the same face name as --font.
                                host.record = ComposeLogFont("DejaVu Sans", true, true, DEFAULT_CHARSET);
                                host.encoder.bitDepth = 8;
                                host.encoder.rowFilters = pfPaeth;
                                host.encoder.deflateLevel = 1;
                                host.options.edgeWidth = 3;
                                host.options.smoothing = true;
                                host.options.size = 24;
                                // The number --color clRed names in the core's colour value.
                                host.options.fontColor = 0x0000FF;
                              }}));

TEST_F(Cli, WhenTwoCodesShareAFileTheLaterCodeWins) {
  // The character map sends codes 65, 66 and 67 to the same number 9, so all three codes write one
  // file name.
  test::WriteFileBytes(dir.File("map.ini"), "[COMMON]\n65=9\n66=9\n67=9\n");
  const std::vector<std::string> common = {"--mode", "bmp", "--charmap", dir.File("map.ini"), "--quiet", "--size", "40"};
  auto both = common;
  // 66 comes last in the list but not last in numeric order, so "later" means later in the list.
  // Two jobs check that this order holds even when codes are drawn in parallel.
  both.insert(both.end(), {"--codes", "65,67,66", "--jobs", "2", "--out", Out("both")});
  auto last = common;
  // The reference run draws only 66, the code expected to win.
  last.insert(last.end(), {"--codes", "66", "--out", Out("last")});
  ASSERT_EQ(RunCli(both, Settings()).status, 0);
  ASSERT_EQ(RunCli(last, Settings()).status, 0);
  const auto files = FilesIn(Out("both"));
  // One file proves the three codes collided on one name; equality with the reference proves its
  // bytes are 66's.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files, FilesIn(Out("last")));
}

// --codes-from-face exports every character the face has: in a one-byte
// character set the bytes whose characters it has; under UNICODE every code
// point of its map (Liberation Mono here).
TEST_F(Cli, CodesFromTheFaceExportEveryCharacterItHas) {
  const Result bytes = RunCli({"--codes-from-face", "--charset", "RUSSIAN_CHARSET", "--font", "DejaVu Sans", "--out",
                               Out("bytes"), "--quiet"},
                              Settings());
  ASSERT_EQ(bytes.status, 0) << bytes.output;
  // The existing count note already gives why 32..255 yields 222 files.
  EXPECT_EQ(FilesIn(Out("bytes")).size(), 222u);  // 32..255 but DEL and the code page's empty byte 152
  const Result unicode = RunCli({"--codes-from-face", "--charset", "UNICODE", "--font", "Liberation Mono", "--out",
                                 Out("unicode"), "--offset", "0", "--png-name-format", "%04X", "--quiet"},
                                Settings());
  ASSERT_EQ(unicode.status, 0) << unicode.output;
  const auto files = FilesIn(Out("unicode"));
  EXPECT_GT(files.size(), 600u);
  EXPECT_EQ(files.count("0410.png"), 1u);
  // Neither U+0000 nor U+001F gets a file, so control codes the map may hold are not exported.
  EXPECT_EQ(files.count("0000.png") + files.count("001F.png"), 0u);
}

TEST_F(Cli, SettingsFileIsReadAndOptionsOverrideIt) {
  // The settings file asks for codes 65-66 and a name offset of 0; the command line then asks for
  // 67 alone.
  test::WriteFileBytes(dir.File("my.ini"), "[save]\nNameNumberOffset=0\n[common]\ncodes=65-66\n");
  const Result r = RunCli({"--out", Out("o"), "--codes", "67", "--quiet"}, dir.File("my.ini"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(FilesIn(Out("o")).size(), 1u);
  // One file named 67.png: --codes replaced the settings' list rather than adding to it, and the
  // settings' offset of 0 still applied.
  EXPECT_EQ(FilesIn(Out("o")).begin()->first, "67.png");
  // The settings file is byte-for-byte unchanged, so the CLI reads its settings file but does not
  // write back to it.
  EXPECT_EQ(test::ReadFileBytes(dir.File("my.ini")), "[save]\nNameNumberOffset=0\n[common]\ncodes=65-66\n");
}

// Without --settings it starts from the window's settings file, found by the
// window program's name in its own folder, whatever it is called itself.
TEST_F(Cli, WithoutSettingsItReadsTheWindowProgramsSettingsFileBesideIt) {
  const fs::path bin = dir.Path() / "bin";
  fs::create_directory(bin);
  // The copy gets a different name, so a settings file found by the program's own name would be
  // export-tool.ini, not the window program's.
  const fs::path cli = bin / "export-tool";
  fs::copy_file(test::CliPath(), cli);
  // A language table beside the program makes the folder portable.
  test::WriteFileBytes((bin / "lang.ini").string(), "");
  // IniPathFor gives the path of the window program's settings file from a program path in the
  // same folder.
  const std::string windowSettings = IniPathFor((bin / kWindowProgramName).string());
  test::WriteFileBytes(windowSettings, "[save]\nNameNumberOffset=0\n[common]\ncodes=65\n");
  // A settings file under the copy's own name asks for code 66; the expected 65.png below shows it
  // is not the one read.
  test::WriteFileBytes((bin / "export-tool.ini").string(), "[common]\ncodes=66\n");
  const Result r = test::RunProgram(cli.string(), {"--out", Out("o"), "--quiet"});
  ASSERT_EQ(r.status, 0) << r.output;
  const auto files = FilesIn(Out("o"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.begin()->first, "65.png");
  // The window program's settings file is left unchanged after the run.
  EXPECT_EQ(test::ReadFileBytes(windowSettings), "[save]\nNameNumberOffset=0\n[common]\ncodes=65\n");
}

// One refused or failed run: the arguments, the exit status expected and a piece of text the
// output must contain.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CliErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CliErrors, ReportAndExitWithoutWritingWhenTheyAreUsageErrors) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--out", dir.File("out"), "--quiet"});
  const Result r = RunCli(args, test::EmptySettingsFile(dir));
  EXPECT_EQ(r.status, c.status) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  // Only usage errors must leave the folder empty; a per-code failure (status 1) may still have
  // written the other codes.
  if (c.status == 2) {
    EXPECT_TRUE(FilesIn(dir.File("out")).empty());
  }
}

// In the Unicode case, $10FFFF is 1114111, so 32-$10FFFF is 1114111 - 32 + 1 = 1114080 codes, and
// 1-100 adds 100 more, giving 1114180. That is over the limit of 1114112, which is 0 to $10FFFF
// counted once; the count shows the two ranges are added, overlap included.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    testing::Values(
        ErrorCase{"unknown option", {"--frobnicate"}, 2, "--frobnicate"},
        ErrorCase{"missing value", {"--size"}, 2, "--size"},
        ErrorCase{"size out of range", {"--size", "500"}, 2, "--size"},
        ErrorCase{"bad mode", {"--mode", "gif"}, 2, "--mode"},
        ErrorCase{"bad colour", {"--color", "red"}, 2, "--color"},
        ErrorCase{"codes from the face and a list", {"--codes-from-face", "--codes", "65"}, 2,
                  "--codes-from-face: goes without --codes"},
        ErrorCase{"bad charset", {"--charset", "KLINGON"}, 2, "--charset"},
        ErrorCase{"bad filter", {"--filter", "Best"}, 2, "--filter"},
        ErrorCase{"entry not a number", {"--codes", "65,66,abc"}, 2, "'abc' is not a valid integer value"},
        ErrorCase{"failed expansion", {"--codes", "65-"}, 2, "--codes: '65-' is not a range of two whole numbers"},
        ErrorCase{"past the whole Unicode range", {"--charset", "UNICODE", "--codes", "32-$10FFFF,1-100"}, 2,
                  "--codes: the code list would hold 1114180 codes; one list holds at most 1114112, the whole Unicode code space"},
        ErrorCase{"empty preview text", {"--preview", "p.png", "--text", ""}, 2, "--text: the text is empty"},
        ErrorCase{"per-code failure", {"--mode", "bmp", "--all-chars", "--codes", "65", "--name-format", "%s"}, 1,
                  "Error generating character \"A\"!"}));

// An empty folder would put the files into the root folder ("" + "/" + name).
TEST_F(Cli, AnEmptyOutputFolderIsAUsageErrorAndNothingIsWritten) {
  // An empty --out value, with no folder given in the empty settings file either.
  const Result r = RunCli({"--out", "", "--codes", "65", "--quiet"}, Settings());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("--out: No output folder is given"), std::string::npos) << r.output;
  // Code 65's file name under default settings, checked at the root where "" + "/" + name would
  // have put it.
  EXPECT_FALSE(fs::exists("/2113.png"));
}

TEST_F(Cli, AMissingOutputFolderIsCreatedWithItsParents) {
  // Three levels of folders that do not exist yet.
  const std::string out = Out("a/b/c");
  const Result r = RunCli({"--out", out, "--codes", "65", "--quiet"}, Settings());
  EXPECT_EQ(r.status, 0) << r.output;
  // The file lands inside the deepest folder, so every parent was made first.
  EXPECT_TRUE(fs::exists(out + "/2113.png"));
}

// What a file named on the command line may be instead of a file it can use
// (an empty file and text only matter for a font file).
enum class NotAFile { Missing, Folder, Fifo, Empty, Text };

// One parameter: which option names the path and what the path is made to be.
struct NamedInputCase {
  const char* name;
  const char* option;
  NotAFile kind;
};

void PrintTo(const NamedInputCase& c, std::ostream* os) { *os << c.name; }

class CliNamedInputs : public testing::TestWithParam<NamedInputCase> {};

// A settings file, character map, code text or font file named on the
// command line that is not there to read (or, for a font, holds none) is a
// usage error naming it, never "no file", never another face and never a
// wait for a FIFO's writer.
TEST_P(CliNamedInputs, ThatAreNoReadableFileAreUsageErrors) {
  const NamedInputCase& c = GetParam();
  TempDir dir;
  // The same path name is used for every kind and option; the .ini ending does not decide how the
  // program treats it.
  const std::string path = dir.File("named.ini");
  if (c.kind == NotAFile::Folder) {
    fs::create_directory(path);
  } else if (c.kind == NotAFile::Fifo) {
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here; the
    // bounded wait below turns such a hang into a failed timedOut check.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else if (c.kind != NotAFile::Missing) {
    test::WriteFileBytes(path, c.kind == NotAFile::Empty ? "" : "this is text, not a font");
  }
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), c.option, path, "--mode", "bmp",
                                "--all-chars", "--out", dir.File("out"), "--quiet"};
  // --codes-from gives the codes from the named file, so only the other options get --codes 65
  // added.
  if (std::string(c.option) != "--codes-from") {
    args.insert(args.end(), {"--codes", "65"});
  }
  test::CliProcess cli(args, dir.Path());
  // At most a minute, so a child stuck on the FIFO is reported as timed out rather than stalling
  // the suite.
  const Result r = cli.WaitAtMost(std::chrono::seconds(60));
  EXPECT_FALSE(r.timedOut) << "still waiting after a minute";
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(std::string(c.option) + ": "), std::string::npos) << r.output;
  // The message names the option and quotes the path, so the user can tell which input was
  // refused.
  EXPECT_NE(r.output.find("'" + path + "'"), std::string::npos) << r.output;
  // The output folder does not even exist, so the check happens before the folder is made.
  EXPECT_FALSE(fs::exists(dir.File("out")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliNamedInputs,
    testing::Values(NamedInputCase{"missing_settings", "--settings", NotAFile::Missing},
                    NamedInputCase{"folder_settings", "--settings", NotAFile::Folder},
                    NamedInputCase{"fifo_settings", "--settings", NotAFile::Fifo},
                    NamedInputCase{"missing_charmap", "--charmap", NotAFile::Missing},
                    NamedInputCase{"folder_charmap", "--charmap", NotAFile::Folder},
                    NamedInputCase{"fifo_charmap", "--charmap", NotAFile::Fifo},
                    NamedInputCase{"missing_code_text", "--codes-from", NotAFile::Missing},
                    NamedInputCase{"folder_code_text", "--codes-from", NotAFile::Folder},
                    NamedInputCase{"fifo_code_text", "--codes-from", NotAFile::Fifo},
                    NamedInputCase{"missing_font", "--font-file", NotAFile::Missing},
                    NamedInputCase{"folder_font", "--font-file", NotAFile::Folder},
                    NamedInputCase{"fifo_font", "--font-file", NotAFile::Fifo},
                    NamedInputCase{"empty_font", "--font-file", NotAFile::Empty},
                    NamedInputCase{"text_font", "--font-file", NotAFile::Text}),
    [](const testing::TestParamInfo<NamedInputCase>& info) { return std::string(info.param.name); });

// A font file the settings name is checked as one named on the command line,
// and the message says where it was named.
TEST_F(Cli, AFontFileTheSettingsNameThatIsNoFileIsAUsageErrorNamingItsKey) {
  // The FIFO is named only inside the settings file, under [font]/CustomFont, with UseCustomFont
  // on so the key is used.
  const std::string fifo = dir.File("font.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::WriteFileBytes(dir.File("font.ini"), "[font]\nUseCustomFont=1\nCustomFont=" + fifo + "\n");
  std::vector<std::string> args{"--settings", dir.File("font.ini"), "--codes", "65", "--out", Out("o"), "--quiet"};
  test::CliProcess cli(args, dir.Path());
  const Result r = cli.WaitAtMost(std::chrono::seconds(60));
  EXPECT_FALSE(r.timedOut) << "still waiting after a minute";
  EXPECT_EQ(r.status, 2) << r.output;
  // The whole output is this one line: the settings section and key stand where an option name
  // would be.
  EXPECT_EQ(r.output, "[font/CustomFont]: '" + fifo + "' is not a regular file\n");
  EXPECT_FALSE(fs::exists(Out("o")));
}

// The language of the lines of failed codes: the settings' language when
// they name one, else the one of the user's locale that lang.ini has (its
// Locale key), else English.
struct LanguageCase {
  const char* name;
  // Run by the shell before the program starts, such as export lines setting LANG, LC_MESSAGES or
  // LC_ALL.
  const char* environment;  // shell commands run before the program
  const char* settings;     // the settings file's text (Windows-1251)
  // Whether the failed code's line is expected in Russian rather than English.
  bool russian;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class CliLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguages, SpeakTheLocalesLanguageUnlessTheSettingsNameOne) {
  const LanguageCase& c = GetParam();
  TempDir dir;
  test::WriteFileBytes(dir.File("settings.ini"), c.settings);
  // --name-format %s with --all-chars in bmp mode fails for code 65 with status 1, producing a
  // line in the chosen language.
  test::CliProcess cli({"--settings", dir.File("settings.ini"), "--mode", "bmp", "--all-chars", "--codes", "65",
                        "--name-format", "%s", "--out", dir.File("out"), "--quiet"},
                       dir.Path(), c.environment);
  const Result r = cli.Wait();
  EXPECT_EQ(r.status, 1) << r.output;
  const std::string russian =
      "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 "  // "Ошибка генерации символа" in UTF-8
      "\xD0\xB3\xD0\xB5\xD0\xBD\xD0\xB5\xD1\x80\xD0\xB0\xD1\x86\xD0\xB8\xD0\xB8 "
      "\xD1\x81\xD0\xB8\xD0\xBC\xD0\xB2\xD0\xBE\xD0\xBB\xD0\xB0 \"A\"! ";
  const std::string english = "Error generating character \"A\"! ";
  // rfind with position 0 only matches at the start, so the output must begin with the expected
  // line. The trailing space is where the cause follows.
  EXPECT_EQ(r.output.rfind(c.russian ? russian : english, 0), 0u) << r.output;
  // The other language must appear nowhere, so the message is not printed in both.
  EXPECT_EQ(r.output.find(c.russian ? english : russian), std::string::npos) << r.output;
}

// "русский" and "English" as the settings store them (Windows-1251).
constexpr const char* kRussianSettings = "[common]\nlang=\xF0\xF3\xF1\xF1\xEA\xE8\xE9\n";
// Spelled in ASCII, so it reads the same in Windows-1251 and UTF-8.
constexpr const char* kEnglishSettings = "[common]\nlang=English\n";

// The locale cases follow the usual order of precedence: a non-empty LC_ALL over LC_MESSAGES over
// LANG, with an empty LC_ALL ignored; a settings language beats all of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliLanguages,
    testing::Values(LanguageCase{"no_locale", "", "", false},
                    LanguageCase{"lang_ru", "export LANG=ru_RU.UTF-8", "", true},
                    LanguageCase{"lang_ru_without_region", "export LANG=ru", "", true},
                    LanguageCase{"lang_en", "export LANG=en_US.UTF-8", "", false},
                    LanguageCase{"lang_c", "export LANG=C.UTF-8", "", false},
                    LanguageCase{"lang_not_in_the_table", "export LANG=de_DE.UTF-8", "", false},
                    LanguageCase{"lc_messages_over_lang", "export LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8", "", true},
                    LanguageCase{"lc_all_over_lc_messages", "export LC_ALL=C LC_MESSAGES=ru_RU.UTF-8", "", false},
                    LanguageCase{"empty_lc_all_passes_on", "export LC_ALL= LANG=ru_RU.UTF-8", "", true},
                    LanguageCase{"settings_russian_over_locale", "export LANG=en_US.UTF-8", kRussianSettings,
                                 true},
                    LanguageCase{"settings_english_over_locale", "export LANG=ru_RU.UTF-8", kEnglishSettings,
                                 false}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// The errors the language table words, in the language of the user's locale
// (the Russian texts converted to UTF-8 for the terminal), else in English:
// refusals before anything is written, a folder another export holds, and
// the cause of a failed code. "OUT" stands for the output folder.
struct ErrorLanguageCase {
  // One refusal or failure, worded in the language of its locale.
  const char* name;
  std::vector<std::string> args;
  const char* locale;
  int status;
  // Parts of the output, in order: whole lines, or a failed code's line in
  // pieces around the numbers of its glyph.
  std::vector<const char8_t*> said;
  // When true, another process holds the output folder for the whole run.
  bool held = false;  // another export holds the output folder
};

void PrintTo(const ErrorLanguageCase& c, std::ostream* os) { *os << c.name; }

class CliErrorLanguages : public testing::TestWithParam<ErrorLanguageCase> {};

TEST_P(CliErrorLanguages, SpeakTheLocalesLanguage) {
  const ErrorLanguageCase& c = GetParam();
  TempDir dir;
  const std::string out = dir.File("out");
  std::optional<test::OtherProcessHold> other;
  // The folder must exist for the other process to hold it; Held confirms the hold was taken
  // before the CLI starts.
  if (c.held) {
    fs::create_directories(out);
    other.emplace(out);
    ASSERT_TRUE(other->Held());
  }
  // --font-file points to the test font, so glyph sizes and messages do not depend on the
  // installed fonts.
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(),
                                "--out", out, "--quiet"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  test::CliProcess cli(args, dir.Path(), std::string("export LANG=") + c.locale);
  Result r = cli.Wait();
  // Each occurrence of the temporary output path is replaced with OUT, so expected texts can name
  // the folder without knowing its path.
  for (std::size_t at = r.output.find(out); at != std::string::npos; at = r.output.find(out)) {
    r.output.replace(at, out.size(), "OUT");
  }
  EXPECT_EQ(r.status, c.status) << r.output;
  std::size_t from = 0;
  // Each part is searched from where the previous one was found, so the parts must appear in this
  // order.
  for (const char8_t* part : c.said) {
    from = r.output.find(reinterpret_cast<const char*>(part), from);
    ASSERT_NE(from, std::string::npos) << reinterpret_cast<const char*>(part) << " in\n" << r.output;
  }
  if (c.status == 2) {
    // A refused run may leave the folder absent or as the test made it, but holding no file.
    EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out)) << "a refused run wrote something";
  }
}

// At size 60, code 87 ('W' in the expected message) is too wide for a page 30 pixels across; code
// 46 is drawn too, so the failure concerns one glyph only.
const std::vector<std::string> kAtlasOfAWideGlyph = {"--size", "60", "--codes", "46,87", "--fnt", "text",
                                                     "--layout", "atlas", "--page-size", "30x80"};

// The glyph-size cases give the message in two pieces, because the pixel size between them depends
// on the font's rendering.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrorLanguages,
    testing::Values(
        ErrorLanguageCase{"descriptor_name_ru", {"--fnt", "text", "--fnt-name", "a/b"}, "ru_RU.UTF-8", 2,
                          {u8"--fnt-name: Имя описания \"a/b\" - не простое имя файла (в нём не должно быть \"/\", "
                           u8"двойной кавычки, управляющих символов и текста не в UTF-8).\n"}},
        ErrorLanguageCase{"descriptor_name_en", {"--fnt", "text", "--fnt-name", "a/b"}, "en_US.UTF-8", 2,
                          {u8"--fnt-name: The descriptor name \"a/b\" is not a plain file name (no \"/\", double "
                           u8"quote, control character or text that is not UTF-8).\n"}},
        ErrorLanguageCase{"descriptor_name_too_long_ru", {"--fnt", "text", "--fnt-name", std::string(250, 'n')},
                          "ru_RU.UTF-8", 2,
                          {u8"--fnt-name: Имя описания длиной 250 байт: с самым длинным именем страницы оно превысит "
                           u8"255 байт, допустимых для имени файла.\n"}},
        ErrorLanguageCase{"png_names_a_descriptor_cannot_hold_ru", {"--fnt", "json", "--png-name-format", "a\"%d"},
                          "ru_RU.UTF-8", 2,
                          {u8"--png-name-format: Формат имени PNG даёт имена файлов, которые описание не может "
                           u8"содержать (в них не должно быть двойной кавычки, управляющих символов и текста не в "
                           u8"UTF-8).\n"}},
        ErrorLanguageCase{"png_name_leaving_the_folder_ru", {"--png-name-format", "../%d"}, "ru_RU.UTF-8", 2,
                          {u8"--png-name-format: Формат имени '../%d' даёт '../0' - это не имя файла внутри "
                           u8"каталога для сохранения\n"}},
        ErrorLanguageCase{"png_name_leaving_the_folder_en", {"--png-name-format", "../%d"}, "C.UTF-8", 2,
                          {u8"--png-name-format: The name format '../%d' gives '../0', which is not a file name "
                           u8"inside the output folder\n"}},
        ErrorLanguageCase{"bmp_name_leaving_the_folder_ru", {"--mode", "bmp", "--name-format", "../%d"},
                          "ru_RU.UTF-8", 2,
                          {u8"--name-format: Формат имени '../%d' даёт '../0' - это не имя файла внутри каталога "
                           u8"для сохранения\n"}},
        ErrorLanguageCase{"png_name_format_of_another_kind_ru", {"--png-name-format", "%s"}, "ru_RU.UTF-8", 2,
                          {u8"--png-name-format: Формат '%s' неверен или не подходит к аргументу\n"}},
        ErrorLanguageCase{"png_name_format_of_another_kind_en", {"--png-name-format", "%s"}, "de_DE.UTF-8", 2,
                          {u8"--png-name-format: Format '%s' invalid or incompatible with argument\n"}},
        ErrorLanguageCase{"bmp_name_format_of_another_kind_ru",
                          {"--mode", "bmp", "--all-chars", "--codes", "65", "--name-format", "%s"}, "ru_RU.UTF-8", 1,
                          {u8"\"A\"! Формат '%s' неверен или не подходит к аргументу\n"}},
        ErrorLanguageCase{"folder_held_ru", {}, "ru_RU.UTF-8", 2, {u8"В каталог \"OUT\" уже пишет другой экспорт.\n"},
                          true},
        ErrorLanguageCase{"folder_held_en", {}, "en_GB.UTF-8", 2,
                          {u8"Another export is writing into the folder \"OUT\".\n"}, true},
        ErrorLanguageCase{"glyph_larger_than_a_page_ru", kAtlasOfAWideGlyph, "ru_RU.UTF-8", 1,
                          {u8"\"W\"! Глиф размером ", u8" пикселей больше страницы атласа 30 x 80.\n"}},
        ErrorLanguageCase{"glyph_larger_than_a_page_en", kAtlasOfAWideGlyph, "en_US.UTF-8", 1,
                          {u8"\"W\"! The glyph is ", u8" pixels, larger than an atlas page of 30 x 80.\n"}}),
    [](const testing::TestParamInfo<ErrorLanguageCase>& info) { return std::string(info.param.name); });

// A run that cannot have the memory its code list needs says so, as the
// failure it is (no usage error), and writes nothing.
TEST_F(Cli, AnExportThatRunsOutOfMemorySaysSo) {
#ifdef GLYPHORY_SANITIZED
  // The sanitizers reserve large shadow mappings, which a virtual memory limit would break before
  // the program starts.
  GTEST_SKIP() << "a memory limit does not work with the sanitizers' shadow memory";
#endif
  // A million code points take a few hundred MB to plan; the limit leaves
  // the program its start and a fraction of that.
  test::CliProcess cli({"--settings", Settings(), "--charset", "UNICODE", "--codes", "1-1048576", "--jobs", "1",
                        "--out", Out("o"), "--quiet"},
                       dir.Path(), "ulimit -v 150000");
  // Up to two minutes, since planning a million codes is slow even when it fails.
  const Result r = cli.WaitAtMost(std::chrono::seconds(120));
  // A kill by a signal would mean the limit was hit without the program reporting it; the status
  // then holds the signal number shown here.
  ASSERT_TRUE(r.exited) << "signal " << r.status << "\n" << r.output;
  EXPECT_EQ(r.status, 1) << r.output;
  // The whole output is this one line, and the status is 1, not the usage error's 2.
  EXPECT_EQ(r.output, "Out of memory.\n");
  // Nothing is written, because the memory runs out while planning, before any file.
  EXPECT_TRUE(FilesIn(Out("o")).empty());
}

// The files the program finds beside itself are optional: without the
// window's settings file and charsmod.ini it runs on the built-in defaults.
// (A language table beside it keeps the copy portable.)
TEST_F(Cli, WithoutTheFilesBesideItItRunsOnTheDefaults) {
  const fs::path bin = dir.Path() / "bin";
  fs::create_directory(bin);
  const fs::path cli = bin / "glyphory-cli";
  fs::copy_file(test::CliPath(), cli);
  // The only file beside the copy is an empty language table; no window settings file and no
  // charsmod.ini.
  test::WriteFileBytes((bin / "lang.ini").string(), "");
  const Result r =
      test::RunProgram(cli.string(), {"--mode", "bmp", "--all-chars", "--codes", "65", "--out", Out("o"), "--quiet"});
  ASSERT_EQ(r.status, 0) << r.output;
  // The one bmp file for code 65 proves the defaults were enough to draw it.
  EXPECT_EQ(FilesIn(Out("o")).size(), 1u);
}

TEST_F(Cli, FailureMessagesShowUtf8PathsAsTheyAre) {
  const std::string out = Out("\xD0\x91\xD1\x91");  // a Cyrillic folder name
  // A folder takes the name of code 65's file, so writing that file fails.
  fs::create_directories(fs::path(out) / "2113.png");  // a folder where the file should go
  const Result r = RunCli({"--codes", "65,66", "--out", out, "--quiet"}, Settings());
  EXPECT_EQ(r.status, 1) << r.output;
  // The path appears in the message with its UTF-8 bytes as they are.
  EXPECT_NE(r.output.find("Unable to write to " + out + "/2113.png"), std::string::npos) << r.output;
  // The failure of code 65 does not stop code 66, whose file is still written; the run ends with
  // status 1.
  EXPECT_TRUE(fs::exists(fs::path(out) / "2114.png"));
}

TEST_F(Cli, PreviewWritesTheSampleAsPng) {
  const Result r = RunCli({"--preview", Out("preview.png"), "--size", "30"}, Settings());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string png = test::ReadFileBytes(Out("preview.png"));
  // Longer than the 8-byte PNG signature, whose bytes 1 to 3 are the letters PNG.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// A language whose sample is empty gives no preview, and says why.
TEST_F(Cli, PreviewOfAnEmptySampleSaysTheTextIsEmpty) {
  const fs::path bin = dir.Path() / "bin";
  fs::create_directory(bin);
  const fs::path cli = bin / "glyphory-cli";
  fs::copy_file(test::CliPath(), cli);
  // A language named Empty whose fontPrev sample text is empty, chosen through the settings file
  // below.
  test::WriteFileBytes((bin / "lang.ini").string(), "[Empty]\nfontPrev=\n");
  test::WriteFileBytes(dir.File("empty-lang.ini"), "[common]\nlang=Empty\n");
  const Result r = test::RunProgram(cli.string(), {"--settings", dir.File("empty-lang.ini"), "--preview", Out("p.png")});
  // Status 1, not 2: the text came from the language table, not from an option the user gave.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("The preview text is empty"), std::string::npos) << r.output;
  // No preview file is left behind for the empty sample.
  EXPECT_FALSE(fs::exists(Out("p.png")));
}

TEST_F(Cli, ListsAndVersion) {
  const Result charsets = RunCli({"--list-charsets"}, Settings());
  EXPECT_EQ(charsets.status, 0);
  // Each list item ends with a newline, so a match on the name plus "\n" is a whole entry.
  EXPECT_NE(charsets.output.find("RUSSIAN_CHARSET\n"), std::string::npos);
  const Result fonts = RunCli({"--list-fonts"}, Settings());
  EXPECT_NE(fonts.output.find("DejaVu Sans\n"), std::string::npos);
  EXPECT_NE(RunCli({"--version"}, Settings()).output.find("2.5.1.1"), std::string::npos);
}

// A font file whose name is longer than a font record holds (31 bytes) still
// draws its own glyphs, not those of a substitute found for the cut name.
TEST(CliFontFile, AFaceNameLongerThanTheRecordDrawsTheFilesGlyphs) {
  TempDir dir;
  const std::string renamed = dir.File("long.ttf");
  // fontTools renames the test font: name IDs 1, 4 and 16 get the long name in both the Windows
  // and Mac records. ID 6, the PostScript name, gets a short name without spaces, as that name may
  // not hold any.
  const test::ProcessEnd made = test::RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
       "for i in (1, 4, 6, 16):\n    f['name'].setName(sys.argv[3] if i != 6 else 'LongNamed', i, 3, 1, 0x409)\n"
       "    f['name'].setName(sys.argv[3] if i != 6 else 'LongNamed', i, 1, 0, 0)\n"
       "f.save(sys.argv[2])\n",
       test::TestFontPath("DejaVuSansMono.ttf"), renamed, "Glyphory Monospaced Test Face Named Long"});
  // The test needs python3 with fontTools; a failed rename stops the test here with python's
  // output.
  ASSERT_TRUE(made.exited && made.status == 0) << made.output;
  const std::string settings = test::EmptySettingsFile(dir);
  // The renamed and the original font each draw codes 65 and 103 into their own folder.
  for (const auto& [font, out] : {std::pair{renamed, dir.File("renamed")},
                                  std::pair{test::TestFontPath("DejaVuSansMono.ttf"), dir.File("original")}}) {
    const test::ProcessEnd end =
        test::RunCli({"--settings", settings, "--font-file", font, "--codes", "65,103", "--size", "40", "--out", out});
    ASSERT_EQ(end.status, 0) << end.output;
  }
  // The two files written for codes 65 and 103 must be byte-equal. The renamed font drew its own
  // glyphs, so its output matches the font it was made from.
  for (const char* name : {"2113.png", "2151.png"}) {
    EXPECT_EQ(test::ReadFileBytes(dir.File(std::string("renamed/") + name)),
              test::ReadFileBytes(dir.File(std::string("original/") + name)))
        << name;
  }
}

}  // namespace
}  // namespace glyphory
