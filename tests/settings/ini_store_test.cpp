/*
 * Checks TIniStore, which reads and writes an INI file by section and key: parsing colours,
 * integers and flags with their defaults, case-insensitive lookup, rewrites that keep untouched
 * bytes, replacement of the file that keeps its permissions and symbolic links, and errors that
 * name the path and the system's cause. TIniBatch gathers a store's writes, lets reads see them,
 * and replaces the file once at Commit. The IniStoreTest fixture gives each test a scratch folder
 * and a "settings.ini" path; StoreWith writes a single [s] k value with CRLF line ends before
 * opening a store on it.
 */
#include "settings/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/int_text.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
namespace fs = std::filesystem;

class IniStoreTest : public testing::Test {
 protected:
  // A store over "settings.ini" holding `value` under [s] k.
  TIniStore StoreWith(const std::string& value) {
    WriteFileBytes(path_, "[s]\r\nk=" + value + "\r\n");
    return TIniStore(path_);
  }

  TempDir dir_;
  // Initialized after dir_ because members are built in declaration order, so dir_ must stay
  // declared first.
  std::string path_ = dir_.File("settings.ini");
};

// ---- colours ----

struct ColorReadCase {
  const char* stored;
  TColor color;
  // The text WriteColor stores for the value read: a named colour's identifier in its usual
  // spelling, otherwise "$" and eight uppercase hex digits.
  const char* writtenBack;
};

void PrintTo(const ColorReadCase& c, std::ostream* os) { *os << c.stored; }

// The low byte is red, so decimal 255, "0xFF" and "$000000FF" all read as clRed; "$00123456" and
// "1193046" are the same value 0x123456, and "-1" reads as all bits set. Named system colours
// carry 0xFF in the high byte plus an index, as clBtnFace is 0xFF00000F.
const ColorReadCase kColorReadCases[] = {
    {"$000000FF", 0x0000FF, "clRed"},
    {"255", 0x0000FF, "clRed"},
    {"0xFF", 0x0000FF, "clRed"},
    {"clwhite", 0xFFFFFF, "clWhite"},
    {"CLBTNFACE", 0xFF00000F, "clBtnFace"},
    {"clDefault", 0x20000000, "clDefault"},
    {"clNone", 0x1FFFFFFF, "clNone"},
    {"cl3DDkShadow", 0xFF000015, "cl3DDkShadow"},
    {"clScrollBar", 0xFF000000, "clScrollBar"},
    {"$00123456", 0x123456, "$00123456"},
    {"1193046", 0x123456, "$00123456"},
    {"$abcdef", 0xABCDEF, "$00ABCDEF"},
    {"-1", 0xFFFFFFFF, "$FFFFFFFF"},
    {"$FF000050", 0xFF000050, "$FF000050"},
};

class ColorRead : public IniStoreTest, public testing::WithParamInterface<ColorReadCase> {};

TEST_P(ColorRead, ReadsAndWritesBackInTheStoredForm) {
  const ColorReadCase& c = GetParam();
  TIniStore store = StoreWith(c.stored);
  // clFuchsia appears in no row, so falling back to the default would show as a mismatch.
  const TColor color = store.ReadColor("s", "k", clFuchsia);
  EXPECT_EQ(color, c.color);
  store.WriteColor("s", "k", color);
  EXPECT_EQ(store.ReadString("s", "k", ""), c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorRead, testing::ValuesIn(kColorReadCases));

TEST_F(IniStoreTest, ColorThatIsNeitherIdentifierNorIntegerRaisesWithTheText) {
  // (line in the file, text the message names)
  const std::pair<std::string, std::string> cases[] = {
      {"red", "red"}, {"", ""}, {"$FFFFFFFFF", "$FFFFFFFFF"}, {"\"12 \"", "12 "}};
  for (const auto& [stored, named] : cases) {
    const TIniStore store = StoreWith(stored);
    try {
      (void)store.ReadColor("s", "k", clBlack);
      ADD_FAILURE() << "no error for " << stored;
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + named + "' is not a valid integer value");
    }
  }
}

// A missing key or missing file gives the default unchanged, even a system-colour value.
TEST_F(IniStoreTest, MissingColourGivesTheDefault) {
  const TIniStore store = StoreWith("1");
  EXPECT_EQ(store.ReadColor("s", "other", 0x123456), 0x123456u);
  EXPECT_EQ(store.ReadColor("s", "other", 0xFF00000F), 0xFF00000Fu);
  EXPECT_EQ(TIniStore(dir_.File("none.ini")).ReadColor("s", "k", clWhite), clWhite);
}

// ---- flags and integers ----

struct NumberCase {
  const char* stored;  // nullptr: the key is missing
  std::int32_t integerWithDefault7;
  bool flagWithDefaultTrue;
  bool flagWithDefaultFalse;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << (c.stored ? c.stored : "(missing)"); }

// Hex takes "0x", "0X" or "$"; surrounding blanks and quotes are removed; anything that is not a
// whole 32-bit integer, including a bare "0x" and 2147483648, one past INT32_MAX, gives the
// default 7. ReadBool gives true for any nonzero integer and false for 0, else its own default, so
// the flag columns differ only where the integer fell back to 7.
const NumberCase kNumberCases[] = {
    {"1", 1, true, true},
    {"0", 0, false, false},
    {"2", 2, true, true},
    {"-1", -1, true, true},
    {"0x1", 1, true, true},
    {"0x10", 16, true, true},
    {"0X10", 16, true, true},
    {"$10", 16, true, true},
    {"  12  ", 12, true, true},
    {"\"5\"", 5, true, true},
    {"yes", 7, true, false},
    {"", 7, true, false},
    {"0x", 7, true, false},
    {"1 2", 7, true, false},
    {"2147483648", 7, true, false},
    {nullptr, 7, true, false},
};

class NumberRead : public IniStoreTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRead, GivesTheValueOrTheDefault) {
  const NumberCase& c = GetParam();
  // A missing-key case still needs a file, so it writes "1" under k and reads the key "missing"
  // instead.
  const TIniStore store = c.stored ? StoreWith(c.stored) : StoreWith("1");
  const char* key = c.stored ? "k" : "missing";
  EXPECT_EQ(store.ReadInteger("s", key, 7), c.integerWithDefault7);
  EXPECT_EQ(store.ReadBool("s", key, true), c.flagWithDefaultTrue);
  EXPECT_EQ(store.ReadBool("s", key, false), c.flagWithDefaultFalse);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberRead, testing::ValuesIn(kNumberCases));

TEST_F(IniStoreTest, IntegersAndFlagsAreWrittenAsDecimal) {
  TIniStore store(path_);
  // Spelled as -2147483647 - 1 because 2147483648 does not fit an int, so the plain literal would
  // be a wider type negated.
  store.WriteInteger("s", "neg", -2147483647 - 1);
  store.WriteInteger("s", "pos", 16);
  store.WriteBool("s", "yes", true);
  store.WriteBool("s", "no", false);
  // Keys follow their section in write order, each with a CRLF end; flags are stored as 1 and 0.
  EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nneg=-2147483648\r\npos=16\r\nyes=1\r\nno=0\r\n");
  EXPECT_EQ(store.ReadInteger("s", "neg", 0), INT32_MIN);
}

// ---- text ----

TEST_F(IniStoreTest, SectionAndKeyIgnoreLetterCase) {
  TIniStore store(path_);
  store.WriteString("FONT", "SIZE", "12");
  EXPECT_EQ(store.ReadInteger("font", "size", 0), 12);
  // A write under another letter case changes the existing line's value but keeps the first
  // spelling of section and key.
  store.WriteString("Font", "Size", "14");
  EXPECT_EQ(ReadFileBytes(path_), "[FONT]\r\nSIZE=14\r\n");
}

// An existing key with an empty value gives "", not the default; only a missing key, section or
// file gives the default.
TEST_F(IniStoreTest, EmptyValueIsNotTheDefault) {
  const TIniStore store = StoreWith("");
  EXPECT_EQ(store.ReadString("s", "k", "default"), "");
  EXPECT_EQ(store.ReadString("s", "missing", "default"), "default");
  EXPECT_EQ(store.ReadString("missing", "k", "default"), "default");
  EXPECT_EQ(TIniStore(dir_.File("none.ini")).ReadString("s", "k", "default"), "default");
}

// Reads are cut at 2047 characters while the file keeps all 3000, so reading a value and writing
// it back would shorten it.
TEST_F(IniStoreTest, LongValueIsReadCutTo2047Characters) {
  TIniStore store(path_);
  store.WriteString("s", "k", std::string(3000, 'a'));
  EXPECT_EQ(store.ReadString("s", "k", ""), std::string(2047, 'a'));
  EXPECT_NE(ReadFileBytes(path_).find(std::string(3000, 'a')), std::string::npos);
}

// Keys compare as text ignoring case, not as numbers, so "065" is not "65" and "066" is not "66";
// ReadSectionKeys keeps the file's spelling and order.
TEST_F(IniStoreTest, KeyTestComparesTextIgnoringCase) {
  WriteFileBytes(path_, "[RUSSIAN_CHARSET]\n65=192\n066=193\nAbc=1\n");
  const TIniStore store(path_);
  EXPECT_TRUE(store.ValueExists("russian_charset", "65"));
  EXPECT_FALSE(store.ValueExists("RUSSIAN_CHARSET", "065"));
  EXPECT_FALSE(store.ValueExists("RUSSIAN_CHARSET", "66"));
  EXPECT_TRUE(store.ValueExists("RUSSIAN_CHARSET", "ABC"));
  EXPECT_FALSE(store.ValueExists("OEM_CHARSET", "65"));
  EXPECT_EQ(store.ReadSectionKeys("russian_charset"), (std::vector<std::string>{"65", "066", "Abc"}));
}

// Section names come back as raw bytes in file order; a missing file gives an empty list rather
// than an error.
TEST_F(IniStoreTest, SectionListInFileOrderAndEmptyWithoutFile) {
  WriteFileBytes(path_, "[English]\nx=1\n[\xD0\xF3\xF1\xF1\xEA\xE8\xE9]\ny=2\n[Deutsch]\n");
  EXPECT_EQ(TIniStore(path_).ReadSections(),
            (std::vector<std::string>{"English", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "Deutsch"}));
  EXPECT_TRUE(TIniStore(dir_.File("none.ini")).ReadSections().empty());
}

TEST_F(IniStoreTest, WrittenFileReadsBackAsWrittenAndCyrillicStaysWindows1251) {
  // "Русский" and "Ошибка: файл не найден" in Windows-1251.
  const std::string russian = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9";
  const std::string message = "\xCE\xF8\xE8\xE1\xEA\xE0: \xF4\xE0\xE9\xEB \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED";
  // A new file: CRLF line ends, sections in the order first written, the colour in "$" hex form
  // and the flag as 1.
  const std::string path = dir_.File("new-folder-file.ini");
  {
    TIniStore store(path);
    store.WriteString("lang", "Language", russian);
    store.WriteString(russian, "msg", message);
    store.WriteInteger("font", "size", 48);
    store.WriteColor("font", "color", 0x00123456);
    store.WriteBool("font", "bold", true);
  }
  const TIniStore store(path);
  EXPECT_EQ(store.ReadString("lang", "Language", ""), russian);
  EXPECT_EQ(store.ReadString(russian, "msg", ""), message);
  EXPECT_EQ(store.ReadInteger("font", "size", 0), 48);
  EXPECT_EQ(store.ReadColor("font", "color", 0), 0x00123456u);
  EXPECT_TRUE(store.ReadBool("font", "bold", false));
  EXPECT_EQ(ReadFileBytes(path), "[lang]\r\nLanguage=" + russian + "\r\n[" + russian + "]\r\nmsg=" + message +
                                     "\r\n[font]\r\nsize=48\r\ncolor=$00123456\r\nbold=1\r\n");
}

// The second read sees the hand edit, and the later write starts from the edited text, so k=2
// survives.
TEST_F(IniStoreTest, HandEditBetweenTwoReadsIsSeen) {
  TIniStore store = StoreWith("1");
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 1);
  WriteFileBytes(path_, "[s]\r\nk=2\r\n");
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 2);
  store.WriteString("s", "j", "x");
  EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=2\r\nj=x\r\n");
}

// The file mixes LF and CRLF ends and holds a comment, a line without "=", a blank line, a
// repeated [main], a NUL byte, a 100000-character line and no final line end. "MAIN" matches the
// first [main] only; the new key in [last] is joined with a line break and the file still ends
// without one.
TEST_F(IniStoreTest, RewriteKeepsEveryUntouchedLineByteForByte) {
  // The length 8 keeps the NUL byte, where a plain literal would end the string.
  const std::string before = std::string("; settings\n[main]\r\nkey=old\r\nno equals here\n\n[main]\nkey=dup\n") +
                             std::string("nul=a\0b\n", 8) + std::string(100000, 'L') + "\n[last]\nx=1";
  WriteFileBytes(path_, before);
  TIniStore store(path_);
  store.WriteString("MAIN", "key", "new");
  store.WriteString("last", "y", "2");
  const std::string expected = std::string("; settings\n[main]\r\nkey=new\r\nno equals here\n\n[main]\nkey=dup\n") +
                               std::string("nul=a\0b\n", 8) + std::string(100000, 'L') + "\n[last]\nx=1\ny=2";
  EXPECT_EQ(ReadFileBytes(path_), expected);
}

// ---- the file itself ----

TEST_F(IniStoreTest, MissingFileIsCreatedWithTheUsualPermissions) {
  TIniStore store(path_);
  store.WriteString("s", "k", "v");
  EXPECT_EQ(ReadFileBytes(path_), "[s]\r\nk=v\r\n");
  // Only owner read and write are required, so any umask that keeps them passes.
  const auto perms = fs::status(path_).permissions();
  EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

// The mode, 0640 here, must survive the write exactly, and no other entry, such as a temporary
// copy, may remain in the folder.
TEST_F(IniStoreTest, WriteKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteFileBytes(path_, "[s]\nk=1\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TIniStore store(path_);
  store.WriteString("s", "k", "2");
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

// The path stays a link while the file it points to gets the new value, its LF line ends kept.
TEST_F(IniStoreTest, WriteThroughSymbolicLinkReplacesTheTarget) {
  const std::string target = dir_.File("real.ini");
  WriteFileBytes(target, "[s]\nk=1\n");
  fs::create_symlink(target, path_);
  TIniStore store(path_);
  store.WriteString("s", "k", "2");
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFileBytes(target), "[s]\nk=2\n");
}

// Reads still work on a read-only file; the first write raises with the path and the system's
// message and leaves the bytes as they were.
TEST_F(IniStoreTest, ReadOnlyFileFailsAtTheFirstWriteWithItsPath) {
  WriteFileBytes(path_, "[s]\nk=1\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TIniStore store(path_);
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 1);
  try {
    store.WriteString("s", "k", "2");
    ADD_FAILURE() << "no error";
  } catch (const EIniFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path_ + ": Permission denied");
  }
  EXPECT_EQ(ReadFileBytes(path_), "[s]\nk=1\n");
}

TEST_F(IniStoreTest, MissingFolderFolderPathOrUnreadableFileFailsWithThePathAndTheCause) {
  const std::string unreadable = dir_.File("unreadable.ini");
  WriteFileBytes(unreadable, "[s]\nk=1\n");
  fs::permissions(unreadable, fs::perms::owner_write);
  const bool readsAnyway = ::access(unreadable.c_str(), R_OK) == 0;  // a privileged user
  // A missing parent folder, a path that is itself a folder, and a file with write but no read
  // permission, each failing with the system's text for its cause; the last still fails on a
  // write.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir_.File("no-such-folder/settings.ini"), "No such file or directory"},
      {dir_.Path().string(), "Is a directory"},
      {unreadable, "Permission denied"},
  };
  for (const auto& [path, cause] : cases) {
    if (path == unreadable && readsAnyway) {
      continue;
    }
    TIniStore store(path);
    try {
      store.WriteBool("s", "k", true);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EIniFileError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": " + cause);
    }
  }
}

// ---- batches: many writes, one replacement ----

struct BatchStartCase {
  const char* name;
  const char* start;  // nullptr: no file
};

void PrintTo(const BatchStartCase& c, std::ostream* os) { *os << c.name; }

// The writes of a close: the window-state record, then the settings, some
// keys in another letter case than the file's, one key twice, a value with a
// line break (written as a blank) and Windows-1251 text.
struct KeyWrite {
  const char* section;
  const char* key;
  const char* value;
};

// "font" "size" is written twice, last as "SIZE" with 14, and "COMMON" meets "common", so the
// batch must fold letter case like single writes. The CRLF in the edging value becomes two blanks,
// as the EveryValueThereAlready start shows.
const KeyWrite kCloseWrites[] = {
    {"frmMainFormState", "Maximized", "0"}, {"frmMainFormState", "Left", "100"},
    {"frmMainFormState", "Top", "50"},      {"frmMainFormState", "Saved", "1"},
    {"save", "dir", "/home/u/out"},         {"font", "size", "12"},
    {"font", "name", "DejaVu Sans"},        {"font", "color", "clBlack"},
    {"common", "lang", "\xF0\xF3\xF1\xF1\xEA\xE8\xE9"},
    {"COMMON", "Codes", "32-126,168"},      {"save", "NameFormat", "%04X"},
    {"font", "SIZE", "14"},                 {"edging", "width", "1\r\n[x]"},
};

// Starts with no file, an empty file, comments and other sections in odd letter case, every final
// value already present, and repeated sections with no final line end; the batch must match
// one-by-one writes from each.
const BatchStartCase kBatchStarts[] = {
    {"NoFile", nullptr},
    {"EmptyFile", ""},
    {"CommentsOtherSectionsAndOddCase",
     "; kept\n[Other]\nx=1\n\n[FONT]\nSize=9\n; in the section\nName=Old\n\n[frmmainformstate]\nLEFT=7\n"},
    {"EveryValueThereAlready",
     "[frmMainFormState]\r\nMaximized=0\r\nLeft=100\r\nTop=50\r\nSaved=1\r\n[save]\r\ndir=/home/u/out\r\n"
     "NameFormat=%04X\r\n[font]\r\nsize=14\r\nname=DejaVu Sans\r\ncolor=clBlack\r\n[common]\r\n"
     "lang=\xF0\xF3\xF1\xF1\xEA\xE8\xE9\r\ncodes=32-126,168\r\n[edging]\r\nwidth=1  [x]\r\n"},
    {"DuplicatesAndNoLastLineEnd", "[font]\nsize=1\n[font]\nsize=2\n[save]\ndir=/old"},
};

class IniBatchTest : public IniStoreTest, public testing::WithParamInterface<BatchStartCase> {
 protected:
  // Leaves the path absent for the NoFile case; it is called for both paths so the two stores
  // begin alike.
  void Start(const std::string& path) const {
    if (GetParam().start != nullptr) {
      WriteFileBytes(path, GetParam().start);
    }
  }
};

TEST_P(IniBatchTest, WritesTheFileOnceWithTheBytesOfTheWritesOneByOne) {
  const std::string oneByOnePath = dir_.File("one-by-one.ini");
  Start(oneByOnePath);
  TIniStore oneByOne(oneByOnePath);
  for (const KeyWrite& write : kCloseWrites) {
    oneByOne.WriteString(write.section, write.key, write.value);
  }
  // Every single write replaces the file, 13 in all, even when the start already holds every
  // value.
  ASSERT_EQ(oneByOne.FileWrites(), static_cast<int>(std::size(kCloseWrites)));

  Start(path_);
  const std::string before = ReadFileBytes(path_);
  TIniStore store(path_);
  {
    TIniBatch batch(store);
    for (const KeyWrite& write : kCloseWrites) {
      store.WriteString(write.section, write.key, write.value);
      EXPECT_TRUE(store.ValueExists(write.section, write.key)) << write.key;  // reads see the batch
    }
    // Reads inside the batch see the later "SIZE" write of 14, while the file and the write count
    // stay untouched until Commit.
    EXPECT_EQ(store.ReadInteger("font", "size", 0), 14);
    EXPECT_EQ(ReadFileBytes(path_), before);
    EXPECT_EQ(store.FileWrites(), 0);
    batch.Commit();
  }
  EXPECT_EQ(store.FileWrites(), 1);
  EXPECT_EQ(ReadFileBytes(path_), ReadFileBytes(oneByOnePath));
}

INSTANTIATE_TEST_SUITE_P(Starts, IniBatchTest, testing::ValuesIn(kBatchStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// An inner batch adds its writes to the outer one, and only the outer Commit replaces the file. A
// batch left without Commit drops its writes, and an empty committed batch writes nothing.
TEST_F(IniStoreTest, ANestedBatchJoinsTheOuterOneAndAnUncommittedBatchWritesNothing) {
  WriteFileBytes(path_, "[s]\nk=1\n");
  TIniStore store(path_);
  {
    TIniBatch outer(store);
    store.WriteString("s", "a", "1");
    {
      TIniBatch inner(store);
      store.WriteString("s", "b", "2");
      inner.Commit();
    }
    EXPECT_EQ(ReadFileBytes(path_), "[s]\nk=1\n");
    EXPECT_EQ(store.ReadString("s", "b", ""), "2");
    outer.Commit();
  }
  EXPECT_EQ(ReadFileBytes(path_), "[s]\nk=1\na=1\nb=2\n");
  EXPECT_EQ(store.FileWrites(), 1);
  {
    TIniBatch dropped(store);
    store.WriteString("s", "c", "3");
  }
  EXPECT_EQ(ReadFileBytes(path_), "[s]\nk=1\na=1\nb=2\n");
  EXPECT_EQ(store.ReadString("s", "c", "none"), "none");
  {
    TIniBatch empty(store);
    empty.Commit();
  }
  EXPECT_EQ(store.FileWrites(), 1);
}

// A write in a batch fails where it would fail alone, so a caller stops at
// the same key; a failure that only the write itself meets comes at Commit.
TEST_F(IniStoreTest, ABatchFailsAtTheFirstWriteOrAtCommitAndKeepsTheFile) {
  const std::string original = "[s]\nk=1\n";
  const std::string expected = "Unable to write to " + path_ + ": Permission denied";
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  WriteFileBytes(path_, original);
  fs::permissions(path_, readOnly);
  TIniStore store(path_);
  {
    TIniBatch batch(store);
    try {
      store.WriteString("s", "k", "2");
      ADD_FAILURE() << "no error at the write";
    } catch (const EIniFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    batch.Commit();  // nothing was written into the batch
  }
  // The failed write was never added, so the committed batch had nothing to write and the count
  // stays 0.
  EXPECT_EQ(store.FileWrites(), 0);

  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  {
    TIniBatch batch(store);
    store.WriteString("s", "k", "2");
    // Making the file read-only after the write but before Commit gives the failure only Commit
    // meets; afterwards the file and reads still hold k=1.
    fs::permissions(path_, readOnly);
    try {
      batch.Commit();
      ADD_FAILURE() << "no error at Commit";
    } catch (const EIniFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
  }
  EXPECT_EQ(ReadFileBytes(path_), original);
  EXPECT_EQ(store.ReadString("s", "k", ""), "1");
}

// Only the last path part's extension is replaced, so a dot in a folder name such as "v1.2" is
// left alone and "a.b.exe" loses only ".exe".
TEST(IniPathFor, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(IniPathFor("/opt/glyphory/Glyphory"), "/opt/glyphory/Glyphory.ini");
  EXPECT_EQ(IniPathFor("/opt/glyphory/Glyphory.bin"), "/opt/glyphory/Glyphory.ini");
  EXPECT_EQ(IniPathFor("/opt/v1.2/Glyphory"), "/opt/v1.2/Glyphory.ini");
  EXPECT_EQ(IniPathFor("a.b.exe"), "a.b.ini");
}

// ---- reads of files that change, and of large files ----

TEST_F(IniStoreTest, HandEditOfTheSameSizeBetweenTwoReadsIsSeen) {
  const TIniStore store = StoreWith("1");
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 1);
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 1);
  WriteFileBytes(path_, "[s]\r\nk=2\r\n");  // same size, same file, rewritten in place
  // Moving the modification time a second forward marks the same-sized rewrite as changed; after
  // removal the read gives the default, not the old value.
  fs::last_write_time(path_, fs::last_write_time(path_) + std::chrono::seconds(1));
  EXPECT_EQ(store.ReadInteger("s", "k", 0), 2);
  fs::remove(path_);
  EXPECT_EQ(store.ReadInteger("s", "k", 7), 7);
}

// After a write the store reads the new file, as does a second store on the same path; the key
// list keeps the file's spelling "k" though it was tested as "K".
TEST_F(IniStoreTest, ReplacedFileIsReadAgainAndAnotherStoreSeesTheSameText) {
  TIniStore store = StoreWith("1");
  EXPECT_TRUE(store.ValueExists("s", "K"));
  store.WriteString("s", "other", "x");
  EXPECT_EQ(TIniStore(path_).ReadString("s", "other", ""), "x");
  EXPECT_EQ(store.ReadSectionKeys("s"), (std::vector<std::string>{"k", "other"}));
}

// The first spelling and first value win: "KEY5=again" does not replace key5's "5", and "[big]" is
// not listed again by ReadSections.
TEST_F(IniStoreTest, ManyKeysAndSectionsKeepTheFirstSpellingAndFirstValue) {
  std::string text = "[Big]\n";
  for (int i = 0; i < 100000; ++i) {
    text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  text += "KEY5=again\n[big]\nlater=1\n[Second]\n";
  WriteFileBytes(path_, text);
  const TIniStore store(path_);
  EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"Big", "Second"}));
  EXPECT_EQ(store.ReadSectionKeys("BIG").size(), 100000u);
  EXPECT_TRUE(store.ValueExists("big", "Key99999"));
  EXPECT_FALSE(store.ValueExists("big", "later"));  // only the first section of a name is read
  EXPECT_EQ(store.ReadString("big", "key5", ""), "5");
}

}  // namespace
}  // namespace glyphory
