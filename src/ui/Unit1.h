#pragma once
// TForm1, the main window.
// Tabs: single-card check (Edit2/Edit3, counters), batch check (list path,
// browse/new/edit, run), set selector (ComboBox1, Button4). The status line
// (Shape1 + Label6) shows each tab's remembered message. Matching, sets, lists
// and tallies live in nuvelka_core; this class reads controls, calls the core
// and shows the result.
#include <QMainWindow>

#include "name_list.h"
#include "platform_services.h"
#include "winning_set.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TForm2;
class TForm3;
class TForm4;
class TForm5;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up creates the other windows after this one and hands them over.
    void attachWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5);

    // Shared state that the other windows read and write.
    QString TousenName;
    QString ListFile;
    QString BatchMsg;
    nuvelka::NameList ListData;

    // Fills ListData from ListFile; on failure shows the application's error
    // box ("ファイル "…". … は開けません" + ".") and returns false, ListData unchanged.
    bool LoadList();
    // The batch tab's list-chosen state: Edit1 := ListFile, Button2 and BitBtn3
    // enabled, BatchMsg := "確認をする場合は、[まとめて確認]を押してください。" shown on Label6.
    void ShowListChosen();

    // Controls, named as in the window's layout (objectName = member name).
    QTabWidget* PageControl1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
};
