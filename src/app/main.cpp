// Start-up: the application, the desktop services, the windows in their
// fixed order, and the event loop until the main window closes.
#include <QApplication>
#include <QWindow>

#include "application_setup.h"
#include "application_windows.h"
#include "desktop_services.h"
#include "font_configuration_warm_up.h"
#include "shown_marker.h"

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr const char* kUsage =
    "使い方: nuvelka [--help | --version]\n"
    "Usage:  nuvelka [--help | --version]\n"
    "\n"
    "年賀はがきのお年玉番号を当選番号と照らし合わせるウィンドウを開きます。\n"
    "Opens the window that checks New Year postcard lottery numbers.\n"
    "\n"
    "--help          show this help\n"
    "--version       show the version\n"
    "\n"
    "From a terminal, nuvelka-check applies the same checks.\n";

}  // namespace

int main(int argc, char** argv)
{
    // Answered before any display is needed, as terminal users expect.
    for (int i = 1; i < argc; ++i) {
#ifdef Q_OS_WIN
        // A window program has no console: answer in the one it was started from.
        if ((std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0
             || std::strcmp(argv[i], "--version") == 0)
            && AttachConsole(ATTACH_PARENT_PROCESS)) {
            std::freopen("CONOUT$", "w", stdout);
            SetConsoleOutputCP(CP_UTF8);
        }
#endif
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("nuvelka " NUVELKA_VERSION "\n", stdout);
            return 0;
        }
    }
    // Read beside the display connection instead of after it.
    nuvelka::FontConfigurationWarmUp fontConfiguration;
    QApplication app(argc, argv);
    nuvelka::setUpApplication(app);
    const nuvelka::DesktopServices desktop(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    fontConfiguration.wait();
    nuvelka::ApplicationWindows windows(desktop.services());

    windows.form1->show();
    nuvelka::setApplicationIcon();
    // The window is exposed from the event loop, after show() has returned.
    ShownMarker marker;
    if (qEnvironmentVariableIsSet("NUVELKA_STARTUP_MARKER") && windows.form1->windowHandle())
        windows.form1->windowHandle()->installEventFilter(&marker);
    return app.exec();
}
