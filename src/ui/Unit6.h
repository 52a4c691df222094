#pragma once
// TForm6, the winning-number set editor.
// Edit1 (name), DateTimePicker1 (exchange deadline) and StringGrid1 (grades)
// show a set draft; Button1 fills them from a pasted announcement, Button2
// saves into the user's set folder through the core, Button3 moves the set's
// file to the trash. After a save or a delete the main window lists the sets
// afresh and loads the chosen one.
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "platform_services.h"
#include "set_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm1;

namespace nuvelka {
class DeadlineEdit;
class GradeGrid;
}  // namespace nuvelka

class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(TForm1& mainWindow, const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // Set before each showing: a new set, or the set named SetName.
    bool NewSetMode = true;
    QString SetName;

    void setVisible(bool visible) override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // name
    QLabel* Label2 = nullptr;
    nuvelka::DeadlineEdit* DateTimePicker1 = nullptr;
    QLabel* Label3 = nullptr;
    nuvelka::GradeGrid* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;  // 発表文から読み取る
    QPushButton* Button2 = nullptr;  // 保存
    QPushButton* Button3 = nullptr;  // 削除
    QPushButton* Button4 = nullptr;  // 閉じる

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class SaveOutcome { Saved, Cancelled, Failed };

    // What the controls hold, compared with the last load or save to tell
    // unsaved changes.
    struct FormState {
        QString name;
        QString date;
        std::vector<nuvelka::GradeRowText> rows;
        bool operator==(const FormState&) const = default;
    };

    void FormShow();
    bool FormClose();
    SaveOutcome saveStep();
    FormState formState() const;
    bool hasUnsavedChanges() const;
    void showDraft(const nuvelka::SetDraft& draft);
    void startDeadlineInNamesYear();
    std::vector<std::string> existingNames() const;

    TForm1& mainWindow_;
    nuvelka::PlatformServices services_;
    QString loadedName_;   // the set shown, "" for a new set not yet saved
    std::string loadedPath_;  // its file, as the file system names it
    FormState savedState_;
    bool placed_ = false;
};
