#include "platform/font_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/logfont.h"
#include "test_support.h"

namespace glyphory {
namespace {

// The bytes the table draws an added file's face from.
std::shared_ptr<const std::string> DrawnBytes(const std::string& path) {
  LOGFONT record;
  record.SetFaceName("DejaVu Sans");
  const FontSource source = FontRegistry::Instance().Resolve(record);
  EXPECT_EQ(source.path, path);
  return source.bytes;
}

// A font file is held in memory once: added again while a face (in the pool,
// say) still holds its bytes, it draws from those same bytes.
TEST(FontRegistry, AFileAddedAgainSharesTheBytesStillHeld) {
  test::TempDir dir;
  const std::string path = dir.File("shared.ttf");
  std::filesystem::copy_file(test::TestFontPath("DejaVuSans.ttf"), path);
  FontRegistry& registry = FontRegistry::Instance();
  ASSERT_GT(registry.AddFontFile(path), 0);
  const auto held = DrawnBytes(path);
  ASSERT_TRUE(held);
  ASSERT_TRUE(registry.RemoveFontFile(path));
  ASSERT_GT(registry.AddFontFile(path), 0);
  EXPECT_EQ(DrawnBytes(path), held);
  EXPECT_EQ(registry.QueryFaceName(path), "DejaVu Sans");
  EXPECT_TRUE(registry.RemoveFontFile(path));
}

// A file that changed since it was read is read again.
TEST(FontRegistry, AFileChangedSinceItWasReadIsReadAgain) {
  test::TempDir dir;
  const std::string path = dir.File("changed.ttf");
  const std::string font = test::ReadFileBytes(test::TestFontPath("DejaVuSans.ttf"));
  test::WriteFileBytes(path, font);
  FontRegistry& registry = FontRegistry::Instance();
  ASSERT_GT(registry.AddFontFile(path), 0);
  const auto held = DrawnBytes(path);
  ASSERT_TRUE(registry.RemoveFontFile(path));
  test::WriteFileBytes(path, font + std::string(16, '\0'));  // trailing bytes: still the same font
  ASSERT_GT(registry.AddFontFile(path), 0);
  const auto again = DrawnBytes(path);
  ASSERT_TRUE(again);
  EXPECT_NE(again, held);
  EXPECT_EQ(again->size(), font.size() + 16);
  EXPECT_TRUE(registry.RemoveFontFile(path));
}

}  // namespace
}  // namespace glyphory
