#pragma once
// Answers modal windows that a click opens with exec(). Create the answerer
// before the click: a 20 ms timer polls QApplication::activeModalWidget() and
// hands each newly shown modal window to the next action in order. A watchdog
// fails the test and closes whatever modal window is still open after the
// timeout, so that a test never hangs.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace nuvelka::test {

// Rejects a dialog (hides it, ending its exec()), or closes another widget.
void closeModal(QWidget* modal);

class ModalAnswerer {
public:
    using Action = std::function<void(QWidget* modal)>;

    // One action per modal window expected, in the order they appear.
    explicit ModalAnswerer(std::deque<Action> actions, int timeoutMilliseconds = 5000);
    explicit ModalAnswerer(Action action, int timeoutMilliseconds = 5000);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // How many modal windows were handed to an action so far.
    int answered() const { return answered_; }
    // True when every action ran.
    bool done() const { return actions_.empty(); }

private:
    void poll();
    void timeout();

    std::deque<Action> actions_;
    QPointer<QWidget> current_;
    int answered_ = 0;
    QTimer pollTimer_;
    QTimer watchdog_;
};

// Fails the test when any modal window shows while it lives, and closes it so
// that the exec() that opened it returns.
class NoModalGuard {
public:
    NoModalGuard();
    NoModalGuard(const NoModalGuard&) = delete;
    NoModalGuard& operator=(const NoModalGuard&) = delete;

private:
    QTimer pollTimer_;
};

}  // namespace nuvelka::test
