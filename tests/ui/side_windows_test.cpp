// The log window and the about window as the main window opens them.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_output.h"
#include "platform/log_sink.h"
#include "settings/ini_store.h"
#include "ui/about_window.h"
#include "ui/form_placement.h"
#include "ui/log_window.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

int TopLevelCount(const char* objectName) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return static_cast<int>(std::count_if(windows.begin(), windows.end(), [&](const QWidget* widget) {
    return widget->objectName() == QLatin1String(objectName);
  }));
}

void FinishDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Counts how often a file is put in place in a folder. The program's writer
// replaces a file by renaming a complete temporary file, named after it and
// unique, onto it, so each write of an INI key is one such rename. (The
// renames are counted by their temporary names: the system merges identical
// events that follow each other, as the arrivals under the final name are.)
class WriteCounter {
 public:
  explicit WriteCounter(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM), 0);
  }
  ~WriteCounter() { ::close(fd_); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;

  // The writes of `name` since the counter was made.
  int Writes(const std::string& name) {
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    ssize_t length = 0;
    while ((length = ::read(fd_, buffer.data(), buffer.size())) > 0) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if (event->len > 0) {
          moved_.emplace_back(event->name);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return static_cast<int>(std::count_if(moved_.begin(), moved_.end(), [&](const std::string& moved) {
      return moved.starts_with(TempPrefix(name));
    }));
  }

 private:
  static std::string TempPrefix(const std::string& name) { return "." + name + std::string(kTempFileMarker); }

  int fd_;
  std::vector<std::string> moved_;  // the names moved away from, in order
};

class SideWindowsTest : public WindowTest {
 protected:
  void TearDown() override {
    window.reset();
    FinishDeletions();
  }
  // Renders the preview: the glyph image's passes log their progress.
  void RenderPreview() {
    Find<QGroupBox>("gbPreview")->setChecked(false);
    Find<QGroupBox>("gbPreview")->setChecked(true);
  }
  [[nodiscard]] std::string LogIni() const { return folder + "log.ini"; }

  // Ends the program as the user does: the main window is closed, the event
  // loop returns, and the program's end destroys the main window.
  void CloseAndEndTheProgram() {
    bool stillRunning = false;
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer::singleShot(5000, window.get(), [&] {
      stillRunning = true;
      QCoreApplication::quit();
    });
    QApplication::exec();
    EXPECT_FALSE(stillRunning);
    window.reset();
  }
};

TEST_F(SideWindowsTest, LogOnOpensTheLogWindowAtItsDesignPlaceAndItsRecordIsWrittenAtTheEnd) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n");
  Open();
  const TfrmLog* log = LogWindow();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isVisible());
  // The 800 x 600 test screen has no room beside the main window, so the
  // design placement holds (fitted into the screen).
  const QRect expected =
      FitInside(QRect(507, 663, 626, 168), QGuiApplication::primaryScreen()->availableGeometry());
  EXPECT_EQ(log->frameGeometry(), expected);
  EXPECT_FALSE(fs::exists(LogIni()));

  window->close();  // closing saves the main window's settings, not the log's record
  EXPECT_FALSE(fs::exists(LogIni()));
  window.reset();
  EXPECT_EQ(LogWindow(), nullptr);
  EXPECT_EQ(ReadFileBytes(LogIni()), "[frmLogFormState]\r\nMaximized=0\r\nLeft=" + std::to_string(expected.left()) +
                                         "\r\nTop=" + std::to_string(expected.top()) +
                                         "\r\nWidth=626\r\nHeight=168\r\nSaved=1\r\n");
  EXPECT_TRUE(dialogs.errorMessages.isEmpty());
}

// The log window has no close button, so it must not keep the program
// running once the main window has closed.
TEST_F(SideWindowsTest, ClosingTheMainWindowEndsTheProgramWhileTheLogWindowIsOpen) {
  WriteSettings("[common]\nlog=1\n");
  Open();
  ASSERT_NE(LogWindow(), nullptr);
  bool stillRunning = false;
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  QTimer::singleShot(5000, window.get(), [&] {
    stillRunning = true;
    QCoreApplication::quit();
  });
  QApplication::exec();
  EXPECT_FALSE(stillRunning);
  EXPECT_EQ(LogWindow(), nullptr);  // the program's end destroys it, which writes its record
  EXPECT_TRUE(fs::exists(LogIni()));
}

// The record is saved once, when the log window is destroyed: six keys in
// one write, however the program's end reaches the window. The main window's
// record and settings are one write of the settings file as well.
TEST_F(SideWindowsTest, TheProgramsEndWritesTheLogRecordOnce) {
  WriteSettings("[common]\nlog=1\n");
  Open();
  ASSERT_NE(LogWindow(), nullptr);
  WriteCounter counter(folder);
  CloseAndEndTheProgram();
  EXPECT_EQ(LogWindow(), nullptr);
  EXPECT_EQ(counter.Writes("log.ini"), 1);
  EXPECT_EQ(counter.Writes(kWindowProgramName + std::string(".ini")), 1);
  const TIniStore record(LogIni());
  for (const char* key : {"Maximized", "Left", "Top", "Width", "Height", "Saved"}) {
    EXPECT_TRUE(record.ValueExists("frmLogFormState", key)) << key;
  }
  EXPECT_TRUE(dialogs.errorMessages.isEmpty());
}

TEST_F(SideWindowsTest, AReadOnlyLogIniIsReportedOnceAtTheProgramsEnd) {
  const std::string record = "[frmLogFormState]\r\nLeft=30\r\nTop=40\r\nSaved=1\r\n";
  WriteFileBytes(LogIni(), record);
  ASSERT_EQ(::chmod(LogIni().c_str(), 0444), 0);
  WriteSettings("[common]\nlog=1\n");
  Open();
  CloseAndEndTheProgram();
  EXPECT_EQ(dialogs.errorMessages, QStringList{QString::fromStdString("Unable to write to " + LogIni() + ": Permission denied")});
  EXPECT_EQ(ReadFileBytes(LogIni()), record);
}

// The log window belongs to the main window and is minimised exactly while
// the main window is: a minimise of its own is undone.
TEST_F(SideWindowsTest, TheLogWindowIsMinimisedOnlyWithTheMainWindow) {
  WriteSettings("[common]\nlog=1\n");
  Open();
  TfrmLog* log = LogWindow();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->parentWidget(), window.get());
  EXPECT_TRUE(log->isWindow());
  log->showMinimized();
  QCoreApplication::processEvents();
  EXPECT_FALSE(log->isMinimized()) << "minimised alone: undone";
  window->showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(log->isMinimized()) << "minimised with the main window";
  window->showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(log->isMinimized()) << "restored with the main window";
}

TEST_F(SideWindowsTest, TheGlyphImageLogsIntoTheLogWindowWhileItExists) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n");
  Open();
  ASSERT_NE(LogWindow(), nullptr);
  const QString before = LogWindow()->memLog()->toPlainText();
  RenderPreview();
  const QStringList lines = LogWindow()->memLog()->toPlainText().mid(before.size()).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    EXPECT_TRUE(QRegularExpression(R"(^\[ \d\d\.\d\d\.\d{4} \d\d:\d\d\.\d\d \]~.+)").match(line).hasMatch())
        << line.toStdString();
  }
  window.reset();
  EXPECT_FALSE(SetLogSink({}));  // nothing receives messages after the program's end
}

TEST_F(SideWindowsTest, LogOffLogsNothingAnywhere) {
  WriteSettings("[common]\nlog=0\n[font]\nname=DejaVu Sans\n");
  Open();
  EXPECT_EQ(LogWindow(), nullptr);
  EXPECT_EQ(TopLevelCount("frmLog"), 0);
  EXPECT_FALSE(SetLogSink({}));
  RenderPreview();
  ASSERT_FALSE(Find<QWidget>("pngPreview")->isHidden());
  window->close();
  window.reset();
  EXPECT_FALSE(fs::exists(LogIni()));
}

TEST_F(SideWindowsTest, HelpOpensOneAboutWindowWithTheVersionAndTheReadme) {
  WriteFileBytes(folder + "readme.txt", Utf8ToCp1251("Glyphory\r\nСправка\r\n"));
  Open();
  auto* help = Find<QPushButton>("bbtHelp");
  help->click();
  TfrmAbout* about = AboutWindow();
  ASSERT_NE(about, nullptr);
  help->click();
  EXPECT_EQ(AboutWindow(), about);
  EXPECT_EQ(TopLevelCount("frmAbout"), 1);
  EXPECT_EQ(about->versionLabel()->text(), QStringLiteral("Glyphory v2.5.1.1"));
  EXPECT_EQ(about->memReadme()->toPlainText(), QStringLiteral("Glyphory\nСправка"));

  about->close();
  FinishDeletions();
  EXPECT_EQ(AboutWindow(), nullptr);
  fs::remove(folder + "readme.txt");
  help->click();  // a fresh window, which finds no read-me now
  ASSERT_NE(AboutWindow(), nullptr);
  EXPECT_TRUE(AboutWindow()->memReadme()->toPlainText().isEmpty());
  EXPECT_EQ(TopLevelCount("frmAbout"), 1);
}

// The help speaks the language picked in the window: the about window shows
// that language's part of the shipped read-me, and an open one follows a
// later pick when Help is pressed again.
TEST_F(SideWindowsTest, HelpShowsTheReadmeInTheInterfaceLanguage) {
  for (const char* name : {"lang.ini", "readme.txt"}) {
    fs::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/data/" + name, folder + name);
  }
  Open();
  auto* help = Find<QPushButton>("bbtHelp");
  help->click();
  ASSERT_NE(AboutWindow(), nullptr);
  const QString russian = AboutWindow()->memReadme()->toPlainText();
  EXPECT_TRUE(russian.startsWith(QStringLiteral("GLYPHORY: СПРАВКА")));
  EXPECT_FALSE(russian.contains(QStringLiteral("GLYPHORY: HELP")));

  auto* languages = Find<QComboBox>("cbLang");
  const int english = languages->findText(QStringLiteral("English"));
  ASSERT_GE(english, 0);
  languages->setCurrentIndex(english);
  emit languages->activated(english);
  help->click();
  const QString shown = AboutWindow()->memReadme()->toPlainText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("GLYPHORY: HELP")));
  EXPECT_FALSE(shown.contains(QStringLiteral("GLYPHORY: СПРАВКА")));
  EXPECT_EQ(TopLevelCount("frmAbout"), 1);
}

}  // namespace
}  // namespace glyphory::test
