// The main window's start-up from setting.ini, its layout and accessible
// names, its close step, and the Help and File menus.
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include <sys/stat.h>

#include "app_windows.h"
#include "fake_services.h"
#include "honour_mode_bits.h"
#include "modal_helper.h"
#include "qstring_printer.h"
#include "round_rect_shape.h"
#include "settings.h"

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

const QString kPrompt = QStringLiteral("下2桁を入力してください。");
const QString kBatchReady = QStringLiteral("確認をする場合は、[まとめて確認]を押してください。");
const QString kBatchNoList = QStringLiteral("新しくリストを作成する場合は、[新規作成]を押してください。");

// Reads the fill through RoundRectShape, the type Shape1 is cast to, so the start-up check can
// compare the result box colour with neutralColor() after showMain.
QColor fillOf(const TForm1& form)
{
    return static_cast<nuvelka::RoundRectShape*>(form.Shape1)->fillColor();
}

// Two sets whose listing order differs from their byte order; a name list.
void writeProgramFolder(const TestEnvironment& env, bool withSets)
{
    // With withSets false no set file exists at all, which the no_sets_empty_caption case relies
    // on to get an empty set name in the caption.
    if (withSets) {
        env.writeFile(QStringLiteral("b-set.dat"), toCp932(QStringLiteral("[1]\n1=12\n")));
        env.writeFile(QStringLiteral("A-set.dat"), toCp932(QStringLiteral("[1]\n1=34\n")));
    }
    // One row only, so FailedWriteTest can expect exactly one entry when it loads this list after
    // the window has closed.
    env.writeFile(QStringLiteral("lists/名簿.csv"), toCp932(QStringLiteral("山田,123456\n")));
    // A folder whose name ends in .csv, so a remembered path that exists but is not a file can be
    // checked separately from one that does not exist.
    QDir().mkpath(env.path(QStringLiteral("lists/folder.csv")));
}

// "%LIST%", "%GONE%" and "%DIR%" stand for an existing list, a deleted one and
// a folder.
QString expandPaths(const TestEnvironment& env, QString text)
{
    // Expansion happens before the text is encoded and written, so setting.ini holds absolute
    // paths inside the temporary program folder. CloseTest also expands its expected list so it
    // can compare against the stored path.
    text.replace(QStringLiteral("%LIST%"), env.path(QStringLiteral("lists/名簿.csv")));
    text.replace(QStringLiteral("%GONE%"), env.path(QStringLiteral("lists/deleted.csv")));
    text.replace(QStringLiteral("%DIR%"), env.path(QStringLiteral("lists/folder.csv")));
    return text;
}

// Parses setting.ini from the program folder with readSettings, so close checks compare decoded
// values rather than raw bytes.
nuvelka::Settings storedSettings(const TestEnvironment& env)
{
    return nuvelka::readSettings(env.programFolder().toStdString());
}

// position, sound, listChosen and caption are what start-up must produce from settingIni and the
// set files, with withSets choosing whether any set exists.
struct StartupCase {
    const char* name;
    // Found by argument-dependent lookup, so gtest prints the case name in failure messages
    // instead of dumping the struct's bytes.
    friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
    const char* settingIni;  // nullptr: no setting.ini at all
    bool withSets;
    QPoint position;
    bool sound;
    bool listChosen;
    const char* caption;
};

class StartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, RestoresSettingsAndPreparesTabs)
{
    const StartupCase& c = GetParam();
    TestEnvironment env;
    writeProgramFolder(env, c.withSets);
    if (c.settingIni)
        env.writeFile(QStringLiteral("setting.ini"), toCp932(expandPaths(env, QString::fromUtf8(c.settingIni))));

    // Constructing AppWindows performs start-up, so everything checked before showMain comes from
    // construction alone, before any window is shown.
    AppWindows app(env.services());
    TForm1& form = *app.form1;
    // 200,200 is the position every case expects when a key is missing or cannot be converted.
    EXPECT_EQ(form.pos(), c.position);
    EXPECT_EQ(form.MSound->isChecked(), c.sound);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));

    if (c.listChosen) {
        EXPECT_EQ(form.ListFile, env.path(QStringLiteral("lists/名簿.csv")));
        EXPECT_EQ(form.Edit1->text(), form.ListFile);
        EXPECT_EQ(form.BatchMsg, kBatchReady);
        EXPECT_EQ(form.Edit1->cursorPosition(), form.ListFile.size()) << "a long path shows its end";
        EXPECT_EQ(form.Edit1->toolTip(), form.ListFile);
    } else {
        EXPECT_EQ(form.ListFile, QString());
        EXPECT_EQ(form.Edit1->text(), QString());
        EXPECT_EQ(form.BatchMsg, kBatchNoList);
    }
    // Both buttons are enabled exactly when a remembered list was restored, and disabled
    // otherwise.
    EXPECT_EQ(form.Button2->isEnabled(), c.listChosen);
    EXPECT_EQ(form.BitBtn3->isEnabled(), c.listChosen);
    EXPECT_TRUE(form.ListData.entries.empty()) << "the list is not read at start-up";

    // The tab, prompt, result colour and focus are only checked after showMain, since
    // focusWidget() can only name a widget of a shown, active window.
    app.showMain();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.Label6->text(), kPrompt);
    EXPECT_EQ(fillOf(form), nuvelka::neutralColor());
    EXPECT_EQ(QApplication::focusWidget(), form.Edit3);
}

// Worked cases: Left=0x10 gives 16 and Top=$20 gives 32, so both prefixes read as hexadecimal. An
// empty Left defaults to 200 while Top=7 is kept, so each key falls back on its own. Any integer
// Sound other than 0, including 5 and -1, turns sound on. Non-numbers leave it on. Tousen=B-SET
// selects b-set and the caption uses the file's own spelling. An unknown set falls back to A-set.
INSTANTIATE_TEST_SUITE_P(
    SettingIni, StartupTest,
    ::testing::Values(
        StartupCase{"no_setting_ini", nullptr, true, {200, 200}, true, false, "Nuvelka [A-set]"},
        StartupCase{"hex_positions", "[Window]\nLeft=0x10\nTop=$20\n", true, {16, 32}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"unconvertible_positions_default", "[Window]\nLeft=abc\nTop=12px\n", true, {200, 200}, true,
                    false, "Nuvelka [A-set]"},
        StartupCase{"empty_position_default", "[Window]\nLeft=\nTop=7\n", true, {200, 7}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"negative_position_kept", "[Window]\nLeft=-8\nTop=-30\n", true, {-8, -30}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"sound_0_off", "[Setting]\nSound=0\n", true, {200, 200}, false, false, "Nuvelka [A-set]"},
        StartupCase{"sound_1_on", "[Setting]\nSound=1\n", true, {200, 200}, true, false, "Nuvelka [A-set]"},
        StartupCase{"sound_5_on", "[Setting]\nSound=5\n", true, {200, 200}, true, false, "Nuvelka [A-set]"},
        StartupCase{"sound_minus_1_on", "[Setting]\nSound=-1\n", true, {200, 200}, true, false, "Nuvelka [A-set]"},
        StartupCase{"sound_false_default_on", "[Setting]\nSound=false\n", true, {200, 200}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"sound_empty_default_on", "[Setting]\nSound=\n", true, {200, 200}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"remembered_list_exists", "[Files]\nList=%LIST%\n", true, {200, 200}, true, true,
                    "Nuvelka [A-set]"},
        StartupCase{"remembered_list_deleted", "[Files]\nList=%GONE%\n", true, {200, 200}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"remembered_list_is_a_folder", "[Files]\nList=%DIR%\n", true, {200, 200}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"remembered_set_other_letter_case", "[Files]\nTousen=B-SET\n", true, {200, 200}, true, false,
                    "Nuvelka [b-set]"},
        StartupCase{"remembered_set_gone_first_taken", "[Files]\nTousen=2019\n", true, {200, 200}, true, false,
                    "Nuvelka [A-set]"},
        StartupCase{"no_sets_empty_caption", "[Files]\nTousen=A-set\n", false, {200, 200}, true, false,
                    "Nuvelka []"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the whole setting.ini text, holding only a window position.
class OffScreenStartTest : public ::testing::TestWithParam<const char*> {};

// A position stored on a screen that has gone (or out of reach of the
// title bar) opens the window whole on the screen, and that is where it is
// stored again.
TEST_P(OffScreenStartTest, OpensTheWindowWholeOnTheScreen)
{
    TestEnvironment env;
    writeProgramFolder(env, true);
    env.writeFile(QStringLiteral("setting.ini"), toCp932(QString::fromUtf8(GetParam())));

    AppWindows app(env.services());
    TForm1& form = *app.form1;
    app.showMain();
    // availableGeometry() leaves out screen areas reserved by the desktop, and frameGeometry()
    // includes the title bar, so the whole window frame must fit in the usable area.
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << "window at " << form.frameGeometry().x() << "," << form.frameGeometry().y();

    // The position after showing, not the off-screen one read from setting.ini, is what closing
    // must store, so the corrected position is kept on the next start.
    const QPoint shown = form.pos();
    EXPECT_TRUE(form.close());
    const nuvelka::Settings stored = storedSettings(env);
    EXPECT_EQ(QPoint(stored.left, stored.top), shown);
}

// Far right and above, far left, slightly above so that only part of the title bar would be off
// screen, and far below.
INSTANTIATE_TEST_SUITE_P(SettingIni, OffScreenStartTest,
                         ::testing::Values("[Window]\nLeft=5000\nTop=-3000\n", "[Window]\nLeft=-5000\nTop=200\n",
                                           "[Window]\nLeft=200\nTop=-172\n", "[Window]\nLeft=200\nTop=100000\n"));

// Where each control stands, relative to the client area below the menu bar
// or to its tab page. Labels size themselves to their text: their laid-out size
// is the least they take.
struct PlacedControl {
    const char* name;
    QRect geometry;
    bool label;
};

TEST(LayoutTest, ControlsStandWhereTheyAreLaidOut)
{
    TestEnvironment env;
    AppWindows app(env.services());
    app.showMain();
    TForm1& form = *app.form1;
    // The client area starts right under the menu bar and is 392 by 153, whatever height the menu
    // bar takes on the platform.
    EXPECT_EQ(form.centralWidget()->geometry(), QRect(QPoint(0, form.menuBar()->height()), QSize(392, 153)));
    // Equal minimum and maximum sizes make the window a fixed size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window cannot be resized";
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    const PlacedControl controls[] = {
        {"PageControl1", {7, 3, 378, 110}, false}, {"Shape1", {7, 120, 377, 25}, false},
        {"Label6", {15, 120, 369, 25}, false},     {"Label2", {70, 19, 30, 12}, true},
        {"Edit2", {109, 12, 65, 27}, false},       {"Label3", {186, 19, 30, 12}, true},
        {"Edit3", {225, 12, 65, 27}, false},       {"Bevel1", {8, 53, 353, 9}, false},
        {"Label4", {17, 62, 96, 12}, true},        {"Label5", {201, 62, 96, 12}, true},
        {"Label1", {9, 17, 74, 12}, true},         {"Edit1", {89, 13, 247, 20}, false},
        {"BitBtn1", {337, 13, 23, 21}, false},     {"BitBtn2", {8, 45, 113, 25}, false},
        {"BitBtn3", {128, 45, 113, 25}, false},    {"Button2", {248, 45, 113, 25}, false},
        {"Label7", {60, 17, 94, 12}, true},        {"ComboBox1", {164, 13, 145, 20}, false},
        {"Button4", {104, 45, 162, 25}, false},
    };
    for (const PlacedControl& c : controls) {
        // findChild searches recursively, so controls on tab pages are found by object name from
        // the main window.
        auto* widget = form.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        QRect expected = c.geometry;
        // Only labels may grow, and never shrink. Label2 laid out at 30x12 with a size hint of
        // 36x14 would expect 36x14. With a 20x10 hint it keeps 30x12. Position is never adjusted.
        if (c.label)
            expected.setSize(expected.size().expandedTo(widget->sizeHint()));
        // geometry() is relative to the parent widget, which is why tab-page controls are listed
        // in page coordinates.
        EXPECT_EQ(widget->geometry(), expected) << c.name;
    }
}

// Names a screen reader reads, as the accessibility layer reports them.
TEST(AccessibilityTest, ControlsCarryTheirNames)
{
    TestEnvironment env;
    writeProgramFolder(env, true);
    AppWindows app(env.services());
    app.showMain();
    TForm1& form = *app.form1;

    // Names include the mnemonic and ellipsis text exactly as a screen reader receives it.
    const std::pair<const char*, const char*> names[] = {
        {"Edit3", "下2桁"},
        {"Edit2", "上4桁"},
        {"Edit1", "確認するリスト"},
        {"BitBtn1", "参照"},
        {"BitBtn2", "新規作成(N)"},
        {"BitBtn3", "編集(E)..."},
        {"Button2", "まとめて確認"},
        {"Button4", "当選番号の詳細を表示"},
    };
    for (const auto& [object, name] : names) {
        auto* widget = form.findChild<QWidget*>(QString::fromUtf8(object));
        ASSERT_NE(widget, nullptr) << object;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << object;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(name)) << object;
    }
    // The set selector is named by the chosen set, as Qt names a combo box
    // (on Windows by its caption, the chosen set being its value), and its
    // caption is tied to it as the label a screen reader says first.
    QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(form.ComboBox1);
    // Off Windows the name follows the current text, so it changes from A-set to b-set. On Windows
    // it stays the caption both times.
    EXPECT_EQ(selector->role(), QAccessible::ComboBox);
#ifdef Q_OS_WIN
    const QString firstName = QStringLiteral("使用する当選番号"), secondName = firstName;
#else
    const QString firstName = QStringLiteral("A-set"), secondName = QStringLiteral("b-set");
#endif
    EXPECT_EQ(selector->text(QAccessible::Name), firstName);
    // findText locates b-set by its text rather than its index, so the check does not depend on
    // the order the sets are listed in.
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("b-set")));
    EXPECT_EQ(selector->text(QAccessible::Name), secondName);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("b-set"));
    // Exactly one label relation is allowed, and it must point at Label7 and carry Label7's own
    // text.
    const auto labels = selector->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), form.Label7);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("使用する当選番号"));
}

struct CloseCase {
    const char* name;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    const char* settingIni;
    bool toggleSound;
    // Placeholders in expected.list are expanded before comparison, and an empty list means no
    // list is stored.
    nuvelka::Settings expected;  // list "%LIST%" means the existing list
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, WritesTheFiveKeysAndKeepsOtherLines)
{
    const CloseCase& c = GetParam();
    TestEnvironment env;
    writeProgramFolder(env, true);
    if (c.settingIni)
        env.writeFile(QStringLiteral("setting.ini"), toCp932(expandPaths(env, QString::fromUtf8(c.settingIni))));

    AppWindows app(env.services());
    app.showMain();
    // MSound starts checked in every case here, so one trigger switches sound off.
    if (c.toggleSound)
        app.form1->MSound->trigger();
    EXPECT_TRUE(app.form1->close());
    EXPECT_FALSE(app.form1->isVisible());
    // A successful write shows no message box at all.
    EXPECT_TRUE(env.boxes.shown.empty());

    const nuvelka::Settings stored = storedSettings(env);
    EXPECT_EQ(stored.tousen, c.expected.tousen);
    EXPECT_EQ(QString::fromStdString(stored.list), expandPaths(env, QString::fromStdString(c.expected.list)));
    EXPECT_EQ(stored.left, c.expected.left);
    EXPECT_EQ(stored.top, c.expected.top);
    EXPECT_EQ(stored.sound, c.expected.sound);

    const QByteArray bytes = env.readFile(QStringLiteral("setting.ini"));
    const qsizetype files = bytes.indexOf("[Files]");
    const qsizetype window = bytes.indexOf("[Window]");
    const qsizetype setting = bytes.indexOf("[Setting]");
    // A file written from scratch must put its sections in the order Files, Window, Setting. For
    // an existing file only their presence is required.
    if (!c.settingIni)
        EXPECT_TRUE(files >= 0 && files < window && window < setting) << bytes.toStdString();
    else
        EXPECT_TRUE(files >= 0 && window >= 0 && setting >= 0) << bytes.toStdString();
    // A section this program does not use must survive the rewrite with its key line unchanged.
    if (c.settingIni && QByteArray(c.settingIni).contains("[User]"))
        EXPECT_TRUE(bytes.contains("[User]\r\nkeep=this value\r\n")) << bytes.toStdString();
}

// In the last case Tousen=2019 matches no set, so A-set is written. The deleted list is written as
// empty, and Sound=0 is kept as off.
INSTANTIATE_TEST_SUITE_P(
    SettingIni, CloseTest,
    ::testing::Values(
        CloseCase{"new_file_gets_all_keys", nullptr, false, {"A-set", "", 200, 200, true}},
        CloseCase{"sound_switched_off_from_menu", nullptr, true, {"A-set", "", 200, 200, false}},
        CloseCase{"negative_position_round_trip", "[Window]\nLeft=-8\nTop=-30\n", false,
                  {"A-set", "", -8, -30, true}},
        CloseCase{"chosen_set_and_list_kept", "[Files]\nTousen=b-set\nList=%LIST%\n", false,
                  {"b-set", "%LIST%", 200, 200, true}},
        CloseCase{"vanished_set_and_list_replaced",
                  "[User]\r\nkeep=this value\r\n[Files]\nTousen=2019\nList=%GONE%\n[Setting]\nSound=0\n", false,
                  {"A-set", "", 200, 200, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Triggering N2 must hide the window and write setting.ini as the close box does. The stored set
// name shows that the write took place.
TEST(CloseTest, ExitMenuItemClosesLikeTheCloseBox)
{
    TestEnvironment env;
    writeProgramFolder(env, true);
    AppWindows app(env.services());
    app.showMain();
    app.form1->N2->trigger();
    EXPECT_FALSE(app.form1->isVisible());
    EXPECT_EQ(storedSettings(env).tousen, "A-set");
}

// A write that fails is reported, naming the file, and the window closes all
// the same; the list store stays valid while the window object lives.
struct FailedWriteCase {
    const char* name;
    friend void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }
    bool readOnlyFolder;  // else setting.ini is a folder
};

class FailedWriteTest : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWriteTest, ReportsAndCloses)
{
    TestEnvironment env;
    writeProgramFolder(env, true);
    const QByteArray folder = QFile::encodeName(env.programFolder());
    // Held only in the read-only case and kept until the test ends, so the permission check covers
    // both the probe and the close.
    std::optional<nuvelka::test::HonourModeBits> likeAUser;  // root too is refused by the mode bits
    if (GetParam().readOnlyFolder) {
        likeAUser.emplace();
        // 0555 takes write permission away from everyone, so creating setting.ini in the folder
        // must fail.
        ASSERT_EQ(chmod(folder.constData(), 0555), 0);
        QFile probe(env.path(QStringLiteral("probe")));
        // If the probe can still be created, the mode is restored and the test is skipped, since
        // no write failure can be produced.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            chmod(folder.constData(), 0755);
            GTEST_SKIP() << "the folder stays writable for this user, so the write cannot fail";
        }
    } else {
        // A folder at the setting.ini path makes the write fail without touching permissions, so
        // this case also runs where mode bits are not honoured.
        ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("setting.ini"))));
    }

    AppWindows app(env.services());
    // ListFile is set directly, so close has a list path to store when the write fails.
    app.form1->ListFile = env.path(QStringLiteral("lists/名簿.csv"));
    app.showMain();
    EXPECT_TRUE(app.form1->close());
    EXPECT_FALSE(app.form1->isVisible());
    // Exactly one ApplicationError box appears, and its text is the full setting.ini path followed
    // by the suffix.
    ASSERT_EQ(env.boxes.shown.size(), 1u);
    EXPECT_EQ(env.boxes.shown[0].kind, nuvelka::test::FakeMessageBoxes::Shown::Kind::ApplicationError);
    EXPECT_EQ(env.boxes.shown[0].text, env.path(QStringLiteral("setting.ini")) + QStringLiteral(" に書き込めません"));

    // The window is closed but its object still exists, and LoadList must still read the one-row
    // list.
    EXPECT_TRUE(app.form1->LoadList());
    EXPECT_EQ(app.form1->ListData.entries.size(), 1u);

    // Write permission comes back before the final check. In neither case may a regular
    // setting.ini file exist.
    if (GetParam().readOnlyFolder)
        chmod(folder.constData(), 0755);
    EXPECT_FALSE(QFileInfo(env.path(QStringLiteral("setting.ini"))).isFile());
}

INSTANTIATE_TEST_SUITE_P(SettingIni, FailedWriteTest,
                         ::testing::Values(FailedWriteCase{"read_only_program_folder", true},
                                           FailedWriteCase{"setting_ini_is_a_folder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Help and read-me open files beside the program, never from the working folder.
struct HelpCase {
    const char* name;
    friend void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }
    const char* fileToCreate;    // nullptr: none
    const char* folderToCreate;  // nullptr: none
    bool pressF1;                // else the read-me menu item
    const char* opened;          // relative path the shell gets, or nullptr
    const char* error;           // error box text, or nullptr
    // Defaults to false, so only the two launcher cases set it.
    bool noLauncher = false;     // the desktop cannot open anything
};

class HelpMenuTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpMenuTest, OpensOrReportsMissing)
{
    const HelpCase& c = GetParam();
    TestEnvironment env;
    if (c.fileToCreate)
        env.writeFile(QString::fromUtf8(c.fileToCreate), "x");
    if (c.folderToCreate)
        QDir().mkpath(env.path(QString::fromUtf8(c.folderToCreate)));
    // Decoys in the working folder must not be found.
    QTemporaryDir working;
    QFile decoy(working.filePath(QStringLiteral("Readme.txt")));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working.path());

    env.shell.noLauncher = c.noLauncher;
    AppWindows app(env.services());
    app.showMain();
    if (c.pressF1)
        QTest::keyClick(app.form1.get(), Qt::Key_F1);
    else
        app.form1->Readmetxt1->trigger();
    // The working folder is restored right after the action and before any check, so a failed
    // expectation cannot leave later tests in the decoy folder.
    QDir::setCurrent(previous);
    QCoreApplication::processEvents();  // a launcher reports its failure later

    // Exactly one path must reach the shell: the absolute path beside the program, never the
    // decoy.
    if (c.opened)
        EXPECT_EQ(env.shell.opened, QStringList{env.path(QString::fromUtf8(c.opened))});
    else
        EXPECT_TRUE(env.shell.opened.isEmpty());
    if (c.error) {
        ASSERT_EQ(env.boxes.shown.size(), 1u);
        EXPECT_EQ(env.boxes.shown[0].kind, nuvelka::test::FakeMessageBoxes::Shown::Kind::Error);
        // Without a launcher the error text is the file's full path followed by the message.
        // Otherwise it is the message alone.
        const QString expected = c.noLauncher ? env.path(QString::fromUtf8(c.opened)) + QString::fromUtf8(c.error)
                                              : QString::fromUtf8(c.error);
        EXPECT_EQ(env.boxes.shown[0].text, expected);
    } else {
        EXPECT_TRUE(env.boxes.shown.empty());
    }
}

// A folder named index.html or Readme.txt counts as missing, so the lookup requires a regular
// file.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpMenuTest,
    ::testing::Values(
        HelpCase{"f1_opens_help_page", "help/index.html", nullptr, true, "help/index.html", nullptr},
        HelpCase{"f1_without_help_folder", nullptr, nullptr, true, nullptr, "ヘルプファイルが見つかりませんでした"},
        HelpCase{"f1_index_html_is_a_folder", nullptr, "help/index.html", true, nullptr,
                 "ヘルプファイルが見つかりませんでした"},
        HelpCase{"readme_opens", "Readme.txt", nullptr, false, "Readme.txt", nullptr},
        HelpCase{"readme_missing", nullptr, nullptr, false, nullptr, "Readme.txtが見つかりませんでした"},
        HelpCase{"readme_is_a_folder", nullptr, "Readme.txt", false, nullptr, "Readme.txtが見つかりませんでした"},
        // The error text follows the file's full path.
        HelpCase{"f1_without_launcher", "help/index.html", nullptr, true, "help/index.html",
                 " を開くアプリケーションが見つかりませんでした", true},
        HelpCase{"readme_without_launcher", "Readme.txt", nullptr, false, "Readme.txt",
                 " を開くアプリケーションが見つかりませんでした", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModalWindowsTest, AboutBoxAndDetailsWindowOpenModallyAnyNumberOfTimes)
{
    TestEnvironment env;
    writeProgramFolder(env, true);
    AppWindows app(env.services());
    app.showMain();

    // Two rounds show the about box can be opened again after closing. Each round makes its own
    // ModalAnswerer, which lasts only for that iteration.
    for (int round = 0; round < 2; ++round) {
        QWidget* seen = nullptr;
        ModalAnswerer answer([&](QWidget* modal) {
            seen = modal;
            nuvelka::test::closeModal(modal);
        });
        app.form1->N1->trigger();
        EXPECT_EQ(seen, app.form2) << "round " << round;
    }

    // The window must be active for Alt+C to switch to the page holding Button4, so the button is
    // showing before it is clicked.
    ASSERT_TRUE(nuvelka::test::activate(app.form1.get()));
    QTest::keyClick(app.form1.get(), Qt::Key_C, Qt::AltModifier);
    QWidget* seen = nullptr;
    ModalAnswerer answer([&](QWidget* modal) {
        seen = modal;
        nuvelka::test::closeModal(modal);
    });
    QTest::mouseClick(app.form1->Button4, Qt::LeftButton);
    EXPECT_EQ(seen, app.form4);
}

// Enter on a focused button clicks it, as Space does, wherever the keyboard
// put the focus; elsewhere it clicks nothing.
struct EnterCase {
    // tabAccelerator is pressed with Alt first to choose the page. byTab then moves the focus with
    // a Tab focus reason when the accelerator alone does not put it on the button.
    const char* name;
    friend void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }
    Qt::Key tabAccelerator;
    const char* focused;  // the control the accelerator or Tab puts the focus on
    bool byTab;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* modal;  // the modal window that opens, or nullptr
    bool asksForFile;   // the open dialog is shown
};

class EnterOnButtonTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterOnButtonTest, ClicksTheFocusedButton)
{
    const EnterCase& c = GetParam();
    TestEnvironment env;
    writeProgramFolder(env, true);
    // A remembered existing list enables BitBtn3 and Button2, which start-up otherwise leaves
    // disabled.
    env.writeFile(QStringLiteral("setting.ini"), toCp932(expandPaths(env, QStringLiteral("[Files]\nList=%LIST%\n"))));
    AppWindows app(env.services());
    app.showMain();
    TForm1& form = *app.form1;
    QTest::keyClick(&form, c.tabAccelerator, Qt::AltModifier);
    auto* focused = form.findChild<QWidget*>(QString::fromUtf8(c.focused));
    ASSERT_NE(focused, nullptr);
    if (c.byTab)
        focused->setFocus(Qt::TabFocusReason);
    // Checks that focus really is on the intended control before Enter is sent, so a missed key
    // cannot pass for a working one.
    ASSERT_EQ(QApplication::focusWidget(), focused);

    QString opened;
    // Either an answerer records and closes the expected modal window, or a NoModalGuard is held
    // while the key is pressed.
    std::optional<ModalAnswerer> answer;
    std::optional<nuvelka::test::NoModalGuard> noModal;
    if (c.modal) {
        answer.emplace([&](QWidget* modal) {
            opened = modal->objectName();
            nuvelka::test::closeModal(modal);
        });
    } else {
        noModal.emplace();
    }
    // Through the window, which hands the key to the focused widget.
    QTest::keyClick(form.windowHandle(), c.key, c.modifiers);
    if (c.modal)
        EXPECT_EQ(opened, QString::fromUtf8(c.modal));
    else
        QTest::qWait(100);
    // Only Return on BitBtn1 shows the open dialog, and it shows it once.
    EXPECT_EQ(env.dialogs.asked.size(), c.asksForFile ? 1u : 0u);
}

// Return and keypad Enter with KeypadModifier both click Button4. Return in Edit3 opens nothing
// and asks for no file.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, EnterOnButtonTest,
    ::testing::Values(
        EnterCase{"return_on_browse", Qt::Key_X, "BitBtn1", true, Qt::Key_Return, Qt::NoModifier, nullptr, true},
        EnterCase{"return_on_new_list", Qt::Key_X, "BitBtn2", true, Qt::Key_Return, Qt::NoModifier, "Form3", false},
        EnterCase{"return_on_edit_list", Qt::Key_X, "BitBtn3", true, Qt::Key_Return, Qt::NoModifier, "Form3", false},
        EnterCase{"return_on_batch_check", Qt::Key_X, "Button2", true, Qt::Key_Return, Qt::NoModifier, "Form5",
                  false},
        EnterCase{"return_after_alt_c", Qt::Key_C, "Button4", false, Qt::Key_Return, Qt::NoModifier, "Form4", false},
        EnterCase{"keypad_enter_after_alt_c", Qt::Key_C, "Button4", false, Qt::Key_Enter, Qt::KeypadModifier,
                  "Form4", false},
        EnterCase{"return_in_lower_box", Qt::Key_Z, "Edit3", false, Qt::Key_Return, Qt::NoModifier, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
