#pragma once
// TForm5, the results window of the batch check.
#include <QDialog>

#include "platform_services.h"

class QLabel;
class QListWidget;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // Written by the batch run before the window is shown.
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
};
