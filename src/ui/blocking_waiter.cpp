/*
 * Sleeps the calling thread; zero or negative waits return at once.
 */
#include "blocking_waiter.h"

#include <QThread>

namespace nuvelka {

void BlockingWaiter::waitMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace nuvelka
