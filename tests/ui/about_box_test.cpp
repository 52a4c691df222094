// The about box: its texts, the link and the keys that close it or not.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "Unit2.h"
#include "fake_services.h"
#include "qstring_printer.h"

using nuvelka::test::TestEnvironment;

namespace {

class AboutBox : public ::testing::Test {
protected:
    // The ASSERTs return only from this helper, so a test that calls it goes on even when the box
    // never became active.
    void showActive(TForm2& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TestEnvironment env;
};

TEST_F(AboutBox, ShowsIconNameVersionCopyrightAndAddress)
{
    TForm2 form(env.services());
    showActive(form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(form.size(), QSize(287, 145));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Nuvelka"));
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_EQ(form.Label1->font().pixelSize(), 16);
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Version 1.4"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Copyright (C) 2026 Nuvelka Project"));
    EXPECT_EQ(form.Label4->pos(), QPoint(72, 84));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.Button1->geometry(), QRect(200, 115, 75, 22));

    // The icon comes from the compiled-in pictures: a missing resource gives
    // an empty picture.
    EXPECT_EQ(form.Image1->geometry(), QRect(24, 16, 32, 32));
    const QImage icon = form.Image1->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    // The centre pixel of the 32 by 32 icon must not be fully transparent, which an empty picture
    // would be.
    EXPECT_NE(icon.pixelColor(16, 16).alpha(), 0);

    // The address of a build without one of its own is the help page beside
    // the program.
    const QUrl address(form.Label4->text());
    ASSERT_TRUE(address.isValid());
    // The path is checked only for a local file, because a build with an address of its own
    // carries a web link here.
    if (address.isLocalFile())
        EXPECT_EQ(address.toLocalFile(), env.path(QStringLiteral("help/index.html")));

    const QFont link = form.Label4->font();
    EXPECT_TRUE(link.underline());
    EXPECT_EQ(link.pixelSize(), 12);
    // The theme's link colour; the light theme's is readable as it is.
    EXPECT_EQ(form.Label4->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::Link));
    EXPECT_EQ(form.Label4->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBox, OkIsTheOnlyControlThatTakesTheFocus)
{
    TForm2 form(env.services());
    showActive(form);
    EXPECT_EQ(QApplication::focusWidget(), form.Button1);
    for (const QWidget* child : form.findChildren<QWidget*>())
        if (child != form.Button1)
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
}

TEST_F(AboutBox, LinkOpensExactlyItsTextAndLeavesTheBoxOpen)
{
    TForm2 form(env.services());
    showActive(form);
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    QTest::mouseClick(form.Label4, Qt::LeftButton);
    // Each click opens the link once, so two clicks give two identical entries and the box stays
    // open.
    EXPECT_EQ(env.shell.opened, QStringList({form.Label4->text(), form.Label4->text()}));
    EXPECT_TRUE(form.isVisible());

    QTest::mouseClick(form.Label1, Qt::LeftButton);
    // A click on the name label must add nothing to the two earlier entries.
    EXPECT_EQ(env.shell.opened.size(), 2) << "only the link opens";
}

TEST_F(AboutBox, EnterAndSpaceCloseButEscapeDoesNot)
{
    const struct {
        const char* what;
        Qt::Key key;
        bool closes;
    } cases[] = {
        {"Return", Qt::Key_Return, true},
        {"keypad Enter", Qt::Key_Enter, true},
        {"Space", Qt::Key_Space, true},
        {"Escape", Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each key gets a fresh box, because a key that closes the box would leave nothing to test
        // the next key on.
        TForm2 form(env.services());
        showActive(form);
        // The key goes to the widget that holds the focus, which the focus test shows is the OK
        // button.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(form.isVisible(), !c.closes);
        if (c.closes)
            EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST_F(AboutBox, CentredTheFirstTimeThenShownWhereItStood)
{
    // Centred on the desktop, not on the window that opens it.
    QWidget mainWindow;
    // The main window sits near the top-left corner, so a box centred on it would land well away
    // from the desktop centre.
    mainWindow.setGeometry(10, 10, 200, 150);
    mainWindow.show();
    TForm2 form(env.services(), &mainWindow);
    showActive(form);
    const QRect area = form.screen()->availableGeometry();
    // A tolerance of one pixel allows for rounding when a size is odd.
    EXPECT_NEAR(form.frameGeometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(form.frameGeometry().center().y(), area.center().y(), 1);

    form.move(50, 60);
    // The position is read back after the move, and the box must come back to that same point
    // later.
    const QPoint moved = form.pos();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Showing the box twice more checks that it returns to where it stood each time and is not
    // centred again.
    for (int again = 0; again < 2; ++again) {
        showActive(form);
        EXPECT_EQ(form.pos(), moved);
        // This click() is not a mouse event, and it closes the box the same way the OK click did.
        form.Button1->click();
    }
}

}  // namespace
