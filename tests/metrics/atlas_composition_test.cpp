// The atlas layout against the files layout of the same export: every atlas
// rectangle is that glyph's file with its fully transparent border removed,
// the offsets differ by exactly the removed amounts, rectangles keep the
// padding between them and stay inside their page.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "cli_process.h"
#include "png_decode.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

using Fields = test::DescriptorFields;
using test::TextDescriptor;

TextDescriptor ReadDescriptor(const std::string& path) {
  return test::ParseTextDescriptor(test::ReadFileBytes(path));
}

int N(const Fields& f, const char* key) { return test::FieldNumber(f, key); }

// RGBA samples of a rectangle of a decoded image.
std::vector<std::uint16_t> Block(const test::DecodedPng& image, int x, int y, int w, int h) {
  return test::SampleBlock(image, x, y, w, h);
}

// The part of an image whose alpha is not zero: left, top, width, height.
std::array<int, 4> InkBox(const test::DecodedPng& image) {
  int left = static_cast<int>(image.width), top = static_cast<int>(image.height), right = -1, bottom = -1;
  for (int y = 0; y < static_cast<int>(image.height); ++y) {
    for (int x = 0; x < static_cast<int>(image.width); ++x) {
      if (image.samples[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 0) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

TEST(AtlasComposition, RectanglesAreTheTrimmedFilesAndKeepThePadding) {
  // Each run gets a fresh temporary folder; the two exports below write into separate subfolders
  // of it.
  const test::TempDir dir;
  // Both runs share these options, so the only differences between the two exports are the layout,
  // page size and padding added in the atlas run.
  const std::vector<std::string> common = {"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(),
                                           "--size", "30", "--edge-width", "2", "--fnt", "text", "--jobs", "2"};
  // Each call exports into its own folder under dir, with the shared options followed by the extra
  // ones; a failed export records the exit and the CLI output.
  auto run = [&](const std::string& folder, std::vector<std::string> extra) {
    std::vector<std::string> args = common;
    args.push_back("--out");
    args.push_back(dir.File(folder));
    args.insert(args.end(), extra.begin(), extra.end());
    const test::ProcessEnd end = test::RunCli(args);
    ASSERT_TRUE(end.exited && end.status == 0) << end.output;
  };
  // The files layout is the reference: each glyph is a whole PNG, and the glyph's "page" field
  // names that file.
  run("files", {});
  constexpr int kPadding = 3;
  // The pages are 200 x 160 with 3 pixels of padding, so the bounds and spacing checks below use
  // these same numbers.
  run("atlas", {"--layout", "atlas", "--page-size", "200x160", "--padding", std::to_string(kPadding)});
  const TextDescriptor files = ReadDescriptor(dir.File("files/font.fnt"));
  const TextDescriptor atlas = ReadDescriptor(dir.File("atlas/font.fnt"));
  ASSERT_EQ(files.chars.size(), 162u);
  ASSERT_EQ(atlas.chars.size(), files.chars.size());
  // With several pages, the page field and the per-page overlap check actually choose between
  // pages.
  ASSERT_GT(atlas.pages.size(), 1u) << "the small pages must take more than one";
  // Each page is decoded once and kept by id, so every glyph's rectangle can be compared against
  // its page.
  std::map<int, test::DecodedPng> pages;
  for (const auto& [id, name] : atlas.pages) {
    pages[id] = test::DecodeWithLibpng(test::ReadFileBytes(dir.File("atlas/" + name)));
    ASSERT_TRUE(pages[id].ok) << name << ": " << pages[id].error;
    EXPECT_EQ(pages[id].width, 200u);
    EXPECT_EQ(pages[id].height, 160u);
  }
  for (std::size_t i = 0; i < atlas.chars.size(); ++i) {
    const Fields& a = atlas.chars[i];
    const Fields& f = files.chars[i];
    ASSERT_EQ(a.at("id"), f.at("id"));
    EXPECT_EQ(a.at("xadvance"), f.at("xadvance"));
    const std::string fileName = dir.File("files/" + files.pages.at(N(f, "page")));
    const test::DecodedPng file = test::DecodeWithLibpng(test::ReadFileBytes(fileName));
    ASSERT_TRUE(file.ok);
    // The ink box is what trimming should keep: the atlas rectangle must have exactly its width
    // and height.
    const auto box = InkBox(file);
    EXPECT_EQ(N(a, "width"), box[2]) << "id " << a.at("id");
    EXPECT_EQ(N(a, "height"), box[3]) << "id " << a.at("id");
    // A glyph with no ink has no rectangle, so it is left out of the offset, pixel and overlap
    // checks.
    if (box[2] == 0) continue;
    // The offset grows by the columns trimmed off the left. For example, a file xoffset of -1 with
    // ink starting at column 2 must give an atlas xoffset of 1; the same holds for rows and
    // yoffset.
    EXPECT_EQ(N(a, "xoffset") - N(f, "xoffset"), box[0]) << "id " << a.at("id");
    EXPECT_EQ(N(a, "yoffset") - N(f, "yoffset"), box[1]) << "id " << a.at("id");
    const test::DecodedPng& page = pages.at(N(a, "page"));
    ASSERT_LE(N(a, "x") + N(a, "width"), 200);
    ASSERT_LE(N(a, "y") + N(a, "height"), 160);
    // The page pixels inside the rectangle must equal the file's pixels inside its ink box, sample
    // for sample.
    EXPECT_EQ(Block(page, N(a, "x"), N(a, "y"), box[2], box[3]), Block(file, box[0], box[1], box[2], box[3]))
        << "id " << a.at("id");
    // Each glyph is compared with every earlier inked glyph on the same page, so each pair is
    // checked once.
    for (std::size_t j = 0; j < i; ++j) {
      const Fields& b = atlas.chars[j];
      if (N(b, "page") != N(a, "page") || N(b, "width") == 0) continue;
      // Two rectangles are apart when, on some axis, one starts at least kPadding past the other's
      // end. For example, b at x=10 with width 12 ends at 22: a at x=25 is apart, but a at x=24 is
      // not.
      const bool apart = N(a, "x") >= N(b, "x") + N(b, "width") + kPadding ||
                         N(b, "x") >= N(a, "x") + N(a, "width") + kPadding ||
                         N(a, "y") >= N(b, "y") + N(b, "height") + kPadding ||
                         N(b, "y") >= N(a, "y") + N(a, "height") + kPadding;
      EXPECT_TRUE(apart) << "ids " << a.at("id") << " and " << b.at("id");
    }
  }
}

TEST(AtlasComposition, AGlyphLargerThanAPageFailsThatCode) {
  const test::TempDir dir;
  // At size 60 only one of the two codes fits a 30 x 80 page; the run goes on past the glyph that
  // does not fit.
  const test::ProcessEnd end =
      test::RunCli({"--settings", test::EmptySettingsFile(dir), "--font-file", test::TestFontPath(), "--size", "60",
                    "--codes", "46,87", "--fnt", "text", "--layout", "atlas", "--page-size", "30x80", "--out",
                    dir.File("out")});
  // Exit status 1 marks a run that wrote output but failed some codes, unlike the usage errors
  // (status 2) below.
  EXPECT_TRUE(end.exited && end.status == 1) << end.output;
  EXPECT_NE(end.output.find("larger than an atlas page of 30 x 80"), std::string::npos) << end.output;
  // The descriptor is still written, holding only the glyph that was placed.
  const TextDescriptor d = ReadDescriptor(dir.File("out/font.fnt"));
  ASSERT_EQ(d.chars.size(), 1u) << "the period fits and is described";
  EXPECT_EQ(d.chars[0].at("id"), "46");
}

TEST(AtlasComposition, ABadDescriptorNameIsAUsageError) {
  const test::TempDir dir;
  const std::string tooLong(244, 'n');  // 244 + "_" + 7 digits + ".png" passes 255 bytes
  // The names cover an empty name, "..", a slash, quotes, a tab, DEL, bytes that are not UTF-8,
  // and an over-long name.
  for (const std::string name : {"", "..", "a/b", "say\"hi\"", "tab\there", "del\x7F", "\xFF\xFEnot-utf8", tooLong.c_str()}) {
    const test::ProcessEnd end = test::RunCli({"--settings", test::EmptySettingsFile(dir), "--fnt", "text", "--fnt-name",
                                               name, "--out", dir.File("out")});
    EXPECT_TRUE(end.exited && end.status == 2) << name << ": " << end.output;
    EXPECT_NE(end.output.find("--fnt-name"), std::string::npos) << end.output;
    // Both a rejected name and a rejected format are refused before the output folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << name;
  }
}

// The files a descriptor lists must be names it can hold: a PNG name format
// that would put a quote, a control character or bytes that are not UTF-8
// into them is refused before anything is written.
TEST(AtlasComposition, AFileNameADescriptorCannotHoldIsAUsageError) {
  const test::TempDir dir;
  // Each format puts one kind of character a descriptor cannot hold next to the %d.
  for (const std::string format : {"a\"%d", "line\n%d", "tab\t%d", "del\x7F%d", "\xFF%d"}) {
    const test::ProcessEnd end = test::RunCli({"--settings", test::EmptySettingsFile(dir), "--fnt", "json",
                                               "--png-name-format", format, "--out", dir.File("out")});
    EXPECT_TRUE(end.exited && end.status == 2) << format << ": " << end.output;
    EXPECT_NE(end.output.find("--png-name-format"), std::string::npos) << end.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << format;
  }
  // Without a descriptor the same format writes its files, as before.
  const test::ProcessEnd plain = test::RunCli({"--settings", test::EmptySettingsFile(dir), "--codes", "65",
                                               "--png-name-format", "a\"%d", "--out", dir.File("plain")});
  EXPECT_TRUE(plain.exited && plain.status == 0) << plain.output;
}

}  // namespace
}  // namespace glyphory
