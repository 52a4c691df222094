#pragma once
// Where the program's files live. A writable program folder is a portable
// install: setting.ini and the user's sets stay beside the executable. A
// read-only one (a system package) keeps them per user in the XDG folders.
#include <string>
#include <vector>

namespace nuvelka {

struct InstallationPaths {
    std::string programFolder;             // the executable's folder, ends in '/'
    bool portable = true;                  // the program folder is writable
    std::string settingsFile;              // setting.ini read at start-up and written at close
    std::string initialSettingsFile;       // read instead while settingsFile does not exist; "" for none
    std::string userSetFolder;             // where new and edited sets are saved, ends in '/'
    std::vector<std::string> setFolders;   // searched for sets, the user's first, each ends in '/'
};

// configHome and dataHome are $XDG_CONFIG_HOME and $XDG_DATA_HOME as resolved
// by the caller (defaults applied); "nuvelka" is appended here.
InstallationPaths resolveInstallationPaths(const std::string& programFolder, const std::string& configHome,
                                           const std::string& dataHome);

// Decided by trying: creates and removes a temporary file in the folder.
bool isFolderWritable(const std::string& folder);

}  // namespace nuvelka
