#pragma once
// The standard message boxes, built with QMessageBox.
#include "platform_services.h"

namespace nuvelka {

class QtMessageBoxes : public MessageBoxes {
public:
    void error(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    bool confirmDestructive(QWidget* parent, const QString& text) override;
    void applicationError(QWidget* parent, const QString& message) override;
};

}  // namespace nuvelka
