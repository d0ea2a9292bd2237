// The window's Unicode and name controls: the UNICODE charset item, the code
// list from a text file, the missing-glyph check box and the PNG name format.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "batch/stop_flag.h"
#include "settings/ini_store.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

// Every test starts from a main window already opened on the DejaVu Sans face, so each test only
// picks a charset or fills fields before checking the window's options or dialogs.
class UnicodeWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    // The settings must be on disk before Open, because the window's start-up sequence reads them.
    WriteSettings("[font]\nname=DejaVu Sans\n");
    Open();
  }
  void ChooseCharset(const char* name) {
    auto* charsets = Find<QComboBox>("cbCharset");
    // findText gives -1 for a name the list lacks, which would leave the combo box with no current
    // item.
    charsets->setCurrentIndex(charsets->findText(QString::fromLatin1(name)));
  }
  // Queues the path as the picker's one reply, so the button reads that file; returns the field as
  // the button leaves it.
  QString FillCodesFrom(const std::string& bytes) {
    WriteFileBytes(folder + "text.txt", bytes);
    dialogs.textFileReplies << QString::fromStdString(folder + "text.txt");
    Find<QPushButton>("btCodesFrom")->click();
    return Find<QLineEdit>("edCodes")->text();
  }
};

TEST_F(UnicodeWindowTest, UnicodeIsTheLastCharsetAndMakesCodesCodePoints) {
  // Index 18 is UNICODE, the last of the charset items.
  EXPECT_EQ(Find<QComboBox>("cbCharset")->itemText(18), QStringLiteral("UNICODE"));
  ChooseCharset("UNICODE");
  EXPECT_EQ(window->Options().kind, CodeKind::CodePoint);
  // UNICODE draws with DEFAULT_CHARSET and names the run "UNICODE".
  EXPECT_EQ(window->FontRecord().lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(window->Options().charsetName, "UNICODE");
  ChooseCharset("RUSSIAN_CHARSET");
  EXPECT_EQ(window->Options().kind, CodeKind::Byte);
}

TEST_F(UnicodeWindowTest, TheButtonFillsTheCodeFieldWithTheFoldedList) {
  ChooseCharset("UNICODE");
  // The leading UTF-8 byte order mark and CR LF give no codes, and a, b, c are folded to 97-99
  // with the second a and b dropped. Ж and 中 become $416 and $4E2D, since under UNICODE each code
  // is a code point.
  EXPECT_EQ(FillCodesFrom("\xEF\xBB\xBF" "abcab\r\nЖ中"), QStringLiteral("97-99,$416,$4E2D"));
  ChooseCharset("RUSSIAN_CHARSET");
  // Under RUSSIAN_CHARSET each code is a Windows-1251 byte, so Ж is 198.
  EXPECT_EQ(FillCodesFrom("abcЖ"), QStringLiteral("97-99,198"));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(UnicodeWindowTest, AFileThatGivesNoListKeepsTheFieldAndSaysWhy) {
  ChooseCharset("RUSSIAN_CHARSET");
  const QString before = Find<QLineEdit>("edCodes")->text();
  // 中 has no Windows-1251 byte, so the field keeps its text and one error names the character.
  EXPECT_EQ(FillCodesFrom("Ж中"), before);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("'中' (U+4E2D)"))) << dialogs.errors.front().toStdString();
  // Byte 0xFF cannot occur in UTF-8; the error gives its offset, 2.
  EXPECT_EQ(FillCodesFrom("ab\xFF"), before);
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(dialogs.errors.back().contains(QStringLiteral("byte offset 2")));
  // Both queued replies are used up, so the picker gives no file and no further error is recorded.
  Find<QPushButton>("btCodesFrom")->click();  // a cancelled picker changes nothing
  EXPECT_EQ(dialogs.errors.size(), 2);
}

TEST_F(UnicodeWindowTest, AFolderOrAFifoIsRefusedWithoutWaiting) {
  const QString before = Find<QLineEdit>("edCodes")->text();
  ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
  // The FIFO is the first reply and the folder the second, so each click refuses one of them.
  dialogs.textFileReplies << QString::fromStdString(folder + "fifo") << QString::fromStdString(folder);
  Find<QPushButton>("btCodesFrom")->click();  // would wait for a writer if it opened the FIFO
  Find<QPushButton>("btCodesFrom")->click();
  EXPECT_EQ(Find<QLineEdit>("edCodes")->text(), before);
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("fifo: not a regular file")))
      << dialogs.errors.front().toStdString();
}

TEST_F(UnicodeWindowTest, ControlsFeedTheRunAndAreSavedOnlyOnceSet) {
  EXPECT_FALSE(window->Options().skipMissing);
  EXPECT_EQ(window->Options().pngNameFormat, "%d");
  window->close();
  // Options left at their defaults (false and "%d") are not written when the window closes.
  EXPECT_FALSE(TIniStore(SettingsPath()).ValueExists("common", "SkipMissing"));
  EXPECT_FALSE(TIniStore(SettingsPath()).ValueExists("save", "NameFormat"));

  Open();
  Find<QCheckBox>("cbSkipMissing")->setChecked(true);
  Find<QLineEdit>("edPngNameFormat")->setText(QStringLiteral("%04X"));
  EXPECT_TRUE(window->Options().skipMissing);
  EXPECT_EQ(window->Options().pngNameFormat, "%04X");
  window->close();
  const TIniStore stored(SettingsPath());
  EXPECT_TRUE(stored.ReadBool("common", "SkipMissing", false));
  // Once set, both options are stored and come back when the window opens again.
  EXPECT_EQ(stored.ReadString("save", "NameFormat", ""), "%04X");

  Open();
  EXPECT_TRUE(Find<QCheckBox>("cbSkipMissing")->isChecked());
  EXPECT_EQ(Find<QLineEdit>("edPngNameFormat")->text(), QStringLiteral("%04X"));
}

// The face button fills the field with every character of the face, under
// the charset chosen.
TEST_F(UnicodeWindowTest, TheFaceButtonFillsTheFieldWithTheFacesCharacters) {
  ChooseCharset("RUSSIAN_CHARSET");
  Find<QPushButton>("btCodesFromFace")->click();
  EXPECT_EQ(Find<QLineEdit>("edCodes")->text(), QStringLiteral("32-126,128-151,153-255"));
  ChooseCharset("UNICODE");
  Find<QPushButton>("btCodesFromFace")->click();
  EXPECT_TRUE(Find<QLineEdit>("edCodes")->text().startsWith(QStringLiteral("32-126,160-"))) << Find<QLineEdit>("edCodes")->text().toStdString();
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A list past the whole code space is refused before the run, in one box
// that names the limit; the whole code space itself is a list like another.
TEST_F(UnicodeWindowTest, AListPastTheWholeCodeSpaceIsRefusedInOneBoxThatSaysTheLimit) {
  ChooseCharset("UNICODE");
  // 0-$10FFFF is 1114112 codes, and 65 adds one more, giving 1114113, one past the limit of
  // 1114112.
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("0-$10FFFF,65"));
  Find<QPushButton>("bbtStart")->click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("1114113"))) << dialogs.errors.front().toStdString();
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("1114112"))) << dialogs.errors.front().toStdString();
  EXPECT_TRUE(dialogs.messages.isEmpty());

  Find<QLineEdit>("edCodes")->setText(QStringLiteral("$20-$10FFFF"));
  // The stop flag is set on the next turn of the event loop, so the run of the whole code space
  // stops after its first code. The error count stays at one, which shows that the list at the
  // limit passed the check.
  QTimer::singleShot(0, [] { StopRequested = true; });  // the first code is enough
  Find<QPushButton>("bbtStart")->click();
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
}  // namespace glyphory::test
