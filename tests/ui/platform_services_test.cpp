// The real message boxes and file dialogs, opened for real and answered
// through their widgets.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop_trash.h"
#include "fake_services.h"
#include "modal_helper.h"
#include "qstring_printer.h"
#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"

namespace {

using nuvelka::MessageBoxes;
using nuvelka::test::ModalAnswerer;

// Snapshot of a message box taken while it is open, so the checks can run after the box has been
// answered and destroyed.
struct SeenBox {
    QString title;
    QString text;
    // NoIcon and AutoText are the defaults, which remain if the modal was not a message box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    Qt::TextFormat format = Qt::AutoText;
};

// Copies the title, text, icon, format and button labels from an open QMessageBox. A modal that is
// not a message box records a failure and gives the empty snapshot, and the test continues.
SeenBox inspect(QWidget* modal)
{
    SeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
        ADD_FAILURE() << "not a message box: " << modal->metaObject()->className();
        return seen;
    }
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    // Sorted so the comparison does not depend on the order in which the box lays out its buttons.
    // The expected lists are written in the same sorted order.
    seen.buttons.sort();
    // Left empty when the box has no default button.
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    return seen;
}

// Finds a button of an open message box by its exact label, mnemonic marker included, as in
// "はい(&Y)".
QAbstractButton* buttonWithText(QWidget* modal, const QString& text)
{
    for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons()) {
        if (button->text() == text)
            return button;
    }
    // Records the failure without stopping the test.
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(QtMessageBoxesTest, ErrorBoxesCarryTitleIconAndOkOnly)
{
    nuvelka::QtMessageBoxes boxes;
    QWidget parent;
    SeenBox error;
    SeenBox application;
    // One callback per box, in the order the two calls below open them. Each records its box and
    // presses Return to close it.
    ModalAnswerer answer({[&](QWidget* modal) {
                              error = inspect(modal);
                              QTest::keyClick(modal, Qt::Key_Return);
                          },
                          [&](QWidget* modal) {
                              application = inspect(modal);
                              QTest::keyClick(modal, Qt::Key_Return);
                          }});
    boxes.error(&parent, QStringLiteral("ヘルプファイルが見つかりませんでした"));
    // A folder name that looks like markup is shown as it is.
    boxes.applicationError(&parent, QStringLiteral("/tmp/<b>x</b>/setting.ini に書き込めません"));

    EXPECT_EQ(error.title, QStringLiteral("エラー"));
    EXPECT_EQ(error.text, QStringLiteral("ヘルプファイルが見つかりませんでした"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons.size(), 1);

    EXPECT_EQ(application.title, QStringLiteral("Nuvelka"));
    // applicationError appends a period to the message it is given.
    EXPECT_EQ(application.text, QStringLiteral("/tmp/<b>x</b>/setting.ini に書き込めません."));
    // Plain-text format is why the <b> tags appear literally instead of making bold text.
    EXPECT_EQ(application.format, Qt::PlainText);
    EXPECT_EQ(error.format, Qt::PlainText);
    EXPECT_EQ(application.icon, QMessageBox::Critical);
    EXPECT_EQ(application.buttons.size(), 1);
}

// The two questions: confirm (はい, いいえ, キャンセル; はい the default) and
// confirmDestructive (はい, いいえ; いいえ the default, so Enter, Escape and the
// close box keep the file).
struct QuestionCase {
    const char* name;
    friend void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }
    // Whether confirmDestructive is called instead of confirm.
    bool destructive;
    // How the open box is answered.
    std::function<void(QWidget*)> answer;
    MessageBoxes::Answer expected;  // confirmDestructive's true is Yes, false No
};

class QtQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QtQuestionTest, ShowsItsButtonsAndReportsTheAnswer)
{
    const QuestionCase& c = GetParam();
    nuvelka::QtMessageBoxes boxes;
    QWidget parent;
    SeenBox seen;
    ModalAnswerer answer([&](QWidget* modal) {
        seen = inspect(modal);
        c.answer(modal);
    });
    // A path that looks like markup is shown as it is.
    const QString question = QStringLiteral("ファイル \"/tmp/<b>a</b>.csv\" はほかのプログラムで変更されています。上書きしますか？");
    // confirmDestructive gives a bool, which is mapped here to Yes or No, so both calls compare
    // with one expected Answer.
    const MessageBoxes::Answer result =
        c.destructive ? (boxes.confirmDestructive(&parent, question) ? MessageBoxes::Answer::Yes
                                                                     : MessageBoxes::Answer::No)
                      : boxes.confirm(&parent, question);

    EXPECT_EQ(seen.title, QStringLiteral("確認"));
    EXPECT_EQ(seen.text, question);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.format, Qt::PlainText);
    // Written in sorted order to match inspect; キャンセル only appears in confirm.
    QStringList buttons{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")};
    if (!c.destructive)
        buttons << QStringLiteral("キャンセル");
    EXPECT_EQ(seen.buttons, buttons);
    EXPECT_EQ(seen.defaultButton, c.destructive ? QStringLiteral("いいえ(&N)") : QStringLiteral("はい(&Y)"));
    EXPECT_EQ(result, c.expected);
}

// Answers shared by several cases; each acts on the open modal.
void pressEnter(QWidget* m) { QTest::keyClick(m, Qt::Key_Return); }
void pressEscape(QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); }
// Closing the window, as through its close box.
void closeBox(QWidget* m) { m->close(); }
void clickYes(QWidget* m) { buttonWithText(m, QStringLiteral("はい(&Y)"))->click(); }
void clickNo(QWidget* m) { buttonWithText(m, QStringLiteral("いいえ(&N)"))->click(); }

// Escape and the close box give Cancel for confirm but No for confirmDestructive. Enter takes each
// box's default, and Alt with N or Y uses the button mnemonics.
INSTANTIATE_TEST_SUITE_P(
    Answers, QtQuestionTest,
    ::testing::Values(
        QuestionCase{"enter_takes_default_yes", false, pressEnter, MessageBoxes::Answer::Yes},
        QuestionCase{"click_no", false, clickNo, MessageBoxes::Answer::No},
        QuestionCase{"click_cancel", false,
                     [](QWidget* m) { buttonWithText(m, QStringLiteral("キャンセル"))->click(); },
                     MessageBoxes::Answer::Cancel},
        QuestionCase{"escape_is_cancel", false, pressEscape, MessageBoxes::Answer::Cancel},
        QuestionCase{"close_box_is_cancel", false, closeBox, MessageBoxes::Answer::Cancel},
        QuestionCase{"alt_n_mnemonic", false, [](QWidget* m) { QTest::keyClick(m, Qt::Key_N, Qt::AltModifier); },
                     MessageBoxes::Answer::No},
        QuestionCase{"destructive_enter_takes_default_no", true, pressEnter, MessageBoxes::Answer::No},
        QuestionCase{"destructive_click_yes", true, clickYes, MessageBoxes::Answer::Yes},
        QuestionCase{"destructive_alt_y_mnemonic", true,
                     [](QWidget* m) { QTest::keyClick(m, Qt::Key_Y, Qt::AltModifier); }, MessageBoxes::Answer::Yes},
        QuestionCase{"destructive_escape_is_no", true, pressEscape, MessageBoxes::Answer::No},
        QuestionCase{"destructive_close_box_is_no", true, closeBox, MessageBoxes::Answer::No}),
    [](const auto& info) { return std::string(info.param.name); });

// Types a name into the standard dialog's file name box and confirms it.
void typeFileName(QWidget* modal, const QString& name)
{
    // fileNameEdit is the name box of Qt's own widget-based file dialog, so the ASSERT fails if no
    // such box is found.
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The folder is read in the background; a selection made when it arrives
    // would override a name typed before.
    QTest::qWait(200);
    // The full path is put in the name box, and Return confirms the dialog.
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(QtFileDialogsTest, OpenProposesTheLastPathAndAcceptsAMissingFile)
{
    QTemporaryDir dir;
    const QString proposed = dir.filePath(QStringLiteral("名簿.csv"));
    // The proposed file exists, so the dialog opens on a real file.
    QFile existing(proposed);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    nuvelka::QtFileDialogs dialogs;
    nuvelka::FileDialogOptions options;
    options.nameFilters = {QStringLiteral("名簿リスト (*.csv)"), QStringLiteral("すべてのファイル (*.*)")};
    options.proposedPath = proposed;

    QString shownName;
    QStringList shownFilters;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The name box shows only the file name of proposedPath, not its folder.
        shownName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        shownFilters = dialog->nameFilters();
        // A file that does not exist is chosen, which openFile must still return.
        typeFileName(modal, dir.filePath(QStringLiteral("まだない.csv")));
    });
    // Blocks until the answer callback has confirmed the dialog.
    const QString chosen = dialogs.openFile(nullptr, options);
    EXPECT_EQ(shownName, QStringLiteral("名簿.csv"));
    EXPECT_EQ(shownFilters, options.nameFilters);
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("まだない.csv")));
}

TEST(QtFileDialogsTest, AllFilesFilterShowsNamesWithoutADot)
{
    QTemporaryDir dir;
    nuvelka::QtFileDialogs dialogs;
    nuvelka::FileDialogOptions options;
    options.nameFilters = {QStringLiteral("名簿リスト (*.csv)"), QStringLiteral("すべてのファイル (*.*)")};
    options.proposedPath = dir.filePath(QStringLiteral("a.csv"));

    QStringList modelFilters;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // Down moves from the first type to the second, すべてのファイル (*.*).
        QTest::keyClick(types, Qt::Key_Down);  // the user's pick of the second type
        // The file system model then filters with "*" instead of "*.*", so names without a dot are
        // listed.
        modelFilters = dialog->findChild<QFileSystemModel*>()->nameFilters();
        // Closing without a choice makes openFile return an empty string.
        nuvelka::test::closeModal(modal);
    });
    EXPECT_EQ(dialogs.openFile(nullptr, options), QString());
    EXPECT_EQ(modelFilters, QStringList{QStringLiteral("*")});
}

TEST(QtFileDialogsTest, SaveAddsTheDefaultSuffixAndCancelGivesNothing)
{
    QTemporaryDir dir;
    nuvelka::QtFileDialogs dialogs;
    nuvelka::FileDialogOptions options;
    options.nameFilters = {QStringLiteral("テキストファイル (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");
    options.proposedPath = dir.filePath(QStringLiteral("x.txt"));

    // A name typed without a suffix gets defaultSuffix, so 結果 becomes 結果.txt.
    ModalAnswerer typed([&](QWidget* modal) { typeFileName(modal, dir.filePath(QStringLiteral("結果"))); });
    EXPECT_EQ(dialogs.saveFile(nullptr, options), dir.filePath(QStringLiteral("結果.txt")));

    // Escape cancels the second dialog, which gives an empty result.
    ModalAnswerer cancelled([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.saveFile(nullptr, options), QString());
}

TEST(QtFileDialogsTest, SaveAsksBeforeReplacingAFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("結果.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    nuvelka::QtFileDialogs dialogs;
    nuvelka::FileDialogOptions options;
    options.nameFilters = {QStringLiteral("テキストファイル (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");

    bool asked = false;
    // The first callback picks the existing file. The second answers the replace question with
    // Alt+Y and records that it was a message box.
    ModalAnswerer answer({[&](QWidget* modal) { typeFileName(modal, existing); },
                          [&](QWidget* modal) {
                              asked = qobject_cast<QMessageBox*>(modal) != nullptr;
                              QTest::keyClick(modal, Qt::Key_Y, Qt::AltModifier);
                          }});
    // After the yes, saveFile returns the existing path.
    EXPECT_EQ(dialogs.saveFile(nullptr, options), existing);
    EXPECT_TRUE(asked);
}

}  // namespace

namespace {

// The environment variables of one test, put back afterwards.
class ScopedEnvironment {
public:
    // Saves each variable's current value and whether it was set, then sets it. A null QByteArray
    // unsets it; an empty but non-null value is set as empty.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Puts back each variable: the saved value if it was set before, otherwise it is removed.
    ~ScopedEnvironment()
    {
        for (const Saved& entry : saved_) {
            if (entry.wasSet)
                qputenv(entry.name, entry.value);
            else
                qunsetenv(entry.name);
        }
    }

private:
    struct Saved {
        // The pointer is kept as given; the callers pass string literals.
        const char* name;
        QByteArray value;
        // Kept so the restore can tell an unset variable from one set to an empty value.
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

struct TrashHomeCase {
    const char* name;
    QByteArray dataHome;     // XDG_DATA_HOME; null for unset; "%h" is the scratch home
    QString expectedTrash;   // relative to the scratch home
};

class DesktopTrashTest : public ::testing::TestWithParam<TrashHomeCase> {};

// The trash lies where the data home says, made when missing, and the folder
// the program was started from receives nothing, whatever the variables hold.
TEST_P(DesktopTrashTest, UsesTheDataHomeAndNeverTheWorkingFolder)
{
    const TrashHomeCase& c = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // A scratch home, a scratch working folder and a folder holding the file to delete, all inside
    // one temporary folder.
    const QString home = scratch.path() + QStringLiteral("/home");
    QDir(scratch.path()).mkpath(QStringLiteral("home"));
    QDir(scratch.path()).mkpath(QStringLiteral("cwd"));
    QDir(scratch.path()).mkpath(QStringLiteral("sets"));
    const QString file = scratch.path() + QStringLiteral("/sets/mine.dat");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[1]\r\n1=1\r\n");
    }
    QByteArray dataHome = c.dataHome;
    // %h becomes the scratch home, so absolute_is_used points at the home's elsewhere folder.
    dataHome.replace("%h", home.toUtf8());
    // HOME is redirected too, so the fallback .local/share lands in the scratch folder.
    ScopedEnvironment environment{{"HOME", home.toUtf8()}, {"XDG_DATA_HOME", dataHome}};
    const QString startedIn = QDir::currentPath();
    // Starting from an empty working folder lets the last check see anything written there.
    ASSERT_TRUE(QDir::setCurrent(scratch.path() + QStringLiteral("/cwd")));

    nuvelka::DesktopTrash trash;
    QString reason;
    const bool moved = trash.moveToTrash(QFile::encodeName(file), &reason);
    // The working folder is restored before any ASSERT, so a failure does not leave later tests in
    // the scratch folder.
    QDir::setCurrent(startedIn);

    // reason carries the trash code's own explanation into the failure message.
    ASSERT_TRUE(moved) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The files and info subfolders, with a .trashinfo entry, follow the freedesktop.org trash
    // layout.
    EXPECT_TRUE(QFile::exists(home + c.expectedTrash + QStringLiteral("/files/mine.dat")));
    EXPECT_TRUE(QFile::exists(home + c.expectedTrash + QStringLiteral("/info/mine.dat.trashinfo")));
    struct stat made {};
    // The trash folder must be created with mode 0700; only the permission bits are compared.
    ASSERT_EQ(stat(QFile::encodeName(home + c.expectedTrash).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    const QDir workingFolder(scratch.path() + QStringLiteral("/cwd"));
    // Hidden entries are listed too, so a dot folder such as .Trash would be caught.
    EXPECT_EQ(workingFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A relative or empty XDG_DATA_HOME is ignored, as the XDG Base Directory rules require. The trash
// then falls back to HOME/.local/share, which has to be created since the scratch home starts
// empty.
INSTANTIATE_TEST_SUITE_P(
    DataHomes, DesktopTrashTest,
    ::testing::Values(TrashHomeCase{"unset_and_no_local_share", QByteArray(), QStringLiteral("/.local/share/Trash")},
                      TrashHomeCase{"relative_is_ignored", QByteArrayLiteral("data"),
                                    QStringLiteral("/.local/share/Trash")},
                      TrashHomeCase{"empty_is_ignored", QByteArrayLiteral(""), QStringLiteral("/.local/share/Trash")},
                      TrashHomeCase{"absolute_is_used", QByteArrayLiteral("%h/elsewhere"),
                                    QStringLiteral("/elsewhere/Trash")}),
    [](const ::testing::TestParamInfo<TrashHomeCase>& info) { return std::string(info.param.name); });

}  // namespace
