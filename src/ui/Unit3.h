#pragma once
// TForm3, the list editor.
#include <QDialog>

#include "platform_services.h"

class TForm1;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(TForm1& mainWindow, const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // 1: a new list without a file yet; 0: the file ListFile. Set before each showing.
    bool NewListMode = false;
};
