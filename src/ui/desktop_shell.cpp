#include "desktop_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace nuvelka {

void DesktopShell::open(const QString& pathOrUrl)
{
    // A scheme of two letters or more marks an address; a path may start with a
    // drive letter, which parses as a one-letter scheme.
    const QUrl url(pathOrUrl);
    if (!QDir::isAbsolutePath(pathOrUrl) && url.isValid() && url.scheme().size() > 1)
        QDesktopServices::openUrl(url);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(pathOrUrl));
}

}  // namespace nuvelka
