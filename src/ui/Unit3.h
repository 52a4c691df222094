#pragma once
// TForm3, the list editor.
// The working list (name "=" number per entry) is shown by ValueListEditor1
// through a table model; Edit1/Edit2 show the current entry and write the
// user's typing straight back into it. ToolButton1 saves through the core's
// saveList; closing makes the file the batch tab's current list.
#include <QDialog>
#include <QString>
#include <vector>

#include "name_list.h"
#include "platform_services.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

class TForm1;

namespace nuvelka {
class ListEditorGrid;
class ListEntryModel;
}  // namespace nuvelka

class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(TForm1& mainWindow, const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // 1: a new list without a file yet; 0: the file ListFile. Set before each showing.
    bool NewListMode = false;

    // Opening the current list loads it first; when that fails the error has
    // been shown and the editor does not open. The controls below are made
    // at the first showing: most runs never open the editor.
    int exec() override;
    void setVisible(bool visible) override;

    QWidget* ToolBar1 = nullptr;
    QToolButton* ToolButton4 = nullptr;  // Add
    QToolButton* ToolButton5 = nullptr;  // Delete
    QWidget* ToolButton3 = nullptr;      // separator
    QToolButton* ToolButton1 = nullptr;  // Save
    QToolButton* ToolButton2 = nullptr;  // Close
    QTableView* ValueListEditor1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;  // name
    QLineEdit* Edit2 = nullptr;  // number

    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton1Click();
    void ToolButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadToolbarIcons();
    friend class nuvelka::ListEditorGrid;
    enum class SaveOutcome { Saved, Cancelled, Failed };

    bool FormShow();
    bool FormClose();
    SaveOutcome saveStep();
    void ValueListEditor1SelectCell(int row);
    void ValueListEditor1StringsChanging();
    void Edit1Change(const QString& text);
    void Edit2Change(const QString& text);
    void Edit1Exit();

    // Grid rules, called by the grid for the user's clicks and keys.
    void moveCurrentTo(int row);
    void appendBelowLast();
    void insertBeforeCurrent();
    void deleteCurrent();
    void deleteCurrentIfEmpty();

    // Every change of the working list goes through these four.
    void replaceEntries(std::vector<nuvelka::ListEntry> entries);
    void insertEntry(int row, nuvelka::ListEntry entry);
    void removeEntry(int row);
    void writeEntry(int row, const std::string& text);

    int entryCount() const { return static_cast<int>(entries_.size()); }
    int lastRow() const { return entries_.empty() ? 0 : entryCount() - 1; }
    bool currentIsEmptyEntry() const;
    int countNamed(const std::string& name) const;
    void fillBoxes(int row);
    void showCurrentRow();
    void updateDeleteButton();
    void focusNameBox();

    TForm1& mainWindow_;
    nuvelka::PlatformServices services_;
    std::vector<nuvelka::ListEntry> entries_;
    nuvelka::TextEncoding sourceEncoding_ = nuvelka::TextEncoding::Cp932;
    int current_ = 0;  // row of the current entry; 0 is also the blank row of an empty list
    nuvelka::ListEntryModel* model_ = nullptr;
    QString lastSavePath_;
    // The list file's bytes as last read or written here: a save over other
    // bytes would replace another program's changes.
    std::size_t listFingerprint_ = 0;
    bool listPreloaded_ = false;
    bool placed_ = false;
    bool built_ = false;
};
