// The import box: a paste from a web page is read from its HTML, typing is
// read after a pause but OK always takes the current text, and the text
// shows which numbers were taken and why others were not.
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <gtest/gtest.h>

#include "announcement_box.h"
#include "colour_contrast.h"
#include "qstring_printer.h"

namespace {

using nuvelka::AnnouncementBox;
using nuvelka::AnnouncementImport;

void showActive(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

std::vector<std::string> numbersOf(AnnouncementBox& box, std::size_t grade)
{
    const auto& grades = box.result().set.grades;
    return grade < grades.size() ? grades[grade].numbers : std::vector<std::string>{};
}

// What a browser puts on the clipboard when the official table is copied:
// the markup, and a plain text that splits every number digit by digit.
const QString kOfficialRows = QStringLiteral(
    "<meta charset='utf-8'><table><tbody>"
    "<tr><th>1等</th><td>現金30万円</td><td><p>6けた</p>\n<span>4</span>\n<span>5</span>\n<span>5</span>\n"
    "<span>7</span>\n<span>5</span>\n<span>6</span></td></tr>"
    "<tr><th>2等</th><td>ギフト</td><td><p>下4けた</p><span>5</span> <span>0</span> <span>3</span> <span>7</span></td></tr>"
    "<tr><th>3等</th><td>切手シート</td><td><p>下2けた</p><span><span>7</span><span>3</span></span>"
    "<span><span>4</span><span>4</span></span><span><span>8</span><span>4</span></span></td></tr>"
    "</tbody></table>");
const QString kOfficialRowsAsText = QStringLiteral(
    "1等\t現金30万円\t6けた\n4\n5\n5\n7\n5\n6\n2等\tギフト\t下4けた\n5 0 3 7\n3等\t切手シート\t下2けた\n7 3\n4 4\n8 4\n");

struct PasteCase {
    const char* name;
    QString html;  // empty: the copy carries plain text only
    QString text;
    QString shown;
    std::vector<std::string> firstGrade;
};

TEST(AnnouncementBoxTest, PasteReadsTheHtmlOfACopyAndShowsWhatItRead)
{
    const PasteCase cases[] = {
        {"OfficialTableFromTheBrowser", kOfficialRows, kOfficialRowsAsText,
         QStringLiteral("1等\t現金30万円\t6けた 455756\n2等\tギフト\t下4けた 5037\n3等\t切手シート\t下2けた 73、44、84\n"),
         {"455756"}},
        {"PlainTextOnly", QString(), QStringLiteral("1等 455756\n"), QStringLiteral("1等 455756\n"), {"455756"}},
        // Markup without any text (an image copied alone) leaves the plain text.
        {"HtmlWithoutText", QStringLiteral("<img src=\"x.png\">"), QStringLiteral("1等 123456\n"),
         QStringLiteral("1等 123456\n"), {"123456"}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnnouncementBox box(2026);
        showActive(box);
        auto* mime = new QMimeData;
        if (!c.html.isEmpty())
            mime->setHtml(c.html);
        mime->setText(c.text);
        QApplication::clipboard()->setMimeData(mime);
        box.Memo1->setFocus();
        QTest::keyClick(box.Memo1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.Memo1->toPlainText(), c.shown);
        // A paste is read at once, without waiting for a pause in typing.
        EXPECT_TRUE(box.Button1->isEnabled());
        EXPECT_TRUE(box.Memo2->toPlainText().contains(QString::fromStdString(c.firstGrade.front())))
            << box.Memo2->toPlainText().toStdString();
        EXPECT_EQ(numbersOf(box, 0), c.firstGrade);
    }
}

TEST(AnnouncementBoxTest, OfficialTablePastedGivesEveryGradeWhole)
{
    AnnouncementBox box(2026);
    showActive(box);
    auto* mime = new QMimeData;
    mime->setHtml(kOfficialRows);
    mime->setText(kOfficialRowsAsText);
    QApplication::clipboard()->setMimeData(mime);
    box.Memo1->setFocus();
    QTest::keyClick(box.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(numbersOf(box, 0), std::vector<std::string>{"455756"});
    EXPECT_EQ(numbersOf(box, 1), std::vector<std::string>{"5037"});
    EXPECT_EQ(numbersOf(box, 2), (std::vector<std::string>{"73", "44", "84"}));
}

TEST(AnnouncementBoxTest, TypingIsReadAfterAPauseAndOkTakesTheCurrentText)
{
    AnnouncementBox box(2026);
    showActive(box);
    box.Memo1->setPlainText(QStringLiteral("1等 455756\n2等 503"));
    ASSERT_TRUE(box.Memo2->toPlainText().contains(QStringLiteral("1等 455756\n"))) << box.Memo2->toPlainText().toStdString();
    box.Memo1->moveCursor(QTextCursor::End);

    // A key does not make the box read the whole text again at once...
    QTest::keyClick(box.Memo1, Qt::Key_7);
    EXPECT_FALSE(box.Memo2->toPlainText().contains(QStringLiteral("5037"))) << box.Memo2->toPlainText().toStdString();
    // ...but after the pause it does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.Memo2->toPlainText().contains(QStringLiteral("2等 5037\n")); },
                                2000))
        << box.Memo2->toPlainText().toStdString();

    // A key that leaves no grade, and OK at once: the box stays open.
    QTextCursor afterGrade(box.Memo1->document());
    afterGrade.setPosition(2);
    box.Memo1->setTextCursor(afterGrade);
    QTest::keyClick(box.Memo1, Qt::Key_Backspace);
    ASSERT_EQ(box.Memo1->toPlainText(), QStringLiteral("1 455756\n2等 5037"));
    ASSERT_TRUE(box.Button1->isEnabled());
    QTest::mouseClick(box.Button1, Qt::LeftButton);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.Button1->isEnabled());

    // A key and OK at once: OK takes what the text says now.
    box.Memo1->setPlainText(QStringLiteral("1等 455756"));
    box.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(box.Memo1, Qt::Key_Backspace);
    QTest::keyClick(box.Memo1, Qt::Key_7);
    QTest::mouseClick(box.Button1, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(static_cast<QDialog&>(box).result(), QDialog::Accepted);
    EXPECT_EQ(numbersOf(box, 0), std::vector<std::string>{"455757"});
    EXPECT_TRUE(box.Memo2->toPlainText().contains(QStringLiteral("1等 455757\n"))) << box.Memo2->toPlainText().toStdString();
}

// The reader's evidence (byte offsets into UTF-8) for a text that puts
// Japanese and a character beyond U+FFFF before its numbers: one taken, one
// refused.
const QString kMarkedText = QStringLiteral("令和8年用 🎍お年玉くじ\n1等は「455756」\nなお、2025年用の1等は176357。\n");
const char* const kRefusal = "2025年用の番号は取り込みません";

AnnouncementImport readWithEvidence(std::string_view text, int)
{
    AnnouncementImport result;
    result.set.grades = {{"", {"455756"}, {}}};
    const std::size_t taken = text.find("455756");
    const std::size_t refused = text.find("176357");
    if (taken != std::string_view::npos)
        result.evidence.push_back({taken, taken + 6, true, 1, ""});
    if (refused != std::string_view::npos) {
        result.evidence.push_back({refused, refused + 6, false, 0, kRefusal});
        result.problems.push_back(kRefusal);
    }
    return result;
}

QPalette paletteOf(QColor base, QColor text)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}

nuvelka::Rgb rgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

TEST(AnnouncementBoxTest, MarksTakenAndRefusedNumbersWhereTheyStandReadablyInLightAndDark)
{
    const struct {
        const char* name;
        QPalette palette;
    } looks[] = {
        {"Light", paletteOf(Qt::white, Qt::black)},
        {"Dark", paletteOf(QColor(42, 42, 42), QColor(238, 238, 238))},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        AnnouncementBox box(2026, nullptr, &readWithEvidence);
        box.Memo1->setPalette(look.palette);
        box.Memo1->setPlainText(kMarkedText);
        const QList<QTextEdit::ExtraSelection> marks = box.Memo1->extraSelections();
        ASSERT_EQ(marks.size(), 2);
        EXPECT_EQ(marks[0].cursor.selectionStart(), kMarkedText.indexOf(QStringLiteral("455756")));
        EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("455756"));
        EXPECT_EQ(marks[1].cursor.selectedText(), QStringLiteral("176357"));
        EXPECT_EQ(marks[0].format.underlineStyle(), QTextCharFormat::NoUnderline);
        EXPECT_EQ(marks[1].format.underlineStyle(), QTextCharFormat::WaveUnderline);
        const nuvelka::Rgb base = rgb(look.palette.color(QPalette::Base));
        const nuvelka::Rgb text = rgb(look.palette.color(QPalette::Text));
        const nuvelka::Rgb takenGround = rgb(marks[0].format.background().color());
        const nuvelka::Rgb refusedGround = rgb(marks[1].format.background().color());
        EXPECT_FALSE(takenGround == refusedGround);
        for (const nuvelka::Rgb ground : {takenGround, refusedGround}) {
            EXPECT_GE(nuvelka::contrastRatio(text, ground), nuvelka::kReadableContrast);
            EXPECT_GT(nuvelka::contrastRatio(base, ground), 1.1) << "the mark must show";
        }
        EXPECT_GE(nuvelka::contrastRatio(rgb(marks[1].format.underlineColor()), base), 3.0);
    }
}

// Where the mouse rests over a character of the text.
QPoint pointOver(QPlainTextEdit* edit, int position)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    const QRect before = edit->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = edit->cursorRect(cursor);
    return QPoint((before.x() + after.x()) / 2, before.center().y());
}

bool showTooltipAt(QPlainTextEdit* edit, QPoint point)
{
    QHelpEvent event(QEvent::ToolTip, point, edit->viewport()->mapToGlobal(point));
    return QApplication::sendEvent(edit->viewport(), &event);
}

TEST(AnnouncementBoxTest, RefusedCandidateShowsItsReasonUnderTheMouse)
{
    AnnouncementBox box(2026, nullptr, &readWithEvidence);
    showActive(box);
    box.Memo1->setPlainText(kMarkedText);
    const int refused = static_cast<int>(kMarkedText.indexOf(QStringLiteral("176357")));
    for (const int position : {refused, refused + 5}) {
        showTooltipAt(box.Memo1, pointOver(box.Memo1, position));
        EXPECT_TRUE(QToolTip::isVisible()) << position;
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(kRefusal));
    }
    // Over a number taken, or beside the refused one, no reason is shown.
    for (const int position : {static_cast<int>(kMarkedText.indexOf(QStringLiteral("455756"))) + 2, refused - 1,
                               refused + 6}) {
        showTooltipAt(box.Memo1, pointOver(box.Memo1, position));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << position;
    }
    // The summary lists what the reader left out.
    EXPECT_TRUE(box.Memo2->toPlainText().contains(QString::fromUtf8(kRefusal))) << box.Memo2->toPlainText().toStdString();
}

}  // namespace
