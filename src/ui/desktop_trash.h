#pragma once
// The user's trash as the desktops share it, under the data home that the
// one look-up of the user's folders gives at the moment of each move.
#include "platform_services.h"

namespace nuvelka {

class DesktopTrash : public FileTrash {
public:
    bool moveToTrash(const QByteArray& path, QString* reason) override;
};

}  // namespace nuvelka
