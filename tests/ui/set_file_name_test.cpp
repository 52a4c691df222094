// A set file named on Japanese Windows (its name's bytes are CP932, not
// UTF-8): the selector shows its name, checks use its numbers, the details
// window draws it, and setting.ini remembers it for the next start.
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "app_windows.h"
#include "details_layout.h"
#include "fake_services.h"
#include "ini_file.h"
#include "modal_helper.h"
#include "qstring_printer.h"

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

// "2027年" in CP932, and a set whose grade 1 ends in 56 (Text: 現金1万円).
const std::string kCp932Name = "2027\x94\x4E";
const std::string kSetBytes = "[1]\r\n1=123456\r\nText=\x8C\xBB\x8B\xE0" "1\x96\x9C\x89\x7E\r\n[3]\r\n1=56\r\n";

void writeRaw(const TestEnvironment& env, const std::string& name, const std::string& bytes)
{
    std::ofstream(QFile::encodeName(env.programFolder()).toStdString() + name, std::ios::binary) << bytes;
}

TEST(Cp932SetName, IsListedCheckedDrawnAndRemembered)
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("2026.dat"), QByteArray("[1]\r\n1=111111\r\n"));
    writeRaw(env, kCp932Name + ".dat", kSetBytes);
    env.writeFile(QStringLiteral("setting.ini"), toCp932(QStringLiteral("[Files]\nTousen=2027年\n")));

    {
        AppWindows app(env.services());
        TForm1& form = *app.form1;
        app.showMain();
        ASSERT_EQ(form.ComboBox1->count(), 2);
        EXPECT_EQ(form.ComboBox1->itemText(1), QStringLiteral("2027年"));
        EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Nuvelka [2027年]"));

        QTest::keyClick(form.Edit3, '5');
        QTest::keyClick(form.Edit3, '6');
        EXPECT_EQ(form.Label6->text(), QStringLiteral("1等の可能性あり。残りの4桁を入力してください。"));

        const int drawnHeight =
            nuvelka::layoutDetails(nuvelka::IniFile::fromBytes(kSetBytes)).imageHeight;
        ASSERT_NE(drawnHeight, nuvelka::layoutDetails(nuvelka::IniFile()).imageHeight);
        QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
        ModalAnswerer details([&](QWidget* modal) {
            EXPECT_EQ(modal, app.form4);
            EXPECT_EQ(app.form4->windowTitle(), QStringLiteral("2027年"));
            EXPECT_EQ(app.form4->imageHeight(), drawnHeight) << "drawn from the set's file";
            nuvelka::test::closeModal(modal);
        });
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        EXPECT_EQ(details.answered(), 1);

        // The set goes back into setting.ini as the name's own bytes.
        EXPECT_TRUE(form.close());
    }
    const QByteArray ini = env.readFile(QStringLiteral("setting.ini"));
    EXPECT_TRUE(ini.contains(QByteArray::fromStdString("Tousen=" + kCp932Name + "\r\n"))) << ini.toStdString();
}

}  // namespace
