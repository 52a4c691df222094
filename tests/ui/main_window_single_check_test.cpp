// The first tab's two-step entry, the status line's per-tab messages and the
// set selector, driven with keyboard and mouse input.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app_windows.h"
#include "fake_services.h"
#include "qstring_printer.h"
#include "round_rect_shape.h"

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

// Prompt the first tab shows while it waits for the last two digits. The cases that leave the
// upper-digit step with Escape or Backspace expect exactly this text back.
const QString kPrompt = QStringLiteral("下2桁を入力してください。");
// Verdict for a checked number that matches no grade, both after two digits and after six.
const QString kLoss = QStringLiteral("残念。はずれです。");
// Message the second tab shows when it has no list. The tab checks use it to prove that the status
// line follows the visible tab.
const QString kBatchNoList = QStringLiteral("新しくリストを作成する場合は、[新規作成]を押してください。");
// Message of the third tab, built from the date in kMainSet's [info] section, so it only matches
// while that set is loaded.
const QString kExchangeInfo = QStringLiteral("商品引換えは、2026年7月21日 までです。");

// Grade 1 ends in 56, grade 2 in 90; 12, 34, 11 and 22 are two-digit numbers of
// grades 3 to 6; 345678 makes 78 a possible win of grade 5.
const QString kMainSet = QStringLiteral(
    "[1]\n1=123456\n[2]\n1=7890\n[3]\n1=56\n2=12\n[4]\n1=34\n[5]\n1=11\n2=345678\n[6]\n1=22\n"
    "[info]\ndate=2026年7月21日\n");
// A second set, without a date, where 999956 is the first prize.
const QString kOtherSet = QStringLiteral("[1]\n1=999956\n");

// Reads the current fill of the status shape. The static_cast relies on Shape1 being a
// nuvelka::RoundRectShape, and the tests compare the result with winColor() or neutralColor().
QColor fillOf(const TForm1& form)
{
    return static_cast<nuvelka::RoundRectShape*>(form.Shape1)->fillColor();
}

// Object name of the widget with keyboard focus, or "(none)". A failed focus check then prints a
// readable name instead of dereferencing null.
QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Types into whichever box has the focus, as a user does; '<' is Backspace,
// '!' Escape.
void typeKeys(const char* keys)
{
    // Focus is read again before every key because the form moves it. In "561234" the pair 56
    // lands in Edit3, the form then focuses Edit2, and 1234 goes there.
    for (const char* key = keys; *key; ++key) {
        QWidget* focus = QApplication::focusWidget();
        // An ASSERT in a void helper only returns from typeKeys, so the calling test keeps running
        // and its own checks report the state reached.
        ASSERT_NE(focus, nullptr) << "no focus before key " << *key;
        if (*key == '<')
            QTest::keyClick(focus, Qt::Key_Backspace);
        else if (*key == '!')
            QTest::keyClick(focus, Qt::Key_Escape);
        else
            QTest::keyClick(focus, *key);
    }
}

// Builds a fresh main window over a scratch environment holding two lottery sets and a setting
// file. Each test gets its own, so counters and sound logs start at zero.
class SingleCheckFixture {
public:
    explicit SingleCheckFixture(bool soundOn = true)
    {
        // The main set's file name gives the set name shown in the window title. Its text is
        // stored in CP932.
        env.writeFile(QStringLiteral("2026年.dat"), toCp932(kMainSet));
        // Second set, which the selector test reaches with one Down key from the main set.
        env.writeFile(QStringLiteral("zz-other.dat"), toCp932(kOtherSet));
        // Sound only decides whether tousen.wav is played on a win; the cases with sound off still
        // expect the beep of a possible win.
        env.writeFile(QStringLiteral("setting.ini"),
                      toCp932(QStringLiteral("[Setting]\nSound=%1\n").arg(soundOn ? 1 : 0)));
        // The files are written before the windows are built, so they are present when the
        // application reads its settings and sets.
        app = std::make_unique<AppWindows>(env.services());
        app->showMain();
    }
    // Reference into app, valid only while this fixture lives.
    TForm1& form() { return *app->form1; }

    // Declared before app, so members are destroyed in reverse order: the windows go first while
    // the scratch environment they use still exists.
    TestEnvironment env;
    std::unique_ptr<AppWindows> app;
};

// One typed sequence and the whole state expected after it.
struct TypingCase {
    const char* name;
    // Lets gtest print a case by its name rather than as raw bytes.
    friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }
    // Keys for typeKeys: digits, '<' for Backspace and '!' for Escape.
    const char* keys;
    bool soundOn;
    // Expected status line. It is also the accessible name of the status bar and the description
    // of the focused box.
    const char* status;
    // Whether the status shape is filled with winColor(); otherwise neutralColor() is expected.
    bool winColour;
    // Count shown in Label4.
    int checked;
    // Count shown in Label5.
    int won;
    // True while the form waits for the upper four digits: Edit3 is read-only, Edit2 and Label2
    // are enabled, and focus is in Edit2.
    bool upperStep;
    // Full text of Edit2.
    const char* upperText;
    // Selected text of Edit3, which shows whether the next digit replaces the pair.
    const char* lowerSelected;
    // How many times tousen.wav must have been played.
    int plays;
    // Beep count, one per possible-win prompt whatever the sound setting.
    int beeps;
};

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, StatusCountersStepAndSound)
{
    const TypingCase& c = GetParam();
    // The sound setting has to be written before the window is built, hence it is a fixture
    // argument.
    SingleCheckFixture fixture(c.soundOn);
    TForm1& form = fixture.form();
    typeKeys(c.keys);

    const QString status = QString::fromUtf8(c.status);
    const QColor colour = c.winColour ? nuvelka::winColor() : nuvelka::neutralColor();
    EXPECT_EQ(form.Label6->text(), status);
    EXPECT_EQ(fillOf(form), colour);
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： %1枚").arg(c.checked));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("当選した枚数： %1枚").arg(c.won));

    // The read-only lower box, the enabled upper box and its label switch together with the step.
    EXPECT_EQ(form.Edit3->isReadOnly(), c.upperStep);
    EXPECT_EQ(form.Edit2->isEnabled(), c.upperStep);
    EXPECT_EQ(form.Label2->isEnabled(), c.upperStep);
    // Edit2 is painted with the Base colour while enabled and with the Button colour while greyed,
    // both taken from the application palette for Edit2.
    const QPalette standard = QApplication::palette(form.Edit2);
    EXPECT_EQ(form.Edit2->palette().color(QPalette::Base),
              standard.color(QPalette::Active, c.upperStep ? QPalette::Base : QPalette::Button));
    EXPECT_EQ(form.Edit2->text(), QString::fromUtf8(c.upperText));
    EXPECT_EQ(form.Edit3->selectedText(), QString::fromUtf8(c.lowerSelected));
    // Input-method composition is switched off on both boxes.
    EXPECT_FALSE(form.Edit3->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(form.Edit2->testAttribute(Qt::WA_InputMethodEnabled));
    const QString focus = c.upperStep ? QStringLiteral("Edit2") : QStringLiteral("Edit3");
    EXPECT_EQ(focusName(), focus);
    // What a screen reader is told: the status bar's name, and the focused
    // box's description.
    QAccessibleInterface* statusBar = QAccessible::queryAccessibleInterface(form.Label6);
    // The ASSERT stops the test here, since the role and text calls need a non-null interface.
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(statusBar->role(), QAccessible::StatusBar);
    EXPECT_EQ(statusBar->text(QAccessible::Name), status);
    // The focused box is used rather than a fixed one, because the description follows whichever
    // box is active.
    QAccessibleInterface* focusedBox = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(focusedBox, nullptr);
    EXPECT_EQ(focusedBox->text(QAccessible::Description), status);

    // One expected entry per play, each the scratch path of tousen.wav, so both the count and the
    // file are checked.
    QStringList plays;
    for (int i = 0; i < c.plays; ++i)
        plays << fixture.env.path(QStringLiteral("tousen.wav"));
    EXPECT_EQ(fixture.env.sound.played, plays);
    EXPECT_EQ(fixture.env.sound.beeps, c.beeps);

    // The first tab keeps its message and colour while another tab is shown.
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(form.Label6->text(), kBatchNoList);
    EXPECT_EQ(fillOf(form), nuvelka::neutralColor());
    // Alt+Z shows the first tab again, which must restore the message, colour and focus from
    // before the switch.
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(form.Label6->text(), status);
    EXPECT_EQ(fillOf(form), colour);
    EXPECT_EQ(focusName(), focus);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    // With the whole text selected, the next typed digit replaces it instead of making a
    // three-digit text.
    EXPECT_EQ(box->selectedText(), box->text()) << "the next digit replaces the box's text";
}

// Fields in order: name, keys, soundOn, status, winColour, checked, won, upperStep, upperText,
// lowerSelected, plays, beeps. Trace of six_digits_win_of_later_grade: 56 matches the end of grade
// 1's 123456, so the form beeps and asks for four more digits. 0000 makes 000056, which is not
// 123456 but ends in grade 3's 56, so grade 3 wins with one play and one beep. In six_digits_loss,
// 90 matches grade 2's 7890, but 111190 does not.
INSTANTIATE_TEST_SUITE_P(
    StateMachine, TypingTest,
    ::testing::Values(
        TypingCase{"loss", "99", true, "残念。はずれです。", false, 1, 0, false, "", "99", 0, 0},
        TypingCase{"one_digit_is_silent", "9", true, "", false, 0, 0, false, "", "", 0, 0},
        TypingCase{"win_grade3", "12", true, "おめでとうございます！3等が当選しました。", true, 1, 1, false, "", "12",
                   1, 0},
        TypingCase{"win_grade5_named", "11", true, "おめでとうございます！年賀オリジナル賞が当選しました。", true, 1,
                   1, false, "", "11", 1, 0},
        TypingCase{"win_grade6_named", "22", true, "おめでとうございます！C組限定賞が当選しました。", true, 1, 1,
                   false, "", "22", 1, 0},
        TypingCase{"win_silent_with_sound_off", "12", false, "おめでとうございます！3等が当選しました。", true, 1, 1,
                   false, "", "12", 0, 0},
        TypingCase{"possible_grade1_asks_upper", "56", true, "1等の可能性あり。残りの4桁を入力してください。", false,
                   0, 0, true, "", "", 0, 1},
        TypingCase{"possible_grade5_bare_number", "78", true, "5等の可能性あり。残りの4桁を入力してください。",
                   false, 0, 0, true, "", "", 0, 1},
        TypingCase{"possible_beeps_with_sound_off", "56", false, "1等の可能性あり。残りの4桁を入力してください。",
                   false, 0, 0, true, "", "", 0, 1},
        TypingCase{"first_upper_digit_empties_status", "561", true, "", false, 0, 0, true, "1", "", 0, 1},
        TypingCase{"three_upper_digits_pending", "56123", true, "", false, 0, 0, true, "123", "", 0, 1},
        TypingCase{"six_digits_win_grade1", "561234", true, "おめでとうございます！1等が当選しました。", true, 1, 1,
                   false, "1234", "56", 1, 1},
        TypingCase{"six_digits_win_of_later_grade", "560000", true, "おめでとうございます！3等が当選しました。", true,
                   1, 1, false, "0000", "56", 1, 1},
        TypingCase{"six_digits_loss", "901111", true, "残念。はずれです。", false, 1, 0, false, "1111", "90", 0, 1},
        TypingCase{"six_digits_win_silent_sound_off", "561234", false, "おめでとうございます！1等が当選しました。",
                   true, 1, 1, false, "1234", "56", 0, 1},
        TypingCase{"backspace_after_verdict_clears", "99<", true, "", false, 1, 0, false, "", "", 0, 0},
        TypingCase{"next_digit_clears_greyed_upper", "5612345", true, "", false, 1, 1, false, "", "", 1, 1},
        TypingCase{"retyped_digits_count_again", "9999", true, "残念。はずれです。", false, 2, 0, false, "", "99", 0,
                   0},
        TypingCase{"loss_after_win_turns_neutral", "1299", true, "残念。はずれです。", false, 2, 1, false, "", "99",
                   1, 0},
        TypingCase{"two_wins_play_twice", "1222", true, "おめでとうございます！C組限定賞が当選しました。", true, 2,
                   2, false, "", "22", 2, 0},
        // The way back from the upper-digit step: nothing is counted.
        TypingCase{"escape_in_upper_returns_to_lower", "56!", true, "下2桁を入力してください。", false, 0, 0, false,
                   "", "56", 0, 1},
        TypingCase{"escape_discards_upper_digits", "56123!", true, "下2桁を入力してください。", false, 0, 0, false,
                   "", "56", 0, 1},
        TypingCase{"backspace_in_empty_upper_returns", "56<", true, "下2桁を入力してください。", false, 0, 0, false,
                   "", "56", 0, 1},
        TypingCase{"backspace_deletes_upper_digits_first", "5612<", true, "", false, 0, 0, true, "1", "", 0, 1},
        TypingCase{"backspaces_past_upper_digits_return", "5612<<<", true, "下2桁を入力してください。", false, 0, 0,
                   false, "", "56", 0, 1},
        TypingCase{"escape_after_a_win_keeps_its_count", "569999" "56!", true, "下2桁を入力してください。",
                   false, 1, 1, false, "", "56", 1, 2},
        TypingCase{"typed_pair_after_escape_is_the_next_check", "56!99", true, "残念。はずれです。", false, 1, 0,
                   false, "", "99", 0, 1},
        TypingCase{"same_pair_after_escape_asks_again", "56!56", true,
                   "1等の可能性あり。残りの4桁を入力してください。", false, 0, 0, true, "", "", 0, 2},
        TypingCase{"escape_in_lower_box_changes_nothing", "12!", true, "おめでとうございます！3等が当選しました。",
                   true, 1, 1, false, "", "12", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpperDigitStepTest, SurvivesLockedLowerBoxClearingAndTabChanges)
{
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    typeKeys("99");  // one counted loss before the pending check
    typeKeys("56");
    ASSERT_TRUE(form.Edit3->isReadOnly());

    // A click and keys sent straight to the read-only lower box must not change the pending pair.
    QTest::mouseClick(form.Edit3, Qt::LeftButton);
    QTest::keyClick(form.Edit3, Qt::Key_Backspace);
    QTest::keyClick(form.Edit3, '1');
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("56")) << "the lower box is locked";

    // C1 resets both counters, including the earlier loss from 99, but must not cancel the pending
    // check.
    form.C1->trigger();
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： 0枚"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("当選した枚数： 0枚"));
    EXPECT_TRUE(form.Edit3->isReadOnly()) << "clearing leaves the step alone";
    EXPECT_EQ(form.Label6->text(), QStringLiteral("1等の可能性あり。残りの4桁を入力してください。"));

    // Going to the third tab and back puts focus in Edit2, because the check is still pending.
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(focusName(), QStringLiteral("Edit2"));
    // 1234 completes 123456, grade 1. The counters show 1 and 1 since they were reset before this
    // check.
    typeKeys("1234");
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： 1枚"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("当選した枚数： 1枚"));
}

TEST(UpperDigitStepTest, PastedLowerDigitsAfterAVerdictLetTheNextDigitReplaceTheOldUpperDigits)
{
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    typeKeys("569999");  // 999956: a win of grade 3; the upper box keeps 9999
    ASSERT_EQ(form.Label6->text(), QStringLiteral("おめでとうございます！3等が当選しました。"));
    // The pair stays selected after the verdict, so the paste below replaces it.
    ASSERT_EQ(form.Edit3->selectedText(), QStringLiteral("56"));

    // Pasted over the selection, 78 replaces 56 at once: no one-digit text
    // empties the upper box on the way.
    QApplication::clipboard()->setText(QStringLiteral("78"));
    // 78 ends grade 5's 345678, so the form enters the upper step again at once.
    QTest::keyClick(form.Edit3, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.Label6->text(), QStringLiteral("5等の可能性あり。残りの4桁を入力してください。"));
    EXPECT_EQ(focusName(), QStringLiteral("Edit2"));
    // The old 9999 is kept but fully selected, so typing overwrites it.
    EXPECT_EQ(form.Edit2->selectedText(), QStringLiteral("9999"));

    // 3456 with 78 makes 345678, the second grade-5 number, which the status names as 年賀オリジナル賞.
    // Both checks count, giving 2 and 2.
    typeKeys("3456");
    EXPECT_EQ(form.Label6->text(), QStringLiteral("おめでとうございます！年賀オリジナル賞が当選しました。"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： 2枚"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("当選した枚数： 2枚"));
}

TEST(MenuKeyboardTest, ClearingCountersFromTheKeyboardKeepsTheDigitsSelected)
{
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    typeKeys("99");
    // Alt+S opens the v1 popup menu, which must be the active popup before C is sent to it.
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_EQ(popup, form.v1);
    // C picks the clearing entry: the checked count goes from 1 to 0 while focus and the selected
    // 99 stay in Edit3.
    QTest::keyClick(popup, Qt::Key_C);
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： 0枚"));
    EXPECT_EQ(focusName(), QStringLiteral("Edit3"));
    EXPECT_EQ(form.Edit3->selectedText(), QStringLiteral("99"));

    typeKeys("12");  // replaces the old digits: the next postcard is checked
    EXPECT_EQ(form.Label6->text(), QStringLiteral("おめでとうございます！3等が当選しました。"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： 1枚"));
}

// One attempt to put text into a box by a key press, an input-method commit, or both.
struct KeyInputCase {
    const char* name;
    friend void PrintTo(const KeyInputCase& c, std::ostream* os) { *os << c.name; }
    // Object name of the box, looked up with findChild.
    const char* box;
    QString keyText;      // sent as a key press, if not empty
    QString composition;  // committed through the input method, if not empty
    // Text the box must hold afterwards; empty means the input was refused.
    QString expected;
};

class DigitsOnlyTest : public ::testing::TestWithParam<KeyInputCase> {};

TEST_P(DigitsOnlyTest, TakesDigitsOfEitherWidthOnly)
{
    const KeyInputCase& c = GetParam();
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    QLineEdit* box = form.findChild<QLineEdit*>(QString::fromUtf8(c.box));
    ASSERT_NE(box, nullptr);
    // Edit2 only takes input in the upper step, so 56 is typed first to enable it.
    if (box == form.Edit2)
        typeKeys("56");
    // Gives the tested box the focus before the input is sent.
    box->setFocus();

    if (!c.keyText.isEmpty())
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, c.keyText, Qt::NoModifier);
    if (!c.composition.isEmpty()) {
        // The commit is sent straight to the box as a QInputMethodEvent, without a platform input
        // method.
        QInputMethodEvent event;
        event.setCommitString(c.composition);
        QApplication::sendEvent(box, &event);
    }
    EXPECT_EQ(box->text(), c.expected);
}

// Full-width digits become ASCII, so ５ gives 5 and ５６ gives 56. A letter, kana or the minus sign
// leaves the box empty.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DigitsOnlyTest,
    ::testing::Values(KeyInputCase{"lower_letter", "Edit3", QStringLiteral("a"), {}, {}},
                      KeyInputCase{"lower_fullwidth_digit_key", "Edit3", QStringLiteral("５"), {}, QStringLiteral("5")},
                      KeyInputCase{"lower_committed_fullwidth_digits", "Edit3", {}, QStringLiteral("５６"),
                                   QStringLiteral("56")},
                      KeyInputCase{"lower_committed_kana", "Edit3", {}, QStringLiteral("ごろ"), {}},
                      KeyInputCase{"upper_minus_sign", "Edit2", QStringLiteral("-"), {}, {}},
                      KeyInputCase{"upper_fullwidth_digit_key", "Edit2", QStringLiteral("９"), {}, QStringLiteral("9")},
                      KeyInputCase{"upper_committed_kana", "Edit2", {}, QStringLiteral("いち"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that arrives in one piece: a paste or an input method's commit.
enum class PasteBy { CtrlV, ContextMenu, InputMethod };

// Puts text into a box in one piece by the chosen route. The two paste routes overwrite the
// clipboard.
void pasteInto(QLineEdit* box, PasteBy how, const QString& text)
{
    switch (how) {
    case PasteBy::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteBy::ContextMenu: {
        QApplication::clipboard()->setText(text);
        // A context-menu event with the keyboard reason, at the box centre, makes the line edit
        // open its standard menu.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // This ASSERT only leaves pasteInto; the caller's checks then report the unchanged box.
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // An action text can carry a shortcut after a tab, so only the part before it is
            // compared with the line edit's translated Paste label.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
                paste = action;
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // Triggering the action does not close the popup, so it is closed here before the next
        // paste or check.
        menu->close();
        break;
    }
    case PasteBy::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
        break;
    }
    }
}

// A paste scenario and the full state expected after it.
struct PasteCase {
    const char* name;
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }
    const char* keys;  // typed first
    // Object name of the box receiving the text.
    const char* box;
    PasteBy how;
    QString text;
    // How many times the same text is pasted.
    int times;
    const char* status;
    bool winColour;
    int checked;
    int won;
    // Beeps, one for each time the form asked for upper digits on the way.
    int beeps;
    // Whether the form is left waiting for upper digits.
    bool upperStep;
    const char* lowerText;
    const char* upperText;
};

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, JudgesThePastedNumberAsTyped)
{
    const PasteCase& c = GetParam();
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    typeKeys(c.keys);
    QLineEdit* box = form.findChild<QLineEdit*>(QString::fromUtf8(c.box));
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < c.times; ++i)
        pasteInto(box, c.how, c.text);

    EXPECT_EQ(form.Label6->text(), QString::fromUtf8(c.status));
    EXPECT_EQ(fillOf(form), c.winColour ? nuvelka::winColor() : nuvelka::neutralColor());
    EXPECT_EQ(form.Label4->text(), QStringLiteral("確認した枚数： %1枚").arg(c.checked));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("当選した枚数： %1枚").arg(c.won));
    // The default fixture has sound on, so every win plays once and the play count equals won.
    EXPECT_EQ(fixture.env.sound.played.size(), c.won);
    EXPECT_EQ(fixture.env.sound.beeps, c.beeps);
    EXPECT_EQ(form.Edit3->isReadOnly(), c.upperStep);
    EXPECT_EQ(form.Edit2->isEnabled(), c.upperStep);
    EXPECT_EQ(form.Edit3->text(), QString::fromUtf8(c.lowerText));
    EXPECT_EQ(form.Edit2->text(), QString::fromUtf8(c.upperText));
    EXPECT_EQ(focusName(), c.upperStep ? QStringLiteral("Edit2") : QStringLiteral("Edit3"));
    // Only checked after a verdict that left a pair in the box.
    if (!c.upperStep && !form.Edit3->text().isEmpty())
        EXPECT_EQ(form.Edit3->selectedText(), form.Edit3->text()) << "the next digit typed starts afresh";
}

// Status texts shared by several paste cases.
const char* const kWin1 = "おめでとうございます！1等が当選しました。";
const char* const kWin3 = "おめでとうございます！3等が当選しました。";
const char* const kPossible1 = "1等の可能性あり。残りの4桁を入力してください。";

// Fields in order: name, keys, box, how, text, times, status, winColour, checked, won, beeps,
// upperStep, lowerText, upperText. 000012 is settled by its pair 12 of grade 3, with no beep and
// no upper digits. 000078 first passes the grade-5 prompt, one beep, because 78 ends 345678; then
// 0000 gives a loss while Edit2 keeps 0000. Pasting 123478 into Edit2 while 56 waits is refused,
// because it ends in another pair.
INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    ::testing::Values(
        // 12 alone would be grade 3: the whole number is grade 1.
        PasteCase{"whole_number_needing_upper_digits", "", "Edit3", PasteBy::CtrlV, "123456", 1, kWin1, true, 1, 1,
                  1, false, "56", "1234"},
        PasteCase{"whole_number_settled_by_its_pair", "", "Edit3", PasteBy::CtrlV, "000012", 1, kWin3, true, 1, 1, 0,
                  false, "12", ""},
        PasteCase{"whole_number_lost_by_its_pair", "", "Edit3", PasteBy::CtrlV, "123499", 1, "残念。はずれです。",
                  false, 1, 0, 0, false, "99", ""},
        PasteCase{"whole_number_lost_after_upper_digits", "", "Edit3", PasteBy::CtrlV, "000078", 1,
                  "残念。はずれです。", false, 1, 0, 1, false, "78", "0000"},
        PasteCase{"full_width_whole_number_with_line_break", "", "Edit3", PasteBy::CtrlV,
                  QStringLiteral("１２３４５６\n"), 1, kWin1, true, 1, 1, 1, false, "56", "1234"},
        PasteCase{"same_whole_number_twice_counts_twice", "", "Edit3", PasteBy::CtrlV, "123456", 2, kWin1, true, 2,
                  2, 2, false, "56", "1234"},
        PasteCase{"whole_number_over_a_verdict", "99", "Edit3", PasteBy::CtrlV, "123456", 1, kWin1, true, 2, 1, 1,
                  false, "56", "1234"},
        PasteCase{"whole_number_from_context_menu", "", "Edit3", PasteBy::ContextMenu, "123456", 1, kWin1, true, 1,
                  1, 1, false, "56", "1234"},
        PasteCase{"whole_number_committed_by_input_method", "", "Edit3", PasteBy::InputMethod,
                  QStringLiteral("１２３４５６"), 1, kWin1, true, 1, 1, 1, false, "56", "1234"},
        PasteCase{"full_width_pair", "", "Edit3", PasteBy::CtrlV, QStringLiteral("１２"), 1, kWin3, true, 1, 1, 0,
                  false, "12", ""},
        PasteCase{"pair_from_context_menu_asks_upper", "", "Edit3", PasteBy::ContextMenu, "56", 1, kPossible1,
                  false, 0, 0, 1, true, "56", ""},
        PasteCase{"three_digits_refused", "", "Edit3", PasteBy::CtrlV, "123", 1, "下2桁を入力してください。", false,
                  0, 0, 0, false, "", ""},
        PasteCase{"lower_box_locked_in_upper_step", "56", "Edit3", PasteBy::CtrlV, "123499", 1, kPossible1, false, 0,
                  0, 1, true, "56", ""},
        PasteCase{"upper_whole_number_ending_in_the_pair", "56", "Edit2", PasteBy::CtrlV, "123456", 1, kWin1, true,
                  1, 1, 1, false, "56", "1234"},
        PasteCase{"upper_whole_number_of_another_card_refused", "56", "Edit2", PasteBy::CtrlV, "123478", 1,
                  kPossible1, false, 0, 0, 1, true, "56", ""},
        PasteCase{"upper_full_width_digits", "56", "Edit2", PasteBy::ContextMenu, QStringLiteral("１２３４"), 1,
                  kWin1, true, 1, 1, 1, false, "56", "1234"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way the user changes tabs runs the tab-change step.
struct TabSwitchCase {
    const char* name;
    friend void PrintTo(const TabSwitchCase& c, std::ostream* os) { *os << c.name; }
    // Drives the tab change on the freshly shown form.
    std::function<void(TForm1&)> act;
    // Expected current index of PageControl1.
    int index;
    // Expected status line.
    QString status;
    const char* focus;  // nullptr: not checked
};

class TabSwitchTest : public ::testing::TestWithParam<TabSwitchCase> {};

TEST_P(TabSwitchTest, ShowsTheTabsMessage)
{
    const TabSwitchCase& c = GetParam();
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    c.act(form);
    EXPECT_EQ(form.PageControl1->currentIndex(), c.index);
    EXPECT_EQ(form.Label6->text(), c.status);
    // No check has been made, so every tab shows the neutral colour.
    EXPECT_EQ(fillOf(form), nuvelka::neutralColor());
    if (c.focus)
        EXPECT_EQ(focusName(), QString::fromUtf8(c.focus));
}

// Clicks the centre of the tab's rectangle in the tab bar, as a mouse user would.
void clickTab(TForm1& form, int index)
{
    QTabBar* bar = form.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Fields: name, act, index, status, focus. Tab 0 shows kPrompt with focus in Edit3, tab 1
// kBatchNoList with BitBtn1 focused after the keyboard switch, and tab 2 kExchangeInfo with
// Button4. A mouse click on the second tab leaves focus on the tab bar, whose object name is
// qt_tabwidget_tabbar.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabSwitchTest,
    ::testing::Values(
        TabSwitchCase{"alt_x_batch_focuses_first_button",
                      [](TForm1& f) { QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier); }, 1, kBatchNoList,
                      "BitBtn1"},
        TabSwitchCase{"alt_c_sets", [](TForm1& f) { QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier); }, 2,
                      kExchangeInfo, "Button4"},
        TabSwitchCase{"alt_c_then_alt_z",
                      [](TForm1& f) {
                          QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
                          QTest::keyClick(&f, Qt::Key_Z, Qt::AltModifier);
                      },
                      0, kPrompt, "Edit3"},
        TabSwitchCase{"ctrl_tab_next", [](TForm1& f) { QTest::keyClick(f.Edit3, Qt::Key_Tab, Qt::ControlModifier); },
                      1, kBatchNoList, nullptr},
        TabSwitchCase{"ctrl_shift_tab_wraps_to_last",
                      [](TForm1& f) {
                          // From the first tab, Ctrl+Shift+Backtab wraps round to the last tab,
                          // index 2.
                          QTest::keyClick(f.Edit3, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                      },
                      2, kExchangeInfo, "Button4"},
        TabSwitchCase{"mouse_on_third_tab", [](TForm1& f) { clickTab(f, 2); }, 2, kExchangeInfo, "Button4"},
        TabSwitchCase{"mouse_on_second_tab_focuses_the_tabs", [](TForm1& f) { clickTab(f, 1); }, 1, kBatchNoList,
                      "qt_tabwidget_tabbar"},
        // The accelerator of the active tab runs the tab-change step again.
        TabSwitchCase{"alt_c_on_active_tab_returns_to_button4",
                      [](TForm1& f) {
                          QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
                          // Focus is moved away from Button4, so the second Alt+C must put it
                          // back.
                          f.ComboBox1->setFocus();
                          QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
                      },
                      2, kExchangeInfo, "Button4"},
        TabSwitchCase{"alt_z_on_active_tab_returns_to_lower_box",
                      [](TForm1& f) {
                          // Focus is on the tab bar while the first tab is already current.
                          f.PageControl1->tabBar()->setFocus();
                          QTest::keyClick(&f, Qt::Key_Z, Qt::AltModifier);
                      },
                      0, kPrompt, "Edit3"},
        TabSwitchCase{"alt_z_between_two_digits_keeps_the_first",
                      [](TForm1& f) {
                          // One digit goes into Edit3, then Alt+Z is pressed on the active tab.
                          // The 9 must survive, so the second 9 completes 99, a loss.
                          QTest::keyClick(f.Edit3, '9');
                          QTest::keyClick(&f, Qt::Key_Z, Qt::AltModifier);
                          QTest::keyClick(f.Edit3, '9');
                      },
                      0, kLoss, "Edit3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetSelectorTest, PickingASetReloadsItForThePendingCheck)
{
    SingleCheckFixture fixture;
    TForm1& form = fixture.form();
    // The title carries the set name taken from the data file's name.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nuvelka [2026年]"));
    typeKeys("56");  // grade 1 of the first set ends in 56: pending

    // Alt+C shows the third tab, which holds the set selector.
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    form.ComboBox1->setFocus();
    // Down selects the next set in the combo box, which reloads it and renames the title.
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(form.TousenName, QStringLiteral("zz-other"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nuvelka [zz-other]"));
    EXPECT_EQ(form.Label6->text(), QString()) << "a set without a date has no exchange message";

    // Back on the first tab, the pending prompt is shown again, although the set changed
    // underneath it.
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(form.Label6->text(), QStringLiteral("1等の可能性あり。残りの4桁を入力してください。"));
    // 9999 with the pending 56 makes 999956.
    typeKeys("9999");
    // 999956 is grade 1 of the new set; the old set would have given grade 3.
    EXPECT_EQ(form.Label6->text(), QStringLiteral("おめでとうございます！1等が当選しました。"));
}

}  // namespace
