// The window under a real X server with a window manager (scripts/test starts
// Xvfb and openbox): waiting for the window manager, clicks and keys sent
// through the X server (xdotool), the real message boxes answered as a user
// answers them, and the main window over a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../ui/qt_test_app.h"
#include "test_support.h"
#include "ui/dialogs.h"
#include "ui/log_window.h"
#include "ui/main_window.h"

namespace glyphory::test {

namespace fs = std::filesystem;

// Processes events until `done` holds or `milliseconds` have passed.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Processes events for a while: what the window manager still sends arrives.
inline void Settle(int milliseconds = 300) {
  WaitUntil([] { return false; }, milliseconds);
}

// Runs a command line; its standard output.
inline std::string RunCommand(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    return output;
  }
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    output += buffer.data();
  }
  return output;
}

// The xdotool command that moves the pointer to `at`, waiting until it has
// moved, and clicks there. A pointer that is there already is moved off by a
// pixel first: a wait for a move that never comes would last until xdotool
// gives up, and a click without a move could reach a window the moment it is
// mapped, before it takes clicks.
inline std::string ClickCommand(const QPoint& at) {
  const std::string x = std::to_string(at.x());
  const std::string y = std::to_string(at.y());
  const std::string off = QCursor::pos() == at ? "mousemove --sync " + std::to_string(at.x() + 1) + " " + y + " " : "";
  return "xdotool " + off + "mousemove --sync " + x + " " + y + " click 1";
}

// A real left click at the widget's centre, through the X server.
inline void ClickThroughX(const QWidget& widget) {
  RunCommand(ClickCommand(widget.mapToGlobal(widget.rect().center())));
}

inline void KeyThroughX(const std::string& key) { RunCommand("xdotool key " + key); }

// The same click, sent by a process of its own, so that this thread goes on
// turning its event loop meanwhile.
inline void ClickThroughXLater(const QWidget& widget) {
  const std::string command = ClickCommand(widget.mapToGlobal(widget.rect().center())) + " &";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

inline bool Framed(const QWidget& window) { return window.isVisible() && window.frameGeometry() != window.geometry(); }

inline void FinishDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Answers the modal boxes the window opens, as a user does: records each
// box's text and clicks the button with the given object name (or OK), once
// the window manager has framed and activated the box (a click before it is
// mapped would go to the window below).
class BoxAnswerer {
 public:
  explicit BoxAnswerer(const char* buttonName = "") : buttonName_(buttonName) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(50);
  }

  QStringList texts;

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !Framed(*box) || !box->isActiveWindow() || box == answered_) {
      return;
    }
    answered_ = box;
    texts << box->text();
    QAbstractButton* button = box->findChild<QAbstractButton*>(QString::fromLatin1(buttonName_));
    if (button == nullptr) {
      button = box->button(QMessageBox::Ok);
    }
    ClickThroughX(*button);
  }

  const char* buttonName_;
  QTimer timer_;
  QMessageBox* answered_ = nullptr;
};

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      GTEST_SKIP() << "no X display (scripts/test starts Xvfb and openbox)";
    }
    TestApplication();
    QApplication::setApplicationName(QStringLiteral("Glyphory"));
    for (const char* name : {"lang.ini", "charsmod.ini", "readme.txt"}) {
      fs::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/data/" + name, folder + name);
    }
  }

  void TearDown() override {
    window.reset();
    FinishDeletions();
  }

  [[nodiscard]] std::string SettingsPath() const { return folder + "Glyphory.ini"; }
  [[nodiscard]] std::string LogIniPath() const { return folder + "log.ini"; }
  void WriteSettings(const std::string& text) const { WriteFileBytes(SettingsPath(), text); }

  // Starts the window and waits until the window manager has framed it (and
  // the log window, when the settings ask for one).
  TfrmMain& Open() {
    window = std::make_unique<TfrmMain>(folder + "Glyphory", dialogs);
    dialogs.SetParent(window.get());
    window->show();
    EXPECT_TRUE(WaitUntil([this] { return Framed(*window) && (LogWindow() == nullptr || Framed(*LogWindow())); }));
    Settle();
    return *window;
  }

  // Closes the window as its close button does and ends the program's windows.
  void Close() {
    window->close();
    window.reset();
    FinishDeletions();
    Settle(100);
  }

  template <typename T>
  T* Find(const char* name) const {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  [[nodiscard]] QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  TempDir dir;
  std::string folder = dir.Path().string() + "/";
  QtDialogs dialogs;
  std::unique_ptr<TfrmMain> window;
};

}  // namespace glyphory::test
