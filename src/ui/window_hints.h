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

}  // namespace glyphory
