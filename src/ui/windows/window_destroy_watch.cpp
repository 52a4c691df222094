#include "window_destroy_watch.h"

namespace nuvelka {

// On Windows only the thread that made a window can destroy it; another
// program can only ask it to close, which Qt turns into a close event. So
// there is nothing to watch.
WindowDestroyWatch::WindowDestroyWatch(QWidget* window, std::function<void()> onDestroyed)
    : window_(window)
    , onDestroyed_(std::move(onDestroyed))
{
}

WindowDestroyWatch::~WindowDestroyWatch() = default;

bool WindowDestroyWatch::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

}  // namespace nuvelka
