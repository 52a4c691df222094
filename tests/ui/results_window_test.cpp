// The results window: the file it saves, its rows, its keys and its place.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

#include "Unit5.h"
#include "core_text.h"
#include "fake_services.h"
#include "qstring_printer.h"

using nuvelka::MessageBoxes;
using nuvelka::test::FakeMessageBoxes;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

namespace {

// What a batch run writes into the window.
struct RunOutcome {
    // The six grade lines of a run, in grade order. fill copies them slot by slot into
    // content.gradeLines, and an empty string marks a grade the set does not have. In
    // "four_grades_two_winners" the last two slots are empty, and the saved file then lists only
    // four grade lines.
    std::array<QString, 6> grades;
    QString wins, losses, total;
    QStringList rows;
};

// Converts every text of the outcome with toCoreText and hands the whole content to the form in
// one setContent call. A test thus puts the window in the state a batch run leaves it in, before
// showing it or saving from it.
void fill(TForm5& form, const RunOutcome& outcome)
{
    nuvelka::ResultsContent content;
    // The loop is bounded by content.gradeLines and reads the same index from outcome.grades.
    for (std::size_t i = 0; i < content.gradeLines.size(); ++i)
        content.gradeLines[i] = toCoreText(outcome.grades[i]);
    content.winsLine = toCoreText(outcome.wins);
    content.lossesLine = toCoreText(outcome.losses);
    content.totalLine = toCoreText(outcome.total);
    for (const QString& row : outcome.rows)
        content.rows.push_back(toCoreText(row));
    form.setContent(content);
}

// Each heading is its label followed by a run of hyphens: 25 after the counts heading and 31 after
// the details heading.
const QString kCountsHeading = QStringLiteral("・当選はがき枚数") + QString(25, QLatin1Char('-'));
const QString kDetailsHeading = QStringLiteral("・当選詳細") + QString(31, QLatin1Char('-'));

// The file's text: the headings, the lines of a run and the blank lines between.
QString fileText(const QStringList& gradeLines, const QString& summary, const QStringList& rows)
{
    // The order is: counts heading, blank, grade lines, blank, summary, two blanks, details
    // heading, blank, rows.
    QStringList lines{kCountsHeading, QString()};
    lines << gradeLines;
    lines << QString() << summary << QString() << QString() << kDetailsHeading << QString();
    lines << rows;
    // The last line also gets a newline. For example, one grade line G, summary S and one row R
    // give eleven lines, and the text ends in "R\n".
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// One saved-file case: what the run writes into the window, and the text the file must then hold.
struct SavedFileCase {
    const char* name;
    RunOutcome outcome;
    QString expected;  // UTF-8 with "\n"; the file holds it in CP932 with CR LF
};

// gtest prints a failing parameter through this overload, so only the case's name is shown instead
// of the struct's bytes.
void PrintTo(const SavedFileCase& c, std::ostream* os) { *os << c.name; }

class SavedResultsFile : public ::testing::TestWithParam<SavedFileCase> {};

// Fills the window and queues one path as the save dialog's answer, then clicks BitBtn1. The
// window must ask exactly one save dialog with the text-file filter and the "txt" suffix. It must
// show no message box and write the expected text in CP932.
TEST_P(SavedResultsFile, HoldsTheWindowsLinesInCp932)
{
    TestEnvironment env;
    TForm5 form(env.services());
    fill(form, GetParam().outcome);
    // The fake dialog hands out queued answers in order; this path is what the save dialog
    // returns.
    env.dialogs.answers.push_back(env.path(QStringLiteral("results.txt")));

    form.BitBtn1->click();

    ASSERT_EQ(env.dialogs.asked.size(), 1u);
    EXPECT_TRUE(env.dialogs.asked[0].save);
    EXPECT_EQ(env.dialogs.asked[0].options.nameFilters, QStringList{QStringLiteral("テキストファイル (*.txt)")});
    EXPECT_EQ(env.dialogs.asked[0].options.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(env.boxes.shown.empty());
    EXPECT_EQ(env.readFile(QStringLiteral("results.txt")), toCp932(GetParam().expected));
}

// The outcomes in the cases are written without this prefix and the expected lines all start with
// it, so it is the save that adds it to each line.
const QString kFull = QStringLiteral("\u3000");  // the ideographic space in front of every line

// The cases compare window text with file text. Empty grade slots leave no line. The wins, losses
// and total lines are joined into one summary line with " + " and " = ", and their padding spaces
// are dropped, so "合計： 10枚" becomes "合計：10枚". Rows are copied as they are.
INSTANTIATE_TEST_SUITE_P(
    Runs, SavedResultsFile,
    ::testing::Values(
        SavedFileCase{"six_grades_one_winner",
                      {{"1等：  0枚", "2等：  0枚", "3等：  1枚", "4等：  0枚", "年賀オリジナル賞：  0枚",
                        "C組限定賞：  0枚"},
                       "当選：  1枚", "はずれ：  9枚", "合計： 10枚",
                       {"山田さんのはがきで3等に当選！"}},
                      fileText({kFull + "1等：  0枚", kFull + "2等：  0枚", kFull + "3等：  1枚", kFull + "4等：  0枚",
                                kFull + "年賀オリジナル賞：  0枚", kFull + "C組限定賞：  0枚"},
                               kFull + "当選：1枚 + はずれ：9枚 = 合計：10枚",
                               {kFull + "山田さんのはがきで3等に当選！"})},
        SavedFileCase{"four_grades_two_winners",
                      {{"1等：  0枚", "2等：  1枚", "3等：  0枚", "4等：  1枚", "", ""},
                       "当選：  2枚", "はずれ：  3枚", "合計：  5枚",
                       {"佐藤さんのはがきで2等に当選！", "佐藤さんのはがきで4等に当選！"}},
                      fileText({kFull + "1等：  0枚", kFull + "2等：  1枚", kFull + "3等：  0枚", kFull + "4等：  1枚"},
                               kFull + "当選：2枚 + はずれ：3枚 = 合計：5枚",
                               {kFull + "佐藤さんのはがきで2等に当選！", kFull + "佐藤さんのはがきで4等に当選！"})},
        SavedFileCase{"no_set_no_winners",
                      {{"", "", "", "", "", ""}, "当選：  0枚", "はずれ：  3枚", "合計：  3枚",
                       {"当選したはがきはありません"}},
                      fileText({}, kFull + "当選：0枚 + はずれ：3枚 = 合計：3枚", {kFull + "当選したはがきはありません"})},
        // Only the three totals lose their spaces; a winner's name keeps them.
        SavedFileCase{"large_counts_and_spaced_name",
                      {{"1等：1000枚", "", "", "", "", ""}, "当選：1000枚", "はずれ：  5枚", "合計：1005枚",
                       {"山田 太郎さんのはがきで1等に当選！"}},
                      fileText({kFull + "1等：1000枚"}, kFull + "当選：1000枚 + はずれ：5枚 = 合計：1005枚",
                               {kFull + "山田 太郎さんのはがきで1等に当選！"})}),
    [](const ::testing::TestParamInfo<SavedFileCase>& info) { return std::string(info.param.name); });

// A winner's name with a byte that decoded in no encoding reaches the window
// as the batch run shows it and goes back to the file as that byte, in CP932.
TEST(ResultsWindowSave, NameWithUndecodableByteKeepsItsByte)
{
    // A row whose name holds a byte that decoded in no encoding, given in the core text form
    // fromCoreText turns into the window's QString.
    TestEnvironment env;
    TForm5 form(env.services());
    fill(form, {{"1等：  1枚", "", "", "", "", ""}, "当選：  1枚", "はずれ：  0枚", "合計：  1枚",
                {fromCoreText("memo\xED\xB2\x80さんのはがきで1等に当選！")}});
    env.dialogs.answers.push_back(env.path(QStringLiteral("results.txt")));
    form.BitBtn1->click();

    const QByteArray bytes = env.readFile(QStringLiteral("results.txt"));
    // Only the first two bytes of the file are checked here. On failure the first three are
    // printed as hex, so the mismatch can be read.
    EXPECT_TRUE(bytes.startsWith("\x81\x45")) << bytes.left(3).toHex(' ').toStdString();
    // The file must end with the row: the given prefix bytes, "memo", the undecodable byte as one
    // single byte, and then the CP932 of the rest of the line with its newline.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x81\x40memo\x80") + toCp932(QStringLiteral("さんのはがきで1等に当選！\n"))));
}

// Three clicks. The first is answered with an empty string, a cancel that writes and remembers
// nothing. The second writes the first outcome to the path. The third, after a refill, proposes
// that path and writes the second outcome, which replaces the file's whole content.
TEST(ResultsWindowSave, ProposesTheLastChosenFileAndReplacesIt)
{
    TestEnvironment env;
    TForm5 form(env.services());
    // Brace initialisation with one grade string leaves the other five slots as empty QStrings.
    const RunOutcome first{{"1等：  1枚"}, "当選：  1枚", "はずれ：  0枚", "合計：  1枚", {"山田さんのはがきで1等に当選！"}};
    const RunOutcome second{{"1等：  0枚"}, "当選：  0枚", "はずれ：  1枚", "合計：  1枚", {"当選したはがきはありません"}};
    const QString path = env.path(QStringLiteral("results.txt"));

    fill(form, first);
    // The answers are used in order: QString() cancels the first dialog, and path answers the
    // second.
    env.dialogs.answers = {QString(), path};
    form.BitBtn1->click();  // cancelled: nothing written, nothing remembered
    EXPECT_TRUE(env.readFile(QStringLiteral("results.txt")).isEmpty());
    form.BitBtn1->click();
    fill(form, second);
    env.dialogs.answers = {path};
    form.BitBtn1->click();

    ASSERT_EQ(env.dialogs.asked.size(), 3u);
    // Both the cancelled dialog and the one after it propose nothing, because the cancel stored no
    // path.
    EXPECT_EQ(env.dialogs.asked[0].options.proposedPath, QString());
    EXPECT_EQ(env.dialogs.asked[1].options.proposedPath, QString());
    EXPECT_EQ(env.dialogs.asked[2].options.proposedPath, path);
    EXPECT_EQ(env.readFile(QStringLiteral("results.txt")),
              toCp932(fileText({kFull + "1等：  0枚"}, kFull + "当選：0枚 + はずれ：1枚 = 合計：1枚",
                               {kFull + "当選したはがきはありません"})));
}

// The chosen file is in a folder that does not exist, so creating it fails. The window must report
// this as an application error and stay open with its labels as they were. The window is shown
// first so that the mouse click goes to a visible button.
TEST(ResultsWindowSave, FailureShowsTheErrorAndKeepsTheWindowOpen)
{
    TestEnvironment env;
    TForm5 form(env.services());
    fill(form, {{"1等：  0枚"}, "当選：  0枚", "はずれ：  1枚", "合計：  1枚", {"当選したはがきはありません"}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString path = env.path(QStringLiteral("no-such-folder/results.txt"));
    env.dialogs.answers.push_back(path);

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);

    ASSERT_EQ(env.boxes.shown.size(), 1u);
    EXPECT_EQ(env.boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::ApplicationError);
    const QString text = env.boxes.shown[0].text;
    // Only the start, with the quoted path, and the end of the message are fixed; the text between
    // them is not checked.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル \"") + path + QStringLiteral("\". "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" を作成できません"))) << text.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Label7->text(), QStringLiteral("当選：  0枚"));
}

// Ink of the row text: pixels clearly darker than the list's background.
QRect inkOfRow(const QImage& image, int top, int height)
{
    // The union of 1×1 rectangles is their bounding box. It covers every pixel in rows top to
    // top+height−1 whose gray value is below 128, and it is empty when there is none.
    QRect box;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Thirty rows: "&&&&" first, then 29 long lines. There are enough rows that the test expects a
// vertical scroll bar, and the lines are long enough to need a horizontal one if the list scrolled
// sideways.
TEST(ResultsWindowList, RowsAreEighteenPixelsWithLiteralAmpersandsAndOnlyVerticalScrolling)
{
    TestEnvironment env;
    TForm5 form(env.services());
    QStringList rows{QStringLiteral("&&&&")};
    for (int i = 1; i < 30; ++i)
        rows << QStringLiteral("とても長い名前の人%1さんのはがきで年賀オリジナル賞に当選！").arg(i);
    // Only rows are given; every grade slot and total is empty.
    fill(form, {{}, "", "", "", rows});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QListWidget* list = form.ListBox1;
    // Row 0 is 18 pixels high, and row 1 begins right at y = 18, so there is no spacing between
    // rows.
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 18);
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(), 18);
    // A row spans the list's width (its selection fills it) and a long line is
    // cut, not scrolled to.
    EXPECT_EQ(list->visualItemRect(list->item(1)).width(), list->viewport()->width());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // A maximum of 0 means the horizontal bar has no range at all, even with rows wider than the
    // viewport.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    // "&&&&" as a mnemonic text would show two ampersands; drawn literally it shows four.
    const QImage image = list->viewport()->grab().toImage();
    // The grab covers the viewport only, so the first 18 pixel rows are exactly row 0.
    const QRect ink = inkOfRow(image, 0, 18);
    const QFontMetrics metrics(list->font());
    ASSERT_FALSE(ink.isEmpty());
    // The text starts 2 to 4 pixels from the left edge.
    EXPECT_GE(ink.left(), 2);
    EXPECT_LE(ink.left(), 2 + 2);
    // The ink must reach past the width of three ampersands from that start. Two ampersands, as
    // mnemonic drawing would show, cannot do that; four drawn literally can.
    EXPECT_GE(ink.right(), 2 + metrics.horizontalAdvance(QStringLiteral("&&&")));
    // The text stays inside rows 1 to 16 of the 18-pixel row, clear of its top and bottom edges.
    EXPECT_GE(ink.top(), 1);
    EXPECT_LE(ink.bottom(), 16);
}

// Every label must be at least as wide as its text, both as first filled and after a later setText
// while the window is shown.
TEST(ResultsWindowLabels, SizeThemselvesToTheRunsTexts)
{
    TestEnvironment env;
    TForm5 form(env.services());
    // A grade named with markup in a hand-written set shows as written.
    fill(form, {{"年賀オリジナル賞：1234枚", "<b>特別</b>：1枚"}, "当選：1234枚", "はずれ：  0枚", "合計：1234枚", {}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A second run writes while the window exists; the labels follow.
    form.Label9->setText(QStringLiteral("合計：123456789枚"));
    // The events are processed so that the label's resize after setText is done before the widths
    // are read.
    QApplication::processEvents();

    for (QLabel* label : {form.Label1, form.Label2, form.Label7, form.Label9}) {
        // The width is measured on the label's raw text. For the markup label this includes the
        // tags, which is what is shown when the text is drawn as written.
        const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_GE(label->width(), textWidth) << label->objectName().toStdString();
    }
}

struct KeyCase {
    const char* name;
    // closes: whether the key hides the window; saveDialogs: how many save dialogs the key made
    // the window ask.
    const char* focus;  // objectName of the control that has the focus
    Qt::Key key;
    bool closes;
    std::size_t saveDialogs;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ResultsWindowKeys : public ::testing::TestWithParam<KeyCase> {};

// No default and no cancel button: Escape never closes, Enter presses only the
// button that has the focus.
TEST_P(ResultsWindowKeys, ActOnTheFocusedButtonOnly)
{
    TestEnvironment env;
    TForm5 form(env.services());
    fill(form, {{"1等：  0枚"}, "当選：  0枚", "はずれ：  1枚", "合計：  1枚", {"当選したはがきはありません"}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The window must be the active one before keys are sent, or the focus set below and the key
    // click would not reach the form's widgets.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* target = form.findChild<QWidget*>(QLatin1String(GetParam().focus));
    ASSERT_NE(target, nullptr);
    target->setFocus();
    ASSERT_TRUE(target->hasFocus());

    QTest::keyClick(target, GetParam().key);

    // The window's visibility is the whole check on whether it closed.
    EXPECT_EQ(form.isVisible(), !GetParam().closes);
    EXPECT_EQ(env.dialogs.asked.size(), GetParam().saveDialogs);
    // The window is hidden at the end, whatever the key did.
    form.hide();
}

// Escape never closes, whether on the OK button or in the list. Return and keypad Enter on Button1
// close without a save dialog. Return on BitBtn1 asks one save dialog and leaves the window open.
// Return in the list does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ResultsWindowKeys,
    ::testing::Values(KeyCase{"escape_on_ok", "Button1", Qt::Key_Escape, false, 0},
                      KeyCase{"escape_in_list", "ListBox1", Qt::Key_Escape, false, 0},
                      KeyCase{"return_on_ok", "Button1", Qt::Key_Return, true, 0},
                      KeyCase{"keypad_enter_on_ok", "Button1", Qt::Key_Enter, true, 0},
                      KeyCase{"return_on_save", "BitBtn1", Qt::Key_Return, false, 1},
                      KeyCase{"return_in_list", "ListBox1", Qt::Key_Return, false, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ResultsWindowPlace, CentredFirstThenWhereItLastStood)
{
    TestEnvironment env;
    TForm5 form(env.services());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The available geometry leaves out areas the desktop reserves, so centring is judged inside
    // it.
    const QRect area = form.screen()->availableGeometry();
    const QPoint offset = form.frameGeometry().center() - area.center();
    // The frame is only estimated before the first showing.
    EXPECT_LE(std::abs(offset.x()), 16);
    EXPECT_LE(std::abs(offset.y()), 16);
    // At first showing the window has a fixed size of 495 by 261.
    EXPECT_EQ(form.size(), QSize(495, 261));

    // After a move, a hide and a new show, the window must reappear at the moved position, not be
    // centred again.
    form.move(area.topLeft() + QPoint(40, 30));
    const QPoint moved = form.pos();
    form.hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.pos(), moved);
}

}  // namespace
