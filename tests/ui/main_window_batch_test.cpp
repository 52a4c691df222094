// The batch tab: choosing a list, the run over it and the results it leaves in
// the results window, and a close of the main window in the middle of a run.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app_windows.h"
#include "core_text.h"
#include "fake_services.h"
#include "modal_helper.h"
#include "qstring_printer.h"
#include "round_rect_shape.h"
#include "settings.h"

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

// Status line the batch tab shows once a list is chosen and again after each run ends; several
// tests compare against it.
const QString kBatchReady = QStringLiteral("確認をする場合は、[まとめて確認]を押してください。");

// Winning numbers by grade, one section per grade, where sections 3 and 5 hold two numbers each.
// The expected results match a shorter number against the end of an entry's number: 000012 wins
// grade 3 through "2=12", 999934 wins grade 4 through "34", and 999999 matches nothing.
const QString kSixGrades = QStringLiteral(
    "[1]\n1=123456\n[2]\n1=7890\n[3]\n1=56\n2=12\n[4]\n1=34\n[5]\n1=11\n2=345678\n[6]\n1=22\n");
// Only four sections, so the results window leaves the labels of grades five and six empty in the
// four-grade case.
const QString kFourGrades = QStringLiteral("[1]\n1=123456\n[2]\n1=7890\n[3]\n1=12\n[4]\n1=34\n");

// Records what the window shows at every 120 ms pause of the run.
class RecordingWaiter : public nuvelka::Waiter {
public:
    // Runs after the pause is recorded, so a test can act in the middle of a run. The number
    // passed is the count of pauses so far, because statusTexts has already grown.
    std::function<void(int)> onWait;  // called with the 1-based wait number
    // One snapshot of the status line per pause, which is one per list entry checked.
    QStringList statusTexts;
    // Parallel to statusTexts, and tests expect it never to hold true while a run is going.
    QList<bool> pageControlEnabled;
    // Sum of all pauses; tests expect 120 per recorded status, so six entries give 720.
    int totalMilliseconds = 0;
    // Dereferenced on every pause, so it must be set before the first run; BatchFixture sets it as
    // soon as the windows exist.
    TForm1* form = nullptr;

    // Records the state before calling onWait, so a hook that changes the window does not alter
    // what this pause captured.
    void waitMilliseconds(int milliseconds) override
    {
        totalMilliseconds += milliseconds;
        statusTexts << form->Label6->text();
        pageControlEnabled << form->PageControl1->isEnabled();
        if (onWait)
            onWait(static_cast<int>(statusTexts.size()));
    }
};

// Writes the set, list and settings files, builds the windows around the recording waiter, shows
// the main window and switches to the batch tab.
class BatchFixture {
public:
    BatchFixture(const QString& set, const QString& list)
    {
        // An empty set writes no set file at all, which the no-set case relies on to make every
        // entry lose.
        if (!set.isEmpty())
            env.writeFile(QStringLiteral("当選.dat"), toCp932(set));
        env.writeFile(QStringLiteral("list.csv"), toCp932(list));
        // Naming the list in the settings lets the window start with it chosen, which is why tests
        // find Button2 enabled without browsing.
        env.writeFile(QStringLiteral("setting.ini"),
                      toCp932(QStringLiteral("[Files]\nList=%1\n").arg(env.path(QStringLiteral("list.csv")))));
        nuvelka::PlatformServices services = env.services();
        // The copied services keep everything from the environment except the pause, which now
        // goes through the recorder.
        services.waiter = &waiter;
        app = std::make_unique<AppWindows>(services);
        // The form exists only after AppWindows is built, and no run can start before this line.
        waiter.form = app->form1.get();
        app->showMain();
        // Alt+X selects the batch tab, as the browse tests also rely on.
        QTest::keyClick(app->form1.get(), Qt::Key_X, Qt::AltModifier);
    }
    TForm1& form() { return *app->form1; }
    TForm5& results() { return *app->form5; }

    // Grade lines first, then wins, losses and total, the same order as RunCase::labels.
    QStringList resultLabels()
    {
        const nuvelka::ResultsContent shown = results().content();
        QStringList texts;
        for (const std::string& line : shown.gradeLines)
            texts << fromCoreText(line);
        // Walks pointers to the three tally members so they come out in a fixed order.
        for (const std::string* line : {&shown.winsLine, &shown.lossesLine, &shown.totalLine})
            texts << fromCoreText(*line);
        return texts;
    }
    QStringList resultRows()
    {
        QStringList rows;
        for (const std::string& row : results().content().rows)
            rows << fromCoreText(row);
        return rows;
    }

    // Runs the batch and closes the results window once it shows; returns
    // whether it showed. Records the page control and status line at that time.
    bool runAndCloseResults()
    {
        // True only if the modal that appeared was the results window and not some other box.
        bool shown = false;
        // Runs while the results window is modal, so the tab state and status line are captured
        // after the run but before the window closes.
        ModalAnswerer answer([&](QWidget* modal) {
            shown = modal == app->form5;
            enabledWhenShown = form().PageControl1->isEnabled();
            statusWhenShown = form().Label6->text();
            nuvelka::test::closeModal(modal);
        });
        // The click returns only after the modal above has been answered and closed.
        QTest::mouseClick(form().Button2, Qt::LeftButton);
        // Gives focus back to the main window so later clicks and key presses reach it.
        EXPECT_TRUE(nuvelka::test::activate(&form()));
        return shown;
    }

    // Declared before app, so it is destroyed after the windows that use its services.
    TestEnvironment env;
    // Declared before app for the same reason: it outlives the windows that pause through it.
    RecordingWaiter waiter;
    std::unique_ptr<AppWindows> app;
    bool enabledWhenShown = false;
    QString statusWhenShown;
};

struct RunCase {
    const char* name;
    // Lets the test framework print a failing case by its name instead of its raw bytes.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
    QString set;
    QString list;
    QStringList labels;  // Label1 … Label9 of the results window
    // Lines shown in the results window: one per winning entry in list order, or a single "no
    // winners" line.
    QStringList rows;
    // Expected status text at each pause, in the form "n/total name...", with an empty name left
    // empty.
    QStringList progress;
};

class BatchRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(BatchRunTest, FillsTheResultsWindow)
{
    const RunCase& c = GetParam();
    BatchFixture fixture(c.set, c.list);
    // Enabled only because the settings file named the list.
    ASSERT_TRUE(fixture.form().Button2->isEnabled());

    ASSERT_TRUE(fixture.runAndCloseResults());
    EXPECT_EQ(fixture.resultLabels(), c.labels);
    EXPECT_EQ(fixture.resultRows(), c.rows);
    EXPECT_EQ(fixture.waiter.statusTexts, c.progress);
    // Every checked entry costs one 120 ms pause; the empty list pauses zero times.
    EXPECT_EQ(fixture.waiter.totalMilliseconds, 120 * c.progress.size());
    EXPECT_FALSE(fixture.waiter.pageControlEnabled.contains(true)) << "the tabs are locked during the run";
    // The tabs are unlocked again by the time the results window appears.
    EXPECT_TRUE(fixture.enabledWhenShown);
    EXPECT_EQ(fixture.statusWhenShown, kBatchReady);
    EXPECT_EQ(fixture.form().Label6->text(), kBatchReady);
    // After the run the shape on the batch tab is back to the neutral fill.
    EXPECT_EQ(static_cast<nuvelka::RoundRectShape*>(fixture.form().Shape1)->fillColor(), nuvelka::neutralColor());
}

// setw pads the counts to three bytes: "1等：" + "  1" + "枚".
INSTANTIATE_TEST_SUITE_P(
    Lists, BatchRunTest,
    ::testing::Values(
        RunCase{"six_grades_mixed_winners", kSixGrades,
                QStringLiteral("山田,123456\n佐藤,000012\n鈴木,999999\n田中,000011\n高橋,000022\n伊藤,999934\n"),
                {QStringLiteral("1等：  1枚"), QStringLiteral("2等：  0枚"), QStringLiteral("3等：  1枚"),
                 QStringLiteral("4等：  1枚"), QStringLiteral("年賀オリジナル賞：  1枚"),
                 QStringLiteral("C組限定賞：  1枚"), QStringLiteral("当選：  5枚"), QStringLiteral("はずれ：  1枚"),
                 QStringLiteral("合計：  6枚")},
                {QStringLiteral("山田さんのはがきで1等に当選！"), QStringLiteral("佐藤さんのはがきで3等に当選！"),
                 QStringLiteral("田中さんのはがきで年賀オリジナル賞に当選！"),
                 QStringLiteral("高橋さんのはがきでC組限定賞に当選！"), QStringLiteral("伊藤さんのはがきで4等に当選！")},
                {QStringLiteral("1/6 山田をチェック中..."), QStringLiteral("2/6 佐藤をチェック中..."),
                 QStringLiteral("3/6 鈴木をチェック中..."), QStringLiteral("4/6 田中をチェック中..."),
                 QStringLiteral("5/6 高橋をチェック中..."), QStringLiteral("6/6 伊藤をチェック中...")}},
        RunCase{"four_grades_leave_upper_labels_empty", kFourGrades,
                QStringLiteral("山田,000034\n山田,34\n,\n"),
                {QStringLiteral("1等：  0枚"), QStringLiteral("2等：  0枚"), QStringLiteral("3等：  0枚"),
                 QStringLiteral("4等：  2枚"), QString(), QString(), QStringLiteral("当選：  2枚"),
                 QStringLiteral("はずれ：  1枚"), QStringLiteral("合計：  3枚")},
                {QStringLiteral("山田さんのはがきで4等に当選！"), QStringLiteral("山田さんのはがきで4等に当選！")},
                {QStringLiteral("1/3 山田をチェック中..."), QStringLiteral("2/3 山田をチェック中..."),
                 QStringLiteral("3/3 をチェック中...")}},
        RunCase{"empty_list_has_no_winners", kSixGrades, QString(),
                {QStringLiteral("1等：  0枚"), QStringLiteral("2等：  0枚"), QStringLiteral("3等：  0枚"),
                 QStringLiteral("4等：  0枚"), QStringLiteral("年賀オリジナル賞：  0枚"),
                 QStringLiteral("C組限定賞：  0枚"), QStringLiteral("当選：  0枚"), QStringLiteral("はずれ：  0枚"),
                 QStringLiteral("合計：  0枚")},
                {QStringLiteral("当選したはがきはありません")},
                {}},
        RunCase{"no_set_every_entry_loses", QString(), QStringLiteral("山田,123456\n"),
                {QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("当選：  0枚"),
                 QStringLiteral("はずれ：  1枚"), QStringLiteral("合計：  1枚")},
                {QStringLiteral("当選したはがきはありません")},
                {QStringLiteral("1/1 山田をチェック中...")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second run over a changed list must clear the first run's tallies and rows rather than add to
// them.
TEST(BatchRunTest, SecondRunReplacesTheFirstRunsResults)
{
    BatchFixture fixture(kSixGrades, QStringLiteral("山田,123456\n"));
    ASSERT_TRUE(fixture.runAndCloseResults());
    // The form keeps only the path, so rewriting the file is enough to change what the next run
    // reads. Of its two entries one wins grade 3, giving a total of 2 and zero for grade 1.
    fixture.env.writeFile(QStringLiteral("list.csv"), toCp932(QStringLiteral("佐藤,000012\n鈴木,999999\n")));
    ASSERT_TRUE(fixture.runAndCloseResults());
    EXPECT_EQ(fixture.resultRows(), QStringList{QStringLiteral("佐藤さんのはがきで3等に当選！")});
    EXPECT_EQ(fixture.results().Label1->text(), QStringLiteral("1等：  0枚"));
    EXPECT_EQ(fixture.results().Label9->text(), QStringLiteral("合計：  2枚"));
}

// The set editor, open from the menu during a run, replaces the current set.
TEST(BatchRunTest, ASetChangedMidRunLeavesTheRunWithTheSetItStartedWith)
{
    // Under the six-grade set all three entries win, in grades 1, 3 and 5.
    BatchFixture fixture(kSixGrades, QStringLiteral("山田,123456\n佐藤,000012\n田中,000011\n"));
    fixture.waiter.onWait = [&](int wait) {
        if (wait != 1)
            return;
        // At the first pause the set is replaced by one with two grades and reloaded into the
        // form.
        fixture.env.writeFile(QStringLiteral("当選.dat"), toCp932(QStringLiteral("[1]\n1=000011\n[2]\n1=9999\n")));
        fixture.form().RelistSets(QStringLiteral("当選"));
        // Confirms the reload took effect, so the results below can only come from the set the run
        // started with.
        ASSERT_EQ(fixture.form().TousenNumbers.grades.size(), 2u);
    };
    ASSERT_TRUE(fixture.runAndCloseResults());
    // 000011 is still counted in grade 5, although the new set would place it in grade 1.
    EXPECT_EQ(fixture.resultRows(),
              (QStringList{QStringLiteral("山田さんのはがきで1等に当選！"), QStringLiteral("佐藤さんのはがきで3等に当選！"),
                           QStringLiteral("田中さんのはがきで年賀オリジナル賞に当選！")}));
    EXPECT_EQ(fixture.resultLabels().at(5), QStringLiteral("C組限定賞：  0枚")) << "all six grades are tallied";
}

// Saving the results over the list they came from (picked by its name or
// through a link) would lose the list: refused, as the command line does.
TEST(BatchRunTest, ResultsAreNotSavedOverTheListTheyCameFrom)
{
    BatchFixture fixture(kSixGrades, QStringLiteral("山田,123456\n"));
    const QString list = fixture.env.path(QStringLiteral("list.csv"));
    // Paths the save must refuse: the list itself and, off Windows, a symbolic link to it.
    QStringList refused{list};
#ifndef Q_OS_WIN
    // A Windows shortcut is a file of its own, not a way to the list.
    const QString link = fixture.env.path(QStringLiteral("link.txt"));
    // QFile::link makes a symbolic link here, so both paths open the same file.
    ASSERT_TRUE(QFile::link(list, link));
    refused.append(link);
#endif
    const QByteArray listBytes = fixture.env.readFile(QStringLiteral("list.csv"));
    const QString results = fixture.env.path(QStringLiteral("results.txt"));
    // Dialog answers in order: each refused path, then results.txt, which is accepted.
    fixture.env.dialogs.answers.assign(refused.begin(), refused.end());
    fixture.env.dialogs.answers.push_back(results);
    ModalAnswerer answer([&](QWidget* modal) {
        ASSERT_EQ(modal, fixture.app->form5);
        // One click per refused path plus one that saves; with the link present that is three
        // clicks.
        for (qsizetype i = 0; i <= refused.size(); ++i)
            QTest::mouseClick(fixture.results().BitBtn1, Qt::LeftButton);
        nuvelka::test::closeModal(modal);
    });
    QTest::mouseClick(fixture.form().Button2, Qt::LeftButton);

    // The results window appeared exactly once, so the refusals did not end the run's results.
    ASSERT_EQ(answer.answered(), 1);
    const QString refusal = QStringLiteral("結果ファイル \"%1\" は名簿リスト \"%2\" と同じファイルです。");
    // One error box per refused path and none for the accepted save.
    ASSERT_EQ(fixture.env.boxes.shown.size(), static_cast<std::size_t>(refused.size()));
    for (qsizetype i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(fixture.env.boxes.shown[i].kind, nuvelka::test::FakeMessageBoxes::Shown::Kind::Error);
        // The first path in the message is the one chosen, so the link's refusal names the link
        // and not its target.
        EXPECT_EQ(fixture.env.boxes.shown[i].text, refusal.arg(refused[i], list));
    }
    // The list is byte-for-byte unchanged after both refused saves.
    EXPECT_EQ(fixture.env.readFile(QStringLiteral("list.csv")), listBytes);
    // Only the tail of the saved file is checked: the winning line in CP932 with a CRLF ending.
    EXPECT_TRUE(fixture.env.readFile(QStringLiteral("results.txt")).endsWith(toCp932(QStringLiteral("1等に当選！\r\n"))));
}

TEST(BatchRunTest, ListDeletedAfterBrowsingIsReportedAndNothingRuns)
{
    BatchFixture fixture(kSixGrades, QStringLiteral("山田,123456\n"));
    const QString chosen = fixture.env.path(QStringLiteral("chosen.csv"));
    // The file exists while browsing, so the browse itself succeeds.
    fixture.env.writeFile(QStringLiteral("chosen.csv"), toCp932(QStringLiteral("佐藤,1\n")));
    fixture.env.dialogs.answers.push_back(chosen);
    QTest::mouseClick(fixture.form().BitBtn1, Qt::LeftButton);
    ASSERT_EQ(fixture.form().ListFile, chosen);
    // Removed after browsing so the run is the first to find it missing.
    ASSERT_TRUE(QFile::remove(chosen));
    // Planted results that must survive the failed run.
    nuvelka::ResultsContent earlier;
    earlier.rows = {"earlier run"};
    fixture.results().setContent(earlier);

    nuvelka::test::NoModalGuard noResults;
    QTest::mouseClick(fixture.form().Button2, Qt::LeftButton);
    ASSERT_EQ(fixture.env.boxes.shown.size(), 1u);
    // An application error, not the plain error kind used for refused saves.
    EXPECT_EQ(fixture.env.boxes.shown[0].kind, nuvelka::test::FakeMessageBoxes::Shown::Kind::ApplicationError);
    const QString text = fixture.env.boxes.shown[0].text;
    // Only the start and end of the message are fixed; the text in between is not checked.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル \"%1\". ").arg(chosen))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" は開けません"))) << text.toStdString();
    // No pause was recorded, so not one entry was checked.
    EXPECT_TRUE(fixture.waiter.statusTexts.isEmpty());
    EXPECT_TRUE(fixture.form().PageControl1->isEnabled());
    EXPECT_EQ(fixture.resultRows(), QStringList{QStringLiteral("earlier run")});
    EXPECT_EQ(fixture.form().Label6->text(), kBatchReady);
}

TEST(BrowseTest, ALongPathShowsTheFileNameAndWholeAsTooltip)
{
    TestEnvironment env;
    AppWindows app(env.services());
    app.showMain();
    TForm1& form = *app.form1;
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    // Nested folders make the path wider than the box, as the assertion below confirms.
    const QString chosen = env.path(QStringLiteral("年賀状の名簿/二〇二六年に届いたはがき/家族と親戚/家族.csv"));
    env.dialogs.answers.push_back(chosen);

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    form.Edit1->grab();  // lays the text out as drawn

    ASSERT_GT(form.Edit1->fontMetrics().horizontalAdvance(chosen), form.Edit1->width()) << "the path must not fit";
    EXPECT_EQ(form.Edit1->text(), chosen);
    // The cursor stands at the end of the path, and the box has scrolled it into view.
    EXPECT_EQ(form.Edit1->cursorPosition(), chosen.size());
    // The cursor rectangle lies inside the box only if the text has scrolled to show the path's
    // end.
    const QRect cursor = form.Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(form.Edit1->rect().contains(cursor.topLeft())) << "cursor at x " << cursor.x();
    // The tooltip carries the whole path, which the box itself cannot show.
    EXPECT_EQ(form.Edit1->toolTip(), chosen);
}

TEST(BrowseTest, ChoosingAListEnablesTheRunAndIsProposedNextTime)
{
    TestEnvironment env;
    AppWindows app(env.services());
    app.showMain();
    TForm1& form = *app.form1;
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    // Status before any list is chosen; a cancelled browse must leave it unchanged.
    const QString before = form.Label6->text();

    // No answer is queued, so this dialog ends as a cancel.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);  // cancelled
    EXPECT_EQ(form.ListFile, QString());
    EXPECT_EQ(form.Edit1->text(), QString());
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    EXPECT_EQ(form.Label6->text(), before);

    const QString chosen = env.path(QStringLiteral("名簿/家族.csv"));
    env.dialogs.answers.push_back(chosen);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.ListFile, chosen);
    EXPECT_EQ(form.Edit1->text(), chosen);
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    EXPECT_EQ(form.Label6->text(), kBatchReady);

    // No answer remains, so this third dialog also ends as a cancel.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(env.dialogs.asked.size(), 3u);
    const QStringList filters{QStringLiteral("名簿リスト (*.csv)"), QStringLiteral("すべてのファイル (*.*)")};
    for (const auto& asked : env.dialogs.asked) {
        EXPECT_FALSE(asked.save);
        EXPECT_EQ(asked.options.nameFilters, filters);
        EXPECT_EQ(asked.options.defaultSuffix, QString());
    }
    // The first two dialogs propose nothing, because no list had been chosen yet.
    EXPECT_EQ(env.dialogs.asked[0].options.proposedPath, QString());
    EXPECT_EQ(env.dialogs.asked[1].options.proposedPath, QString()) << "a cancel chooses nothing";
    // Only after a successful choice does the dialog propose that list.
    EXPECT_EQ(env.dialogs.asked[2].options.proposedPath, chosen);
    EXPECT_EQ(form.ListFile, chosen) << "the cancelled third dialog changes nothing";

    // The tab keeps the new message.
    QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(form.Label6->text(), kBatchReady);
}

TEST(BatchRunTest, ClosingTheWindowMidRunEndsTheRunAndCloses)
{
    // Four entries, so a run that stopped early records fewer than four statuses.
    BatchFixture fixture(kSixGrades, QStringLiteral("山田,123456\n佐藤,000012\n鈴木,999999\n田中,000011\n"));
    // The close box is clicked while the run handles events after its first entry.
    fixture.waiter.onWait = [&](int wait) {
        if (wait == 1)
            QTimer::singleShot(0, fixture.app->form1.get(), [&] { fixture.form().close(); });
    };
    nuvelka::test::NoModalGuard noResults;
    QTest::mouseClick(fixture.form().Button2, Qt::LeftButton);

    EXPECT_FALSE(fixture.form().isVisible());
    // Only the first entry's status was recorded; the run ended before the second pause.
    EXPECT_EQ(fixture.waiter.statusTexts, QStringList{QStringLiteral("1/4 山田をチェック中...")});
    EXPECT_EQ(fixture.resultRows(), QStringList()) << "no results after an ended run";
    // The settings saved at close still name the list chosen at start-up.
    EXPECT_EQ(QString::fromStdString(nuvelka::readSettings(fixture.env.programFolder().toStdString()).list),
              fixture.env.path(QStringLiteral("list.csv")));
}

}  // namespace
