#pragma once
// The windows as start-up creates them, wired to a TestEnvironment's
// services, plus the steps that make the main window take keyboard input.
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "platform_services.h"

namespace nuvelka::test {

struct AppWindows {
    explicit AppWindows(const PlatformServices& services);
    ~AppWindows();

    std::unique_ptr<TForm1> form1;
    TForm2* form2 = nullptr;  // owned by form1, as at start-up
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm5* form5 = nullptr;
    TForm6* form6 = nullptr;

    // Shows Form1 (its show step runs) and waits until it is active.
    void showMain();
};

// Makes the window active again, e.g. after a modal window has closed, and
// waits for it; false when it did not become active.
bool activate(QWidget* window);

}  // namespace nuvelka::test
