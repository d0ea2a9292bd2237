#include "ui/form_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace glyphory {

namespace {

// How far the frame reaches beyond the client area: left/top offset and the
// extra width and height.
struct FrameExtent {
  int left;
  int top;
  int width;
  int height;
};

FrameExtent FrameExtentOf(const QWidget& window) {
  const QRect client = window.geometry();
  const QRect frame = window.frameGeometry();
  return {client.x() - frame.x(), client.y() - frame.y(), frame.width() - client.width(),
          frame.height() - client.height()};
}

// The snapped coordinate of one axis.
int SnapAxis(int start, int length, int areaStart, int areaLength, int distance) {
  if (std::abs(start - areaStart) <= distance) {
    return areaStart;
  }
  const int end = start + length;
  const int areaEnd = areaStart + areaLength;
  if (std::abs(end - areaEnd) <= distance) {
    return areaEnd - length;
  }
  return start;
}

// How far a point lies from a rectangle (0 inside it), per axis added up.
int DistanceTo(const QRect& area, QPoint point) {
  const int dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
  const int dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
  return dx + dy;
}

// Whether enough of the title band lies on the area to grab it.
bool Grabbable(const QRect& band, const QRect& area) {
  constexpr int kGripWidth = 40;
  const QRect shown = band.intersected(area);
  return !shown.isEmpty() && shown.width() >= std::min(kGripWidth, band.width()) &&
         shown.height() * 2 >= band.height();
}

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

// Keeps the outer rectangle of a window's normal state while the window is
// maximised or minimised. The toolkit's normal geometry cannot give it: it is
// a client rectangle, the frame around it is another in the maximised state
// (no borders), and a window maximised before it was first shown has only
// the position it was asked for, which is the frame's. So the rectangle is
// the one the window was placed at, and after that the frame the window had
// whenever it left its normal state.
class NormalFrameKeeper final : public QObject {
 public:
  static constexpr const char* kName = "normalFrameKeeper";

  explicit NormalFrameKeeper(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(QString::fromLatin1(kName));
    window.installEventFilter(this);
  }

  [[nodiscard]] const QRect& Frame() const { return frame_; }
  void SetFrame(const QRect& frame) { frame_ = frame; }

  static NormalFrameKeeper* Of(const QWidget& window) {
    return dynamic_cast<NormalFrameKeeper*>(
        window.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
        !(static_cast<const QWindowStateChangeEvent*>(event)->oldState() & kNotNormal)) {
      frame_ = window_.frameGeometry();
    }
    return false;
  }

 private:
  QWidget& window_;
  QRect frame_;
};

}  // namespace

FormPlacement PlacementOf(const QWidget& window, bool sizeable) {
  const bool maximized = window.isMaximized();
  const NormalFrameKeeper* keeper = NormalFrameKeeper::Of(window);
  QRect outer;
  if ((maximized || window.isMinimized()) && keeper != nullptr) {
    outer = keeper->Frame();
  } else {
    const QRect normal = (maximized || window.isMinimized()) ? window.normalGeometry() : window.geometry();
    const FrameExtent extent = FrameExtentOf(window);
    outer = QRect(normal.x() - extent.left, normal.y() - extent.top, normal.width() + extent.width,
                  normal.height() + extent.height);
  }
  FormPlacement placement;
  placement.left = outer.x();
  placement.top = outer.y();
  placement.width = outer.width();
  placement.height = outer.height();
  placement.maximized = maximized;
  placement.sizeable = sizeable;
  return placement;
}

void ApplyPlacement(QWidget& window, const FormPlacement& placement) {
  const FrameExtent extent = FrameExtentOf(window);
  window.move(placement.left, placement.top);
  if (placement.sizeable) {
    window.resize(placement.width - extent.width, placement.height - extent.height);
  }
  NormalFrameKeeper* keeper = NormalFrameKeeper::Of(window);
  if (keeper == nullptr) {
    keeper = new NormalFrameKeeper(window);  // owned by the window
  }
  if (placement.maximized) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
  const QSize size = placement.sizeable ? QSize(placement.width, placement.height) : window.frameGeometry().size();
  keeper->SetFrame(QRect(QPoint(placement.left, placement.top), size));
}

bool FitOuterSize(QWidget& window, QSize outer) {
  const FrameExtent extent = FrameExtentOf(window);
  if (extent.width == 0 && extent.height == 0) {
    return false;
  }
  window.resize(outer.width() - extent.width, outer.height() - extent.height);
  return true;
}

QSize EstimatedOuterSize(QSize client) {
  constexpr int kBorder = 4;
  return {client.width() + 2 * kBorder, client.height() + kTitleBarHeight + 2 * kBorder};
}

QRect CentredIn(const QRect& area, QSize size) {
  QRect frame(QPoint(), size);
  frame.moveCenter(area.center());
  return frame;
}

QRect FitInside(const QRect& frame, const QRect& area) {
  QRect fitted = frame;
  fitted.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  fitted.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  return fitted;
}

QRect OuterFrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const bool framed = frame != window.geometry();
  return {frame.topLeft(), framed ? frame.size() : EstimatedOuterSize(window.size())};
}

QRect PlaceClearOf(const QRect& owner, QSize size, const QRect& area, int gap, const QRect& fallback) {
  const std::array<QRect, 4> sides = {
      QRect(QPoint(owner.left(), owner.bottom() + 1 + gap), size),
      QRect(QPoint(owner.left(), owner.top() - gap - size.height()), size),
      QRect(QPoint(owner.right() + 1 + gap, owner.top()), size),
      QRect(QPoint(owner.left() - gap - size.width(), owner.top()), size),
  };
  for (const QRect& side : sides) {
    const QRect fitted = FitInside(side, area);
    if (!fitted.intersects(owner)) {
      return fitted;
    }
  }
  return fallback;
}

QRect BringTitleBarOnScreen(const QRect& frame, const QList<QRect>& areas, int titleHeight) {
  const QRect band(frame.topLeft(), QSize(frame.width(), titleHeight));
  if (areas.isEmpty() ||
      std::any_of(areas.begin(), areas.end(), [&](const QRect& area) { return Grabbable(band, area); })) {
    return frame;
  }
  const QRect nearest = *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
    return DistanceTo(a, frame.center()) < DistanceTo(b, frame.center());
  });
  return FitInside(frame, nearest);
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas << screen->availableGeometry();
  }
  return areas;
}

QPoint SnapToEdges(const QRect& frame, const QRect& area, int distance) {
  return {SnapAxis(frame.x(), frame.width(), area.x(), area.width(), distance),
          SnapAxis(frame.y(), frame.height(), area.y(), area.height(), distance)};
}

}  // namespace glyphory
