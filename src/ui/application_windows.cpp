/*
 * Builds the main window first, then the four other windows with it as their parent, and hands
 * them to it through attachWindows.
 */
#include "application_windows.h"

namespace nuvelka {

ApplicationWindows::ApplicationWindows(const PlatformServices& services)
    : form1(std::make_unique<TForm1>(services))
{
    form2 = new TForm2(services, form1.get());
    form3 = new TForm3(*form1, services, form1.get());
    form4 = new TForm4(services, form1.get());
    form5 = new TForm5(services, form1.get());
    form1->attachWindows(form2, form3, form4, form5);
}

ApplicationWindows::~ApplicationWindows() = default;

}  // namespace nuvelka
