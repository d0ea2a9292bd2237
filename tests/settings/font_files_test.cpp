/*
 * Checks how font files are registered with the process-wide FontRegistry: reading a file's face
 * name, registering and unregistering a path, the scoped FontFileRegistration, refusal of
 * truncated, empty and non-font files, and balanced counts of registrations. BroadcastCounter adds
 * a listener to the registry for its own lifetime, so each test can count the font-change
 * broadcasts its calls cause. Reading a face name and resolving a record broadcast nothing; each
 * register and unregister call in these tests broadcasts once, except refused registrations, which
 * broadcast nothing.
 */
#include "settings/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/font_registry.h"
#include "platform/logfont.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::TempDir;

// Counts font-change broadcasts while it lives.
class BroadcastCounter {
 public:
  // The listener captures this, so the counter must outlive its registration; copying is deleted
  // so no copy removes the same listener id again or counts into the original.
  BroadcastCounter() : id_(FontRegistry::Instance().AddListener([this] { ++count_; })) {}
  ~BroadcastCounter() { FontRegistry::Instance().RemoveListener(id_); }
  BroadcastCounter(const BroadcastCounter&) = delete;
  BroadcastCounter& operator=(const BroadcastCounter&) = delete;
  [[nodiscard]] int Count() const { return count_; }

 private:
  int count_ = 0;
  int id_;
};

// The copy has a different file name, so the face name must come from the file's contents.
TEST(FontFiles, RegisterQueryAndUnregisterACopyUnderAnotherName) {
  TempDir dir;
  const std::string copy = dir.File("my custom font.ttf");
  std::filesystem::copy_file(test::TestFontPath("DejaVuSans.ttf"), copy);
  BroadcastCounter broadcasts;

  EXPECT_EQ(GetFontFileFaceName(copy), "DejaVu Sans");
  EXPECT_EQ(broadcasts.Count(), 0);
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy));

  ASSERT_TRUE(RegisterFontFile(copy));
  EXPECT_EQ(broadcasts.Count(), 1);
  EXPECT_TRUE(FontRegistry::Instance().IsAdded(copy));
  // The face name is the name under which the text service finds the file.
  LOGFONT record;
  record.SetFaceName(GetFontFileFaceName(copy));
  EXPECT_EQ(FontRegistry::Instance().Resolve(record).path, copy);
  EXPECT_EQ(broadcasts.Count(), 1);

  UnregisterFontFile(copy);
  EXPECT_EQ(broadcasts.Count(), 2);
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy));
  // After unregistering, the same face name resolves to some other path, never the copy.
  EXPECT_NE(FontRegistry::Instance().Resolve(record).path, copy);
}

// The empty path and the non-font file give registrations that hold nothing; leaving the block
// releases only the one that succeeded.
TEST(FontFiles, ARegistrationHoldsItsFileForItsLifetimeOnly) {
  TempDir dir;
  const std::string copy = dir.File("held.ttf");
  std::filesystem::copy_file(test::TestFontPath("DejaVuSans.ttf"), copy);
  test::WriteFileBytes(dir.File("not a font.ttf"), "plain text");
  {
    const FontFileRegistration held(copy);
    EXPECT_TRUE(held.Registered());
    EXPECT_TRUE(FontRegistry::Instance().IsAdded(copy));
    const FontFileRegistration none("");
    const FontFileRegistration refused(dir.File("not a font.ttf"));
    EXPECT_FALSE(none.Registered());
    EXPECT_FALSE(refused.Registered());
  }
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy));
}

TEST(FontFiles, ATruncatedFontFileIsRefused) {
  TempDir dir;
  const std::string font = test::ReadFileBytes(test::TestFontPath("DejaVuSans.ttf"));
  // Every cut length, up to half the real file, must be refused and give an empty face name.
  for (const std::size_t length : {std::size_t{12}, std::size_t{1000}, font.size() / 2}) {
    const std::string cut = dir.File("cut" + std::to_string(length) + ".ttf");
    test::WriteFileBytes(cut, font.substr(0, length));
    EXPECT_FALSE(RegisterFontFile(cut)) << length;
    EXPECT_EQ(GetFontFileFaceName(cut), "") << length;
  }
}

TEST(FontFiles, NonFontFilesAndMissingPathsGiveFalseAndNoName) {
  TempDir dir;
  const std::string text = dir.File("notes.ttf");
  test::WriteFileBytes(text, "this is not a font");
  const std::string empty = dir.File("empty.ttf");
  test::WriteFileBytes(empty, "");
  BroadcastCounter broadcasts;
  // A text file, an empty file, a missing path, a folder and the empty string: none may register,
  // name a face, show as added or broadcast.
  for (const std::string& path : {text, empty, dir.File("missing.ttf"), dir.Path().string(), std::string()}) {
    EXPECT_FALSE(RegisterFontFile(path)) << path;
    EXPECT_EQ(GetFontFileFaceName(path), "") << path;
    EXPECT_FALSE(FontRegistry::Instance().IsAdded(path)) << path;
  }
  EXPECT_EQ(broadcasts.Count(), 0);
}

// An unknown path changes nothing, yet listeners are still told once.
TEST(FontFiles, UnregisteringAnUnknownPathIsIgnoredButBroadcast) {
  TempDir dir;
  BroadcastCounter broadcasts;
  UnregisterFontFile(dir.File("never-registered.ttf"));
  EXPECT_EQ(broadcasts.Count(), 1);
}

// Two registrations of one path need two unregistrations; after the first the path is still added.
TEST(FontFiles, RegistrationsBalance) {
  TempDir dir;
  const std::string copy = dir.File("copy.ttf");
  std::filesystem::copy_file(test::TestFontPath("DejaVuSans.ttf"), copy);
  ASSERT_TRUE(RegisterFontFile(copy));
  ASSERT_TRUE(RegisterFontFile(copy));
  UnregisterFontFile(copy);
  EXPECT_TRUE(FontRegistry::Instance().IsAdded(copy));
  UnregisterFontFile(copy);
  EXPECT_FALSE(FontRegistry::Instance().IsAdded(copy));
}

}  // namespace
}  // namespace glyphory
