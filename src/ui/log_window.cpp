#include "ui/log_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <utility>

#include "ui/form_placement.h"
#include "ui/text_codec.h"
#include "ui/window_hints.h"

namespace glyphory {

namespace {

constexpr const char* kWindowName = "frmLog";
constexpr const char* kStateFileName = "log.ini";
constexpr double kOpacity = 230.0 / 255.0;

// Its messages name files, whose paths are UTF-8.
void ShowErrorBox(const std::string& message) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), FromCoreMessage(message.c_str()));
}

std::unique_ptr<TfrmLog>& LogWindowSlot() {
  static std::unique_ptr<TfrmLog> window;
  return window;
}

}  // namespace

QString LogLine(const QDateTime& when, std::string_view message) {
  const QDate date = when.date();
  const QTime time = when.time();
  return QString::asprintf("[ %02d.%02d.%04d %02d:%02d.%02d ]~", date.day(), date.month(), date.year(),
                           time.hour(), time.minute(), time.second()) +
         FromCp1251(message);
}

TfrmLog::TfrmLog(const std::string& programFolder, LogClock clock, ShowErrorFn showError, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logini_(programFolder + kStateFileName),
      clock_(clock ? std::move(clock) : LogClock([] { return QDateTime::currentDateTime(); })),
      showError_(showError ? std::move(showError) : ShowErrorFn(ShowErrorBox)) {
  setObjectName(kWindowName);
  setWindowTitle(QString::fromUtf8("Лог"));
  setWindowOpacity(kOpacity);
  CreateMemo();
  move(kDesignLeft, kDesignTop);
  resize(kDesignWidth, kDesignHeight);
  previousSink_ = SetLogSink([this](std::string_view message) { Log(message); });
  if (owner != nullptr) {
    owner->installEventFilter(this);
    if (QWindow* ownerWindow = owner->windowHandle()) {
      ownerWindow->installEventFilter(this);
    }
  }
}

TfrmLog::~TfrmLog() {
  SetLogSink(std::move(previousSink_));
  SaveState();
  // An owner that went first without DestroyLogWindow deleted its child: the
  // slot must not delete it again.
  if (LogWindowSlot().get() == this) {
    (void)LogWindowSlot().release();
  }
}

void TfrmLog::CreateMemo() {
  memLog_ = new QPlainTextEdit(this);  // owned by the window
  memLog_->setObjectName("memLog");
  memLog_->setReadOnly(true);
  memLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memLog_);
}

void TfrmLog::Log(std::string_view message) { memLog_->appendPlainText(LogLine(clock_(), message)); }

void TfrmLog::setVisible(bool visible) {
  if (visible && !restored_) {
    restored_ = true;
    RestoreState();
    RequestNoCaptionButtons(*this);
  }
  QWidget::setVisible(visible);
}

// The window has no close button and lives as long as the main window; a
// window manager that offers closing all the same (its close request arrives
// as a spontaneous event) is refused. The record is saved once, when the
// window is destroyed.
void TfrmLog::closeEvent(QCloseEvent* event) {
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TfrmLog::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitPendingOuterSize();
  if (placing_ || pendingOuterSize_ || !isVisible() || isMaximized() || screen() == nullptr) {
    return;
  }
  const QRect frame = frameGeometry();
  const QPoint snapped = SnapToEdges(frame, screen()->availableGeometry(), kSnapDistance);
  if (snapped != frame.topLeft()) {
    placing_ = true;
    move(snapped);
    placing_ = false;
  }
}

void TfrmLog::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    FollowOwnerSoon();
  }
}

// The main window opens this window while it is being shown itself, before
// its own native window is mapped: a window manager that manages this window
// first finds no owner to keep it above, and stacks the owner over it. Once
// the owner is on the screen, the owner is named again and this window
// raised.
bool TfrmLog::eventFilter(QObject* watched, QEvent* event) {
  QWidget* owner = parentWidget();
  if (owner == nullptr) {
    return false;
  }
  if (watched == owner && event->type() == QEvent::WindowStateChange) {
    FollowOwnerSoon();
  } else if (const QWindow* ownerWindow = owner->windowHandle();
             watched == ownerWindow && event->type() == QEvent::Expose && ownerWindow->isExposed()) {
    watched->removeEventFilter(this);
    if (isVisible()) {
      AnnounceTransientFor(*this, *owner);
      raise();  // above the owner, which was mapped after it
    }
  }
  return false;
}

void TfrmLog::FollowOwnerSoon() {
  QMetaObject::invokeMethod(this, [this] { FollowOwner(); }, Qt::QueuedConnection);
}

void TfrmLog::FollowOwner() {
  const QWidget* owner = parentWidget();
  const bool ownerMinimized = owner != nullptr && owner->isMinimized();
  if (isVisible() && isMinimized() != ownerMinimized) {
    setWindowState(ownerMinimized ? windowState() | Qt::WindowMinimized : windowState() & ~Qt::WindowMinimized);
  }
}

void TfrmLog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitPendingOuterSize();
}

void TfrmLog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitPendingOuterSize();
}

// The design placement fitted into the screen; with an owner, clear of it on
// the owner's screen when there is room.
QRect TfrmLog::PlacementWithoutRecord() const {
  const QRect design(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect fitted = primary != nullptr ? FitInside(design, primary->availableGeometry()) : design;
  const QWidget* owner = parentWidget();
  if (owner == nullptr || owner->screen() == nullptr) {
    return fitted;
  }
  return PlaceClearOf(OuterFrameOf(*owner), design.size(), owner->screen()->availableGeometry(), kOwnerGap, fitted);
}

// The record (or the placement without one) is an outer rectangle. Its
// position is the frame's, which the window manager honours; its size needs
// the frame too, which is known only once the window manager has framed the
// window.
void TfrmLog::RestoreState() {
  const QRect initial = PlacementWithoutRecord();
  FormPlacement placement{initial.left(), initial.top(), initial.width(), initial.height(), false, true};
  RestoreFormState(logini_, kWindowName, placement);
  const QRect frame = BringTitleBarOnScreen(QRect(placement.left, placement.top, placement.width, placement.height),
                                            AvailableScreenAreas(), kTitleBarHeight);
  placement.left = frame.left();
  placement.top = frame.top();
  placing_ = true;
  ApplyPlacement(*this, placement);
  placing_ = false;
  pendingOuterSize_ = QSize(placement.width, placement.height);
}

void TfrmLog::FitPendingOuterSize() {
  if (!pendingOuterSize_ || !isVisible() || isMaximized()) {
    return;
  }
  const QSize outer = *pendingOuterSize_;
  pendingOuterSize_.reset();
  placing_ = true;
  if (!FitOuterSize(*this, outer)) {
    pendingOuterSize_ = outer;
  }
  placing_ = false;
}

void TfrmLog::SaveState() { SaveFormState(logini_, kWindowName, PlacementOf(*this, true), showError_); }

TfrmLog* CreateLogWindow(const std::string& programFolder, LogClock clock, ShowErrorFn showError, QWidget* owner) {
  std::unique_ptr<TfrmLog>& slot = LogWindowSlot();
  if (!slot) {
    slot = std::make_unique<TfrmLog>(programFolder, std::move(clock), std::move(showError), owner);
    // Should the main window not destroy it, it still goes (and saves its
    // record) before the application object does.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &DestroyLogWindow);
    slot->show();
  }
  return slot.get();
}

void DestroyLogWindow() { LogWindowSlot().reset(); }

TfrmLog* LogWindow() { return LogWindowSlot().get(); }

}  // namespace glyphory
