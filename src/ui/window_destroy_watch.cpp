/*
 * Registers itself with the application for every native event, and on X11 picks out the destroy
 * notice of the watched widget's own native window. It then queues onDestroyed on the event loop.
 * Registration lasts from the constructor to the destructor, which skips removal once the
 * application object is gone.
 */
#include "window_destroy_watch.h"

#include <QCoreApplication>
#include <QWindow>
#include <xcb/xproto.h>

namespace nuvelka {

WindowDestroyWatch::WindowDestroyWatch(QWidget* window, std::function<void()> onDestroyed)
    : window_(window)
    , onDestroyed_(std::move(onDestroyed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !window_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking the top bit, which marks an event sent by another client, lets a sent destroy notice
    // match too.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    // Only a window that exists natively has an id to compare; asking others
    // for theirs would create one.
    const QWindow* handle = window_->windowHandle();
    if (!handle || !handle->handle())
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window != handle->winId())
        return false;
    // With window_ as context, Qt drops the queued call if the widget is deleted first; returning
    // false leaves the event to Qt as well.
    QMetaObject::invokeMethod(window_, onDestroyed_, Qt::QueuedConnection);
    return false;
}

}  // namespace nuvelka
