/*
 * Builds one PlatformServices from this user's installation paths and pointers to the services
 * this object owns.
 */
#include "desktop_services.h"

#include "user_installation_paths.h"

namespace nuvelka {

DesktopServices::DesktopServices(const QString& programFolder)
{
    applyInstallationPaths(services_, installationPathsForThisUser(programFolder));
    // These pointers lead into this same object, which is why DesktopServices cannot be copied.
    services_.messageBoxes = &messageBoxes_;
    services_.fileDialogs = &fileDialogs_;
    services_.sound = &sound_;
    services_.shell = &shell_;
    services_.waiter = &waiter_;
    services_.trash = &trash_;
}

}  // namespace nuvelka
