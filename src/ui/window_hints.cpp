/*
 * Talks to the X server directly through XCB to set two window properties. The Motif hints keep a
 * window's border, title and resize handles but allow only moving and resizing. WM_TRANSIENT_FOR
 * ties a window to its owner. Each call does nothing off X11 and sends its request without waiting
 * for a reply.
 */
#include "ui/window_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace glyphory {

namespace {

// The Motif window-manager hints (_MOTIF_WM_HINTS): flags, functions,
// decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
// These are bits of the first three words; the flags word tells the window manager which of the
// functions and decorations words to read.
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationResizeHandles = 1u << 2;
constexpr std::uint32_t kDecorationTitle = 1u << 3;

struct FreeDeleter {
  // XCB replies are allocated with malloc, so they are released with free.
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The X connection; null when the program does not run on X11.
xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

void RequestNoCaptionButtons(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    return;
  }
  const xcb_atom_t hintsAtom = InternAtom(connection, "_MOTIF_WM_HINTS");
  if (hintsAtom == XCB_ATOM_NONE) {
    return;
  }
  // The functions word lists only resize and move, so a window manager that follows it offers no
  // close, minimise or maximise.
  const std::array<std::uint32_t, 5> hints = {kHintsFunctions | kHintsDecorations, kFunctionResize | kFunctionMove,
                                              kDecorationBorder | kDecorationResizeHandles | kDecorationTitle, 0,
                                              0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hintsAtom,
                      hintsAtom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
  xcb_flush(connection);
}

void AnnounceTransientFor(QWidget& window, const QWidget& owner) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    return;
  }
  const auto ownerWindow = static_cast<xcb_window_t>(owner.winId());
  // One WINDOW value: the owner's native id.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
  xcb_flush(connection);
}

}  // namespace glyphory
