#pragma once
// Placement helpers for the fixed-size modal windows, which are laid out by
// their outer size (frame and title bar included) while Qt sizes the client
// area.
#include <QMargins>
#include <functional>

class QWidget;

namespace nuvelka {

// Frame and title bar around a window's client area: the window's own frame
// once the platform has reported it, else that of its parent's window, else
// a typical dialog frame (see the definition).
QMargins dialogFrameMargins(const QWidget* window);

// Centres a window's outer rectangle on the available area of its screen;
// call it from the first showing's showEvent. The window is placed by its
// client area, which the window manager keeps where it is asked to put it.
// Until the window manager has framed the window, its frame is only an
// estimate, so the window is centred again with the real frame when it is
// first exposed; `framed` runs just before that, for a window whose size
// depends on its frame. The placement marks the position as explicit, so
// later showings keep wherever the window then stands.
void centreOnDesktop(QWidget* window, std::function<void()> framed = {});

}  // namespace nuvelka
