// The list editor driven like a user does: typing into the boxes, clicking
// rows, pressing the grid's keys and the toolbar, closing with and without
// changes, and what it leaves in the file and on the main window.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

#include "app_windows.h"
#include "fake_services.h"
#include "modal_helper.h"
#include "qstring_printer.h"

namespace {

using nuvelka::MessageBoxes;
using nuvelka::test::AppWindows;
using nuvelka::test::FakeMessageBoxes;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

// Text the main window's batch tab must show while a list is current; mainShowsList compares both
// BatchMsg and Label6 against it.
const QString kBatchReady = QStringLiteral("確認をする場合は、[まとめて確認]を押してください。");
// Batch message expected when no list is current; mainShowsNoList checks only BatchMsg against it,
// not Label6.
const QString kBatchNoList = QStringLiteral("新しくリストを作成する場合は、[新規作成]を押してください。");
// Question the close tests expect as the first message when the editor holds unsaved changes;
// EditorClose compares only shown[0] with it.
const QString kChangedQuestion = QStringLiteral("内容は変更されています。変更を保存しますか？");

// Lists are written with "\n" endings and passed through toCp932 before they reach a file, so the
// editor reads CP932 bytes.
const QString kTwo = QStringLiteral("山田,111111\n佐藤,222222\n");
const QString kThree = QStringLiteral("山田,111111\n佐藤,222222\n鈴木,333333\n");

// The real windows of a start without a list, and the steps a user takes in
// the editor.
class EditorDriver {
public:
    // Members are built in declaration order, so env must stay above app, which is built from
    // env's services.
    TestEnvironment env;
    AppWindows app{env.services()};
    // Reference into app; it stays valid only while app, and so this driver, lives.
    TForm3& editor = *app.form3;

    QTableView* grid() const { return editor.ValueListEditor1; }

    // Makes a file the current list, as choosing it on the batch tab does.
    void useList(const QByteArray& bytes, const QString& relative = QStringLiteral("list.csv"))
    {
        // The file goes under env's folder, and ListFile gets its absolute path; nothing reloads
        // the editor, so the tests call this before open.
        env.writeFile(relative, bytes);
        app.form1->ListFile = env.path(relative);
    }

    // Shows the editor as the main window's buttons do, without the modal loop.
    void open(bool newList)
    {
        // Set before show, because what the editor loads and the caption it shows on opening
        // follow this flag.
        editor.NewListMode = newList;
        editor.show();
        // A failed ASSERT here returns only from open, not from the test, so callers check
        // isVisible afterwards.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        ASSERT_TRUE(nuvelka::test::activate(&editor));
    }

    // The grid's rows as "name,number"; a list without entries shows ",".
    QStringList rows() const
    {
        QStringList result;
        // Each row is read as column 0 and column 1 joined by a comma, so an empty name with an
        // empty number yields ",".
        const QAbstractItemModel* model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data().toString() + QLatin1Char(',') + model->index(row, 1).data().toString();
        return result;
    }

    // An invalid current index gives -1, so "no current row" can be told apart from row 0.
    int currentRow() const { return grid()->currentIndex().row(); }

    // Pastes into whatever has the focus with Ctrl+V.
    void paste(const QString& text) const
    {
        // The text goes through the focused widget's own Ctrl+V handling, so a box's filters see
        // pasted text as they see typed text.
        QApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }

    QString focusName() const
    {
        const QWidget* focus = QApplication::focusWidget();
        // Empty when nothing has the focus; otherwise the objectName, such as "Edit1", which the
        // scenarios compare against.
        return focus ? focus->objectName() : QString();
    }

    // Types into whatever has the focus, one character at a time.
    void type(const QString& text) const
    {
        for (const QChar ch : text) {
            // The focus is looked up for each character, so the rest of the text follows the focus
            // if it moves in the middle.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // Key_unknown with the character as text makes the widget see only typed text, with no
            // key code that could act as a shortcut.
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    void clickRow(int row) const
    {
        // visualRect is in viewport coordinates and is invalid for a row the model lacks, so the
        // ASSERT stops the click instead of clicking nowhere.
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 0));
        ASSERT_TRUE(cell.isValid()) << "row " << row;
        // The click lands in the middle of the row's first cell, inside the viewport, as a mouse
        // click would.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // The helpers below map ToolButton4 to add, ToolButton5 to delete, ToolButton1 to save and
    // ToolButton2 to close.
    static void press(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void add() const { press(editor.ToolButton4); }
    void remove() const { press(editor.ToolButton5); }
    void save() const { press(editor.ToolButton1); }
    void close() const { press(editor.ToolButton2); }

    bool mainShowsList(const QString& path) const
    {
        const TForm1& main = *app.form1;
        // All five must hold: the exact path text, Button2 and BitBtn3 enabled, and the ready
        // message both stored in BatchMsg and shown in Label6.
        return main.Edit1->text() == path && main.Button2->isEnabled() && main.BitBtn3->isEnabled()
               && main.BatchMsg == kBatchReady && main.Label6->text() == kBatchReady;
    }
    bool mainShowsNoList() const
    {
        const TForm1& main = *app.form1;
        // The opposite state, with an empty path box and both buttons disabled; Label6 is not
        // checked here.
        return main.Edit1->text().isEmpty() && !main.Button2->isEnabled() && !main.BitBtn3->isEnabled()
               && main.BatchMsg == kBatchNoList;
    }
};

// One editor test: the list it starts from, the steps taken, and the list, boxes, buttons, focus
// and messages expected afterwards.
struct Scenario {
    const char* name;
    std::optional<QString> list;  // the current list's lines; none opens a new list
    // Runs after open; some steps also check a state in the middle with their own EXPECTs.
    std::function<void(EditorDriver&)> act;
    QStringList rows;
    // Expected grid()->currentIndex().row(), where -1 would mean no current row.
    int currentRow;
    QString nameBox, numberBox;
    // Expected enabled states of ToolButton1 (Save) and ToolButton5 (Delete), in that order.
    bool saveEnabled, deleteEnabled;
    QString focus;
    // Every message box text shown during the steps, in order; the default empty list means none
    // may appear.
    QStringList messages = {};
};

// GoogleTest prints a parameter with this function, so a failure names the scenario instead of
// dumping the struct's bytes.
void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

class EditorScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(EditorScenario, LeavesTheListBoxesAndButtonsAsAUserExpects)
{
    const Scenario& s = GetParam();
    EditorDriver d;
    // Without a list the editor opens in new-list mode, so open gets the negation of whether a
    // list was given.
    if (s.list)
        d.useList(toCp932(*s.list));
    d.open(!s.list);
    // Needed because a failed ASSERT inside open returns only from open.
    ASSERT_TRUE(d.editor.isVisible());

    s.act(d);

    EXPECT_EQ(d.rows(), s.rows);
    EXPECT_EQ(d.currentRow(), s.currentRow);
    EXPECT_EQ(d.editor.Edit1->text(), s.nameBox);
    EXPECT_EQ(d.editor.Edit2->text(), s.numberBox);
    EXPECT_EQ(d.editor.ToolButton1->isEnabled(), s.saveEnabled) << "Save";
    EXPECT_EQ(d.editor.ToolButton5->isEnabled(), s.deleteEnabled) << "Delete";
    EXPECT_EQ(d.focusName(), s.focus);
    EXPECT_EQ(d.env.boxes.texts(), s.messages);
    // An existing list is captioned by its file name, a new one by the new-list suffix.
    EXPECT_EQ(d.editor.windowTitle(),
              s.list ? QStringLiteral("リストエディタ - list.csv") : QStringLiteral("リストエディタ - 新規"));
    // Escape and every other key here leave the window open.
    EXPECT_TRUE(d.editor.isVisible());
    d.editor.hide();
}

const QStringList kTwoRows{"山田,111111", "佐藤,222222"};
const QStringList kThreeRows{"山田,111111", "佐藤,222222", "鈴木,333333"};

INSTANTIATE_TEST_SUITE_P(
    Steps, EditorScenario,
    ::testing::Values(
        Scenario{"new_list_opens_with_placeholder", std::nullopt, [](EditorDriver&) {},
                 {"新規名前,"}, 0, "", "", false, false, "Edit1"},
        Scenario{"new_list_typing_renames_placeholder", std::nullopt,
                 [](EditorDriver& d) { d.type(QStringLiteral("山田")); },
                 {"山田,"}, 0, "山田", "", true, false, "Edit1"},
        Scenario{"add_twice_keeps_one_placeholder", std::nullopt, [](EditorDriver& d) { d.add(); },
                 {"新規名前,"}, 0, "", "", false, false, "Edit1", {"既に追加されています"}},
        Scenario{"add_to_three_appends_and_selects_placeholder", kThree,
                 [](EditorDriver& d) {
                     // Adding to a list with entries appends a placeholder row and selects its
                     // name, so the next typing replaces it.
                     d.add();
                     EXPECT_EQ(d.editor.Edit1->selectedText(), QStringLiteral("新規名前"));
                 },
                 kThreeRows + QStringList{"新規名前,"}, 3, "新規名前", "", true, true, "Edit1"},
        Scenario{"add_on_empty_entry_in_middle_renames_it", QStringLiteral("山田,111111\n\n佐藤,222222\n"),
                 [](EditorDriver& d) {
                     // The blank middle line loads as an empty row; adding while it is current
                     // renames that row instead of appending another.
                     d.clickRow(1);
                     d.add();
                 },
                 {"山田,111111", "新規名前,", "佐藤,222222"}, 1, "", "", true, true, "Edit1"},
        Scenario{"delete_first_of_three", kThree, [](EditorDriver& d) { d.remove(); },
                 {"佐藤,222222", "鈴木,333333"}, 0, "佐藤", "222222", true, true, "Edit1"},
        Scenario{"delete_last_of_three", kThree,
                 [](EditorDriver& d) {
                     // Deleting the last of three moves the current row up to the new last entry
                     // at row 1, and the focus stays in the grid.
                     d.clickRow(2);
                     d.remove();
                 },
                 {"山田,111111", "佐藤,222222"}, 1, "佐藤", "222222", true, true, "ValueListEditor1"},
        Scenario{"delete_down_to_one_disables_itself", kTwo, [](EditorDriver& d) { d.remove(); },
                 {"佐藤,222222"}, 0, "佐藤", "222222", true, false, "Edit1"},
        Scenario{"down_on_last_row_then_click_elsewhere", kTwo,
                 [](EditorDriver& d) {
                     // Down on the last row appends an empty row, as the check at this step shows;
                     // clicking row 0 afterwards removes it again, leaving two rows.
                     d.clickRow(1);
                     d.key(Qt::Key_Down);
                     EXPECT_EQ(d.rows(), kTwoRows + QStringList{","});
                     EXPECT_EQ(d.currentRow(), 2);
                     d.clickRow(0);
                 },
                 kTwoRows, 0, "山田", "111111", true, true, "ValueListEditor1"},
        Scenario{"grid_keys_leave_delete_button_alone", QStringLiteral("山田,111111\n"),
                 [](EditorDriver& d) {
                     // With one entry Delete starts disabled; the empty row that Down appends is
                     // no entry and leaves it disabled.
                     d.clickRow(0);
                     d.key(Qt::Key_Down);
                 },
                 {"山田,111111", ","}, 1, "", "", true, false, "ValueListEditor1"},
        Scenario{"ctrl_down_and_ctrl_up", kThree,
                 [](EditorDriver& d) {
                     // Ctrl+Down jumps from row 1 to the last row and Ctrl+Up to the first; moving
                     // around is no change, so Save stays disabled.
                     d.clickRow(1);
                     d.key(Qt::Key_Down, Qt::ControlModifier);
                     EXPECT_EQ(d.currentRow(), 2);
                     EXPECT_EQ(d.editor.Edit1->text(), QStringLiteral("鈴木"));
                     d.key(Qt::Key_Up, Qt::ControlModifier);
                 },
                 kThreeRows, 0, "山田", "111111", false, true, "ValueListEditor1"},
        Scenario{"insert_takes_current_row_boxes_keep_texts", kTwo,
                 [](EditorDriver& d) {
                     // Insert puts an empty row at the current row and pushes 佐藤 down to row 2,
                     // while the boxes still show 佐藤's texts.
                     d.clickRow(1);
                     d.key(Qt::Key_Insert);
                 },
                 {"山田,111111", ",", "佐藤,222222"}, 1, "佐藤", "222222", true, true, "ValueListEditor1"},
        Scenario{"leaving_inserted_entry_downwards_lands_on_the_clicked_entry", kThree,
                 [](EditorDriver& d) {
                     // After Insert there are four rows; clicking row 3 leaves the empty inserted
                     // row, which is dropped, so 鈴木 ends on row 2.
                     d.clickRow(1);
                     d.key(Qt::Key_Insert);
                     d.clickRow(3);
                 },
                 kThreeRows, 2, "鈴木", "333333", true, true, "ValueListEditor1"},
        Scenario{"ctrl_delete_to_empty_then_save", kTwo,
                 [](EditorDriver& d) {
                     // Each Ctrl+Delete removes the current row: two presses empty a two-entry
                     // list, and the saved file then holds one empty entry, ",\r\n".
                     d.clickRow(0);
                     d.key(Qt::Key_Delete, Qt::ControlModifier);
                     d.key(Qt::Key_Delete, Qt::ControlModifier);
                     d.key(Qt::Key_Delete, Qt::ControlModifier);  // nothing left: nothing happens
                     d.save();
                     EXPECT_EQ(d.env.readFile(QStringLiteral("list.csv")), QByteArray(",\r\n"));
                 },
                 {","}, 0, "", "", false, true, "ValueListEditor1"},
        Scenario{"escape_removes_empty_entry", kTwo,
                 [](EditorDriver& d) {
                     // Down appends an empty row; Escape removes it and moves back to row 1.
                     d.clickRow(1);
                     d.key(Qt::Key_Down);
                     d.key(Qt::Key_Escape);
                 },
                 kTwoRows, 1, "佐藤", "222222", true, true, "ValueListEditor1"},
        Scenario{"escape_on_named_entry_and_in_name_box_does_nothing", kTwo,
                 [](EditorDriver& d) {
                     // The first Escape goes to the name box, the second to the grid on a named
                     // entry; neither changes anything or closes the window.
                     d.key(Qt::Key_Escape);
                     d.clickRow(0);
                     d.key(Qt::Key_Escape);
                 },
                 kTwoRows, 0, "山田", "111111", false, true, "ValueListEditor1"},
        Scenario{"duplicate_name_then_tab_keeps_focus", kTwo,
                 [](EditorDriver& d) {
                     // Typing replaces the selected name 山田 with 佐藤, which clashes with row 1; Tab
                     // is refused, the message shows, and the name is selected again.
                     d.type(QStringLiteral("佐藤"));
                     d.key(Qt::Key_Tab);
                     EXPECT_EQ(d.editor.Edit1->selectedText(), QStringLiteral("佐藤"));
                 },
                 {"佐藤,111111", "佐藤,222222"}, 0, "佐藤", "111111", true, true, "Edit1",
                 {"同じ名前は登録できません"}},
        Scenario{"duplicate_name_then_click_drops_the_click", kTwo,
                 [](EditorDriver& d) {
                     // With a duplicate name pending, the click on row 1 is dropped: the current
                     // row stays 0 and the focus stays in the name box.
                     d.type(QStringLiteral("佐藤"));
                     d.clickRow(1);
                 },
                 {"佐藤,111111", "佐藤,222222"}, 0, "佐藤", "111111", true, true, "Edit1",
                 {"同じ名前は登録できません"}},
        Scenario{"name_like_column_title_is_no_duplicate", kTwo,
                 [](EditorDriver& d) {
                     // A name equal to the grid's column title raises no message, and Tab moves on
                     // to the number box.
                     d.type(QStringLiteral("名前"));
                     d.key(Qt::Key_Tab);
                 },
                 {"名前,111111", "佐藤,222222"}, 0, "名前", "111111", true, true, "Edit2"},
        Scenario{"number_box_takes_six_digits_only", std::nullopt,
                 [](EditorDriver& d) {
                     // Only digits are taken and at most six: from "12a3456789" the "a" is
                     // dropped, 123456 is kept, and 789 is refused.
                     d.key(Qt::Key_Tab);
                     d.type(QStringLiteral("12a3456789"));
                 },
                 {"新規名前,123456"}, 0, "", "123456", true, false, "Edit2"},
        Scenario{"name_box_drops_separators", std::nullopt,
                 [](EditorDriver& d) { d.type(QStringLiteral("山=田,子")); },
                 {"山田子,"}, 0, "山田子", "", true, false, "Edit1"},
        Scenario{"loaded_number_shown_whole", QStringLiteral("山田,太郎,1234567\n"), [](EditorDriver&) {},
                 {"山田,太郎=1234567"}, 0, "山田", "太郎=1234567", false, false, "Edit1"},
        Scenario{"alt_a_adds_from_name_box", kTwo,
                 [](EditorDriver& d) { d.key(Qt::Key_A, Qt::AltModifier); },
                 kTwoRows + QStringList{"新規名前,"}, 2, "新規名前", "", true, true, "Edit1"},
        Scenario{"alt_d_deletes_from_name_box", kTwo, [](EditorDriver& d) { d.key(Qt::Key_D, Qt::AltModifier); },
                 {"佐藤,222222"}, 0, "佐藤", "222222", true, false, "Edit1"},
        // Whole rows are selected, so left and right step through the rows;
        // unlike Down they never append.
        Scenario{"left_and_right_step_rows", kThree,
                 [](EditorDriver& d) {
                     // Right twice from row 1 stops at row 2 without appending a row; Left goes
                     // back to row 1.
                     d.clickRow(1);
                     d.key(Qt::Key_Right);
                     d.key(Qt::Key_Right);
                     EXPECT_EQ(d.currentRow(), 2);
                     d.key(Qt::Key_Left);
                 },
                 kThreeRows, 1, "佐藤", "222222", false, true, "ValueListEditor1"},
        Scenario{"a_without_alt_adds_from_grid", kTwo,
                 [](EditorDriver& d) {
                     // Plain A in the grid adds as Alt+A does, and the focus moves to the name box
                     // on the new placeholder.
                     d.clickRow(0);
                     d.key(Qt::Key_A);
                 },
                 kTwoRows + QStringList{"新規名前,"}, 2, "新規名前", "", true, true, "Edit1"},
        Scenario{"d_without_alt_deletes_from_grid", kTwo,
                 [](EditorDriver& d) {
                     // Plain D in the grid deletes row 0; one entry is left, so Delete disables
                     // itself.
                     d.clickRow(0);
                     d.key(Qt::Key_D);
                 },
                 {"佐藤,222222"}, 0, "佐藤", "222222", true, false, "ValueListEditor1"},
        Scenario{"a_in_name_box_is_typed", kTwo, [](EditorDriver& d) { d.key(Qt::Key_A); },
                 {"a,111111", "佐藤,222222"}, 0, "a", "111111", true, true, "Edit1"},
        // A name copied from a text editor or a spreadsheet cell brings line
        // breaks along; the box drops them as it drops "=" and ",".
        Scenario{"pasted_name_loses_its_line_breaks", kTwo,
                 [](EditorDriver& d) { d.paste(QStringLiteral("鈴木\n一郎\r\n")); },
                 {"鈴木一郎,111111", "佐藤,222222"}, 0, "鈴木一郎", "111111", true, true, "Edit1"},
        Scenario{"pasted_nul_is_dropped", kTwo,
                 [](EditorDriver& d) {
                     // End puts the cursor after 山田 instead of replacing the selected name; the
                     // NUL is dropped and 子 is appended.
                     d.key(Qt::Key_End);
                     d.paste(QString(QChar(u'\0')) + QStringLiteral("子"));
                 },
                 {"山田子,111111", "佐藤,222222"}, 0, "山田子", "111111", true, true, "Edit1"},
        // The number box keeps the digits of a paste instead of refusing it.
        Scenario{"pasted_number_keeps_its_digits", kTwo,
                 [](EditorDriver& d) {
                     // The first paste loses its trailing line break and keeps 123456; the second
                     // drops the tab, so "12\t34" becomes 1234.
                     d.key(Qt::Key_Tab);
                     d.editor.Edit2->selectAll();
                     d.paste(QStringLiteral("123456\n"));
                     EXPECT_EQ(d.editor.Edit2->text(), QStringLiteral("123456"));
                     d.editor.Edit2->selectAll();
                     d.paste(QStringLiteral("12\t34"));
                 },
                 {"山田,1234", "佐藤,222222"}, 0, "山田", "1234", true, true, "Edit2"},
        // An input method left on gives full-width digits; they are the digits shown.
        Scenario{"full_width_digits_are_digits", kTwo,
                 [](EditorDriver& d) {
                     // Full-width digits, typed and pasted, are stored as ASCII digits: 455 then
                     // 756 give 455756.
                     d.key(Qt::Key_Tab);
                     d.editor.Edit2->selectAll();
                     d.type(QStringLiteral("４５５"));
                     d.paste(QStringLiteral("７５６"));
                 },
                 {"山田,455756", "佐藤,222222"}, 0, "山田", "455756", true, true, "Edit2"},
        Scenario{"pasted_number_over_six_digits_is_refused", kTwo,
                 [](EditorDriver& d) {
                     // 111111 already holds six digits, so the paste is refused: the box keeps its
                     // text and Save stays disabled.
                     d.key(Qt::Key_Tab);
                     d.key(Qt::Key_End);
                     d.paste(QStringLiteral("7 8"));
                 },
                 kTwoRows, 0, "山田", "111111", false, true, "Edit2"}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// The designed layout, and the Tab order name box, number box, grid.
// With the platform's own separators, as a hand-written setting.ini on
// Windows names the list, the caption still shows the file name alone.
TEST(EditorCaption, NamesTheListByItsFileName)
{
    // The list lives in a subfolder, so its path holds a separator before the file name.
    EditorDriver d;
    d.useList(toCp932(QStringLiteral("山田,111111\n")), QStringLiteral("名簿/list.csv"));
    // On Windows this turns "/" into "\"; on other platforms the path stays as it is.
    d.app.form1->ListFile = QDir::toNativeSeparators(d.app.form1->ListFile);
    d.open(false);
    EXPECT_EQ(d.editor.windowTitle(), QStringLiteral("リストエディタ - list.csv"));
}

TEST(EditorLayout, ControlsSitWhereDesignedAndTabVisitsBoxesThenGrid)
{
    EditorDriver d;
    d.open(true);
    TForm3& e = d.editor;

    // Width is pinned to 339 by both the minimum and the maximum, while the height may grow.
    EXPECT_EQ(e.size(), QSize(339, 300));
    EXPECT_EQ(e.minimumSize(), QSize(339, 300));
    EXPECT_EQ(e.maximumWidth(), 339);
    // Designed geometries in parent coordinates; labels are checked more loosely below.
    const std::pair<QWidget*, QRect> designed[] = {
        {e.ValueListEditor1, {0, 37, 339, 194}}, {e.GroupBox1, {8, 237, 321, 54}}, {e.Label1, {16, 23, 24, 12}},
        {e.Edit1, {48, 19, 89, 20}},             {e.Label2, {152, 23, 59, 12}},   {e.Edit2, {216, 19, 89, 20}},
        {e.ToolButton1, {116, 0, 54, 35}},       {e.ToolButton2, {170, 0, 54, 35}},
    };
    for (const auto& [widget, rect] : designed) {
        // A label's laid-out rectangle is the least it takes: its font may
        // need more, around the same middle.
        if (qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(widget->size(), rect.size().expandedTo(widget->sizeHint())) << widget->objectName().toStdString();
            // The label may have grown beyond its designed rectangle, but it must still cover it.
            EXPECT_TRUE(widget->geometry().contains(rect)) << widget->objectName().toStdString();
        } else {
            EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
        }
    }
    // Each tool button must give a non-null 16×16 pixmap from its icon.
    for (QToolButton* button : {e.ToolButton4, e.ToolButton5, e.ToolButton1, e.ToolButton2})
        EXPECT_FALSE(button->icon().pixmap(QSize(16, 16)).isNull())
            << button->objectName().toStdString() << " shows no picture";
    // Exact column widths and the first row's height, as designed.
    EXPECT_EQ(e.ValueListEditor1->columnWidth(0), 157);
    EXPECT_EQ(e.ValueListEditor1->columnWidth(1), 176);
    EXPECT_EQ(e.ValueListEditor1->rowHeight(0), 18);

    // Taller: the grid grows, the group box stays under it.
    e.resize(339, 400);
    // Adding 100 to the height grows the grid from 194 to 294, and the group box moves from y 237
    // to 337, keeping its size.
    EXPECT_EQ(e.ValueListEditor1->geometry(), QRect(0, 37, 339, 294));
    EXPECT_EQ(e.GroupBox1->geometry(), QRect(8, 337, 321, 54));

    // The focus starts in Edit1; three Tabs must visit Edit2, the grid and then Edit1 again.
    QStringList visited{d.focusName()};
    for (int i = 0; i < 3; ++i) {
        d.key(Qt::Key_Tab);
        visited << d.focusName();
    }
    EXPECT_EQ(visited, (QStringList{"Edit1", "Edit2", "ValueListEditor1", "Edit1"}));
    e.hide();
}

// One way of closing: the list, the change made, the answer to the change question, the save
// dialog's answer, and the outcome.
struct CloseCase {
    const char* name;
    bool newList;
    std::function<void(EditorDriver&)> change;
    std::optional<MessageBoxes::Answer> answer;  // none: no question expected
    QString saveAs;                              // new list: the save dialog's answer ("" cancels)
    // Whether the editor is still visible after the close attempt.
    bool staysOpen;
    std::optional<QString> savedFile;            // the list file's text afterwards; none: not written
    // Whether the batch tab shows a current list afterwards; otherwise it must show the no-list
    // state.
    bool mainShowsList;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// The Close button and Ctrl+W close alike.
enum class CloseBy { Button, CtrlW };

// Every CloseCase runs once with the button and once with Ctrl+W.
class EditorClose : public ::testing::TestWithParam<std::tuple<CloseCase, CloseBy>> {};

TEST_P(EditorClose, AsksSavesAndUpdatesTheBatchTab)
{
    const CloseCase& c = std::get<0>(GetParam());
    EditorDriver d;
    // Computed even for a new list; it feeds the expected ListFile and the file check.
    const QString listPath = d.env.path(QStringLiteral("list.csv"));
    // An empty saveAs becomes an empty dialog answer, which cancels the save dialog.
    const QString newPath = c.saveAs.isEmpty() ? QString() : d.env.path(c.saveAs);
    if (!c.newList)
        d.useList(toCp932(kTwo));
    d.open(c.newList);
    c.change(d);
    // Queued before closing, since the question is answered from this queue when it is shown.
    if (c.answer)
        d.env.boxes.confirmAnswers.push_back(*c.answer);
    // Always queued; only a new list answered Yes opens the save dialog and takes it.
    d.env.dialogs.answers.push_back(newPath);

    if (std::get<1>(GetParam()) == CloseBy::Button)
        d.close();
    else
        d.key(Qt::Key_W, Qt::ControlModifier);

    const QStringList shown = d.env.boxes.texts();
    if (c.answer) {
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], kChangedQuestion);
    } else {
        EXPECT_TRUE(shown.isEmpty());
    }
    EXPECT_EQ(d.editor.isVisible(), c.staysOpen);
    if (c.staysOpen)
        EXPECT_TRUE(d.editor.ToolButton1->isEnabled()) << "the changes are still unsaved";

    QByteArray after;
    // An empty file name, a new list whose dialog was cancelled, skips the open; a file that
    // cannot be opened leaves after empty.
    if (QFile file(c.newList ? newPath : listPath); !file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        after = file.readAll();
    // A new list has no file to begin with, so unwritten means empty bytes.
    const QByteArray before = c.newList ? QByteArray() : toCp932(kTwo);
    EXPECT_EQ(after, c.savedFile ? toCp932(*c.savedFile) : before);

    if (c.mainShowsList)
        EXPECT_TRUE(d.mainShowsList(c.newList ? newPath : listPath));
    else
        EXPECT_TRUE(d.mainShowsNoList());
    // A saved new list becomes the current list; an unsaved new list leaves none; an existing
    // list's path stays current in every case.
    EXPECT_EQ(d.app.form1->ListFile, c.newList && c.mainShowsList ? newPath : c.newList ? QString() : listPath);
    d.editor.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Closing, EditorClose,
    ::testing::Combine(::testing::Values(
        CloseCase{"edit_unchanged_closes_without_question", false, [](EditorDriver&) {}, std::nullopt, "", false,
                  std::nullopt, true},
        CloseCase{"edit_changed_yes_saves", false, [](EditorDriver& d) { d.add(); }, MessageBoxes::Answer::Yes, "",
                  false, kTwo + QStringLiteral("新規名前,\n"), true},
        CloseCase{"edit_changed_no_discards", false, [](EditorDriver& d) { d.add(); }, MessageBoxes::Answer::No, "",
                  false, std::nullopt, true},
        CloseCase{"edit_changed_cancel_stays_open", false, [](EditorDriver& d) { d.add(); },
                  MessageBoxes::Answer::Cancel, "", true, std::nullopt, false},
        // Down and a click back leave the list as it was, but it counts as a change.
        CloseCase{"edit_undone_change_still_asks", false,
                  [](EditorDriver& d) {
                      d.clickRow(1);
                      d.key(Qt::Key_Down);
                      d.clickRow(0);
                  },
                  MessageBoxes::Answer::No, "", false, std::nullopt, true},
        CloseCase{"new_unchanged_closes_silently", true, [](EditorDriver&) {}, std::nullopt, "", false, std::nullopt,
                  false},
        CloseCase{"new_yes_then_dialog_cancelled_closes_unsaved", true,
                  [](EditorDriver& d) { d.type(QStringLiteral("山田")); }, MessageBoxes::Answer::Yes, "", false,
                  std::nullopt, false},
        CloseCase{"new_yes_saved_becomes_current_list", true,
                  [](EditorDriver& d) { d.type(QStringLiteral("山田")); }, MessageBoxes::Answer::Yes, "new.csv",
                  false, QStringLiteral("山田,\n"), true},
        CloseCase{"new_yes_write_fails_stays_open", true, [](EditorDriver& d) { d.type(QStringLiteral("山田")); },
                  MessageBoxes::Answer::Yes, "no-such-folder/new.csv", true, std::nullopt, false}),
                       ::testing::Values(CloseBy::Button, CloseBy::CtrlW)),
    [](const ::testing::TestParamInfo<std::tuple<CloseCase, CloseBy>>& info) {
        // The close way is appended so that each pair of tests gets a distinct name.
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == CloseBy::Button ? "_by_button" : "_by_ctrl_w");
    });

// Ctrl+S saves as the Save button does, and only when Save is enabled.
struct SaveKeyCase {
    const char* name;
    bool newList;
    std::function<void(EditorDriver&)> change;
    QString saveAs;                   // new list: the save dialog's answer
    std::optional<QString> savedFile;  // the file's text afterwards; none: not written
    // Count of save dialogs opened, compared with dialogs.asked.
    size_t dialogsAsked;
};

void PrintTo(const SaveKeyCase& c, std::ostream* os) { *os << c.name; }

class EditorSaveKey : public ::testing::TestWithParam<SaveKeyCase> {};

TEST_P(EditorSaveKey, SavesLikeTheSaveButton)
{
    const SaveKeyCase& c = GetParam();
    EditorDriver d;
    if (!c.newList)
        d.useList(toCp932(kTwo));
    d.open(c.newList);
    c.change(d);
    // Recorded after the change, because Ctrl+S must leave the focus where the change left it.
    const QString focusBefore = d.focusName();
    // Only a named saveAs is queued, so an unexpected dialog finds no answer.
    if (!c.saveAs.isEmpty())
        d.env.dialogs.answers.push_back(d.env.path(c.saveAs));

    d.key(Qt::Key_S, Qt::ControlModifier);

    // No file name (an unchanged new list) means nothing was written, so empty bytes are expected.
    const QString file = c.newList ? c.saveAs : QStringLiteral("list.csv");
    const QByteArray before = c.newList ? QByteArray() : toCp932(kTwo);
    EXPECT_EQ(file.isEmpty() ? QByteArray() : d.env.readFile(file), c.savedFile ? toCp932(*c.savedFile) : before);
    EXPECT_EQ(d.env.dialogs.asked.size(), c.dialogsAsked);
    // After Ctrl+S Save is disabled, either because the list was saved or because it was never
    // enabled.
    EXPECT_FALSE(d.editor.ToolButton1->isEnabled());
    EXPECT_TRUE(d.editor.isVisible());
    EXPECT_EQ(d.focusName(), focusBefore);
    EXPECT_TRUE(d.env.boxes.shown.empty());
    d.editor.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorSaveKey,
    ::testing::Values(
        SaveKeyCase{"edited_list_saved_in_place", false, [](EditorDriver& d) { d.add(); }, "",
                    kTwo + QStringLiteral("新規名前,\n"), 0},
        SaveKeyCase{"new_list_asks_where", true, [](EditorDriver& d) { d.type(QStringLiteral("山田")); }, "new.csv",
                    QStringLiteral("山田,\n"), 1},
        SaveKeyCase{"saved_from_the_grid", false,
                    [](EditorDriver& d) {
                        // Clicking row 1 commits the typed name to row 0, so Ctrl+S is pressed in
                        // the grid.
                        d.type(QStringLiteral("x"));  // replaces the selected name
                        d.clickRow(1);
                    },
                    "", QStringLiteral("x,111111\n佐藤,222222\n"), 0},
        SaveKeyCase{"unchanged_new_list_asks_nothing", true, [](EditorDriver&) {}, "", std::nullopt, 0}),
    [](const ::testing::TestParamInfo<SaveKeyCase>& info) { return std::string(info.param.name); });

TEST(EditorSave, FailedWriteOfExistingListKeepsTheWindowOpenFromTheCloseQuestion)
{
    EditorDriver d;
    // The list goes in a subfolder so that removing the folder later makes writing it fail.
    d.useList(toCp932(kTwo), QStringLiteral("sub/list.csv"));
    d.open(false);
    d.add();
    // Removed after the editor loaded the list and a change was made, so only the save fails.
    ASSERT_TRUE(QDir(d.env.path(QStringLiteral("sub"))).removeRecursively());
    d.env.boxes.confirmAnswers.push_back(MessageBoxes::Answer::Yes);

    d.close();

    // Two messages are expected: the change question first, then the write error.
    ASSERT_EQ(d.env.boxes.shown.size(), 2u);
    EXPECT_EQ(d.env.boxes.shown[1].kind, FakeMessageBoxes::Shown::Kind::ApplicationError);
    EXPECT_TRUE(d.env.boxes.shown[1].text.endsWith(QStringLiteral(" を作成できません")));
    EXPECT_TRUE(d.editor.isVisible());
    // The changes count as unsaved, so Save stays enabled and the window stays open.
    EXPECT_TRUE(d.editor.ToolButton1->isEnabled());
    EXPECT_TRUE(d.mainShowsNoList());
    d.editor.hide();
}

// Another program changed the list while the editor had it open: the save
// asks before replacing those changes; turned down, the file keeps them and
// the editor its own. A later save after a yes asks no more.
TEST(EditorSave, ListChangedByAnotherProgramIsNotReplacedUnasked)
{
    EditorDriver d;
    d.useList(toCp932(kTwo));
    d.open(false);
    d.add();
    // Their version adds 鈴木, which the editor never loaded.
    const QByteArray theirs = toCp932(QStringLiteral("山田,111111\n佐藤,222222\n鈴木,333333\n"));
    // Written after the editor opened the list, so the file differs from what the editor read.
    d.env.writeFile(QStringLiteral("list.csv"), theirs);
    const QString question = QStringLiteral("ファイル \"%1\" はほかのプログラムで変更されています。上書きしますか？")
                                 .arg(d.env.path(QStringLiteral("list.csv")));

    // Each pass queues one answer for one question; No and Cancel both leave their file untouched
    // and the editor's changes unsaved.
    for (const auto answer : {MessageBoxes::Answer::No, MessageBoxes::Answer::Cancel}) {
        d.env.boxes.confirmAnswers.push_back(answer);
        d.save();
        ASSERT_FALSE(d.env.boxes.shown.empty());
        EXPECT_EQ(d.env.boxes.texts().back(), question);
        EXPECT_EQ(d.env.readFile(QStringLiteral("list.csv")), theirs);
        EXPECT_TRUE(d.editor.ToolButton1->isEnabled());
    }

    // A Yes writes the editor's three entries with "\r\n" and drops 鈴木; that is the third message
    // shown.
    d.env.boxes.confirmAnswers.push_back(MessageBoxes::Answer::Yes);
    d.save();
    EXPECT_EQ(d.env.boxes.shown.size(), 3u);
    EXPECT_EQ(d.rows(), (QStringList{"山田,111111", "佐藤,222222", "新規名前,"}));
    EXPECT_EQ(d.env.readFile(QStringLiteral("list.csv")), toCp932(QStringLiteral("山田,111111\r\n佐藤,222222\r\n新規名前,\r\n")));

    // The file now matches the editor's own write, so this save asks nothing: the shown count
    // stays 3.
    d.type(QStringLiteral("子"));
    d.save();
    EXPECT_EQ(d.env.boxes.shown.size(), 3u) << "its own save is no change by another program";
    EXPECT_FALSE(d.editor.ToolButton1->isEnabled());
    d.editor.hide();
}

TEST(EditorSave, NewListFailedWriteKeepsNewModeThenLaterSavesNeedNoDialog)
{
    EditorDriver d;
    d.open(true);
    d.type(QStringLiteral("山田"));
    const QString failing = d.env.path(QStringLiteral("no-such-folder/new.csv"));
    const QString good = d.env.path(QStringLiteral("new.csv"));
    // The answers are taken in order: the first save gets the failing path, the second the good
    // one.
    d.env.dialogs.answers = {failing, good};

    d.save();
    ASSERT_EQ(d.env.boxes.shown.size(), 1u);
    EXPECT_EQ(d.env.boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::ApplicationError);
    // The error names the failing path; ListFile stays empty and Save stays enabled.
    EXPECT_TRUE(d.env.boxes.shown[0].text.startsWith(QStringLiteral("ファイル \"") + failing + QStringLiteral("\". ")));
    EXPECT_EQ(d.app.form1->ListFile, QString());
    EXPECT_TRUE(d.editor.ToolButton1->isEnabled());

    d.save();  // still a new list: the dialog asks again, proposing the last choice
    // The first dialog proposes nothing; the second proposes the path that failed, with a CSV name
    // filter and the "csv" default suffix.
    ASSERT_EQ(d.env.dialogs.asked.size(), 2u);
    EXPECT_EQ(d.env.dialogs.asked[0].options.proposedPath, QString());
    EXPECT_EQ(d.env.dialogs.asked[1].options.proposedPath, failing);
    EXPECT_EQ(d.env.dialogs.asked[1].options.nameFilters, QStringList{QStringLiteral("名簿リスト (*.csv)")});
    EXPECT_EQ(d.env.dialogs.asked[1].options.defaultSuffix, QStringLiteral("csv"));
    // After the good save the list becomes current, but the caption still shows the new-list
    // suffix.
    EXPECT_EQ(d.app.form1->ListFile, good);
    EXPECT_FALSE(d.editor.ToolButton1->isEnabled());
    EXPECT_EQ(d.editor.windowTitle(), QStringLiteral("リストエディタ - 新規"));

    // The cursor sits after 山田, so 太郎 is appended; the save goes to new.csv without a third
    // dialog.
    d.type(QStringLiteral("太郎"));
    d.save();
    EXPECT_EQ(d.env.dialogs.asked.size(), 2u);
    EXPECT_EQ(d.env.readFile(QStringLiteral("new.csv")), toCp932(QStringLiteral("山田太郎,\n")));
}

TEST(EditorSave, SaveButtonLeavesTheFocusAndSavesDuplicateNames)
{
    EditorDriver d;
    d.useList(toCp932(kTwo));
    d.open(false);
    // Typing replaces the selected 山田 with 佐藤, a name row 1 already has.
    d.type(QStringLiteral("佐藤"));

    // The Save button raises no duplicate message, leaves the focus in the name box, and writes
    // both 佐藤 entries.
    d.save();

    EXPECT_TRUE(d.env.boxes.shown.empty());
    EXPECT_EQ(d.focusName(), QStringLiteral("Edit1"));
    EXPECT_EQ(d.env.readFile(QStringLiteral("list.csv")), toCp932(QStringLiteral("佐藤,111111\n佐藤,222222\n")));
    d.editor.hide();
}

// The line break of a pasted name never reaches the file: one entry stays one.
TEST(EditorSave, PastedNameWithLineBreakSavesAsOneEntry)
{
    // Thirty entries, 名前0 with 100000 up to 名前29 with 100029.
    QString thirty;
    for (int i = 0; i < 30; ++i)
        thirty += QStringLiteral("名前%1,%2\n").arg(i).arg(100000 + i);
    EditorDriver d;
    d.useList(toCp932(thirty));
    d.open(false);
    // The paste replaces the selected first name.
    d.paste(QStringLiteral("鈴木\n一郎"));
    d.save();

    const QByteArray saved = d.env.readFile(QStringLiteral("list.csv"));
    // The first line must start with the expected bytes, a comma, 100000 and CRLF; on failure its
    // first twelve bytes are printed as hex.
    EXPECT_TRUE(saved.startsWith(QByteArray("\x97\xE9\x96\xD8\x88\xEA\x98\x59,100000\r\n"))) << saved.left(12).toHex(' ').toStdString();
    // Thirty CRLFs mean the pasted break added no line.
    EXPECT_EQ(saved.count("\r\n"), 30);
    EXPECT_TRUE(d.env.boxes.shown.empty());
    d.editor.hide();
}

// An entry whose name holds a byte that decodes in no encoding, edited in the
// boxes, beside a new name that CP932 lacks: every name loads back as it was.
TEST(EditorSave, EditedNameWithUndecodableByteAndNameCp932LacksLoadBack)
{
    EditorDriver d;
    // The third line's bytes are appended as they stand, not through toCp932.
    d.useList(toCp932(QStringLiteral("山田,111111\n佐藤,222222\n")) + QByteArray("memo\x80,333333\r\n"));
    d.open(false);
    // Row 2 is made current, then the cursor goes to the end of its name in the box, so "2" is
    // appended to it.
    d.clickRow(2);
    d.editor.Edit1->setFocus();
    d.key(Qt::Key_End);
    d.type(QStringLiteral("2"));
    // A new entry gets a pasted name and, after Tab, the number 444444.
    d.add();
    d.paste(QStringLiteral("𠮷田"));
    d.key(Qt::Key_Tab);
    d.type(QStringLiteral("444444"));
    d.save();
    EXPECT_TRUE(d.env.boxes.shown.empty());

    const QByteArray saved = d.env.readFile(QStringLiteral("list.csv"));
    // The saved bytes are read back with the library's parser; each entry's text is the name and
    // number joined by "=".
    const nuvelka::NameList reread = nuvelka::parseNameList(saved.toStdString());
    std::vector<std::string> texts;
    for (const nuvelka::ListEntry& entry : reread.entries)
        texts.push_back(entry.text);
    // The third name comes back with its odd byte in the form the parser gives it, followed by the
    // typed 2; on failure the whole file is printed as hex.
    EXPECT_EQ(texts, (std::vector<std::string>{"山田=111111", "佐藤=222222", "memo\xED\xB2\x80" "2=333333", "𠮷田=444444"}))
        << saved.toHex(' ').toStdString();
    d.editor.hide();
}

struct BytesCase {
    const char* name;
    QByteArray file;
    QByteArray saved;  // after the first entry's number was retyped as 9
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class EditorKeepsBytes : public ::testing::TestWithParam<BytesCase> {};

// Entries the user did not touch go back to the file as they were read, and
// the file keeps its encoding.
TEST_P(EditorKeepsBytes, OfEntriesTheUserDidNotTouch)
{
    EditorDriver d;
    d.useList(GetParam().file);
    d.open(false);
    d.key(Qt::Key_Tab);
    d.type(QStringLiteral("9"));
    d.save();
    EXPECT_EQ(d.env.readFile(QStringLiteral("list.csv")), GetParam().saved);
    d.editor.hide();
}

// The first case keeps the raw byte inside the second entry's name; the second keeps UTF-8 and
// CRLF.
INSTANTIATE_TEST_SUITE_P(
    Files, EditorKeepsBytes,
    ::testing::Values(
        BytesCase{"cp932_with_invalid_byte",
                  toCp932(QStringLiteral("山田,111111\n佐")) + QByteArray("\x80") + toCp932(QStringLiteral("藤,222222\n")),
                  toCp932(QStringLiteral("山田,9\n佐")) + QByteArray("\x80") + toCp932(QStringLiteral("藤,222222\n"))},
        BytesCase{"utf8_stays_utf8", QStringLiteral("山田,111111\r\n佐藤,222222\r\n").toUtf8(),
                  QStringLiteral("山田,9\r\n佐藤,222222\r\n").toUtf8()}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

TEST(EditorFromMainWindow, NewListSavedAndClosedBecomesTheCurrentList)
{
    EditorDriver d;
    // The main window is shown first, so the button opens the editor through its modal loop.
    d.app.showMain();
    const QString path = d.env.path(QStringLiteral("名簿.csv"));
    d.env.dialogs.answers.push_back(path);
    QString caption;
    // The callback runs with the modal window once it is up; the steps run inside it, so the
    // button click returns only after the editor closes.
    ModalAnswerer answerer([&](QWidget* modal) {
        ASSERT_EQ(modal, &d.editor);
        ASSERT_TRUE(nuvelka::test::activate(modal));
        d.type(QStringLiteral("山田"));
        d.key(Qt::Key_Tab);
        d.type(QStringLiteral("123456"));
        d.save();
        // Taken after the save and before the close; a saved new list is still captioned as new.
        caption = modal->windowTitle();
        d.close();
    });

    // BitBtn2 opens the editor for a new list.
    QTest::mouseClick(d.app.form1->BitBtn2, Qt::LeftButton);

    // Exactly one modal window was handled.
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_FALSE(d.editor.isVisible());
    EXPECT_EQ(caption, QStringLiteral("リストエディタ - 新規"));
    EXPECT_TRUE(d.env.boxes.shown.empty());
    EXPECT_EQ(d.env.readFile(QStringLiteral("名簿.csv")), toCp932(QStringLiteral("山田,123456\n")));
    EXPECT_TRUE(d.mainShowsList(path));
}

// Some window managers hand the focus to the desktop when the editor closes
// right after its question; the main window must take the keyboard again.
TEST(EditorFromMainWindow, ClosingAfterItsQuestionLeavesTheMainWindowActive)
{
    EditorDriver d;
    d.useList(toCp932(kTwo));
    d.app.showMain();
    // Answers the change question with No, so nothing is written.
    d.env.boxes.confirmAnswers.push_back(MessageBoxes::Answer::No);
    ModalAnswerer answerer([&](QWidget* modal) {
        ASSERT_EQ(modal, &d.editor);
        ASSERT_TRUE(nuvelka::test::activate(modal));
        // Adding makes a change, so closing asks the question first.
        d.add();
        d.close();
    });

    // Opens the editor for the current list and returns once it is closed.
    d.app.form1->BitBtn3Click();

    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_FALSE(d.editor.isVisible());
    // Waits up to 2000 ms for the main window to become active again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.app.form1.get(); }, 2000));
}

TEST(EditorFromMainWindow, UnreadableListShowsTheErrorAndDoesNotOpen)
{
    EditorDriver d;
    d.app.showMain();
    // The path is never written, so reading it fails.
    const QString missing = d.env.path(QStringLiteral("gone.csv"));
    d.app.form1->ListFile = missing;
    // Should the editor open after all, close it so that the test ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &d.editor, [&] {
        ADD_FAILURE() << "the editor opened";
        d.editor.reject();
    });
    guard.start(3000);

    // With a list that cannot be read, this must return without the editor having opened.
    d.app.form1->BitBtn3Click();

    EXPECT_FALSE(d.editor.isVisible());
    ASSERT_EQ(d.env.boxes.shown.size(), 1u);
    EXPECT_EQ(d.env.boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::ApplicationError);
    // The error must start with the quoted path, end with the cannot-open text, and leave the
    // batch tab without a list.
    EXPECT_TRUE(d.env.boxes.shown[0].text.startsWith(QStringLiteral("ファイル \"") + missing + QStringLiteral("\". ")));
    EXPECT_TRUE(d.env.boxes.shown[0].text.endsWith(QStringLiteral(" は開けません")));
    EXPECT_TRUE(d.mainShowsNoList());
}

TEST(EditorLargeList, ThousandEntriesOpenAndTheLastIsReachable)
{
    EditorDriver d;
    QString lines;
    // Entries 名前0 to 名前999 with numbers 100000 to 100999.
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("名前%1,%2\n").arg(i).arg(100000 + i);
    d.useList(toCp932(lines));
    d.open(false);
    ASSERT_EQ(d.grid()->model()->rowCount(), 1000);
    d.clickRow(0);

    // Ctrl+Down from row 0 must reach row 999 and show 名前999 in the name box.
    d.key(Qt::Key_Down, Qt::ControlModifier);

    EXPECT_EQ(d.currentRow(), 999);
    EXPECT_EQ(d.editor.Edit1->text(), QStringLiteral("名前999"));
    // The grid must have scrolled so that the last row's cell lies inside the viewport.
    EXPECT_TRUE(d.grid()->viewport()->rect().contains(d.grid()->visualRect(d.grid()->currentIndex())));
    d.editor.hide();
}

}  // namespace
