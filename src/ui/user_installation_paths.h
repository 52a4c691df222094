#pragma once
// The installation paths of this program for the user running it, from the
// executable's folder and the desktop's standard locations.
#include <QString>

#include <string>
#include <vector>

#include "installation_paths.h"
#include "platform_services.h"

namespace nuvelka {

// A path as the core takes it, and back.
std::string corePath(const QString& path);
QString pathFromCore(const std::string& path);

// programFolder ends in '/'. The core's look-up (installation_paths.h), with
// the user folders of this process.
InstallationPaths installationPathsForThisUser(const QString& programFolder);

// Fills the path fields of services (programFolder included) from paths.
void applyInstallationPaths(PlatformServices& services, const InstallationPaths& paths);

// services with the path fields left empty filled as for a portable
// single-folder install in services.programFolder.
PlatformServices withPortableDefaults(PlatformServices services);

// The set folders as the core takes them.
std::vector<std::string> setFolderPaths(const PlatformServices& services);

}  // namespace nuvelka
