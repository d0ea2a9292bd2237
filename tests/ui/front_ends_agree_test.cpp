// The window and the command line drive one export: the window's Start on a
// settings file and glyphory-cli --settings on the same file write the same
// bytes under the same names and count the same, and the command line writes
// the same with one thread as with two.
#include <QGroupBox>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli_process.h"
#include "test_support.h"
#include "ui/progress_bar.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

// One settings line, written as key=value under its section; value holds the bytes as the settings
// file stores them.
struct Key {
  const char* section;
  const char* key;
  std::string value;  // Windows-1251
};

// One comparison case: its name is the test name, and codes goes under [common] as the code list.
struct AgreeCase {
  const char* name;
  const char* codes;
  std::vector<Key> settings;  // laid over DejaVu Sans and the codes
  bool bmp = false;
  const char* charMap = nullptr;  // charsmod.ini beside the window program, --charmap for the command line
  // The face is a font file whose glyphs are too wide to draw. The window
  // starts with its font-file box unticked whatever the file says, so the
  // test ticks it as a user would; the command line takes the stored tick.
  bool wideFont = false;
};

void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.name; }

// What a run said it did.
struct Counts {
  // Keeps -1 only in a Counts built without values; both parsers below always fill it, with 0 when
  // the phrase is absent.
  int written = -1;
  int failed = 0;
  int skipped = 0;

  // Defaulted equality compares all three fields, so EXPECT_EQ fails on any single mismatch and
  // prints both sides with the operator<< below.
  friend bool operator==(const Counts&, const Counts&) = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "written " << c.written << ", failed " << c.failed << ", skipped " << c.skipped;
}

// The number right after `before`, or right before `after`; 0 when the text
// holds neither.
int NumberAfter(const std::string& text, const std::string& before) {
  // Only the first occurrence counts; atoi reads the digits right after it. For example "ошибок:
  // 3" with before "ошибок: " gives 3, and a non-digit there gives 0.
  const std::size_t at = text.find(before);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + before.size());
}
int NumberBefore(const std::string& text, const std::string& after) {
  std::size_t at = text.find(after);
  if (at == std::string::npos) return 0;
  while (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0) --at;
  return std::atoi(text.c_str() + at);
}

// The window's end-of-run line (the built-in Russian texts; an atlas run
// counts glyphs).
Counts WindowCounts(const std::string& note) {
  // An atlas note counts glyphs after "глифов ", so that phrase is tried first; otherwise the file
  // count follows "записано ".
  const int written = note.find("глифов ") != std::string::npos ? NumberAfter(note, "глифов ")
                                                                 : NumberAfter(note, "записано ");
  // Failures follow "ошибок: " and skipped codes follow "глифа): ". Either is 0 when the note
  // lacks it.
  return {written, NumberAfter(note, "ошибок: "), NumberAfter(note, "глифа): ")};
}

// glyphory-cli's closing line.
Counts CliCounts(const std::string& output) {
  // "Packed " marks the atlas count and "Wrote " the file count; failures and skips are the
  // numbers written just before " failed" and " skipped".
  const int written = output.find("Packed ") != std::string::npos ? NumberAfter(output, "Packed ")
                                                                  : NumberAfter(output, "Wrote ");
  return {written, NumberBefore(output, " failed"), NumberBefore(output, " skipped")};
}

// Maps each entry name directly inside the folder to its bytes. A missing folder gives an empty
// map, so a run that made no folder compares as writing nothing.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

// Each case writes one settings file, runs the window on it once, then runs the command line with
// one and with two jobs. Each command-line folder is compared with the window's folder.
class FrontEndsAgree : public WindowTest, public testing::WithParamInterface<AgreeCase> {
 protected:
  // The settings file both front ends start from.
  std::string SettingsText(const AgreeCase& c) {
    // The map gathers lines from the defaults, the wide font and the case under one header per
    // section. Sections come out in name order; lines within a section keep their push order, so
    // the defaults come before the case's keys.
    std::map<std::string, std::vector<std::string>> sections;
    sections["font"].push_back("name=DejaVu Sans");
    sections["common"].push_back(std::string("codes=") + c.codes);
    // The stored folder is the window's output; the command line is sent elsewhere with --out.
    sections["save"].push_back("dir=" + dir.File("window"));
    if (c.wideFont) {
      WriteWideFont(dir.File("wide.ttf"));
      sections["font"].push_back("UseCustomFont=1");
      sections["font"].push_back("CustomFont=" + dir.File("wide.ttf"));
    }
    for (const Key& key : c.settings) {
      sections[key.section].push_back(std::string(key.key) + "=" + key.value);
    }
    std::string text;
    for (const auto& [section, lines] : sections) {
      text += "[" + section + "]\n";
      for (const std::string& line : lines) text += line + "\n";
    }
    return text;
  }

  // Needs the settings written first, since Open reads them. It fails the test on any error box
  // and reads the counts from the progress bar's end-of-run note.
  Counts RunWindow(const AgreeCase& c) {
    Open();
    if (c.wideFont) {
      Find<QGroupBox>("gbOtherFont")->setChecked(true);
    }
    if (c.bmp) {
      window->bbtStartBMPClick();
    } else {
      window->bbtStartClick();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    return WindowCounts(Find<TProgressBar>("pbOper")->Note().toStdString());
  }

  // Uses the same settings file with its own output folder and thread count. BMP mode also takes
  // the charmap the test writes beside the window program. The run's working directory is the
  // test's temporary directory.
  Counts RunCli(const AgreeCase& c, const std::string& jobs, const std::string& out) {
    std::vector<std::string> args = {"--settings", SettingsPath(), "--out", out, "--jobs", jobs};
    if (c.bmp) {
      args.insert(args.end(), {"--mode", "bmp", "--charmap", folder + "charsmod.ini"});
    }
    const ProcessEnd end = RunCliToEnd(args, dir.Path());
    EXPECT_TRUE(end.exited) << end.output;
    return CliCounts(end.output);
  }
};

// Settings and the charmap are written before the window opens. The window's folder is created up
// front, so its run writes into an existing folder.
TEST_P(FrontEndsAgree, TheSameSettingsWriteTheSameFilesAndCounts) {
  const AgreeCase& c = GetParam();
  WriteSettings(SettingsText(c));
  // charsmod.ini always exists; it is empty when the case has no map.
  WriteFileBytes(folder + "charsmod.ini", c.charMap != nullptr ? c.charMap : "");
  fs::create_directories(dir.File("window"));
  const Counts window = RunWindow(c);
  const auto windowFiles = FolderBytes(dir.File("window"));
  // Stops the case when the window claims written files but its folder is empty; nothing would be
  // compared otherwise. A run that writes 0 into an empty folder still passes.
  ASSERT_FALSE(windowFiles.empty() && window.written > 0);
  // One and two jobs each go to their own folder (cli1, cli2) and are both checked against the one
  // window result.
  for (const char* jobs : {"1", "2"}) {
    const std::string out = dir.File(std::string("cli") + jobs);
    const Counts cli = RunCli(c, jobs, out);
    EXPECT_EQ(cli, window) << "--jobs " << jobs;
    const auto cliFiles = FolderBytes(out);
    // Equal sizes plus every window name found with equal bytes means the two folders hold exactly
    // the same names.
    ASSERT_EQ(cliFiles.size(), windowFiles.size()) << "--jobs " << jobs;
    for (const auto& [name, bytes] : windowFiles) {
      const auto found = cliFiles.find(name);
      ASSERT_NE(found, cliFiles.end()) << name << " --jobs " << jobs;
      // A plain boolean keeps the files' binary bytes out of the failure message, which names the
      // file instead.
      EXPECT_TRUE(found->second == bytes) << name << " differs, --jobs " << jobs;
    }
  }
}

// Charmap text shared by the three BMP cases. It has a COMMON section and a DEFAULT_CHARSET
// section, and one key with an empty value.
const char kMap[] = "[COMMON]\n65=1\n66=7\n[DEFAULT_CHARSET]\n67=300\n69=\n";

// The lambda turns each case's name into its test name. The trailing positional fields are bmp,
// charMap and wideFont, so GlyphTooWide sets only wideFont.
INSTANTIATE_TEST_SUITE_P(
    Settings, FrontEndsAgree,
    testing::Values(
        AgreeCase{"Defaults", "65-70,192,255", {}},
        AgreeCase{"SizeAndStyle", "65-70", {{"font", "size", "24"}, {"font", "Bold", "1"}, {"font", "Italic", "1"}}},
        AgreeCase{"Colours", "65-67", {{"font", "color", "clRed"}, {"edging", "color", "clBlue"}, {"Background", "color", "clYellow"}}},
        AgreeCase{"Opacities", "65-67",
                  {{"save", "Font_HalfTrValue", "128"}, {"save", "BG_HalfTrValue", "60"}, {"save", "Edg_HalfTrValue", "200"}}},
        AgreeCase{"WideEdging", "65-67", {{"edging", "width", "4"}}},
        AgreeCase{"SmoothingAndRigidity", "65-67", {{"font", "Smooth", "1"}, {"font", "correction", "90"}}},
        AgreeCase{"EightBitPaethLevelOne", "65-67", {{"save", "BitDepth", "1"}, {"save", "Filter", "4"}, {"save", "Compress", "1"}}},
        AgreeCase{"Libdeflate", "65-70", {{"save", "Deflate", "1"}, {"save", "Compress", "6"}}},
        AgreeCase{"RussianCharset", "192-200", {{"font", "charset", "14"}}},
        AgreeCase{"HexNamesWithoutOffset", "65-67", {{"save", "NameNumberOffset", "0"}, {"save", "NameFormat", "%04X"}}},
        AgreeCase{"UnicodeSkippingMissing", "$41,$4E00,$416,$10FFFD", {{"font", "charset", "18"}, {"common", "SkipMissing", "1"}}},
        AgreeCase{"TwoCodesNameOneFile", "65,$41,66,65", {}},
        AgreeCase{"GlyphTooWide", "65,66", {}, false, nullptr, true},
        AgreeCase{"BmpThroughTheMap", "65-70", {}, true, kMap},
        AgreeCase{"BmpAllCharsNamed", "65-68", {{"bmp", "AllChars", "1"}, {"bmp", "nameformat", "char%.3d"}}, true, kMap},
        AgreeCase{"TextDescriptor", "65-70", {{"metrics", "Format", "1"}}},
        AgreeCase{"XmlDescriptor", "65-70", {{"metrics", "Format", "2"}, {"metrics", "Name", "game"}}},
        AgreeCase{"BinaryDescriptor", "65-70", {{"metrics", "Format", "3"}}},
        AgreeCase{"JsonDescriptor", "65-70", {{"metrics", "Format", "4"}, {"metrics", "Kerning", "0"}}},
        AgreeCase{"AtlasText", "32-126", {{"metrics", "Format", "1"}, {"metrics", "Layout", "1"}, {"metrics", "PageWidth", "64"},
                                           {"metrics", "PageHeight", "64"}, {"metrics", "Padding", "2"}}},
        AgreeCase{"AtlasXml", "65-90", {{"metrics", "Format", "2"}, {"metrics", "Layout", "1"}}},
        AgreeCase{"AtlasBinaryCodeIds", "192-223", {{"metrics", "Format", "3"}, {"metrics", "Layout", "1"},
                                                    {"metrics", "Ids", "1"}, {"font", "charset", "14"}}},
        AgreeCase{"AtlasJsonEightBit", "65-90,97-122", {{"metrics", "Format", "4"}, {"metrics", "Layout", "1"}, {"save", "BitDepth", "1"}}},
        AgreeCase{"StraightAlphaEdged", "65-70", {{"save", "Alpha", "1"}, {"edging", "width", "2"}}},
        AgreeCase{"PremultipliedFiles", "65-70", {{"save", "Alpha", "2"}, {"metrics", "Format", "1"}}},
        AgreeCase{"AtlasStraightSixteenBitPagesNoPot", "32-126",
                  {{"save", "Alpha", "1"}, {"metrics", "Format", "1"}, {"metrics", "Layout", "1"},
                   {"metrics", "PageBitDepth", "1"}, {"metrics", "PowerOfTwo", "0"}}},
        AgreeCase{"LightHinting", "65-70,97-102", {{"font", "Hinting", "1"}, {"font", "size", "14"}}},
        AgreeCase{"NoHintingStraightDescribed", "65-70", {{"font", "Hinting", "2"}, {"save", "Alpha", "1"},
                                                            {"metrics", "Format", "1"}}},
        AgreeCase{"AutoHinterAtlas", "32-126", {{"font", "Hinting", "3"}, {"metrics", "Format", "2"},
                                                 {"metrics", "Layout", "1"}}},
        AgreeCase{"MonochromeEdged", "65-70,192", {{"font", "Antialias", "0"}, {"edging", "width", "2"}}},
        AgreeCase{"MonochromeAutoHinterBmp", "65-70", {{"font", "Antialias", "0"}, {"font", "Hinting", "3"}}, true,
                  kMap},
        AgreeCase{"DistanceFieldFilesJson", "65-70,32,192", {{"font", "SdfSpread", "4"}, {"save", "Alpha", "1"},
                                                             {"font", "size", "32"}, {"metrics", "Format", "4"}}},
        AgreeCase{"DistanceFieldAtlasXml", "32-126", {{"font", "SdfSpread", "8"}, {"save", "Alpha", "1"},
                                                       {"metrics", "Format", "2"}, {"metrics", "Layout", "1"}}},
        AgreeCase{"DistanceFieldWithoutDescriptor", "65-70", {{"font", "SdfSpread", "2"}, {"save", "Alpha", "1"},
                                                              {"edging", "width", "3"}}}),
    [](const testing::TestParamInfo<AgreeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphory::test
