#pragma once
// The windows as start-up creates them: one instance each, in their fixed
// order, the main window first (its creation step runs while it is built,
// before the others exist); the others are owned by the main window and
// handed to it. The program, its tests and its benchmark all start through
// this, so that start-up cannot differ between them.
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "platform_services.h"

namespace nuvelka {

struct ApplicationWindows {
    explicit ApplicationWindows(const PlatformServices& services);
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;

    std::unique_ptr<TForm1> form1;
    TForm2* form2 = nullptr;  // owned by form1, like the rest
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm5* form5 = nullptr;
    // The set editor is no start-up window: form1->setEditor() builds it.
};

}  // namespace nuvelka
