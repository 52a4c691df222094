#pragma once
// The windows as start-up creates them, wired to a TestEnvironment's
// services, plus the steps that make the main window take keyboard input.
#include <QWidget>

#include "application_windows.h"

namespace nuvelka::test {

struct AppWindows : ApplicationWindows {
    using ApplicationWindows::ApplicationWindows;

    // Shows Form1 (its show step runs) and waits until it is active.
    void showMain();
};

// Makes the window active again, e.g. after a modal window has closed, and
// waits for it; false when it did not become active.
bool activate(QWidget* window);

}  // namespace nuvelka::test
