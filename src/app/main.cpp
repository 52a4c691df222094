// Start-up: the application, the desktop services, the five windows in their
// fixed order, and the event loop until the main window closes.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWindow>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "app_resources.h"
#include "blocking_waiter.h"
#include "canberra_sound.h"
#include "desktop_shell.h"
#include "japanese_font.h"
#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"
#include "shown_marker.h"
#include "user_installation_paths.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Only the name: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Nuvelka"));
    // Ties the windows to the desktop entry (task bar icon, Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nuvelka.Nuvelka"));
    QApplication::setFont(japaneseFont(12));
    QApplication::setWindowIcon(nuvelkaApplicationIcon());

    // The standard dialogs speak Japanese like the rest of the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    nuvelka::QtMessageBoxes messageBoxes;
    nuvelka::QtFileDialogs fileDialogs;
    nuvelka::CanberraSound sound;
    nuvelka::DesktopShell shell;
    nuvelka::BlockingWaiter waiter;
    nuvelka::PlatformServices services;
    nuvelka::applyInstallationPaths(
        services, nuvelka::installationPathsForThisUser(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
    services.messageBoxes = &messageBoxes;
    services.fileDialogs = &fileDialogs;
    services.sound = &sound;
    services.shell = &shell;
    services.waiter = &waiter;

    TForm1 form1(services);
    TForm2 form2(services, &form1);
    TForm3 form3(form1, services, &form1);
    TForm4 form4(services, &form1);
    TForm5 form5(services, &form1);
    TForm6 form6(form1, services, &form1);
    form1.attachWindows(&form2, &form3, &form4, &form5);
    form1.attachSetEditor(&form6);

    form1.show();
    // The window is exposed from the event loop, after show() has returned.
    ShownMarker marker;
    if (qEnvironmentVariableIsSet("NUVELKA_STARTUP_MARKER") && form1.windowHandle())
        form1.windowHandle()->installEventFilter(&marker);
    return app.exec();
}
