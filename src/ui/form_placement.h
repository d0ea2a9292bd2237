// A top-level window's placement in the terms of the window-state record:
// the outer rectangle (frame included) of its normal state, and whether it is
// maximised. Also the edge snapping of the tool windows.
#pragma once

#include <QPoint>
#include <QList>
#include <QRect>
#include <QSize>

#include "settings/window_state.h"

class QWidget;

namespace glyphory {

// The window's normal outer rectangle and maximised state. A maximised or
// minimised window placed by ApplyPlacement gives the outer rectangle of its
// normal state: the placement's while it has not been in the normal state
// since, else the frame it had when it last left that state.
[[nodiscard]] FormPlacement PlacementOf(const QWidget& window, bool sizeable);

// Moves the window's frame to (left, top), gives a sizeable window the outer
// size of the placement, and maximises it when the placement says so. Called
// before the window is first shown, the position is the frame's own (the
// window manager puts the frame there); the frame's size is not known yet, so
// a sizeable window gets the outer size as its client size until
// FitOuterSize corrects it. From then on the window keeps its normal outer
// rectangle for PlacementOf.
void ApplyPlacement(QWidget& window, const FormPlacement& placement);

// Gives a shown window the outer size `outer` once the window manager has
// framed it; false while the frame is not known yet (nothing changes then).
bool FitOuterSize(QWidget& window, QSize outer);

// How tall a title bar is taken to be before the window has its frame.
inline constexpr int kTitleBarHeight = 24;

// The outer size a window of this client size is taken to have before the
// window manager has framed it: a title bar and thin borders.
[[nodiscard]] QSize EstimatedOuterSize(QSize client);

// `frame` moved (never resized) so that it lies inside `area` as far as its
// size allows; where it is larger, its left or top edge goes on the area's.
[[nodiscard]] QRect FitInside(const QRect& frame, const QRect& area);

// The outer rectangle of a window: its frame once the window manager has
// framed it, before that its frame position with EstimatedOuterSize.
[[nodiscard]] QRect OuterFrameOf(const QWidget& window);

// Where a window of outer size `size` goes to lie clear of the window
// `owner` inside `area`: `gap` pixels below the owner with their left edges
// lined up, else above it, else to its right with their top edges lined up,
// else to its left; each moved inside the area (FitInside), and the first
// that then still keeps clear of the owner wins. `fallback` when none does.
[[nodiscard]] QRect PlaceClearOf(const QRect& owner, QSize size, const QRect& area, int gap, const QRect& fallback);

// A frame of `size` centred in `area`.
[[nodiscard]] QRect CentredIn(const QRect& area, QSize size);

// `frame` unchanged while the band of `titleHeight` pixels at its top lies on
// one of `areas` (at least 40 pixels of it, or its whole width when narrower,
// and half its height), so that it can still be grabbed; otherwise moved
// inside the area nearest to its centre.
[[nodiscard]] QRect BringTitleBarOnScreen(const QRect& frame, const QList<QRect>& areas, int titleHeight);

// The available areas of all screens (without panels and docks).
[[nodiscard]] QList<QRect> AvailableScreenAreas();

// Where a window whose outer rectangle is `frame` goes when it snaps to the
// edges of `area`: each side that lies within `distance` pixels of the
// matching edge of the area is moved onto it (left and top edges first).
[[nodiscard]] QPoint SnapToEdges(const QRect& frame, const QRect& area, int distance);

}  // namespace glyphory
