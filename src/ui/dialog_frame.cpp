#include "dialog_frame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace nuvelka {

namespace {

bool isKnown(const QMargins& margins)
{
    return margins.top() + margins.bottom() > 0;
}

QMargins reportedMargins(const QWidget* widget)
{
    const QWindow* handle = widget ? widget->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

void placeCentred(QWidget* window, const QMargins& frame)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    // Client coordinates: before the window is framed, Qt would take a move()
    // to the frame's corner for the client's, and the title bar would end up
    // above the centred rectangle.
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

// Centres the window again once its own frame is known, then goes away; also
// when the window is hidden first, as a later showing keeps its position.
class RecentreWhenFramed : public QObject {
public:
    RecentreWhenFramed(QWidget* window, std::function<void()> framed)
        : QObject(window), window_(window), framed_(std::move(framed))
    {
        window->installEventFilter(this);
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide && !done_) {
            done_ = true;
            deleteLater();
        } else if (watched != window_ && event->type() == QEvent::Expose && !done_ && window_
                   && window_->isVisible() && isKnown(reportedMargins(window_))) {
            done_ = true;
            // After the expose has been handled, as resizing from inside it
            // is not safe.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (window_ && window_->isVisible()) {
                        if (framed_)
                            framed_();
                        placeCentred(window_, reportedMargins(window_));
                    }
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> framed_;
    bool done_ = false;
};

}  // namespace

QMargins dialogFrameMargins(const QWidget* window)
{
    // An X11 window learns its frame only after the window manager has mapped
    // it, so the first showing borrows the frame of the window that opens it,
    // which carries about the same decorations.
    const QWidget* candidates[] = {
        window,
        window->parentWidget() ? window->parentWidget()->window() : nullptr,
        QApplication::activeWindow(),
    };
    for (const QWidget* candidate : candidates) {
        const QMargins margins = reportedMargins(candidate);
        if (isKnown(margins))
            return margins;
    }
    // Nothing known: a title bar of 27 px and 4-px borders, 31 px in height
    // together, about what common window managers draw around a dialog.
    return QMargins(4, 27, 4, 4);
}

void centreOnDesktop(QWidget* window, std::function<void()> framed)
{
    const bool ownFrameKnown = isKnown(reportedMargins(window));
    placeCentred(window, dialogFrameMargins(window));
    if (!ownFrameKnown && window->windowHandle())
        new RecentreWhenFramed(window, std::move(framed));
}

}  // namespace nuvelka
