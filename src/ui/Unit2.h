#pragma once
// TForm2, the about box: the program's icon, name, version, copyright and a
// link to the program's web page (or, when the build names none, the local
// help page).
#include <QDialog>

#include "platform_services.h"

class QLabel;
class QPushButton;
class QWidget;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // Controls, named as in the window's layout (objectName = member name).
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QWidget* Bevel1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What needs the fonts and the style: label sizes, the icon's picture,
    // the fit to the style. Done at the first showing, as most runs never
    // open the box.
    void fitToText();
    void Label4Click();
    void Button1Click();

    nuvelka::ShellOpener* shell_ = nullptr;
    bool placed_ = false;
};
