#include "dialog_frame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace nuvelka {

namespace {

QMargins reportedMargins(const QWidget* widget)
{
    const QWindow* handle = widget ? widget->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

QMargins dialogFrameMargins(const QWidget* window)
{
    // An X11 window learns its frame only after the window manager has mapped
    // it, so the first showing borrows the frame of the window that opens it,
    // which carries the same decorations.
    const QWidget* candidates[] = {
        window,
        window->parentWidget() ? window->parentWidget()->window() : nullptr,
        QApplication::activeWindow(),
    };
    for (const QWidget* candidate : candidates) {
        const QMargins margins = reportedMargins(candidate);
        if (margins.top() + margins.bottom() > 0)
            return margins;
    }
    // Nothing known: a title bar of 27 px and 4-px borders, 31 px in height
    // together, about what common window managers draw around a dialog.
    return QMargins(4, 27, 4, 4);
}

void centreOnDesktop(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(dialogFrameMargins(window));
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace nuvelka
