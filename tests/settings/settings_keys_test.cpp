/*
 * Checks the settings key table and ReadSetting against INI text written to a temporary file: each
 * parameterised case reads one key and compares either its number or its text, chosen by the key's
 * kind. Further tests pin the conversion error for an unreadable colour, the order of start-up
 * keys before the keys saved when set, the uniqueness of options, controls and save positions
 * across rows, and the default of every listed key when the file does not exist.
 */
#include <algorithm>
#include "settings/settings_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/int_text.h"
#include "test_support.h"

namespace glyphory {
namespace {

// One case: the INI content to write, the key to read and the expected result; only one of number
// and text is compared, depending on the key's kind.
struct ReadCase {
  const char* name;
  SettingId id;
  const char* file;  // the settings file's content; "" for a file without the key
  std::int32_t number;
  const char* text;  // expected text for text keys
};

// Prints each case by its name field in gtest's output, so a failing case can be told apart
// without dumping the whole struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingRead, AppliesDefaultsAndControlRanges) {
  const ReadCase& c = GetParam();
  test::TempDir dir;
  test::WriteFileBytes(dir.File("Glyphory.ini"), c.file);
  const TIniStore store(dir.File("Glyphory.ini"));
  const SettingKey& key = SettingKeyOf(c.id);
  // The third argument is what the output folder key gives when the file lacks it; the
  // OutputFolder cases show that a missing key yields it, while dir= with nothing after yields an
  // empty text.
  const SettingValue value = ReadSetting(store, key, "/opt/glyphory/out");
  // Text and FileText keys are checked by text only and every other kind by number, so the unused
  // field of a case is ignored.
  if (key.kind == SettingKind::Text || key.kind == SettingKind::FileText) {
    EXPECT_EQ(value.text, c.text);
  } else {
    EXPECT_EQ(value.number, c.number);
  }
}

// Worked cases: size=500 gives 100, width=70 gives 50, Font_HalfTrValue=-3 gives 0, Compress=0x10
// reads as 16 and clamps to 9, and $000000FF reads as hex 255. Filter and Charset values outside
// their items give -1, while BitDepth=5 gives the last item, 1, and BitDepth=-5 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRead,
    testing::Values(
        ReadCase{"missing size gives 10", SettingId::FontSize, "", 10, ""},
        ReadCase{"empty size gives 10", SettingId::FontSize, "[font]\nsize=\n", 10, ""},
        ReadCase{"size clamps to 100", SettingId::FontSize, "[font]\nsize=500\n", 100, ""},
        ReadCase{"edging width clamps to 50", SettingId::EdgeWidth, "[edging]\nwidth=70\n", 50, ""},
        ReadCase{"opacity clamps to 0", SettingId::FontAlpha, "[save]\nFont_HalfTrValue=-3\n", 0, ""},
        ReadCase{"0x10 reads 16, compression clamps to 9", SettingId::Compress, "[save]\nCompress=0x10\n", 9, ""},
        ReadCase{"filter outside the items: no selection", SettingId::Filter, "[save]\nFilter=6\n", -1, ""},
        ReadCase{"charset outside the items: no selection", SettingId::Charset, "[font]\ncharset=19\n", -1, ""},
        ReadCase{"bit depth above the items: the last", SettingId::BitDepth, "[save]\nBitDepth=5\n", 1, ""},
        ReadCase{"bit depth below -1: none", SettingId::BitDepth, "[save]\nBitDepth=-5\n", -1, ""},
        ReadCase{"colour as a number", SettingId::FontColor, "[font]\ncolor=$000000FF\n", 0xFF, ""},
        ReadCase{"colour default", SettingId::BgColor, "", 0xFF00FF, ""},
        ReadCase{"BMP button shown by default", SettingId::ShowBmp, "", 1, ""},
        ReadCase{"flag that is no number gives its default", SettingId::Bold, "[font]\nBold=yes\n", 0, ""},
        ReadCase{"output folder default", SettingId::OutputFolder, "", 0, "/opt/glyphory/out"},
        ReadCase{"output folder present but empty", SettingId::OutputFolder, "[save]\ndir=\n", 0, ""},
        ReadCase{"language default", SettingId::Language, "", 0, "\xF0\xF3\xF1\xF1\xEA\xE8\xE9"},
        ReadCase{"name offset is not clamped", SettingId::NameNumberOffset, "[save]\nNameNumberOffset=-100\n", -100,
                 ""}));

// The value red makes ReadSetting throw EConvertError with the integer conversion message, unlike
// the flag case Bold=yes, which falls back to its default.
TEST(SettingRead, AColourThatIsNeitherNameNorNumberRaisesTheConversionError) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("Glyphory.ini"), "[font]\ncolor=red\n");
  const TIniStore store(dir.File("Glyphory.ini"));
  try {
    (void)ReadSetting(store, SettingKeyOf(SettingId::FontColor), "/");
    // Reached only if ReadSetting returned without throwing.
    FAIL() << "red should not convert";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'red' is not a valid integer value");
  }
}

// The document's start-up load runs from dir to AllChars; the extensions'
// keys are loaded after it.
TEST(SettingKeys, StartUpLoadRunsFromDirToAllChars) {
  std::vector<std::string> loaded;
  for (const SettingKey& key : SettingKeys()) {
    // Rows loaded at start but not saved when set make up the start-up load, kept in table order.
    if (key.loadedAtStart && !key.savedWhenSet) {
      loaded.push_back(key.key);
    }
  }
  const auto rows = SettingKeys();
  // Every row from the first savedWhenSet row to the end must also be savedWhenSet, so the
  // extension keys form a single tail of the table.
  const auto firstExtension = std::find_if(rows.begin(), rows.end(), [](const SettingKey& k) { return k.savedWhenSet; });
  EXPECT_TRUE(std::all_of(firstExtension, rows.end(), [](const SettingKey& k) { return k.savedWhenSet; }));
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded.front(), "dir");
  EXPECT_EQ(loaded.back(), "AllChars");
  EXPECT_EQ(loaded.size(), 22u);
}

// Every row is reachable by its id, and the rows that name an option, a
// control or a place in the save order name distinct ones.
TEST(SettingKeys, IdsOptionsControlsAndSaveOrderAreDistinct) {
  std::set<std::string> options;
  std::set<std::string> controls;
  std::set<int> saveOrder;
  for (const SettingKey& key : SettingKeys()) {
    // The reference that SettingKeyOf returns must be the very row being iterated, not an equal
    // copy, so lookup by id and iteration share one storage.
    EXPECT_EQ(&SettingKeyOf(key.id), &key) << key.key;
    // An empty option or control string means the row has none; only nonempty ones must be unique.
    if (*key.option != '\0') {
      EXPECT_TRUE(options.insert(key.option).second) << key.option;
    }
    if (*key.control != '\0') {
      EXPECT_TRUE(controls.insert(key.control).second) << key.control;
    }
    // A save order of zero or less means the row takes no place in the save order.
    if (key.saveOrder > 0) {
      EXPECT_TRUE(saveOrder.insert(key.saveOrder).second) << key.key;
    }
    if (key.choices != nullptr) {
      // A row with a choices list must have a maximum equal to its last index; a list of 10 items
      // needs maximum 9.
      EXPECT_EQ(key.choices().size(), static_cast<std::size_t>(key.maximum) + 1) << key.key;
    }
  }
  ASSERT_FALSE(saveOrder.empty());
  EXPECT_EQ(*saveOrder.begin(), 1);
  EXPECT_EQ(*saveOrder.rbegin(), static_cast<int>(saveOrder.size()));  // 1..n without gaps
}

TEST(SettingKeys, AMissingFileGivesEveryDefault) {
  struct Default {
    SettingId id;
    std::int32_t number;
    const char* text;
  };
  const Default defaults[] = {
      {SettingId::OutputFolder, 0, "/p/out"}, {SettingId::FontSize, 10, ""}, {SettingId::FontName, 0, "Verdana"},
      {SettingId::FontColor, static_cast<std::int32_t>(clBlack), ""},
      {SettingId::EdgeColor, static_cast<std::int32_t>(clWhite), ""},
      {SettingId::BgColor, static_cast<std::int32_t>(clFuchsia), ""},
      {SettingId::Codes, 0, "32-126,168,176,184,192-255"}, {SettingId::FontAlpha, 240, ""},
      {SettingId::EdgeAlpha, 240, ""}, {SettingId::BgAlpha, 0, ""}, {SettingId::BitDepth, 0, ""},
      {SettingId::Filter, 5, ""}, {SettingId::Compress, 9, ""}, {SettingId::Charset, 1, ""},
      {SettingId::Correction, 40, ""}, {SettingId::EdgeWidth, 1, ""}, {SettingId::NameNumberOffset, 2048, ""},
      {SettingId::NameFormat, 0, "%0.4d"}, {SettingId::Bold, 0, ""}, {SettingId::Italic, 0, ""},
      {SettingId::Smooth, 0, ""}, {SettingId::AllChars, 0, ""}, {SettingId::UseCustomFont, 0, ""},
      {SettingId::ShowBmp, 1, ""}, {SettingId::CustomFont, 0, ""}};
  test::TempDir dir;
  // none.ini is never written in the new folder, so every read goes through the missing-file path.
  const TIniStore store(dir.File("none.ini"));
  for (const Default& d : defaults) {
    // The output folder default comes from the third argument, so OutputFolder gives /p/out here.
    const SettingValue value = ReadSetting(store, SettingKeyOf(d.id), "/p/out");
    EXPECT_EQ(value.number, d.number) << SettingKeyOf(d.id).key;
    EXPECT_EQ(value.text, d.text) << SettingKeyOf(d.id).key;
  }
}

}  // namespace
}  // namespace glyphory
