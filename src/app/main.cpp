// Start-up: the application, the desktop services, the windows in their
// fixed order, and the event loop until the main window closes.
#include <QApplication>
#include <QWindow>

#include "application_setup.h"
#include "application_windows.h"
#include "desktop_services.h"
#include "shown_marker.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    nuvelka::setUpApplication(app);
    const nuvelka::DesktopServices desktop(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    nuvelka::ApplicationWindows windows(desktop.services());

    windows.form1->show();
    // The window is exposed from the event loop, after show() has returned.
    ShownMarker marker;
    if (qEnvironmentVariableIsSet("NUVELKA_STARTUP_MARKER") && windows.form1->windowHandle())
        windows.form1->windowHandle()->installEventFilter(&marker);
    return app.exec();
}
