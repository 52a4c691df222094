#include "app_windows.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace nuvelka::test {

AppWindows::AppWindows(const PlatformServices& services)
    : form1(std::make_unique<TForm1>(services))
{
    form2 = new TForm2(services, form1.get());
    form3 = new TForm3(*form1, services, form1.get());
    form4 = new TForm4(services, form1.get());
    form5 = new TForm5(services, form1.get());
    form6 = new TForm6(*form1, services, form1.get());
    form1->attachWindows(form2, form3, form4, form5);
    form1->attachSetEditor(form6);
}

AppWindows::~AppWindows() = default;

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
