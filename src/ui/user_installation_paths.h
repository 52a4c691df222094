#pragma once
// The installation paths of this program for the user running it, from the
// executable's folder and the desktop's standard locations.
#include <QString>

#include <string>
#include <vector>

#include "installation_paths.h"
#include "platform_services.h"

namespace nuvelka {

// programFolder ends in '/'. Settings go under the generic configuration
// location ($XDG_CONFIG_HOME), sets under the generic data location
// ($XDG_DATA_HOME), each with "nuvelka" appended.
InstallationPaths installationPathsForThisUser(const QString& programFolder);

// Fills the path fields of services (programFolder included) from paths.
void applyInstallationPaths(PlatformServices& services, const InstallationPaths& paths);

// services with the path fields left empty filled as for a portable install
// in services.programFolder.
PlatformServices withPortableDefaults(PlatformServices services);

// The set folders as the core takes them.
std::vector<std::string> setFolderPaths(const PlatformServices& services);

}  // namespace nuvelka
