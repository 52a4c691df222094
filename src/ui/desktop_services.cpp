#include "desktop_services.h"

namespace nuvelka {

DesktopServices::DesktopServices(const QString& programFolder)
{
    services_.programFolder = programFolder;
    services_.messageBoxes = &messageBoxes_;
    services_.fileDialogs = &fileDialogs_;
    services_.sound = &sound_;
    services_.shell = &shell_;
    services_.waiter = &waiter_;
}

}  // namespace nuvelka
