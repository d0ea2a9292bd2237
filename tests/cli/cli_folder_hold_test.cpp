// Two glyphory-cli processes into one folder at once: the one that comes
// second fails at once, naming the folder, and writes nothing; the first
// completes, and its descriptor describes exactly its own images.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "png_decode.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

// Whether the folder exists and holds anything; waits for it at most `limit`.
bool AwaitFirstFile(const fs::path& folder, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_empty(folder, error)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(CliFolderHold, SecondExportIntoAFolderInUseFailsAndTheFirstCompletes) {
  const test::TempDir dir;
  const fs::path out = dir.Path() / "out";
  const std::vector<std::string> common = {"--settings",  test::EmptySettingsFile(dir), "--font-file",
                                           test::TestFontPath(), "--fnt", "text", "--out", out.string(),
                                           "--quiet"};
  // A long run: large glyphs of many codes.
  std::vector<std::string> longRun = common;
  longRun.insert(longRun.end(), {"--charset", "UNICODE", "--codes", "32-700", "--skip-missing", "--size", "100",
                                 "--edge-width", "50", "--jobs", "2"});
  // A short one at another size, whose image of "A" would not match the long
  // run's descriptor.
  std::vector<std::string> shortRun = common;
  shortRun.insert(shortRun.end(), {"--codes", "65", "--size", "20"});

  test::CliProcess first(longRun, dir.Path());
  // The first run holds the folder before it writes its first file.
  ASSERT_TRUE(AwaitFirstFile(out, std::chrono::seconds(20))) << first.Wait().output;
  const test::ProcessEnd second = test::RunCliToEnd(shortRun, dir.Path());
  const test::ProcessEnd firstEnd = first.Wait();

  ASSERT_TRUE(second.exited);
  EXPECT_EQ(second.status, 2) << "the second run was not refused (did the first end before it?): " << second.output;
  EXPECT_EQ(second.output, "Another export is writing into the folder \"" + out.string() + "\".\n");
  ASSERT_TRUE(firstEnd.exited && firstEnd.status == 0) << firstEnd.output;

  // The folder holds the first run's descriptor and exactly the images it
  // names, each of the size it gives.
  const test::TextDescriptor descriptor = test::ParseTextDescriptor(test::ReadFileBytes((out / "font.fnt").string()));
  EXPECT_EQ(descriptor.info.at("size"), "100");
  ASSERT_GT(descriptor.chars.size(), 500u);
  std::set<std::string> expected{"font.fnt"};
  for (const test::DescriptorFields& glyph : descriptor.chars) {
    const std::string& page = descriptor.pages.at(test::FieldNumber(glyph, "page"));
    expected.insert(page);
    const test::DecodedPng image = test::DecodeWithLibpng(test::ReadFileBytes((out / page).string()));
    ASSERT_TRUE(image.ok) << page << ": " << image.error;
    EXPECT_EQ(static_cast<int>(image.width), test::FieldNumber(glyph, "width")) << page;
    EXPECT_EQ(static_cast<int>(image.height), test::FieldNumber(glyph, "height")) << page;
  }
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(out)) {
    present.insert(entry.path().filename().string());
  }
  EXPECT_EQ(present, expected);
}

}  // namespace
}  // namespace glyphory
