/*
 * Shows the main window and makes it active, checking each wait with a non-fatal expectation so
 * that a failed step does not end the test.
 */
#include "app_windows.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace nuvelka::test {

void AppWindows::showMain()
{
    form1->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    EXPECT_TRUE(activate(form1.get()));
}

bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

}  // namespace nuvelka::test
