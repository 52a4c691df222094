/*
 * Shows the four message boxes with QMessageBox, each run modally with exec and with its text
 * shown as plain text. The two confirmations add their own labelled buttons rather than standard
 * ones and read the answer by comparing clickedButton with the buttons they added.
 */
#include "qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace nuvelka {

void QtMessageBoxes::error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("エラー"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessageBoxes::Answer QtMessageBoxes::confirm(QWidget* parent, const QString& text)
{
    // NoButton, so that only the buttons added below appear, with their own labels.
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // The escape button also answers the close box.
    box.setEscapeButton(cancel);
    box.exec();
    // Any other outcome, the Cancel button, Escape or the close box, falls through to Cancel.
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

bool QtMessageBoxes::confirmDestructive(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    // No as both default and escape, so Enter, Escape and the close box all give false.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtMessageBoxes::applicationError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Nuvelka"), message + QLatin1Char('.'),
                    QMessageBox::Ok, parent);
    // A path may hold "<" and "&"; it is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace nuvelka
