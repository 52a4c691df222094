#pragma once
// The box of the set editor's import: the user pastes the announcement text,
// sees what it gives and what could not be read, and takes it over with OK.
// In the text, the numbers taken are highlighted and the candidates refused
// marked, with the reason as their tooltip. Typing is read after a short
// pause; a paste at once. Nothing is saved from here.
#include <QDialog>

#include <functional>
#include <string_view>
#include <vector>

#include "announcement_parser.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace nuvelka {

class AnnouncementBox : public QDialog {
    Q_OBJECT
public:
    using Reader = std::function<AnnouncementImport(std::string_view text, int drawYear)>;

    explicit AnnouncementBox(int drawYear, QWidget* parent = nullptr, Reader reader = &parseAnnouncement);

    // What the text gives, read first if typing is still pending; grades
    // empty when nothing was found.
    const AnnouncementImport& result();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // the pasted text
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;  // what was read
    QPushButton* Button1 = nullptr;   // OK
    QPushButton* Button2 = nullptr;   // キャンセル

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A span of the text as the box marks it (UTF-16 positions in Memo1).
    struct Mark {
        int begin = 0;
        int end = 0;
        bool taken = false;
        QString reason;  // why it was refused; empty when taken
    };

    void Memo1ContentsChange(int position, int charsRemoved, int charsAdded);
    void Memo1Change();
    void readPendingText();
    void showMarks(const QString& text, const std::string& utf8);

    int drawYear_;
    Reader reader_;
    AnnouncementImport result_;
    std::vector<Mark> marks_;
    QTimer* typingPause_ = nullptr;
    QWidget* memoViewport_ = nullptr;  // where the mouse asks for tooltips
};

}  // namespace nuvelka
