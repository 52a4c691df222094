/*
 * A date edit whose lowest date stands for no deadline. freeText_ keeps a saved text that parses
 * to no date and is shown in place of the date. Stepping or typing a digit from that state moves
 * to the start date. deadlineText reports either the formatted date or the kept text.
 */
#include "deadline_edit.h"

#include <QKeyEvent>

#include "set_draft.h"

namespace nuvelka {

namespace {

// The minimum date and so the no-deadline value; a parsed date must be later than it to count.
const QDate kNone(2000, 1, 1);
const QString kNoneText = QStringLiteral("（なし）");

}  // namespace

DeadlineEdit::DeadlineEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    setMinimumDate(kNone);
    setMaximumDate(QDate(9999, 12, 31));
    setCurrentSection(QDateTimeEdit::MonthSection);
    // A default until setStartDate replaces it.
    startDate_ = QDate(QDate::currentDate().year(), 7, 20);
    setNone(kNoneText);
}

QString DeadlineEdit::deadlineText() const
{
    if (isNone())
        return freeText_;
    const QDate d = date();
    return QString::fromStdString(formatDeadline(d.year(), d.month(), d.day()));
}

void DeadlineEdit::setDeadlineText(const QString& text)
{
    const std::optional<CalendarDate> parsed = parseDeadline(text.toStdString());
    const QDate d = parsed ? QDate(parsed->year, parsed->month, parsed->day) : QDate();
    if (d.isValid() && d > kNone) {
        freeText_.clear();
        setSpecialValueText(kNoneText);
        setDate(d);
    } else {
        // Whitespace-only text is dropped, so the box shows the usual none text rather than
        // blanks.
        freeText_ = text.trimmed().isEmpty() ? QString() : text;
        setNone(freeText_.isEmpty() ? kNoneText : freeText_);
    }
}

void DeadlineEdit::setNone(const QString& shownText)
{
    setSpecialValueText(shownText);
    setDate(kNone);
}

void DeadlineEdit::stepBy(int steps)
{
    if (isNone()) {
        freeText_.clear();
        setSpecialValueText(kNoneText);
        // The first step from none, up or down, lands on the start date or, when that is unset or
        // not after kNone, on today.
        setDate(startDate_.isValid() && startDate_ > kNone ? startDate_ : QDate::currentDate());
        setCurrentSection(QDateTimeEdit::MonthSection);
        return;
    }
    const QDate before = date();
    QDateEdit::stepBy(steps);
    // Stepping down onto the lowest date would read as "none".
    if (isNone())
        setDate(before);
}

QAbstractSpinBox::StepEnabled DeadlineEdit::stepEnabled() const
{
    // From none, the minimum date would disable Down, yet both arrows must be able to leave it.
    if (isNone())
        return StepUpEnabled | StepDownEnabled;
    return QDateEdit::stepEnabled();
}

void DeadlineEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete with no modifier also drops any kept free text.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        freeText_.clear();
        setNone(kNoneText);
        return;
    }
    // A digit typed over "none" starts a date: it goes into the year of the
    // start date, as it would into a date already shown.
    const QString text = event->text();
    if (isNone() && text.size() == 1 && text.at(0).isDigit()) {
        freeText_.clear();
        setSpecialValueText(kNoneText);
        setDate(startDate_.isValid() && startDate_ > kNone ? startDate_ : QDate::currentDate());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

}  // namespace nuvelka
