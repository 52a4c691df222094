// Entry point of the window tests: the QApplication exists before GoogleTest,
// set up as the program sets it up.
#include <QApplication>
#include <gtest/gtest.h>

#include "application_setup.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef NUVELKA_TEST_FONT_DIR
    // Offscreen on Windows, Qt reads fonts from one folder only: the Japanese
    // gothic of the Linux tests, so that both measure the same texts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", NUVELKA_TEST_FONT_DIR);
#endif
    QApplication app(argc, argv);
    // The style the windows are laid out in; offscreen on Linux it is the
    // default, on Windows it has to be asked for.
    QApplication::setStyle(QStringLiteral("Fusion"));
    nuvelka::setUpApplication(app);
    nuvelka::setApplicationIcon();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
