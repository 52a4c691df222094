#include "user_installation_paths.h"

#include <QFile>

namespace nuvelka {

namespace {

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromLocalPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

InstallationPaths installationPathsForThisUser(const QString& programFolder)
{
    // The same look-up as nuvelka-check's, so that both find the same files.
    return installationPathsOfThisProcess(localPath(programFolder));
}

void applyInstallationPaths(PlatformServices& services, const InstallationPaths& paths)
{
    services.programFolder = fromLocalPath(paths.programFolder);
    services.dataFolder = fromLocalPath(paths.dataFolder);
    services.docFolder = fromLocalPath(paths.docFolder);
    services.settingsFile = fromLocalPath(paths.settingsFile);
    services.initialSettingsFile = fromLocalPath(paths.initialSettingsFile);
    services.userSetFolder = fromLocalPath(paths.userSetFolder);
    services.setFolders.clear();
    for (const std::string& folder : paths.setFolders)
        services.setFolders << fromLocalPath(folder);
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
        folders.push_back(localPath(folder));
    return folders;
}

}  // namespace nuvelka
