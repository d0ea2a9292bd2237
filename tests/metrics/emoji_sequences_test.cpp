// Emoji sequences from a text file's code list, judged from outside through
// glyphory-cli: each sequence that a face shapes into one glyph is one file
// named by its code points, drawn by the first face (main, then fallbacks)
// that shapes it so; sequences no face shapes give the files their codes
// always gave; a descriptor leaves sequences out (files layout) or refuses
// them (atlas).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_process.h"
#include "png_decode.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const std::string kNotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kText = "Aж中😀👩‍🌾🇺🇦1️⃣";

test::ProcessEnd Export(const test::TempDir& dir, const fs::path& out, std::vector<std::string> options) {
  std::vector<std::string> args{"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(),
                                "--charset", "UNICODE", "--size", "64", "--alpha", "straight", "--edge-width", "0",
                                "--font-alpha", "255", "--out", out.string()};
  args.insert(args.end(), options.begin(), options.end());
  return test::RunCli(args);
}

std::string TextFile(const test::TempDir& dir, const std::string& text) {
  const std::string path = dir.File("strings.txt");
  test::WriteFileBytes(path, text);
  return path;
}

// The columns and rows an image inks (alpha above 0): width and height.
struct InkExtent {
  int width = 0;
  int height = 0;
};

std::optional<InkExtent> InkOf(const std::string& file) {
  const test::DecodedPng png = test::DecodeWithLibpng(test::ReadFileBytes(file));
  if (!png.ok) {
    return std::nullopt;
  }
  int left = static_cast<int>(png.width), right = -1, top = static_cast<int>(png.height), bottom = -1;
  for (std::uint32_t y = 0; y < png.height; ++y) {
    for (std::uint32_t x = 0; x < png.width; ++x) {
      if (png.samples[(static_cast<std::size_t>(y) * png.width + x) * 4 + 3] != 0) {
        left = std::min(left, static_cast<int>(x));
        right = std::max(right, static_cast<int>(x));
        top = std::min(top, static_cast<int>(y));
        bottom = std::max(bottom, static_cast<int>(y));
      }
    }
  }
  return right < 0 ? InkExtent{} : InkExtent{right - left + 1, bottom - top + 1};
}

// Each entry of the text, its file and the face the rule picks: the first of
// DejaVu Sans, Droid Sans Fallback and the sequence face that has the code
// (a single code point) or shapes the sequence into one glyph. DejaVu Sans
// has a plain 😀 of its own, so it draws it.
struct Entry {
  const char* file;
  const char* face;
  int inkUnits;  // the sequence face's rectangle: its width in font units (700 high); 0 for other faces
};

const std::vector<Entry> kSequenceFaceTable = {
    {"2113.png", "DejaVu Sans", 0},             // A
    {"3126.png", "DejaVu Sans", 0},             // ж
    {"22061.png", "Droid Sans Fallback", 0},    // 中
    {"130560.png", "DejaVu Sans", 0},           // 😀, DejaVu Sans's own
    {"1f469-200d-1f33e.png", "Glyphory Sequences", test::kSequenceFarmerInk},
    {"1f1fa-1f1e6.png", "Glyphory Sequences", test::kSequenceFlagInk},
    {"31-fe0f-20e3.png", "Glyphory Sequences", test::kSequenceKeycapInk},
};

TEST(EmojiSequences, EachIsDrawnByTheFirstFaceThatShapesItIntoOneGlyph) {
  const test::TempDir dir;
  const std::string face = dir.File("sequences.ttf");
  test::WriteSequenceFont(face);
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported = Export(dir, out,
                                           {"--codes-from", TextFile(dir, kText), "--fallback-font", kDroid,
                                            "--fallback-font", face});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  EXPECT_NE(exported.output.find("Wrote 7 of 7 files"), std::string::npos) << exported.output;
  EXPECT_NE(exported.output.find("; 1 drawn from Droid Sans Fallback; 3 drawn from Glyphory Sequences"),
            std::string::npos)
      << exported.output;
  std::set<std::string> files;
  for (const Entry& entry : kSequenceFaceTable) {
    SCOPED_TRACE(entry.file);
    files.insert(entry.file);
    const std::optional<InkExtent> ink = InkOf((out / entry.file).string());
    ASSERT_TRUE(ink.has_value());
    if (entry.inkUnits != 0) {
      // The ligature's rectangle, not a part's (the woman alone is 300 units).
      EXPECT_NEAR(ink->width, ink->height * entry.inkUnits / 700.0, 1.5);
    }
  }
  EXPECT_EQ(test::FilesIn(out), files);
  // The faces' own glyphs are the same files a run without sequences writes.
  const fs::path plain = dir.Path() / "plain";
  const test::ProcessEnd single =
      Export(dir, plain, {"--codes", "65,1078,20013,$1F600", "--fallback-font", kDroid, "--fallback-font", face});
  ASSERT_TRUE(single.exited && single.status == 0) << single.output;
  for (const char* name : {"2113.png", "3126.png", "22061.png", "130560.png"}) {
    EXPECT_EQ(test::ReadFileBytes((out / name).string()), test::ReadFileBytes((plain / name).string())) << name;
  }
}

// The same text with Noto Color Emoji (Debian fonts-noto-color-emoji) as the
// last face: it shapes the three sequences into one glyph each; 😀 stays
// DejaVu Sans's, the first face that has it.
TEST(EmojiSequences, NotoColorEmojiDrawsTheEmojiAndTheSequences) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd exported = Export(dir, out,
                                           {"--codes-from", TextFile(dir, kText), "--fallback-font", kDroid,
                                            "--fallback-font", kNotoEmoji});
  ASSERT_TRUE(exported.exited && exported.status == 0) << exported.output;
  EXPECT_NE(exported.output.find("Wrote 7 of 7 files"), std::string::npos) << exported.output;
  EXPECT_NE(exported.output.find("; 1 drawn from Droid Sans Fallback; 3 drawn from Noto Color Emoji"),
            std::string::npos)
      << exported.output;
  const std::set<std::string> files = {"2113.png",        "3126.png",           "22061.png",
                                       "130560.png",      "1f469-200d-1f33e.png", "1f1fa-1f1e6.png",
                                       "31-fe0f-20e3.png"};
  EXPECT_EQ(test::FilesIn(out), files);
  for (const std::string& name : files) {
    const std::optional<InkExtent> ink = InkOf((out / name).string());
    ASSERT_TRUE(ink.has_value()) << name;
    EXPECT_GT(ink->width, 0) << name;
  }
  // Each sequence is the strike of the glyph hb-shape gives it, scaled down,
  // on DejaVu Sans's baseline within a pixel.
  const test::ProcessEnd check = test::RunProgram(
      "/usr/bin/python3", {std::string(GLYPHORY_SOURCE_DIR) + "/tests/metrics/sequence_colour_check.py", out.string(),
                           test::TestFontPath(), kNotoEmoji, "64", "1f469-200d-1f33e.png", "1f1fa-1f1e6.png",
                           "31-fe0f-20e3.png"});
  EXPECT_TRUE(check.exited && check.status == 0) << check.output;
  EXPECT_NE(check.output.find("OK 3 sequences"), std::string::npos) << check.output;
}

// Sequences that no face shapes into one glyph fall apart: the files are
// those of the list of single code points the text always gave, byte for byte.
TEST(EmojiSequences, SequencesNoFaceShapesGiveTheFilesOfTheirCodes) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const test::ProcessEnd fromText = Export(dir, out, {"--codes-from", TextFile(dir, "👩‍🌾a🇺🇦1️⃣👩")});
  ASSERT_TRUE(fromText.exited && fromText.status == 0) << fromText.output;
  const fs::path old = dir.Path() / "old";
  const test::ProcessEnd fromCodes = Export(dir, old, {"--codes", "$1F469,$200D,$1F33E,97,$1F1FA,$1F1E6,49,$FE0F,$20E3"});
  ASSERT_TRUE(fromCodes.exited && fromCodes.status == 0) << fromCodes.output;
  const std::set<std::string> files = test::FilesIn(old);
  EXPECT_EQ(test::FilesIn(out), files);
  for (const std::string& name : files) {
    EXPECT_EQ(test::ReadFileBytes((out / name).string()), test::ReadFileBytes((old / name).string())) << name;
  }
  // The same closing line but for the folder and the time.
  const auto closing = [](const std::string& output, const fs::path& folder) {
    return std::regex_replace(std::regex_replace(output, std::regex(folder.string()), "OUT"),
                              std::regex(" in [0-9.]+ s"), "");
  };
  EXPECT_EQ(closing(fromText.output, out), closing(fromCodes.output, old));
}

// A descriptor names glyphs by one code point: in the files layout the
// sequences keep their files, the descriptor leaves them out and the closing
// line counts them; an atlas refuses them before anything is written.
TEST(EmojiSequences, ADescriptorLeavesThemToFilesOrTheAtlasRefusesThem) {
  const test::TempDir dir;
  const std::string face = dir.File("sequences.ttf");
  test::WriteSequenceFont(face);
  const std::string text = TextFile(dir, "A👩‍🌾🇺🇦1️⃣");
  const fs::path files = dir.Path() / "files";
  const test::ProcessEnd described =
      Export(dir, files, {"--codes-from", text, "--fallback-font", face, "--fnt", "text", "--layout", "files"});
  ASSERT_TRUE(described.exited && described.status == 0) << described.output;
  EXPECT_NE(described.output.find("Wrote 4 of 4 files and font.fnt"), std::string::npos) << described.output;
  EXPECT_NE(described.output.find("; 3 emoji sequences in files only: the descriptor names single code points"),
            std::string::npos)
      << described.output;
  EXPECT_EQ(test::FilesIn(files), (std::set<std::string>{"2113.png", "1f469-200d-1f33e.png", "1f1fa-1f1e6.png",
                                                          "31-fe0f-20e3.png", "font.fnt"}));
  const std::string fnt = test::ReadFileBytes((files / "font.fnt").string());
  EXPECT_NE(fnt.find("chars count=1"), std::string::npos) << fnt;
  EXPECT_NE(fnt.find("char id=65 "), std::string::npos) << fnt;

  const fs::path atlas = dir.Path() / "atlas";
  const test::ProcessEnd refused =
      Export(dir, atlas, {"--codes-from", text, "--fallback-font", face, "--fnt", "text", "--layout", "atlas"});
  EXPECT_TRUE(refused.exited && refused.status == 2) << refused.output;
  EXPECT_NE(refused.output.find("The code list holds 3 emoji sequences, which an atlas cannot hold"),
            std::string::npos)
      << refused.output;
  EXPECT_TRUE(!fs::exists(atlas) || fs::is_empty(atlas));
}

}  // namespace
}  // namespace glyphory
