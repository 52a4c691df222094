#include "user_installation_paths.h"

#include <QFile>
#include <QStandardPaths>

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
    // Both honour XDG_CONFIG_HOME / XDG_DATA_HOME and fall back to ~/.config
    // and ~/.local/share.
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return resolveInstallationPaths(localPath(programFolder), localPath(configHome), localPath(dataHome));
}

void applyInstallationPaths(PlatformServices& services, const InstallationPaths& paths)
{
    services.programFolder = fromLocalPath(paths.programFolder);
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
