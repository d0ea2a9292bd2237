// The fallback page: its list is built with the buttons, kept in the
// settings, and drives the export.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <set>
#include <string>

#include "settings/ini_store.h"
#include "ui/fallback_list.h"
#include "ui/progress_bar.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

const char* const kSerifFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

class FallbackWindowTest : public WindowTest {
 protected:
  void OpenWithOutput() {
    WriteSettings("[font]\nname=DejaVu Sans\ncharset=18\n[save]\ndir=" + out + "\n");
    Open();
  }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  [[nodiscard]] QString Entries() const { return Find<TFallbackList>("lwFallbacks")->Text(); }

  std::string out = dir.File("out");
};

TEST_F(FallbackWindowTest, TheButtonsAddMoveAndRemoveEntries) {
  OpenWithOutput();
  auto* faces = Find<QComboBox>("cbFallbackFace");
  faces->setCurrentIndex(faces->findText(QStringLiteral("Droid Sans Fallback")));
  ASSERT_GE(faces->currentIndex(), 0);
  Click("btFallbackAdd");
  Click("btFallbackAdd");  // listed already: not added twice
  dialogs.fontFileReplies << QString::fromLatin1(kSerifFile);
  Click("btFallbackFile");
  EXPECT_EQ(Entries(), QStringLiteral("Droid Sans Fallback|") + QString::fromLatin1(kSerifFile));
  Click("btFallbackUp");  // the file, selected as it was added, goes first
  EXPECT_EQ(Entries(), QString::fromLatin1(kSerifFile) + QStringLiteral("|Droid Sans Fallback"));
  Click("btFallbackUp");  // at the top already
  Click("btFallbackDown");
  EXPECT_EQ(Entries(), QStringLiteral("Droid Sans Fallback|") + QString::fromLatin1(kSerifFile));
  Click("btFallbackRemove");
  EXPECT_EQ(Entries(), QStringLiteral("Droid Sans Fallback"));
  dialogs.fontFileReplies << QStringLiteral("/tmp/a|b.ttf");  // the settings could not keep it
  Click("btFallbackFile");
  EXPECT_EQ(Entries(), QStringLiteral("Droid Sans Fallback"));
  EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(FallbackWindowTest, TheListIsKeptAndDrawsWhatTheMainFaceLacks) {
  OpenWithOutput();
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("65,20013"));
  Find<TFallbackList>("lwFallbacks")->SetText(QStringLiteral("Droid Sans Fallback"));
  Find<QPushButton>("bbtStart")->click();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  EXPECT_TRUE(fs::exists(out + "/2113.png"));
  EXPECT_TRUE(fs::exists(out + "/" + std::to_string(20013 + 2048) + ".png"));
  const std::string note = Find<TProgressBar>("pbOper")->Note().toStdString();
  EXPECT_NE(note.find("Droid Sans Fallback: 1"), std::string::npos) << note;
  window->close();
  const TIniStore stored(SettingsPath());
  EXPECT_EQ(stored.ReadString("font", "Fallbacks", ""), "Droid Sans Fallback");
}

// An emoji sequence of a text file is one entry of the code field; the face
// that shapes it into one glyph draws it into a file named by its code points.
// A descriptor in the files layout leaves it out and the end-of-run line says
// so; the atlas layout refuses the list before anything is written.
TEST_F(FallbackWindowTest, ASequenceIsOneFileAndTheAtlasRefusesIt) {
  const std::string face = dir.File("sequences.ttf");
  WriteSequenceFont(face);
  WriteSettings("[font]\nname=DejaVu Sans\ncharset=18\nFallbacks=" + face + "\n[save]\ndir=" + out +
                "\n[metrics]\nFormat=1\nLayout=0\n");
  Open();
  WriteFileBytes(dir.File("text.txt"), "A👩‍🌾");
  dialogs.textFileReplies << QString::fromStdString(dir.File("text.txt"));
  Find<QPushButton>("btCodesFrom")->click();
  EXPECT_EQ(Find<QLineEdit>("edCodes")->text(), QStringLiteral("65,$1F469+$200D+$1F33E"));
  Find<QPushButton>("bbtStart")->click();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  EXPECT_EQ(FilesIn(out), (std::set<std::string>{"2113.png", "1f469-200d-1f33e.png", "font.fnt"}));
  const std::string note = Find<TProgressBar>("pbOper")->Note().toStdString();
  EXPECT_NE(note.find("последовательностей эмодзи только в файлах (без описания): 1"), std::string::npos) << note;

  // The refused run leaves the folder as it was, the earlier descriptor too.
  Find<QComboBox>("cbFntLayout")->setCurrentIndex(1);
  Find<QPushButton>("bbtStart")->click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("1 последовательностей эмодзи")))
      << dialogs.errors.front().toStdString();
  EXPECT_EQ(FilesIn(out), (std::set<std::string>{"2113.png", "1f469-200d-1f33e.png", "font.fnt"}));
}

}  // namespace
}  // namespace glyphory::test
