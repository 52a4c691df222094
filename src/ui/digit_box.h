#pragma once
// An edit box of the single-card check. It takes digits only, with the input
// method off; text that arrives in one piece (a paste from the keyboard, the
// context menu or the X11 selection, or an input method's commit) is read as
// a whole by the core, so that a whole six-digit number is not cut down to
// the box's length, and full-width digits count as the digits they are.
#include <QLineEdit>

#include "card_number_input.h"

namespace nuvelka {

class DigitBox : public QLineEdit {
    Q_OBJECT
public:
    DigitBox(CardBox box, int maxLength, QWidget* parent = nullptr);

    // Only digits from the keyboard from now on (full-width ones become
    // half-width).
    void setDigitsOnly();
    // The upper box takes a pasted whole number only when it ends in the
    // pair that this box holds.
    void setLowerBox(const QLineEdit* lower) { lower_ = lower; }

    // Puts a text into the box as a paste does.
    void insertPasted(const QString& text);

signals:
    // A whole six-digit number pasted into the lower box.
    void wholeNumberPasted(const QString& digits);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CardBox box_;
    const QLineEdit* lower_ = nullptr;
};

}  // namespace nuvelka
