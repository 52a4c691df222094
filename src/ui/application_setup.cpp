#include "application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app_resources.h"
#include "japanese_font.h"

namespace nuvelka {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Nuvelka"));
    QApplication::setFont(japaneseFont(12));
    QApplication::setWindowIcon(nuvelkaApplicationIcon());

    auto* qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

}  // namespace nuvelka
