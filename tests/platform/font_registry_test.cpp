#include "platform/font_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A collection of `count` faces, all the one face of a font file: a
// collection header whose entries all point at the font's table directory,
// its table offsets moved past the header.
std::string CollectionOf(const std::string& font, std::uint32_t count) {
  const auto put32 = [](std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
  };
  const auto get = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value = value << 8 | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
    }
    return value;
  };
  const std::uint32_t header = 12 + 4 * count;
  std::string out = "ttcf";
  put32(out, 0x00010000);
  put32(out, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    put32(out, header);
  }
  std::string moved = font;
  const std::uint32_t tables = get(4, 2);
  for (std::uint32_t t = 0; t < tables; ++t) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(t) + 8;
    std::string offset;
    put32(offset, get(at, 4) + header);
    moved.replace(at, 4, offset);
  }
  return out + moved;
}

TEST(FontRegistry, ACollectionIsReadUpToTheFaceCap) {
  test::TempDir dir;
  const std::string font = test::ReadFileBytes(test::TestFontPath("DejaVuSans.ttf"));
  FontRegistry& registry = FontRegistry::Instance();
  for (const std::uint32_t count : {3u, 5000u}) {
    const std::string path = dir.File("faces" + std::to_string(count) + ".ttc");
    test::WriteFileBytes(path, CollectionOf(font, count));
    EXPECT_EQ(registry.AddFontFile(path), std::min<long>(count, FontRegistry::kMaxFacesPerFile));
    EXPECT_TRUE(registry.RemoveFontFile(path));
  }
}

}  // namespace
}  // namespace glyphory
