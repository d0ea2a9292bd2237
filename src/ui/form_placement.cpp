#include "ui/form_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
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

}  // namespace

FormPlacement PlacementOf(const QWidget& window, bool sizeable) {
  const bool maximized = window.isMaximized();
  const QRect normal = (maximized || window.isMinimized()) ? window.normalGeometry() : window.geometry();
  const FrameExtent extent = FrameExtentOf(window);
  FormPlacement placement;
  placement.left = normal.x() - extent.left;
  placement.top = normal.y() - extent.top;
  placement.width = normal.width() + extent.width;
  placement.height = normal.height() + extent.height;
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
  if (placement.maximized) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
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
