// The winning-number set editor with the real main window: creating a set,
// editing the current one, importing a pasted announcement, deleting to the
// trash, the answers to its questions and a program folder it may not write.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QClipboard>
#include <functional>
#include <gtest/gtest.h>

#include "Unit6.h"
#include "announcement_box.h"
#include "app_windows.h"
#include "deadline_edit.h"
#include "fake_services.h"
#include "grade_grid.h"
#include "honour_mode_bits.h"
#include "modal_helper.h"
#include "qstring_printer.h"
#include "set_draft.h"
#include "set_form.h"

namespace {

using nuvelka::MessageBoxes;
using nuvelka::test::AppWindows;
using nuvelka::test::FakeMessageBoxes;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;
using Answer = nuvelka::MessageBoxes::Answer;

// setting.ini names this set under [Files] Tousen, so it is the set in use when the main window
// starts.
const QString kCurrent = QStringLiteral("2090年(令和72年)");
// The set in use at start: 1等 ends in 56; a line the editor does not own.
const QString kCurrentSet = QStringLiteral(
    "; 手書きのメモ\n[1]\n1=123456\nText=現金\n[2]\n1=7890\n[3]\n1=12\n2=34\n[info]\ndate=2090年7月20日\nmemo=残す\n");
// A second set with a single first-grade number, so the list holds two sets and a new set can be
// given an existing name.
const QString kOther = QStringLiteral("別の当選番号");
const QString kOtherSet = QStringLiteral("[1]\n1=999999\n");
// The text asked on Close or Escape with unsaved changes. The question cases and the import test
// compare the shown boxes with it.
const QString kUnsavedQuestion = QStringLiteral("内容は変更されています。変更を保存しますか？");

// Converts the core's std::string messages so they can be compared with the QStrings the fake
// boxes record.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}


// Types into whatever has the focus, one character at a time, as a user does.
void type(const QString& text)
{
    // The focus widget is read again for each character, because the first key can move the focus,
    // for example into a grid cell's newly opened editor.
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Key_unknown with the character as the event text delivers exactly that character,
        // including full-width digits and kana that have no key code.
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The text of the line edit that has the focus (a cell's editor while it is open).
QString focusedLineText()
{
    // qobject_cast gives null when the focus is not a QLineEdit. The placeholder text then makes a
    // comparison fail with a readable value.
    const auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit ? edit->text() : QStringLiteral("(no line edit)");
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A key click on whatever has the focus now, with optional modifiers such as Ctrl for Ctrl+V.
    QTest::keyClick(focus, key, modifiers);
}

// The real windows over a program folder holding two sets, the first in use.
// perUser: the layout of a read-only program folder, with the user's own sets
// elsewhere.
class SetEditorDriver {
public:
    // usePerUserFolders is called first, before any set file or setting.ini is written, and the
    // windows are built only after the files exist.
    explicit SetEditorDriver(bool perUser = false)
    {
        if (perUser)
            env.usePerUserFolders();
        // Both set files are written as CP932 bytes.
        env.writeFile(kCurrent + QStringLiteral(".dat"), toCp932(kCurrentSet));
        env.writeFile(kOther + QStringLiteral(".dat"), toCp932(kOtherSet));
        // A setting.ini that makes kCurrent the set in use.
        env.writeFile(QStringLiteral("setting.ini"), toCp932(QStringLiteral("[Files]\nTousen=") + kCurrent + '\n'));
        app = std::make_unique<AppWindows>(env.services());
        app->showMain();
    }

    TForm1& main() { return *app->form1; }
    TForm6& editor() { return app->form1->setEditor(); }

    // Shows the editor as the main window's commands do, without the modal loop.
    void open(bool newSet, const QString& name = kCurrent)
    {
        // The mode and name are set before show(). No modal loop runs, so the test goes on at once
        // with the editor shown and active.
        editor().NewSetMode = newSet;
        editor().SetName = name;
        editor().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor()));
        ASSERT_TRUE(nuvelka::test::activate(&editor()));
    }

    // Types text into a grade cell, starting the edit with the first key.
    void typeCell(int row, int column, const QString& text)
    {
        // The grid takes the focus before the cell is chosen. The first typed character then
        // starts the cell's edit, as a user's first key does.
        editor().StringGrid1->setFocus();
        editor().StringGrid1->setCurrentCell(row, column);
        type(text);
    }

    QString cell(int row, int column) { return editor().StringGrid1->item(row, column)->text(); }

    // A button's access key clicks it after its short press animation.
    void pressByKey(Qt::Key letter, QPushButton* button)
    {
        QTest::keyClick(&editor(), letter, Qt::AltModifier);
        // Both checks are EXPECTs, so a missed access key is reported but the test still goes on.
        EXPECT_TRUE(button->isDown()) << "the access key did not reach " << button->objectName().toStdString();
        // The wait, of up to 2000 ms, is for the button to come back up, which is when its click
        // runs.
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 2000));
    }
    void saveByKey() { pressByKey(Qt::Key_S, editor().Button2); }
    void closeByButton() { QTest::mouseClick(editor().Button4, Qt::LeftButton); }

    void toSetTab()
    {
        ASSERT_TRUE(nuvelka::test::activate(&main()));
        // Alt+C on the main window switches to page index 2, the set tab.
        QTest::keyClick(&main(), Qt::Key_C, Qt::AltModifier);
        ASSERT_EQ(main().PageControl1->currentIndex(), 2);
    }

    // Judges a postcard on the first tab as a user types it; the status line.
    QString check(const QString& sixDigits)
    {
        EXPECT_TRUE(nuvelka::test::activate(&main()));
        // Alt+Z goes to the first tab's entry. The last two digits are typed first, and the first
        // four only if Edit2 is enabled after them. For "000084", "84" is typed, then "0000" if
        // Edit2 allows it.
        QTest::keyClick(&main(), Qt::Key_Z, Qt::AltModifier);
        type(sixDigits.right(2));
        if (main().Edit2->isEnabled())
            type(sixDigits.left(4));
        // The result is the status label's text, the verdict on the postcard.
        return main().Label6->text();
    }

    nuvelka::SetDraft savedDraft(const QString& folder, const QString& name) const
    {
        // No separator is added, so folder must end with one.
        return nuvelka::readSetDraft((folder + name + QStringLiteral(".dat")).toStdString());
    }

    // env is declared before app, so the windows are destroyed before the environment they use.
    TestEnvironment env;
    std::unique_ptr<AppWindows> app;
};

// Button5 on the set tab opens the editor modally, and the ModalAnswerer callback then drives it
// and closes it. The new set must be proposed as the next draw's name, saved with the typed grades
// and deadline, listed, selected and used for judging.
TEST(SetEditorTest, NewSetFromTheSetTabIsSavedListedAndSelected)
{
    SetEditorDriver d;
    d.toSetTab();
    const QString proposed = QStringLiteral("2091年(令和73年)");
    QString shownName;
    QString firstNumbers;
    ModalAnswerer answerer([&](QWidget* modal) {
        ASSERT_EQ(modal, &d.editor());
        ASSERT_TRUE(nuvelka::test::activate(modal));
        shownName = d.editor().Edit1->text();
        // A new set starts with the focus in the name box, the delete button disabled and no
        // deadline.
        EXPECT_EQ(QApplication::focusWidget(), d.editor().Edit1);
        EXPECT_FALSE(d.editor().Button3->isEnabled());
        EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QString());
        // Up from "none" starts at the draw's July; the month then steps.
        d.editor().DateTimePicker1->setFocus();
        key(Qt::Key_Up);
        // The second Up steps the month from July to August; the saved date 2091年8月20日 bears this
        // out.
        key(Qt::Key_Up);
        d.typeCell(0, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("４５５７５６"));
        firstNumbers = focusedLineText();
        d.typeCell(1, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("5037"));
        // An ideographic comma and a blank both separate numbers, and "73、44 84" is saved as three
        // numbers.
        d.typeCell(2, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("73、44 84"));
        // Grade 4 gets a name of its own; the first three grades keep an empty name in the saved
        // draft.
        d.typeCell(3, nuvelka::GradeGrid::NameColumn, QStringLiteral("特別賞"));
        d.typeCell(3, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("71632"));
        d.typeCell(0, nuvelka::GradeGrid::PrizeColumn, QStringLiteral("現金30万円"));
        key(Qt::Key_Return);  // a new line inside the prize, not the end of the edit
        type(QStringLiteral("または"));
        d.saveByKey();  // the open edit is taken without a click elsewhere
        d.closeByButton();
    });

    QTest::mouseClick(d.main().Button5, Qt::LeftButton);

    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_FALSE(d.editor().isVisible());
    EXPECT_EQ(shownName, proposed);
    EXPECT_EQ(firstNumbers, QStringLiteral("455756"));  // full-width digits became ASCII as typed
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    EXPECT_EQ(d.savedDraft(d.env.programFolder(), proposed),
              (nuvelka::SetDraft{"2091年8月20日",
                                 {{"", {"455756"}, {"現金30万円", "または"}},
                                  {"", {"5037"}, {}},
                                  {"", {"73", "44", "84"}, {}},
                                  {"特別賞", {"71632"}, {}}}}));
    EXPECT_EQ(d.main().ComboBox1->currentText(), proposed);
    // The two starting sets plus the new one.
    EXPECT_EQ(d.main().ComboBox1->count(), 3);
    EXPECT_EQ(d.main().TousenName, proposed);
    EXPECT_EQ(d.main().windowTitle(), QStringLiteral("Nuvelka [") + proposed + ']');
    EXPECT_EQ(d.main().Label6->text(), QStringLiteral("商品引換えは、2091年8月20日 までです。"));
    // 84 is one of grade 3's numbers, so the last two digits alone win grade 3.
    EXPECT_EQ(d.check(QStringLiteral("000084")), QStringLiteral("おめでとうございます！3等が当選しました。"));
}

TEST(SetEditorTest, EditingTheCurrentSetChangesMatchingAndStatusAtOnce)
{
    SetEditorDriver d;
    // Before the edit, 123456 wins grade 1 under the set as written on disk.
    ASSERT_EQ(d.check(QStringLiteral("123456")), QStringLiteral("おめでとうございます！1等が当選しました。"));
    d.toSetTab();
    ModalAnswerer answerer([&](QWidget* modal) {
        ASSERT_TRUE(nuvelka::test::activate(modal));
        EXPECT_EQ(d.editor().Edit1->text(), kCurrent);
        // Row 2 shows its two numbers 12=… and 34=… as one cell, separated by a blank.
        EXPECT_EQ(d.cell(0, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("123456"));
        EXPECT_EQ(d.cell(0, nuvelka::GradeGrid::PrizeColumn), QStringLiteral("現金"));
        EXPECT_EQ(d.cell(2, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("12 34"));
        EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QStringLiteral("2090年7月20日"));
        d.typeCell(0, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("654321"));
        d.editor().DateTimePicker1->setFocus();
        // Down on the year section moves the deadline from 2090 to 2089, as the status below
        // shows.
        key(Qt::Key_Down);  // the year section, which takes the focus first
        QTest::mouseClick(d.editor().Button2, Qt::LeftButton);
        d.closeByButton();
    });

    QTest::mouseClick(d.main().Button6, Qt::LeftButton);

    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    EXPECT_EQ(d.main().TousenName, kCurrent);
    // Saving the set in use updates both the status label and TousenInfo at once, without another
    // selection.
    EXPECT_EQ(d.main().Label6->text(), QStringLiteral("商品引換えは、2089年7月20日 までです。"));
    EXPECT_EQ(d.main().TousenInfo, QStringLiteral("商品引換えは、2089年7月20日 までです。"));
    // The lines the editor does not own are still there.
    const QByteArray bytes = d.env.readFile(kCurrent + QStringLiteral(".dat"));
    // The file must still begin with the hand-written comment line and [1], with only 1= changed,
    // so the editor rewrote that value in place.
    EXPECT_TRUE(bytes.startsWith(toCp932(QStringLiteral("; 手書きのメモ\n[1]\n1=654321\n")))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(toCp932(QStringLiteral("memo=残す\n"))));
    // The old number now loses and the new one wins: matching uses the saved set.
    EXPECT_EQ(d.check(QStringLiteral("123456")), QStringLiteral("残念。はずれです。"));
    EXPECT_EQ(d.check(QStringLiteral("654321")), QStringLiteral("おめでとうございます！1等が当選しました。"));
}

TEST(SetEditorTest, FileMenuOpensTheEditorForTheSelectedSet)
{
    SetEditorDriver d;
    QString shownName;
    bool deleteEnabled = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        shownName = d.editor().Edit1->text();
        deleteEnabled = d.editor().Button3->isEnabled();
        nuvelka::test::closeModal(modal);
    });
    // N6 is the file menu's edit command. The callback records the name and the delete button's
    // state, then closes the modal.
    d.main().N6->trigger();
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(shownName, kCurrent);
    EXPECT_TRUE(deleteEnabled);
    const QList<QAction*> items = d.main().F1->actions();
    // The file menu holds exactly four items: add, edit, a separator and N2.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("当選番号の追加(&N)..."));
    EXPECT_EQ(items[1]->text(), QStringLiteral("当選番号の編集(&E)..."));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], d.main().N2);
}

// Start-up builds no editor; the first command that opens it builds it, and
// every later one shows that same window where the user left it.
TEST(SetEditorTest, EditorIsBuiltAtItsFirstOpeningAndKeptFromThenOn)
{
    SetEditorDriver d;
    // Before any command the main window has no TForm6 child.
    EXPECT_TRUE(d.main().findChildren<TForm6*>().isEmpty()) << "the editor was built at start-up";
    QList<QWidget*> opened;
    QList<QPoint> places;
    // N5 and then N6 each open the editor once. The callback records the window and where it
    // stood, then moves it to (37, 41) before closing it.
    for (QAction* command : {d.main().N5, d.main().N6}) {
        SCOPED_TRACE(command->objectName().toStdString());
        ModalAnswerer answerer([&](QWidget* modal) {
            opened << modal;
            places << modal->pos();
            modal->move(37, 41);
            nuvelka::test::closeModal(modal);
        });
        command->trigger();
        EXPECT_EQ(answerer.answered(), 1);
    }
    const QList<TForm6*> built = d.main().findChildren<TForm6*>();
    // Exactly one editor exists, and both commands opened that same object.
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(opened, (QList<QWidget*>{built[0], built[0]}));
    ASSERT_EQ(places.size(), 2);
    // The second opening found the editor at the place the first one left it.
    EXPECT_EQ(places[1], QPoint(37, 41));
}

// The set tab's buttons share Alt+N and Alt+E with the batch tab's: only the
// visible page's buttons answer.
TEST(SetEditorTest, AccessKeysOfTheSetTabOpenTheSetEditor)
{
    SetEditorDriver d;
    d.toSetTab();
    for (const auto& [letter, newSet] : {std::pair{Qt::Key_N, true}, std::pair{Qt::Key_E, false}}) {
        SCOPED_TRACE(newSet ? "Alt+N" : "Alt+E");
        QWidget* opened = nullptr;
        ModalAnswerer answerer([&](QWidget* modal) {
            opened = modal;
            nuvelka::test::closeModal(modal);
        });
        ASSERT_TRUE(nuvelka::test::activate(&d.main()));
        QTest::keyClick(&d.main(), letter, Qt::AltModifier);
        // The access key clicks after its press animation, so the modal opens after keyClick
        // returns. The wait, of up to 3000 ms, covers the whole open and close.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.done() && !d.editor().isVisible(); }, 3000));
        EXPECT_EQ(opened, &d.editor());
        // Alt+N opens in new-set mode and Alt+E opens the selected set.
        EXPECT_EQ(d.editor().NewSetMode, newSet);
    }
}

TEST(SetEditorTest, PastedAnnouncementFillsTheEditorAndSavesNothing)
{
    SetEditorDriver d;
    d.open(true);
    const QString text = QStringLiteral(
        "お年玉くじ 当選番号のお知らせ\n"
        "1等 455756\n"
        "2等 下4けた 5037\n"
        "3等 下2けた 73、44、8\n"
        "賞品の引換期間 2091年1月20日(土)から2091年7月21日(金)まで\n");
    QString summary;
    QStringList problems;
    bool okEnabled = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<nuvelka::AnnouncementBox*>(modal);
        ASSERT_NE(box, nullptr);
        // The take button is disabled until there is text that yields numbers.
        EXPECT_FALSE(box->Button1->isEnabled());  // nothing to take yet
        // setPlainText alone produces the summary and problems, with no other action.
        box->Memo1->setPlainText(text);
        summary = box->Memo2->toPlainText();
        for (const std::string& problem : box->result().problems)
            problems << qs(problem);
        okEnabled = box->Button1->isEnabled();
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(d.editor().Button1, Qt::LeftButton);

    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(summary.contains(QStringLiteral("1等 455756"))) << summary.toStdString();
    // Grade 3 keeps 73 and 44, and the summary line ends right after them.
    EXPECT_TRUE(summary.contains(QStringLiteral("3等 73 44\n"))) << summary.toStdString();
    // What could not be read is shown too: the one-digit number under a two-digit hint is left out.
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("「8」"))) << problems[0].toStdString();
    EXPECT_TRUE(summary.contains(problems[0])) << summary.toStdString();
    // Only the grades the text names are filled; grade 4 stays empty.
    EXPECT_EQ(d.cell(0, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("455756"));
    EXPECT_EQ(d.cell(1, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("5037"));
    EXPECT_EQ(d.cell(2, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("73 44"));
    EXPECT_EQ(d.cell(3, nuvelka::GradeGrid::NumbersColumn), QString());
    // The deadline is the end date of the exchange period the text gives.
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QStringLiteral("2091年7月21日"));
    // Taking the import writes nothing to disk.
    EXPECT_FALSE(QFile::exists(d.env.path(QStringLiteral("2091年(令和73年).dat"))));

    // What the text gives is an unsaved change like any other.
    d.env.boxes.confirmAnswers = {Answer::No};
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
    EXPECT_EQ(d.env.boxes.texts(), QStringList{kUnsavedQuestion});
    EXPECT_FALSE(QFile::exists(d.env.path(QStringLiteral("2091年(令和73年).dat"))));
}

// Editing this year's set, a user pastes next year's announcement: the draft
// becomes next year's set, and this year's file keeps its numbers.
TEST(SetEditorTest, AnnouncementOfAnotherDrawMakesASetOfItsOwn)
{
    SetEditorDriver d;
    const QByteArray current = d.env.readFile(kCurrent + QStringLiteral(".dat"));
    // The current set, dated 2090, is edited. The file's bytes are kept beforehand to prove they
    // do not change.
    d.open(false);
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<nuvelka::AnnouncementBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->Memo1->setPlainText(QStringLiteral("2091年用 お年玉くじ 当せん番号\n1等 310524\n2等 下4けた 8812\n"));
        // The summary starts with a note that the text is for another draw than the set being
        // edited.
        EXPECT_TRUE(box->Memo2->toPlainText().startsWith(
            QStringLiteral("注意: この発表は2091年用です（作成中の当選番号は2090年用）。")))
            << box->Memo2->toPlainText().toStdString();
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(d.editor().Button1, Qt::LeftButton);
    ASSERT_EQ(answerer.answered(), 1);

    const QString next = QStringLiteral("2091年(令和73年)");
    // The editor now holds a new set under the next draw's name, with no deadline.
    EXPECT_EQ(d.editor().Edit1->text(), next);
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QString()) << "the old set's deadline is another draw's";
    ASSERT_TRUE(nuvelka::test::activate(&d.editor()));
    d.saveByKey();
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    // The 2090 file is byte for byte as before, and the numbers went only into the new set's file.
    EXPECT_EQ(d.env.readFile(kCurrent + QStringLiteral(".dat")), current);
    EXPECT_EQ(d.savedDraft(d.env.programFolder(), next).grades,
              (std::vector<nuvelka::SetGrade>{{"", {"310524"}, {}}, {"", {"8812"}, {}}}));
    EXPECT_EQ(d.main().TousenName, next);
    d.closeByButton();
}

// A copy of the official table from the browser: its HTML sets every digit
// in an element of its own; its plain text would give one-digit numbers.
TEST(SetEditorTest, TableCopiedFromABrowserFillsTheGradesWithWholeNumbers)
{
    SetEditorDriver d;
    d.open(true);
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<nuvelka::AnnouncementBox*>(modal);
        ASSERT_NE(box, nullptr);
        // The clipboard takes ownership of the QMimeData passed to setMimeData, so there is no
        // delete here.
        auto* mime = new QMimeData;
        mime->setHtml(QStringLiteral(
            "<table><tr><th>1等</th><td>現金</td><td>6けた <span>4</span>\n<span>5</span>\n<span>5</span>\n"
            "<span>7</span>\n<span>5</span>\n<span>6</span></td></tr>"
            "<tr><th>2等</th><td>ギフト</td><td>下4けた <span>5</span><span>0</span><span>3</span><span>7</span></td></tr>"
            "<tr><th>3等</th><td>切手</td><td>下2けた <b><span>7</span><span>3</span></b><b><span>4</span>"
            "<span>4</span></b></td></tr></table>"));
        // The same table as plain text splits each number into one-digit lines. Whole numbers in
        // the cells show that the HTML was used.
        mime->setText(QStringLiteral("1等\t現金\t6けた 4\n5\n5\n7\n5\n6\n2等\tギフト\t下4けた 5\n0\n3\n7\n"
                                     "3等\t切手\t下2けた 7\n3\n4\n4\n"));
        QApplication::clipboard()->setMimeData(mime);
        box->Memo1->setFocus();
        // Ctrl+V into the focused box pastes the clipboard as a user would.
        QTest::keyClick(box->Memo1, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(d.editor().Button1, Qt::LeftButton);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(d.cell(0, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("455756"));
    EXPECT_EQ(d.cell(1, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("5037"));
    EXPECT_EQ(d.cell(2, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("73 44"));
    // The import counts as a change, so closing asks, and No discards it.
    d.env.boxes.confirmAnswers = {Answer::No};
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
}

TEST(SetEditorTest, ImportThatFindsNothingCannotBeTaken)
{
    SetEditorDriver d;
    d.open(false);
    bool okEnabled = true;
    QString summary;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<nuvelka::AnnouncementBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->Memo1->setPlainText(QStringLiteral("今年も年賀状をありがとうございました。"));
        // A text without numbers leaves the take button disabled, and the summary says nothing was
        // found. Button2 closes the box without taking anything.
        okEnabled = box->Button1->isEnabled();
        summary = box->Memo2->toPlainText();
        QTest::mouseClick(box->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(d.editor().Button1, Qt::LeftButton);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("当選番号が見つかりませんでした。"))) << summary.toStdString();
    // The grid still holds the set's own first number.
    EXPECT_EQ(d.cell(0, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("123456"));
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
}

struct DeleteCase {
    const char* name;
    // The answers are given in order: to the delete question, then to the question asked when the
    // trash refuses.
    std::deque<Answer> answers;
    // Empty when the trash takes the file; otherwise the error the fake trash reports.
    QString trashRefuses;  // "" when the trash takes the file
    // Whether the file is gone and the editor closed.
    bool deleted;
};

class SetEditorDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(SetEditorDeleteTest, DeleteAsksThenMovesTheFileToTheTrash)
{
    const DeleteCase& c = GetParam();
    SetEditorDriver d;
    // Older draws beside the current one; the first listed is not the newest.
    d.env.writeFile(QStringLiteral("2088年(令和70年).dat"), toCp932(QStringLiteral("[1]\n1=888888\n")));
    d.env.writeFile(QStringLiteral("2089年(令和71年).dat"), toCp932(QStringLiteral("[1]\n1=999999\n")));
    // Relisting with kCurrent keeps it selected while the two new files join the list, so the list
    // holds four sets.
    d.main().RelistSets(kCurrent);
    d.toSetTab();
    const QString file = kCurrent + QStringLiteral(".dat");
    const QByteArray before = d.env.readFile(file);
    const QString trashed = d.env.dataHome() + QStringLiteral("/Trash/files/") + file;
    // The trash's behaviour is set before the editor opens and the delete key is pressed.
    d.env.trash.failWith = c.trashRefuses;
    d.open(false);
    d.env.boxes.confirmAnswers = c.answers;
    d.pressByKey(Qt::Key_D, d.editor().Button3);

    QStringList asked{qs(nuvelka::set_form_messages::deleteQuestion(kCurrent.toStdString()))};
    // A second question is asked only when the trash refused and the first answer was Yes.
    if (!c.trashRefuses.isEmpty() && c.answers.front() == Answer::Yes)
        asked << qs(nuvelka::set_form_messages::trashRefusedQuestion(kCurrent.toStdString(),
                                                                      c.trashRefuses.toStdString()));
    ASSERT_EQ(d.env.boxes.texts(), asked);
    EXPECT_EQ(d.editor().isVisible(), !c.deleted);
    EXPECT_EQ(QFile::exists(d.env.path(file)), !c.deleted);
    // Only a delete through the trash leaves the original bytes there. A refused trash followed by
    // Yes removes the file without a trashed copy.
    EXPECT_EQ(nuvelka::test::fileBytes(trashed), c.deleted && c.trashRefuses.isEmpty() ? before : QByteArray());
    if (c.deleted) {
        // The newest draw is chosen, as at the first start.
        EXPECT_EQ(d.main().ComboBox1->count(), 3);
        EXPECT_EQ(d.main().TousenName, QStringLiteral("2089年(令和71年)"));
        EXPECT_EQ(d.main().Label6->text(), QString());
        EXPECT_EQ(d.check(QStringLiteral("999999")), QStringLiteral("おめでとうございます！1等が当選しました。"));
    } else {
        EXPECT_EQ(d.main().ComboBox1->count(), 4);
        EXPECT_EQ(d.main().TousenName, kCurrent);
        d.closeByButton();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SetEditorDeleteTest,
    ::testing::Values(DeleteCase{"yes", {Answer::Yes}, {}, true}, DeleteCase{"no", {Answer::No}, {}, false},
                      DeleteCase{"cancel", {Answer::Cancel}, {}, false},
                      DeleteCase{"no_trash_then_yes_deletes", {Answer::Yes, Answer::Yes},
                                 QStringLiteral("Permission denied"), true},
                      DeleteCase{"no_trash_then_no_keeps", {Answer::Yes, Answer::No},
                                 QStringLiteral("Permission denied"), false}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The three questions and what each answer does to the file and the window.
struct QuestionCase {
    const char* name;
    bool newSet;
    std::function<void(SetEditorDriver&)> change;  // the edit, in the shown editor
    std::function<void(SetEditorDriver&)> trigger;  // save or close
    QString question;
    Answer answer;
    bool saved;       // the change reached the file
    // Whether the editor is still visible after the answer.
    bool stillOpen;
};

QString duplicateQuestion()
{
    // addSharedNumber puts 34 in grade 4, while grade 3 of kCurrentSet already has 34, so the
    // question names "34".
    return qs(nuvelka::set_form_messages::duplicateNumbersQuestion({"34"}));
}

QString overwriteQuestion()
{
    // A new set typed under kOther's name asks this question on save.
    return qs(nuvelka::set_form_messages::overwriteQuestion(kOther.toStdString()));
}

void changeFirstNumber(SetEditorDriver& d)
{
    // 111111 replaces 123456 in grade 1. The test then judges whether a save happened by whether
    // the file's first grade is exactly {"111111"}.
    d.typeCell(0, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("111111"));
}

void addSharedNumber(SetEditorDriver& d)
{
    // The first number changes too, so an accepted save is visible in the file.
    changeFirstNumber(d);
    d.typeCell(3, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("34"));
}

void newSetNamedLikeTheOther(SetEditorDriver& d)
{
    d.editor().Edit1->setFocus();
    // Select all first, so the typed name replaces the proposed one instead of adding to it.
    d.editor().Edit1->selectAll();
    type(kOther);
    changeFirstNumber(d);
}

void pressSave(SetEditorDriver& d)
{
    QTest::mouseClick(d.editor().Button2, Qt::LeftButton);
}

void pressClose(SetEditorDriver& d)
{
    d.closeByButton();
}

void pressEscape(SetEditorDriver& d)
{
    QTest::keyClick(&d.editor(), Qt::Key_Escape);
}

class SetEditorQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SetEditorQuestionTest, AnswerDecides)
{
    const QuestionCase& c = GetParam();
    SetEditorDriver d;
    // A new-set case saves under kOther's name and so targets that file; the others target the
    // current set's file.
    const QString target = (c.newSet ? kOther : kCurrent) + QStringLiteral(".dat");
    const QByteArray before = d.env.readFile(target);
    d.open(c.newSet);
    c.change(d);
    d.env.boxes.confirmAnswers = {c.answer};
    c.trigger(d);

    // Exactly one question is asked, the one the case expects.
    EXPECT_EQ(d.env.boxes.texts(), QStringList{c.question});
    const nuvelka::SetDraft onDisk = d.savedDraft(d.env.programFolder(), c.newSet ? kOther : kCurrent);
    ASSERT_FALSE(onDisk.grades.empty());
    EXPECT_EQ(onDisk.grades[0].numbers == std::vector<std::string>{"111111"}, c.saved);
    // A refused save must leave every byte of the file as it was, not only its first grade.
    if (!c.saved)
        EXPECT_EQ(d.env.readFile(target), before);
    EXPECT_EQ(d.editor().isVisible(), c.stillOpen);
    // An editor left open still holds the change, so it is closed with No and the test ends with
    // it hidden.
    if (d.editor().isVisible()) {
        d.env.boxes.confirmAnswers = {Answer::No};
        d.closeByButton();
        EXPECT_FALSE(d.editor().isVisible());
    }
}

// Close and Escape ask about unsaved changes, and only Yes saves. A shared number or an existing
// name is asked about on save, and only Yes writes. Every save question leaves the editor open.
INSTANTIATE_TEST_SUITE_P(
    Answers, SetEditorQuestionTest,
    ::testing::Values(
        QuestionCase{"close_yes_saves_and_closes", false, changeFirstNumber, pressClose, kUnsavedQuestion,
                     Answer::Yes, true, false},
        QuestionCase{"close_no_closes_without_saving", false, changeFirstNumber, pressClose, kUnsavedQuestion,
                     Answer::No, false, false},
        QuestionCase{"close_cancel_stays_open", false, changeFirstNumber, pressClose, kUnsavedQuestion,
                     Answer::Cancel, false, true},
        QuestionCase{"escape_asks_like_close", false, changeFirstNumber, pressEscape, kUnsavedQuestion,
                     Answer::Cancel, false, true},
        QuestionCase{"shared_number_yes_saves", false, addSharedNumber, pressSave, duplicateQuestion(), Answer::Yes,
                     true, true},
        QuestionCase{"shared_number_no_keeps_the_file", false, addSharedNumber, pressSave, duplicateQuestion(),
                     Answer::No, false, true},
        QuestionCase{"shared_number_cancel_keeps_the_file", false, addSharedNumber, pressSave, duplicateQuestion(),
                     Answer::Cancel, false, true},
        QuestionCase{"new_set_over_a_name_yes_replaces", true, newSetNamedLikeTheOther, pressSave,
                     overwriteQuestion(), Answer::Yes, true, true},
        QuestionCase{"new_set_over_a_name_no_keeps_the_file", true, newSetNamedLikeTheOther, pressSave,
                     overwriteQuestion(), Answer::No, false, true},
        QuestionCase{"new_set_over_a_name_cancel_keeps_the_file", true, newSetNamedLikeTheOther, pressSave,
                     overwriteQuestion(), Answer::Cancel, false, true}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

TEST(SetEditorTest, DeadlineTakesTypedDigitsAndDeleteClearsIt)
{
    SetEditorDriver d;
    d.open(true);
    // Alt+K moves the focus to the deadline control.
    QTest::keyClick(&d.editor(), Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), d.editor().DateTimePicker1);
    type(QStringLiteral("2092"));
    // A typed year becomes a whole date with July 20.
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QStringLiteral("2092年7月20日"));
    key(Qt::Key_Delete);
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QString());
    EXPECT_EQ(d.editor().DateTimePicker1->text(), QStringLiteral("（なし）"));

    // A date the control cannot show stays as it was written until a date is picked.
    d.editor().DateTimePicker1->setDeadlineText(QStringLiteral("7月下旬まで"));
    EXPECT_EQ(d.editor().DateTimePicker1->text(), QStringLiteral("7月下旬まで"));
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QStringLiteral("7月下旬まで"));
    key(Qt::Key_Up);
    // Up does not parse the free text; it starts the date again and gives 2091年7月20日.
    EXPECT_EQ(d.editor().DateTimePicker1->deadlineText(), QStringLiteral("2091年7月20日"));
    // Setting the deadline was a change, so closing asks, and No discards it.
    d.env.boxes.confirmAnswers = {Answer::No};
    d.closeByButton();
}

void setName(SetEditorDriver& d, const QString& name)
{
    // Selects the whole name and types over it.
    d.editor().Edit1->setFocus();
    d.editor().Edit1->selectAll();
    type(name);
}

// Sets that appear on disk while the program runs (another program, a copy by
// hand) are seen when a name is proposed and when the editor saves, in the
// user's folder as among the shipped sets.
class SetEditorDiskTest : public ::testing::TestWithParam<bool> {};

// Two sets are written after the main window has listed its sets. The proposed name, the overwrite
// question and the letter-case check must still see them at saving, in both layouts.
TEST_P(SetEditorDiskTest, NamesOnDiskAtSavingDecide)
{
    const bool perUser = GetParam();
    SetEditorDriver d(perUser);
    const QString taken = QStringLiteral("2091年(令和73年)");
    const QString takenFile = taken + QStringLiteral(".dat");
    const QByteArray takenBytes = toCp932(QStringLiteral("[1]\n1=222222\n[3]\n1=33\n[info]\ndate=2091年7月20日\n"));
    d.env.writeFile(takenFile, takenBytes);
    d.env.writeFile(QStringLiteral("Expo.dat"), toCp932(QStringLiteral("[1]\n1=999999\n")));
    // Two sets are still listed: the files just written are not in the selector yet.
    ASSERT_EQ(d.main().ComboBox1->count(), 2);  // the selector has not listed them

    d.open(true);
    // The proposal skips 2091, which is only on disk, and offers 2092.
    EXPECT_EQ(d.editor().Edit1->text(), QStringLiteral("2092年(令和74年)"));

    setName(d, taken);
    changeFirstNumber(d);
    d.env.boxes.confirmAnswers = {Answer::No};
    pressSave(d);
    EXPECT_EQ(d.env.boxes.texts(), QStringList{qs(nuvelka::set_form_messages::overwriteQuestion(taken.toStdString()))});
    // No leaves the existing file byte for byte.
    EXPECT_EQ(d.env.readFile(takenFile), takenBytes);

    // A name that differs only in letter case would be found in place of the other.
    for (const QString& name : {QStringLiteral("EXPO"), QStringLiteral("expo")}) {
        d.env.boxes.shown.clear();
        setName(d, name);
        pressSave(d);
        // Each spelling that differs from Expo only in letter case is refused with its own name in
        // the message.
        EXPECT_EQ(d.env.boxes.texts(), QStringList{qs(nuvelka::letterCaseClash(name.toStdString(), "Expo"))});
        // Listed, not looked up: Windows would find Expo.dat under either name.
        EXPECT_FALSE(QDir(d.env.services().userSetFolder).entryList().contains(name + QStringLiteral(".dat")));
    }

    d.env.boxes.shown.clear();
    setName(d, taken);
    d.env.boxes.confirmAnswers = {Answer::Yes};
    pressSave(d);
    EXPECT_EQ(d.env.boxes.texts(), QStringList{qs(nuvelka::set_form_messages::overwriteQuestion(taken.toStdString()))});
    // The save goes to the user's set folder. In the portable layout that is the folder whose file
    // is replaced.
    const QString saved = d.env.services().userSetFolder + takenFile;
    EXPECT_EQ(nuvelka::readSetDraft(saved.toStdString()).grades,
              (std::vector<nuvelka::SetGrade>{{"", {"111111"}, {}}}));
    // Where the program folder holds the shipped sets, the user's copy hides them.
    EXPECT_EQ(d.env.readFile(takenFile) == takenBytes, perUser);
    EXPECT_EQ(d.main().TousenName, taken);
    // The saved set holds only the one grade that was typed; the old file's grade 3 does not carry
    // over.
    EXPECT_EQ(d.main().TousenNumbers.grades, (std::vector<std::vector<std::string>>{{"111111"}}));
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SetEditorDiskTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "per_user" : "portable");
                         });

// Sets changed on disk while the window is in the background (a terminal's
// --save, a hand edit, a file removed) are what the window lists and checks
// against once the user comes back to it.
TEST(SetEditorTest, ComingBackToTheWindowTakesTheSetsAsTheyAreOnDisk)
{
    SetEditorDriver d;
    ASSERT_EQ(d.check(QStringLiteral("123456")), QStringLiteral("おめでとうございます！1等が当選しました。"));
    // Another window takes the activation and the main window gets it back, which is the return
    // the rescan follows. A failed ASSERT returns from the lambda only.
    auto awayAndBack = [&] {
        QWidget elsewhere;
        elsewhere.show();
        ASSERT_TRUE(nuvelka::test::activate(&elsewhere));
        ASSERT_TRUE(nuvelka::test::activate(&d.main()));
    };

    const QString added = QStringLiteral("2091年(令和73年)");
    d.env.writeFile(added + QStringLiteral(".dat"), toCp932(QStringLiteral("[1]\n1=222222\n")));
    // The set in use is rewritten with another number and date.
    d.env.writeFile(kCurrent + QStringLiteral(".dat"),
                    toCp932(QStringLiteral("[1]\n1=654321\n[info]\ndate=2090年8月1日\n")));
    awayAndBack();
    EXPECT_EQ(d.main().ComboBox1->count(), 3);
    // The new set is listed, and the set in use stays selected.
    EXPECT_EQ(d.main().ComboBox1->currentText(), kCurrent);
    d.toSetTab();
    EXPECT_EQ(d.main().Label6->text(), QStringLiteral("商品引換えは、2090年8月1日 までです。"));
    EXPECT_EQ(d.check(QStringLiteral("123456")), QStringLiteral("残念。はずれです。"));
    EXPECT_EQ(d.check(QStringLiteral("654321")), QStringLiteral("おめでとうございます！1等が当選しました。"));

    // The set in use is gone: the newest takes its place, visibly.
    ASSERT_TRUE(QFile::remove(d.env.path(kCurrent + QStringLiteral(".dat"))));
    awayAndBack();
    // Only the added set is left, and it becomes the set in use, title included.
    EXPECT_EQ(d.main().ComboBox1->count(), 2);
    EXPECT_EQ(d.main().TousenName, added);
    EXPECT_EQ(d.main().windowTitle(), QStringLiteral("Nuvelka [") + added + ']');
    d.toSetTab();
    EXPECT_EQ(d.check(QStringLiteral("222222")), QStringLiteral("おめでとうございます！1等が当選しました。"));

    // Renamed in another letter case only: still the set in use, as at start-up.
    d.env.writeFile(QStringLiteral("abc.dat"), toCp932(QStringLiteral("[1]\n1=333333\n")));
    // Relisting with "abc" makes it the set in use before it is renamed on disk.
    d.main().RelistSets(QStringLiteral("abc"));
    ASSERT_EQ(d.main().TousenName, QStringLiteral("abc"));
    ASSERT_TRUE(QFile::rename(d.env.path(QStringLiteral("abc.dat")), d.env.path(QStringLiteral("ABC.dat"))));
    awayAndBack();
    // A file system blind to letter case may go on listing the old spelling.
    EXPECT_EQ(d.main().TousenName.compare(QStringLiteral("ABC"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(d.main().windowTitle(), QStringLiteral("Nuvelka [") + d.main().TousenName + ']');
    d.toSetTab();
    EXPECT_EQ(d.check(QStringLiteral("333333")), QStringLiteral("おめでとうございます！1等が当選しました。"));
    // None of these changes showed a message box.
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
}

// The set of the report, written by hand: a gap in grade 3, no grade 4, a
// grade 5 beyond it, a trailing comma and a date with leading zeros.
const QString kHandWritten = QStringLiteral(
    "; 手で書いた\n[1]\n1=123456\n[2]\n1=7890\n[3]\n1=12\n2=34\n3=\n4=56\nText=切手シート,\n[5]\n1=99\n"
    "Name=おまけ賞\n[メモ]\n自由=書いたまま\n[info]\ndate=2027年07月20日\n");

TEST(SetEditorTest, SavingAHandWrittenSetChangesOnlyWhatWasEdited)
{
    SetEditorDriver d;
    const QString file = QStringLiteral("手書き.dat");
    const QByteArray original = toCp932(kHandWritten);
    d.env.writeFile(file, original);
    d.open(false, QStringLiteral("手書き"));
    // The cell shows only the numbers before the empty 3=, and grade 5, which follows the missing
    // grade 4, shows an empty cell.
    EXPECT_EQ(d.cell(2, nuvelka::GradeGrid::NumbersColumn), QStringLiteral("12 34"));
    EXPECT_EQ(d.cell(4, nuvelka::GradeGrid::NumbersColumn), QString());

    pressSave(d);
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    // A save with no edit leaves every byte as written, comment lines and odd sections included.
    EXPECT_EQ(d.env.readFile(file), original);

    d.editor().DateTimePicker1->setFocus();
    key(Qt::Key_Up);  // the year section
    pressSave(d);
    QString expected = kHandWritten;
    // Only the date line changes: the year steps to 2028 and the leading zero of the month is
    // dropped.
    expected.replace(QStringLiteral("date=2027年07月20日"), QStringLiteral("date=2028年7月20日"));
    EXPECT_EQ(d.env.readFile(file), toCp932(expected));

    d.typeCell(0, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("654321"));
    pressSave(d);
    // Only the edited value changes; every other line stays as the hand wrote it.
    expected.replace(QStringLiteral("1=123456"), QStringLiteral("1=654321"));
    EXPECT_EQ(d.env.readFile(file), toCp932(expected));
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    d.closeByButton();
}

TEST(SetEditorTest, SavingUnderANewNameCarriesTheWholeFileOver)
{
    SetEditorDriver d;
    const QByteArray mine = toCp932(kHandWritten);
    d.env.writeFile(QStringLiteral("mine.dat"), mine);
    d.open(false, QStringLiteral("mine"));
    setName(d, QStringLiteral("renamed"));
    pressSave(d);
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
    // The renamed file gets the original's exact bytes, and the original file stays in place.
    EXPECT_EQ(d.env.readFile(QStringLiteral("renamed.dat")), mine);
    EXPECT_EQ(d.env.readFile(QStringLiteral("mine.dat")), mine);

    // A change made with the rename is the only difference.
    setName(d, QStringLiteral("renamed again"));
    d.typeCell(1, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("0789"));
    pressSave(d);
    QString expected = kHandWritten;
    expected.replace(QStringLiteral("1=7890"), QStringLiteral("1=0789"));
    EXPECT_EQ(d.env.readFile(QStringLiteral("renamed again.dat")), toCp932(expected));
    // The earlier copy is not touched by the second rename.
    EXPECT_EQ(d.env.readFile(QStringLiteral("renamed.dat")), mine);
    EXPECT_EQ(d.main().TousenName, QStringLiteral("renamed again"));
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
}

// Numbers copied from a table (a column: one per line; a row: tab-separated)
// land in the grade's numbers cell one after another, or are refused with
// the reason shown at the cell.
struct PasteCase {
    const char* name;
    // The text put on the clipboard.
    QString clipboard;
    QString cell;     // after the paste into "12 "
    QString reason;   // "" when the paste is taken
};

class SetEditorPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(SetEditorPasteTest, PasteIntoANumbersCell)
{
    const PasteCase& c = GetParam();
    SetEditorDriver d;
    d.open(true);
    // Typing "12 " leaves the cell's editor open, so the paste goes into that editor.
    d.typeCell(2, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("12 "));
    // Any tip still up is hidden, so only a tip the paste shows is compared.
    QToolTip::hideText();
    QApplication::clipboard()->setText(c.clipboard);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(focusedLineText(), c.cell);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.reason);
    QToolTip::hideText();
    // Commits the open editor's text into the cell, so the grid shows what the editor held.
    d.editor().StringGrid1->commitOpenEditor();
    EXPECT_EQ(d.cell(2, nuvelka::GradeGrid::NumbersColumn), c.cell);
    d.env.boxes.confirmAnswers = {Answer::No};
    d.closeByButton();
}

// A column is joined with blanks after "12 ", and a row's trailing newline leaves a trailing
// blank. CR LF and full-width digits are taken. Five more numbers would give six, over the limit
// of five. A row with its grade label is refused.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, SetEditorPasteTest,
    ::testing::Values(
        PasteCase{"column", QStringLiteral("73\n44\n84"), QStringLiteral("12 73 44 84"), {}},
        PasteCase{"row", QStringLiteral("73\t44\t84\n"), QStringLiteral("12 73 44 84 "), {}},
        PasteCase{"windows_column_full_width", QStringLiteral("７３\r\n４４"), QStringLiteral("12 73 44"), {}},
        PasteCase{"more_than_five", QStringLiteral("1\n2\n3\n4\n5"), QStringLiteral("12 "),
                  QStringLiteral("当選番号は1つの等級に5つまでです。")},
        PasteCase{"row_with_its_label", QStringLiteral("3等\t73\t44"), QStringLiteral("12 "),
                  QStringLiteral("当選番号は、数字を空白か「,」で区切って入力してください。")}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST(SetEditorTest, ClosingWithoutChangesAsksNothing)
{
    SetEditorDriver d;
    d.open(false);
    // The same number typed again does not count as a change.
    d.typeCell(0, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("123456"));  // the same number again
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
    // A new set opened and closed untouched asks nothing either.
    d.open(true);
    d.closeByButton();
    EXPECT_FALSE(d.editor().isVisible());
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
}

// Enter on a focused button clicks it; Enter elsewhere presses nothing.
TEST(SetEditorTest, EnterClicksTheFocusedButtonOnly)
{
    SetEditorDriver d;
    d.open(false);
    d.editor().Edit1->setFocus();
    // Return in the name box must not press any button.
    QTest::keyClick(d.editor().Edit1, Qt::Key_Return);
    EXPECT_TRUE(d.editor().isVisible()) << "Enter in the name box pressed a button";
    d.editor().Button4->setFocus();
    // Return on the focused close button closes without a question, since nothing changed.
    QTest::keyClick(d.editor().Button4, Qt::Key_Return);
    EXPECT_FALSE(d.editor().isVisible());
    EXPECT_EQ(d.env.boxes.texts(), QStringList());
}

struct RefusalCase {
    const char* name;
    std::function<void(SetEditorDriver&)> change;
    QString error;
};

class SetEditorRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SetEditorRefusalTest, ErrorBoxAndNothingWritten)
{
    const RefusalCase& c = GetParam();
    SetEditorDriver d;
    // The program folder's file list before the save; an identical list afterwards shows that
    // nothing was written.
    const QStringList before = QDir(d.env.programFolder()).entryList(QDir::Files);
    d.open(true);
    c.change(d);
    pressSave(d);
    ASSERT_EQ(d.env.boxes.shown.size(), 1u);
    // A refusal shows one error box and leaves the editor open with its content.
    EXPECT_EQ(d.env.boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::Error);
    EXPECT_EQ(d.env.boxes.shown[0].text, c.error);
    EXPECT_TRUE(d.editor().isVisible());
    EXPECT_EQ(QDir(d.env.programFolder()).entryList(QDir::Files), before);
    d.env.boxes.confirmAnswers = {Answer::No};
    d.closeByButton();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SetEditorRefusalTest,
    ::testing::Values(
        RefusalCase{"name_with_a_slash",
                    [](SetEditorDriver& d) {
                        // setText sets the whole name at once, bypassing the typing path.
                        d.editor().Edit1->setText(QStringLiteral("a/b"));
                        changeFirstNumber(d);
                    },
                    qs(*nuvelka::setNameProblem("a/b"))},
        // A blank typed after the current set's name would make a twin of it.
        RefusalCase{"name_with_a_trailing_blank",
                    [](SetEditorDriver& d) {
                        // QChar(0x3000) is the ideographic space.
                        d.editor().Edit1->setText(kCurrent + QChar(0x3000));
                        changeFirstNumber(d);
                    },
                    QStringLiteral("名前の前後に空白は使えません。")},
        RefusalCase{"no_first_grade_number",
                    [](SetEditorDriver& d) {
                        // Grade 2 gets a number while grade 1 is empty, so this new set has no
                        // first-grade number.
                        d.typeCell(1, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("12"));
                    },
                    QStringLiteral("1等の当選番号を入力してください。")},
        RefusalCase{"gap_between_grades",
                    [](SetEditorDriver& d) {
                        changeFirstNumber(d);
                        // Grades 1 and 3 have numbers and grade 2 is empty.
                        d.typeCell(2, nuvelka::GradeGrid::NumbersColumn, QStringLiteral("12"));
                    },
                    QStringLiteral("2等が空いています。等級は上から順に、間を空けずに入力してください。")}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A program folder the program may not write (a system package): edits of a
// shipped set become the user's own copy, which shadows the shipped one, and
// the shipped file can be neither changed nor deleted.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path)
        : path_(path.toStdString())
    {
        // 0555 removes write permission from the folder; the destructor restores 0755.
        chmod(path_.c_str(), 0555);
    }
    ~ReadOnlyFolder() { chmod(path_.c_str(), 0755); }

private:
    std::string path_;
};

TEST(SetEditorTest, ReadOnlyProgramFolderKeepsShippedSetsAndSavesUserCopies)
{
    SetEditorDriver d(true);
    const QString userFolder = d.env.services().userSetFolder;
    ASSERT_NE(userFolder, d.env.programFolder());
    const QString file = kCurrent + QStringLiteral(".dat");
    const QByteArray shipped = d.env.readFile(file);
    // locked is declared after d, so the folder is writable again before d's environment is
    // destroyed.
    ReadOnlyFolder locked(d.env.programFolder());
    nuvelka::test::HonourModeBits honour;
    QFile probe(d.env.path(QStringLiteral("probe")));
    // If a file can still be created, permissions are not enforced for this process, and the rest
    // would prove nothing.
    if (probe.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the program folder stays writable here";

    // The shipped set cannot be deleted.
    d.open(false);
    QTest::mouseClick(d.editor().Button3, Qt::LeftButton);
    EXPECT_EQ(d.env.boxes.texts(),
              QStringList{qs(nuvelka::set_form_messages::cannotDeleteShipped(kCurrent.toStdString()))});
    // The refused delete leaves the shipped file intact.
    EXPECT_EQ(d.env.readFile(file), shipped);

    // An edit is saved as the user's copy, keeping the shipped lines it does not own.
    changeFirstNumber(d);
    pressSave(d);
    // The save leaves the shipped file as it was and writes a copy in the user's folder.
    EXPECT_EQ(d.env.readFile(file), shipped);
    QFile copy(userFolder + file);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray copied = copy.readAll();
    EXPECT_TRUE(copied.contains(toCp932(QStringLiteral("1=111111\n"))));
    EXPECT_TRUE(copied.contains(toCp932(QStringLiteral("memo=残す\n"))));
    EXPECT_EQ(d.main().TousenNumbers.grades.at(0), std::vector<std::string>{"111111"});
    // The copy has the same name, so it replaces the shipped set in the list instead of adding an
    // entry.
    EXPECT_EQ(d.main().ComboBox1->count(), 2);

    // Deleting the copy brings the shipped set back.
    d.env.boxes.shown.clear();
    d.env.boxes.confirmAnswers = {Answer::Yes};
    QTest::mouseClick(d.editor().Button3, Qt::LeftButton);
    // Deleting the copy closes the editor and moves the copy to the trash.
    EXPECT_FALSE(d.editor().isVisible());
    EXPECT_FALSE(QFile::exists(userFolder + file));
    EXPECT_TRUE(QFile::exists(d.env.dataHome() + QStringLiteral("/Trash/files/") + file));
    EXPECT_EQ(d.main().TousenName, kCurrent);
    // The shipped set, with its original number, is in use again.
    EXPECT_EQ(d.main().TousenNumbers.grades.at(0), std::vector<std::string>{"123456"});
}

}  // namespace
