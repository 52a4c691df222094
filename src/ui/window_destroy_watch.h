#pragma once
// Notices when another X11 client (a window manager, a tool) destroys a
// window of ours. Qt then only loses the window and sends no close event, so
// the program would go on running without one.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace nuvelka {

class WindowDestroyWatch : public QAbstractNativeEventFilter {
public:
    // onDestroyed runs from the event loop, after the event was handled.
    WindowDestroyWatch(QWidget* window, std::function<void()> onDestroyed);
    ~WindowDestroyWatch() override;
    WindowDestroyWatch(const WindowDestroyWatch&) = delete;
    WindowDestroyWatch& operator=(const WindowDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onDestroyed_;
};

}  // namespace nuvelka
