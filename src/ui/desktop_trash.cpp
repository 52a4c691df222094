/*
 * Fits the core trash move to the FileTrash interface, adding the current time and this process's
 * data home.
 */
#include "desktop_trash.h"

#include <QByteArray>
#include <QString>
#include <ctime>

#include "installation_paths.h"
#include "trash.h"

namespace nuvelka {

bool DesktopTrash::moveToTrash(const QByteArray& path, QString* reason)
{
    std::string why;
    // Both the data home and the time are read anew on every call.
    if (nuvelka::moveToTrash(path.toStdString(), userFoldersOfThisProcess().dataHome, std::time(nullptr), &why))
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(why);
    return false;
}

}  // namespace nuvelka
