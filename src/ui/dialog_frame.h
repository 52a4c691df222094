#pragma once
// Placement helpers for the fixed-size modal windows, which are laid out by
// their outer size (frame and title bar included) while Qt sizes the client
// area.
#include <QMargins>

class QWidget;

namespace nuvelka {

// Frame and title bar around a window's client area: the window's own frame
// once the platform has reported it, else that of its parent's window, else
// a typical dialog frame (see the definition).
QMargins dialogFrameMargins(const QWidget* window);

// Moves a window so that its outer rectangle is centred on the available area
// of its screen. The move marks the position as explicit, so later showings
// keep wherever the window then stands.
void centreOnDesktop(QWidget* window);

}  // namespace nuvelka
