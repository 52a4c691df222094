#pragma once
// TForm1, the main window.
// Tabs: single-card check (Edit2/Edit3, counters), batch check (list path,
// browse/new/edit, run), set selector (ComboBox1, Button4, and Button5/Button6
// to add or edit a set in Form6). The status line
// (Shape1 + Label6) shows each tab's remembered message. Matching, sets, lists
// and tallies live in nuvelka_core; this class reads controls, calls the core
// and shows the result.
//
// Data flow: the constructor reads setting.ini and loads the chosen set into
// TousenNumbers; Edit3Change/Edit2Change judge through CheckTousen (a whole
// number pasted into Edit3 goes through both, enterWholeNumber); Button2Click
// reloads ListData and fills Form5; coming back to the window re-reads the
// sets on disk (refreshSetsFromDisk); closeEvent writes setting.ini back.
#include <QColor>
#include <QMainWindow>

#include <memory>

#include "digit_box.h"
#include "name_list.h"
#include "platform_services.h"
#include "window_position.h"
#include "winning_set.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nuvelka {
class WindowDestroyWatch;
}

class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up creates the other windows after this one and hands them over.
    void attachWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5);
    // The set editor, built when it is first asked for: most runs never open
    // it, and its grid and date box would slow every start.
    TForm6& setEditor();

    // Shared state that the other windows read and write.
    QString TousenName;
    // The selected set's file name without ".dat", as the bytes it has on disk.
    std::string TousenFile;
    QString ListFile;
    QString BatchMsg;
    nuvelka::NameList ListData;

    // Fills ListData from ListFile; on failure shows the application's error
    // box ("ファイル "…". … は開けません" + ".") and returns false, ListData unchanged.
    bool LoadList();
    // The batch tab's list-chosen state: Edit1 := ListFile, Button2 and BitBtn3
    // enabled, BatchMsg := "確認をする場合は、[まとめて確認]を押してください。" shown on Label6.
    void ShowListChosen();

    // The loaded set and the verdict of the last CheckTousen.
    nuvelka::WinningNumbers TousenNumbers;
    QString TousenInfo;
    nuvelka::GradeNames TousenGradeNames;  // the set's own grade names, for every text that names a grade
    nuvelka::CheckResult CheckResult;

    // Replaces TousenNumbers, TousenInfo and TousenGradeNames with the set named TousenName.
    void LoadTousen();
    // Lists the sets afresh (after the set editor saved or deleted one), selects
    // `name` as start-up selects the remembered set, and makes the selection
    // the current set: caption, LoadTousen, and on the set tab the status line.
    void RelistSets(const QString& name);
    // After the file of set `name` has gone. When it was the current set:
    // the set of that name where one is still listed (a shipped set that the
    // user's copy hid), else the newest, as at the first start.
    void RelistSetsAfterDeleting(const QString& name);
    // Judges a number (two or six digits) against TousenNumbers into CheckResult.
    void CheckTousen(const QString& number);
    // Plays tousen.wav from the program folder when the sound switch is on.
    void TousenSound();

    // Handlers, named by control and event.
    void PageControl1Change();
    void ComboBox1Change();
    void Edit3Change();
    void Edit2Change();
    void C1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Button2Click();
    void Button4Click();
    void N2Click();
    void N5Click();  // 当選番号の追加 (also Button5)
    void N6Click();  // 当選番号の編集 (also Button6)
    void H2Click();
    void Readmetxt1Click();
    void N1Click();

    // Controls, named as in the window's layout (objectName = member name).
    QTabWidget* PageControl1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    nuvelka::DigitBox* Edit2 = nullptr;
    nuvelka::DigitBox* Edit3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QWidget* Bevel1 = nullptr;

    QMenu* F1 = nullptr;
    QMenu* v1 = nullptr;
    QMenu* H1 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N2 = nullptr;
    QAction* MSound = nullptr;
    QAction* C1 = nullptr;
    QAction* H2 = nullptr;
    QAction* Readmetxt1 = nullptr;
    QAction* N4 = nullptr;
    QAction* N1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void FormCreate();
    // ComboBox1 := the sets found, `remembered` selected (else the first);
    // TousenName and TousenFile follow the selection.
    void fillSetSelector(const std::string& remembered);
    void FormShow();
    bool FormClose();

    // PageControl1Change; pageChanged is false when the active tab's own
    // accelerator runs it again.
    void tabChangeStep(bool pageChanged);
    // Label6 and Shape1; every write of the status line goes through these.
    void setStatusText(const QString& text);
    // The first tab's message as the accessible description of the box that
    // has or takes the focus.
    void describeBoxes(const QString& message);
    void setStatusColor(const QColor& color);
    QColor statusColor() const;
    // The upper box's step: read-only lower box, enabled upper box and caption.
    void setUpperDigitStep(bool upper);
    // Leaves the upper-digit step without judging: the lower pair selected
    // again, the prompt back, no card counted.
    void backToLowerDigitStep();
    // A whole six-digit number pasted into the lower box: its last two
    // digits, then its first four where they are needed.
    void enterWholeNumber(const QString& digits);
    void countChecked(bool won);
    void showListPath();
    void updateSetCommands();
    // The sets as they are on disk now: the selector's names and the current
    // set's numbers, which another program or a hand edit may have changed.
    void refreshSetsFromDisk();
    void openProgramFile(const QString& path, const QString& missingMessage);
    // A window of ours, modally; afterwards this window is the active one again.
    void showModally(QDialog& window);

    nuvelka::PlatformServices services_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm5* form5_ = nullptr;
    TForm6* form6_ = nullptr;  // owned as a child once built

    QString SingleMsg;
    QColor SingleColor;
    qint32 CheckedCount = 0;
    qint32 WonCount = 0;
    QString lastBrowsedPath_;
    // Left/Top as read at start, stored again where the platform hides the
    // window's position.
    nuvelka::WindowPosition storedPosition_;

    bool settingPageFromCode_ = false;
    bool batchRunning_ = false;
    bool leftSinceRead_ = false;  // deactivated since the sets were last read
    bool batchCancelled_ = false;
    std::unique_ptr<nuvelka::WindowDestroyWatch> destroyWatch_;
};
