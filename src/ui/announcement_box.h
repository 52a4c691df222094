#pragma once
// The box of the set editor's import: the user pastes the announcement text,
// sees at once what it gives and what could not be read, and takes it over
// with OK. Nothing is saved from here.
#include <QDialog>

#include "announcement_parser.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nuvelka {

class AnnouncementBox : public QDialog {
    Q_OBJECT
public:
    explicit AnnouncementBox(int drawYear, QWidget* parent = nullptr);

    // What the text gives; grades empty when nothing was found.
    const AnnouncementImport& result() const { return result_; }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // the pasted text
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;  // what was read
    QPushButton* Button1 = nullptr;   // OK
    QPushButton* Button2 = nullptr;   // キャンセル

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Memo1Change();

    int drawYear_;
    AnnouncementImport result_;
};

}  // namespace nuvelka
