#pragma once
// TForm4, the winning-number details window.
#include <QDialog>

#include "platform_services.h"

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(const nuvelka::PlatformServices& services, QWidget* parent = nullptr);

    // The set to draw at the next showing (TousenName).
    void setTousenName(const QString& name) { tousenName_ = name; }

private:
    QString tousenName_;
};
