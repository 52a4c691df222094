#pragma once
// TForm5, the results window of the batch check.
// The batch run writes the grade lines (Label1..Label6), the totals
// (Label7..Label9) and the winner lines (ListBox1) through setContent, then
// shows the window modally; BitBtn1 saves what the window shows as a results
// file. The window exists from start-up; its controls are made by the first
// setContent or showing, as most runs never check a list.
#include <QDialog>

#include "platform_services.h"
#include "results_text.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace nuvelka {
class BevelLine;
class RoundRectShape;
}  // namespace nuvelka

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // Shows `content`: the grade lines, the totals and the winner rows.
    void setContent(const nuvelka::ResultsContent& content);
    // What the window shows, as the results file holds it.
    nuvelka::ResultsContent content() const;
    // The name list the results came from, which a save must not replace.
    void setListFile(const QString& path) { listFile_ = path; }

    void setVisible(bool visible) override;

    QLabel* Label1 = nullptr;  // grade 1 line … Label6 grade 6 line
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;  // wins
    QLabel* Label8 = nullptr;  // losses
    QLabel* Label9 = nullptr;  // total
    QListWidget* ListBox1 = nullptr;

    nuvelka::RoundRectShape* Shape1 = nullptr;
    nuvelka::RoundRectShape* Shape2 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    nuvelka::BevelLine* Bevel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;

    void BitBtn1Click();
    void Button1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    // At the first showing.
    void fitToStyle();
    void fitLabels();

    nuvelka::PlatformServices services_;
    QString lastSavePath_;
    QString listFile_;
    bool placed_ = false;
    bool built_ = false;
};
