#pragma once
// The desktop's own services, as the running program uses them, owned
// together and wired into one PlatformServices.
#include <QString>

#include "blocking_waiter.h"
#include "desktop_shell.h"
#include "desktop_trash.h"
#include "platform_services.h"
#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"
#include "system_sound.h"

namespace nuvelka {

class DesktopServices {
public:
    // programFolder: the executable's folder, ending in '/'.
    explicit DesktopServices(const QString& programFolder);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    const PlatformServices& services() const { return services_; }

private:
    QtMessageBoxes messageBoxes_;
    QtFileDialogs fileDialogs_;
    SystemSound sound_;
    DesktopShell shell_;
    BlockingWaiter waiter_;
    DesktopTrash trash_;
    PlatformServices services_;
};

}  // namespace nuvelka
