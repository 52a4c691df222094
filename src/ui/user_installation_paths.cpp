#include "user_installation_paths.h"

#include <QFile>

namespace nuvelka {

// Linux names files in bytes, usually but not always UTF-8; the core takes
// them as they are. On Windows the core's paths are UTF-8 whatever the code
// page, where QFile::encodeName would give the code page's bytes.
std::string corePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString pathFromCore(const std::string& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

InstallationPaths installationPathsForThisUser(const QString& programFolder)
{
    // The same look-up as nuvelka-check's, so that both find the same files.
    return installationPathsOfThisProcess(corePath(programFolder));
}

void applyInstallationPaths(PlatformServices& services, const InstallationPaths& paths)
{
    services.programFolder = pathFromCore(paths.programFolder);
    services.dataFolder = pathFromCore(paths.dataFolder);
    services.docFolder = pathFromCore(paths.docFolder);
    services.settingsFile = pathFromCore(paths.settingsFile);
    services.initialSettingsFile = pathFromCore(paths.initialSettingsFile);
    services.userSetFolder = pathFromCore(paths.userSetFolder);
    services.setFolders.clear();
    for (const std::string& folder : paths.setFolders)
        services.setFolders << pathFromCore(folder);
}

PlatformServices withPortableDefaults(PlatformServices services)
{
    const QString shippedSettings = services.programFolder + QStringLiteral("setting.ini");
    if (services.dataFolder.isEmpty())
        services.dataFolder = services.programFolder;
    if (services.docFolder.isEmpty())
        services.docFolder = services.programFolder;
    if (services.settingsFile.isEmpty()) {
        services.settingsFile = shippedSettings;
        services.initialSettingsFile = shippedSettings;
    }
    if (services.userSetFolder.isEmpty())
        services.userSetFolder = services.programFolder;
    if (services.setFolders.isEmpty())
        services.setFolders = {services.programFolder};
    return services;
}

std::vector<std::string> setFolderPaths(const PlatformServices& services)
{
    std::vector<std::string> folders;
    for (const QString& folder : services.setFolders)
        folders.push_back(corePath(folder));
    return folders;
}

}  // namespace nuvelka
