/*
 * Drives modal windows from timers while a test sits inside a blocking exec(). ModalAnswerer polls
 * every 20 ms for the active modal widget and hands each new one to the next queued action. A
 * one-shot watchdog ends the polling, reports actions that never ran, and closes any modal window
 * still open. NoModalGuard polls the same way and closes any modal window it finds, with a
 * failure.
 */
#include "modal_helper.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace nuvelka::test {

void closeModal(QWidget* modal)
{
    // A widget that is not a dialog casts to null and is closed instead, and a null modal is left
    // alone.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

ModalAnswerer::ModalAnswerer(std::deque<Action> actions, int timeoutMilliseconds)
    : actions_(std::move(actions))
{
    pollTimer_.setInterval(20);
    // The timer itself is the context of the connection, so the connection ends when the answerer
    // and its timers are destroyed.
    QObject::connect(&pollTimer_, &QTimer::timeout, &pollTimer_, [this] { poll(); });
    pollTimer_.start();
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(timeoutMilliseconds);
    QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { timeout(); });
    watchdog_.start();
}

ModalAnswerer::ModalAnswerer(Action action, int timeoutMilliseconds)
    : ModalAnswerer(std::deque<Action>{std::move(action)}, timeoutMilliseconds)
{
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The window last answered may still be closing; wait until it is gone.
    if (current_ && current_->isVisible() && modal == current_)
        return;
    current_ = nullptr;
    // Once every action has run, both timers stop, so the watchdog cannot fail a test that went as
    // planned.
    if (actions_.empty()) {
        pollTimer_.stop();
        watchdog_.stop();
        return;
    }
    if (!modal)
        return;
    current_ = modal;
    Action action = std::move(actions_.front());
    actions_.pop_front();
    ++answered_;
    // Run the action after this timer slot has returned: Qt does not fire a
    // timer again while its slot runs, so a modal window that the action opens
    // would otherwise never be seen.
    QMetaObject::invokeMethod(
        &pollTimer_,
        [action = std::move(action), target = QPointer<QWidget>(modal)] {
            // The QPointer turns null if the window was deleted before the queued call ran, and
            // the action is then skipped.
            if (target)
                action(target);
        },
        Qt::QueuedConnection);
}

void ModalAnswerer::timeout()
{
    pollTimer_.stop();
    if (!actions_.empty())
        ADD_FAILURE() << actions_.size() << " expected modal window(s) did not appear";
    while (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "modal window left open: " << modal->metaObject()->className() << " "
                      << modal->windowTitle().toStdString();
        closeModal(modal);
        // If closing did not take the window off the modal stack, the loop stops rather than spin
        // on it.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

NoModalGuard::NoModalGuard()
{
    pollTimer_.setInterval(20);
    // The guard has no watchdog, so it keeps polling until it is destroyed.
    QObject::connect(&pollTimer_, &QTimer::timeout, &pollTimer_, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected modal window: " << modal->metaObject()->className() << " "
                          << modal->windowTitle().toStdString();
            closeModal(modal);
        }
    });
    pollTimer_.start();
}

}  // namespace nuvelka::test
