// The log window `frmLog`: an optional diagnostic window that lists the glyph
// pipeline's progress messages with a time stamp. It exists only when the
// settings ask for it; while it exists it is the receiver of the core's log
// messages, and it keeps its placement in "log.ini" in the program folder.
// Opened by the main window, it is a tool window of it: kept above the main
// window, and minimised exactly while the main window is, so that it cannot
// be lost where no task bar lists it.
#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log_sink.h"
#include "settings/ini_store.h"
#include "settings/window_state.h"

class QPlainTextEdit;

namespace glyphory {

// Gives the local date and time a log line is stamped with.
using LogClock = std::function<QDateTime()>;

// "[ dd.mm.yyyy hh:nn.ss ]~" for `when` (24-hour clock, ":" between hours and
// minutes, "." before the seconds) followed directly by the message, which is
// Windows-1251 text.
[[nodiscard]] QString LogLine(const QDateTime& when, std::string_view message);

class TfrmLog : public QWidget {
  Q_OBJECT

 public:
  // Where the window stands when "log.ini" holds no record (outer rectangle),
  // unless it has an owner and there is room beside that: then it goes clear
  // of the owner, kOwnerGap pixels away (see PlaceClearOf).
  static constexpr int kDesignLeft = 507;
  static constexpr int kDesignTop = 663;
  static constexpr int kDesignWidth = 626;
  static constexpr int kDesignHeight = 168;
  static constexpr int kOwnerGap = 8;
  // Dragged this close to a screen edge, the window snaps onto it.
  static constexpr int kSnapDistance = 10;

  // `programFolder` ends in "/". An empty clock uses the local time; an empty
  // `showError` shows a message box with the error icon. An `owner` (the main
  // window) makes it the owner's tool window; the owner must destroy it
  // (DestroyLogWindow) before it goes itself.
  explicit TfrmLog(const std::string& programFolder, LogClock clock = {}, ShowErrorFn showError = {},
                   QWidget* owner = nullptr);
  ~TfrmLog() override;
  TfrmLog(const TfrmLog&) = delete;
  TfrmLog& operator=(const TfrmLog&) = delete;

  // Appends the log line for the message at the clock's current time.
  void Log(std::string_view message);

  [[nodiscard]] QPlainTextEdit* memLog() const { return memLog_; }

  // The first showing places the window (its record, or the design placement
  // fitted into the screen) before the window manager sees it.
  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // A close the window manager offers is refused (see the .cpp).
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A minimise of its own (some window managers offer the button all the
  // same) is undone, and the owner's minimise and restore are followed.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMemo();
  [[nodiscard]] QRect PlacementWithoutRecord() const;
  void RestoreState();
  // Writes the record once, when the window is destroyed: closing it (as the
  // application does to every window when it quits) only hides it.
  void SaveState();
  void FitPendingOuterSize();
  // Minimised when the owner is, else not (soon after, not within the event
  // that changed a state).
  void FollowOwnerSoon();
  void FollowOwner();

  QPlainTextEdit* memLog_ = nullptr;
  TIniStore logini_;
  LogClock clock_;
  ShowErrorFn showError_;
  LogSink previousSink_;
  bool restored_ = false;
  bool placing_ = false;  // moves made by the window itself do not snap
  // The outer size asked for, until the window manager's frame is known and
  // the client size can be set from it.
  std::optional<QSize> pendingOuterSize_;
};

// The program-wide log window. The main window creates it at start-up when
// the settings key common/log is on, and destroys it when it is destroyed
// itself; the window saves its record in "log.ini" then.

// Creates and shows the log window (or returns the one that exists); the
// main window passes itself as the owner.
TfrmLog* CreateLogWindow(const std::string& programFolder, LogClock clock = {}, ShowErrorFn showError = {},
                         QWidget* owner = nullptr);
// Destroys the log window if there is one; log messages go nowhere afterwards.
void DestroyLogWindow();
// The log window, or nullptr while there is none.
[[nodiscard]] TfrmLog* LogWindow();

}  // namespace glyphory
