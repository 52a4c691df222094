#pragma once
// Prints one line when a window first reaches the screen, for tools that time
// the start-up ("nuvelka: shown"). The start-up baseline uses it too.
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>

class ShownMarker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            std::fputs("nuvelka: shown\n", stdout);
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};
