/*
 * Lets the user paste an announcement text, runs the stored reader over it and shows the reader's
 * summary below. Each change either rereads at once or restarts a short single-shot timer.
 * result() and accept() flush that timer first, so neither sees a result older than the text.
 * result_ and marks_ are rebuilt together on every read; marks_ feeds both the highlighting and
 * the tooltip filter.
 */
#include "announcement_box.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include "announcement_edit.h"
#include "colour_contrast.h"
#include "enter_on_button.h"
#include "japanese_font.h"
#include "set_form.h"
#include "style_fit.h"
#include "text_positions.h"

namespace nuvelka {

namespace {

// Long enough to span the keys of a word, short enough to feel immediate.
constexpr int kTypingPauseMs = 250;

Rgb rgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

QColor qcolor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace

// Only the title, system menu and close button hints are asked for, and every read goes through
// the stored reader, parseAnnouncement by default.
AnnouncementBox::AnnouncementBox(int drawYear, QWidget* parent, Reader reader)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      drawYear_(drawYear),
      reader_(std::move(reader))
{
    setObjectName(QStringLiteral("AnnouncementBox"));
    setWindowTitle(QStringLiteral("発表文から読み取る"));
    setFont(japaneseFont(12));
    setFixedSize(440, 352);

    Label1 = new QLabel(QStringLiteral("当選番号の発表文を貼り付けてください(&T):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 424, 16);
    Memo1 = new AnnouncementEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("発表文"));
    Memo1->setGeometry(8, 26, 424, 160);
    Memo1->setTabChangesFocus(true);
    Label1->setBuddy(Memo1);

    Label2 = new QLabel(QStringLiteral("読み取り結果(&K):"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 194, 424, 16);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("読み取り結果"));
    Memo2->setGeometry(8, 212, 424, 100);
    Memo2->setReadOnly(true);
    Memo2->setTabChangesFocus(true);
    Label2->setBuddy(Memo2);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(276, 320, 75, 25);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(357, 320, 75, 25);
    // Return in the text box starts a new line; only OK itself (clicked, or
    // Space or Enter on it) takes the text.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);

    // A style whose buttons need more height makes the box taller.
    const int growth = fitChildrenToStyle(this).growth();
    // Growth only ever enlarges the box; a style that needs no more room keeps the designed 440 by
    // 352.
    if (growth > 0)
        setFixedSize(width(), height() + growth);

    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &AnnouncementBox::Memo1Change);
    // contentsChange reports how many characters were removed and added, which tells a keystroke
    // from a paste.
    connect(Memo1->document(), &QTextDocument::contentsChange, this, &AnnouncementBox::Memo1ContentsChange);
    memoViewport_ = Memo1->viewport();
    // Tooltip events arrive at the viewport rather than the edit itself, so the filter watches
    // that widget.
    memoViewport_->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &AnnouncementBox::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // A first read of the empty text makes result_, Memo2 and OK agree before the box shows.
    Memo1Change();
}

void AnnouncementBox::keyPressEvent(QKeyEvent* event)
{
    if (!clickFocusedButtonOnEnter(this, event))
        QDialog::keyPressEvent(event);
}

const AnnouncementImport& AnnouncementBox::result()
{
    readPendingText();
    return result_;
}

void AnnouncementBox::accept()
{
    readPendingText();
    // With no grades the box stays open, so a caller never gets an accepted box with an empty
    // result.
    if (!result_.set.grades.empty())
        QDialog::accept();
}

// A key typed waits for the pause after it; a paste or a replaced text (more
// than one character at a time) is read at once.
void AnnouncementBox::Memo1ContentsChange(int, int charsRemoved, int charsAdded)
{
    // For example, one key typed is 0 removed and 1 added, so the timer restarts and a quickly
    // typed word is read once, 250 ms after its last key; replacing one selected character is 1 +
    // 1 = 2 and is read at once.
    if (charsRemoved + charsAdded > 1) {
        typingPause_->stop();
        Memo1Change();
    } else {
        typingPause_->start();
    }
}

void AnnouncementBox::readPendingText()
{
    if (typingPause_->isActive()) {
        typingPause_->stop();
        Memo1Change();
    }
}

void AnnouncementBox::Memo1Change()
{
    const QString text = Memo1->toPlainText();
    const std::string utf8 = text.toStdString();
    result_ = reader_(utf8, drawYear_);
    // Whitespace-only text shows no summary, although the reader has still run on it.
    Memo2->setPlainText(text.trimmed().isEmpty() ? QString() : QString::fromStdString(importSummary(result_, drawYear_)));
    Button1->setEnabled(!result_.set.grades.empty());
    showMarks(text, utf8);
}

void AnnouncementBox::showMarks(const QString& text, const std::string& utf8)
{
    // Each evidence piece adds its begin and end, so one utf16Positions call converts every offset
    // into the UTF-8 text; piece i's results are then at 2i and 2i+1.
    std::vector<std::size_t> offsets;
    offsets.reserve(result_.evidence.size() * 2);
    for (const NumberEvidence& piece : result_.evidence) {
        offsets.push_back(piece.begin);
        offsets.push_back(piece.end);
    }
    const std::vector<std::size_t> positions = utf16Positions(utf8, offsets);
    marks_.clear();
    for (std::size_t i = 0; i < result_.evidence.size(); ++i) {
        const NumberEvidence& piece = result_.evidence[i];
        const int begin = static_cast<int>(positions[2 * i]);
        // The end is clamped to the text's length, and spans left empty or inverted are dropped,
        // so every cursor below stays inside the document.
        const int end = std::min(static_cast<int>(positions[2 * i + 1]), static_cast<int>(text.size()));
        if (begin < end)
            marks_.push_back({begin, end, piece.taken, QString::fromStdString(piece.reason)});
    }

    // Tints of the text box's own ground, so that its text stays readable in
    // light and dark themes alike.
    const QPalette palette = Memo1->palette();
    const Rgb ground = rgb(palette.color(QPalette::Base));
    const Rgb ink = rgb(palette.color(QPalette::Text));
    QTextCharFormat taken;
    taken.setBackground(qcolor(readableTint(ground, {40, 170, 70}, ink)));
    QTextCharFormat refused;
    refused.setBackground(qcolor(readableTint(ground, {240, 140, 0}, ink, 0.3)));
    refused.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // Refused spans also get a wavy red underline, so they differ from taken ones by more than
    // colour.
    refused.setUnderlineColor(qcolor(readableOn({220, 30, 30}, ground, 3.0)));

    QList<QTextEdit::ExtraSelection> selections;
    for (const Mark& mark : marks_) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(Memo1->document());
        selection.cursor.setPosition(mark.begin);
        selection.cursor.setPosition(mark.end, QTextCursor::KeepAnchor);
        selection.format = mark.taken ? taken : refused;
        selections.append(selection);
    }
    // Replaces the previous marks wholesale; extra selections leave the document unchanged, so no
    // contentsChange and no reread follows.
    Memo1->setExtraSelections(selections);
}

// A refused candidate under the mouse shows why it was refused.
bool AnnouncementBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != memoViewport_)
        return QDialog::eventFilter(watched, event);
    // Flushes first, so that marks_ belong to the text now under the mouse.
    readPendingText();
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTextCursor cursor = Memo1->cursorForPosition(help->pos());
    // The cursor lies between characters: the one under the mouse is the
    // one before it when the mouse is left of the cursor.
    int at = cursor.position();
    // For example, with the mouse on the right half of character 4, the nearest cursor is position
    // 5, drawn right of the mouse, so at becomes 4; on its left half the cursor is 4 and at stays
    // 4.
    if (at > 0 && Memo1->cursorRect(cursor).x() > help->pos().x())
        --at;
    for (const Mark& mark : marks_) {
        if (!mark.taken && mark.begin <= at && at < mark.end) {
            QToolTip::showText(help->globalPos(), mark.reason, memoViewport_);
            return true;
        }
    }
    QToolTip::hideText();
    // Hides any tip still showing; returning true keeps the viewport from handling the event
    // itself.
    event->ignore();
    return true;
}

}  // namespace nuvelka
