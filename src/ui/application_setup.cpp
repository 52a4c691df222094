#include "application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app_resources.h"
#include "deferred_icon_style.h"
#include "japanese_font.h"

namespace nuvelka {

void setUpApplication(QApplication& app)
{
    // Only the name: a display name would be appended to every window title.
    // On X11 it is also the class of WM_CLASS, which the desktop entry's
    // StartupWMClass names.
    QApplication::setApplicationName(QStringLiteral("Nuvelka"));
    // Ties the windows to the desktop entry (task bar icon, Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nuvelka.Nuvelka"));
    deferStyleIcons();
    QApplication::setFont(japaneseFont(12));

    auto* qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

void setApplicationIcon()
{
    QApplication::setWindowIcon(nuvelkaApplicationIcon());
}

}  // namespace nuvelka
