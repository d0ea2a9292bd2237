// What a window asks of the X11 window manager beyond the toolkit's window
// flags.
#pragma once

class QWidget;

namespace glyphory {

// Asks the window manager for a frame with a title bar and sizeable borders
// but no caption buttons (no close, minimise or maximise button): the toolkit
// allows closing whenever no button is asked for. Creates the native window,
// so call it after the first placement and before showing; does nothing on
// other platforms.
void RequestNoCaptionButtons(QWidget& window);

// Names `owner` again as the window `window` belongs to (WM_TRANSIENT_FOR),
// for a window manager that did not manage the owner yet when `window` was
// mapped: it only reads the hint anew when it changes. Both windows must have
// their native windows; does nothing on other platforms.
void AnnounceTransientFor(QWidget& window, const QWidget& owner);

}  // namespace glyphory
