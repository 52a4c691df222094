/*
 * Decides where the program's files live on Windows: shipped data and documents always stay in the
 * program folder, while settings and sets go either there (portable) or under the user's roaming
 * application data. Portable mode needs both the marker file and a writable program folder.
 * resolveInstallationPaths and resolveUserFolders take their folders as arguments, and the
 * ...OfThisProcess functions feed them the real program folder and %APPDATA%.
 */
#include "installation_paths.h"

#include <shlobj.h>
#include <windows.h>

#include "file_io.h"
#include "wide_text.h"

namespace nuvelka {

namespace {

constexpr const char* kSettingsName = "setting.ini";

// The user's roaming application data (%APPDATA%), where Qt's standard
// locations put the window program's files too.
std::string roamingAppData()
{
    PWSTR folder = nullptr;
    std::string path;
    // The buffer is freed whether or not the call succeeded; on failure the path stays empty.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        path = programPath(folder);
    CoTaskMemFree(folder);
    return path;
}

// Program Files is read-only for users even where the portable zip's marker
// was copied into it, so the marker alone does not decide here.
bool isFolderWritable(const std::string& folder)
{
    // Probes by creating a hidden temporary file that deletes itself on close; process ID and
    // attempt number keep concurrent instances from clashing, a clash tries the next number, and
    // any other error counts as not writable.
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

}  // namespace

// Windows has one per-user folder for both; the environment's values are
// taken as they are.
UserFolders resolveUserFolders(const UserEnvironment& environment)
{
    UserFolders folders;
    // Each folder falls back to home, then to an empty string.
    folders.configHome = withTrailingSeparator(environment.configHome.value_or(environment.home.value_or("")));
    folders.dataHome = withTrailingSeparator(environment.dataHome.value_or(environment.home.value_or("")));
    return folders;
}

UserFolders userFoldersOfThisProcess()
{
    const std::string appData = withTrailingSeparator(roamingAppData());
    return UserFolders{appData, appData};
}

// Everything the program ships stays in its own folder on Windows.
InstallationPaths resolveInstallationPaths(const std::string& programFolder, const UserFolders& userFolders)
{
    InstallationPaths paths;
    paths.programFolder = withTrailingSeparator(programFolder.empty() ? std::string(".") : programFolder);
    paths.dataFolder = paths.programFolder;
    paths.docFolder = paths.programFolder;
    paths.portable = fileExists(paths.programFolder + kPortableMarkerName) && isFolderWritable(paths.programFolder);
    const std::string shippedSettings = paths.programFolder + kSettingsName;
    if (paths.portable) {
        // Portable: one setting.ini in the program folder is both read first and written, and sets
        // are looked for only there.
        paths.settingsFile = shippedSettings;
        paths.initialSettingsFile = shippedSettings;
        paths.userSetFolder = paths.programFolder;
        paths.setFolders = {paths.programFolder};
        return paths;
    }
    // Installed: settings go to configHome/Nuvelka, and a shipped setting.ini, if any, only seeds
    // them.
    paths.settingsFile = withTrailingSeparator(userFolders.configHome) + "Nuvelka/" + kSettingsName;
    if (fileExists(shippedSettings))
        paths.initialSettingsFile = shippedSettings;
    paths.userSetFolder = withTrailingSeparator(userFolders.dataHome) + "Nuvelka/sets/";
    // The user's set folder comes first, so its sets win over shipped ones of the same name.
    paths.setFolders = {paths.userSetFolder, paths.programFolder};
    return paths;
}

std::string runningProgramFolder()
{
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // 32768 wide characters is the longest path the API allows; a length filling the buffer means
    // a truncated path, and "./" is used instead.
    if (length == 0 || length >= buffer.size())
        return "./";
    buffer.resize(length);
    const std::string path = programPath(buffer);
    // Keeps the trailing '/': "C:/Tools/app.exe" gives "C:/Tools/".
    return path.substr(0, path.rfind('/') + 1);
}

InstallationPaths installationPathsOfThisProcess(const std::string& programFolder)
{
    return resolveInstallationPaths(programFolder, userFoldersOfThisProcess());
}

}  // namespace nuvelka
