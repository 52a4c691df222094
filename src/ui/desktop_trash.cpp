#include "desktop_trash.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <ctime>

#include "trash.h"

namespace nuvelka {

std::string userDataHome()
{
    // A relative value is to be ignored: it would name a folder inside
    // whatever folder the program was started from.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/')
        return dataHome;
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/')
        home = variable;
    else if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && account->pw_dir[0] == '/')
        home = account->pw_dir;
    if (home.empty())
        return {};
    if (home.back() != '/')
        home += '/';
    return home + ".local/share";
}

bool DesktopTrash::moveToTrash(const QByteArray& path, QString* reason)
{
    std::string why;
    if (nuvelka::moveToTrash(path.toStdString(), userDataHome(), std::time(nullptr), &why))
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(why);
    return false;
}

}  // namespace nuvelka
