#pragma once
// The user's trash as the desktops share it, under the data home of the
// environment at the moment of each move.
#include "platform_services.h"

namespace nuvelka {

class DesktopTrash : public FileTrash {
public:
    bool moveToTrash(const QByteArray& path, QString* reason) override;
};

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share of $HOME
// (when absolute) or of the user's account; "" when there is no home.
std::string userDataHome();

}  // namespace nuvelka
