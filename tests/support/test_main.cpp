// Entry point of the window tests: the QApplication exists before GoogleTest,
// set up as the program sets it up.
#include <QApplication>
#include <gtest/gtest.h>

#include "application_setup.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nuvelka::setUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
