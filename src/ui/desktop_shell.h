#pragma once
// Opens documents and web addresses with the desktop's default application.
#include "platform_services.h"

namespace nuvelka {

class DesktopShell : public ShellOpener {
public:
    void open(const QString& pathOrUrl, QObject* context = nullptr, std::function<void()> onFailure = {}) override;
};

}  // namespace nuvelka
