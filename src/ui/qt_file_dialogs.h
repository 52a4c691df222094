#pragma once
// Open and save dialogs, Qt's own (not the desktop's), so that they look and
// behave the same everywhere and tests can fill them in.
#include "platform_services.h"

namespace nuvelka {

class QtFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget* parent, const FileDialogOptions& options) override;
};

}  // namespace nuvelka
