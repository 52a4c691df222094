#pragma once
// The exchange deadline of a set: a date shown as "YYYY年M月D日", or none.
// "None" is the control's lowest date, shown as "（なし）" or, for a set whose
// date is free text, as that text, which is kept until the user picks a date.
// Up and Down from "none" start at the draw's likely deadline, a digit typed
// there starts its year; Delete clears.
#include <QDateEdit>

namespace nuvelka {

class DeadlineEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DeadlineEdit(QWidget* parent = nullptr);

    // The text saved as [info] date= ("" for none).
    QString deadlineText() const;
    void setDeadlineText(const QString& text);
    // The date that the first step from "none" shows.
    void setStartDate(const QDate& date) { startDate_ = date; }

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    StepEnabled stepEnabled() const override;

private:
    bool isNone() const { return date() == minimumDate(); }
    void setNone(const QString& shownText);

    QString freeText_;
    QDate startDate_;
};

}  // namespace nuvelka
