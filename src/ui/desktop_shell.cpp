#include "desktop_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace nuvelka {

namespace {

QUrl urlFor(const QString& pathOrUrl)
{
    // A scheme of two letters or more marks an address; a path may start with a
    // drive letter, which parses as a one-letter scheme.
    const QUrl url(pathOrUrl);
    if (!QDir::isAbsolutePath(pathOrUrl) && url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(pathOrUrl);
}

void reportLater(QObject* context, const std::function<void()>& onFailure)
{
    if (context && onFailure)
        QTimer::singleShot(0, context, onFailure);
}

}  // namespace

void DesktopShell::open(const QString& pathOrUrl, QObject* context, std::function<void()> onFailure)
{
    const QUrl url = urlFor(pathOrUrl);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // QDesktopServices only starts xdg-open and counts that as success, also
    // when xdg-open then finds no application (exit status 3). Running it here
    // shows its exit status. The process is not deleted while it runs: in a
    // session without a known desktop, xdg-open waits for the application,
    // which would end with it.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) {
        auto* process = new QProcess;
        QPointer<QObject> guard(context);
        QObject::connect(process, &QProcess::finished, process,
                         [process, guard, onFailure](int exitCode, QProcess::ExitStatus status) {
                             if ((status != QProcess::NormalExit || exitCode != 0) && guard && onFailure)
                                 onFailure();
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, guard, onFailure](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             if (guard && onFailure)
                                 onFailure();
                             process->deleteLater();
                         });
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(launcher, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url))
        reportLater(context, onFailure);
}

}  // namespace nuvelka
