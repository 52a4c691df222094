#pragma once
// TForm2, the about box.
#include <QDialog>

#include "platform_services.h"

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);
};
