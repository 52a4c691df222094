#include "installation_paths.h"

#include <windows.h>

#include "file_io.h"
#include "wide_text.h"

namespace nuvelka {

namespace {

constexpr const char* kSettingsName = "setting.ini";
// A program folder holding this file keeps settings and sets itself (the
// portable zip); without it (the installer's folder) they are the user's.
constexpr const char* kPortableMarker = "portable";

}  // namespace

bool isFolderWritable(const std::string& folder)
{
    const std::string base = withTrailingSeparator(folder.empty() ? std::string(".") : folder);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            widePath(base + ".nuvelka-write-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(attempt));
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// configHome and dataHome are both the user's application-data folder
// (%APPDATA%); "Nuvelka" is appended here.
InstallationPaths resolveInstallationPaths(const std::string& programFolder, const std::string& configHome,
                                           const std::string& dataHome)
{
    InstallationPaths paths;
    paths.programFolder = withTrailingSeparator(programFolder);
    paths.portable = fileExists(paths.programFolder + kPortableMarker) && isFolderWritable(paths.programFolder);
    const std::string shippedSettings = paths.programFolder + kSettingsName;
    if (paths.portable) {
        paths.settingsFile = shippedSettings;
        paths.initialSettingsFile = shippedSettings;
        paths.userSetFolder = paths.programFolder;
        paths.setFolders = {paths.programFolder};
        return paths;
    }
    paths.settingsFile = withTrailingSeparator(configHome) + "Nuvelka/" + kSettingsName;
    if (fileExists(shippedSettings))
        paths.initialSettingsFile = shippedSettings;
    paths.userSetFolder = withTrailingSeparator(dataHome) + "Nuvelka/sets/";
    paths.setFolders = {paths.userSetFolder, paths.programFolder};
    return paths;
}

}  // namespace nuvelka
