/*
 * Works out where the program, its shipped data and documents, the settings file and the set
 * folders live, from the executable's folder and the user's environment. resolveUserFolders
 * applies the XDG rules to a UserEnvironment, which userFoldersOfThisProcess fills from
 * environment variables and the password entry. resolveInstallationPaths then uses
 * locateShippedFiles to derive the data and doc folders, and the portable marker file to choose
 * between settings and sets beside the executable or per user. Both resolve functions take their
 * inputs as arguments, and the ...OfThisProcess functions only gather those inputs.
 */
#include "installation_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "file_io.h"

// The install layout, relative to the prefix (set by the build).
#ifndef NUVELKA_INSTALL_PROGRAM_DIR
#define NUVELKA_INSTALL_PROGRAM_DIR "lib/nuvelka"
#endif
#ifndef NUVELKA_INSTALL_DATA_DIR
#define NUVELKA_INSTALL_DATA_DIR "share/nuvelka"
#endif
#ifndef NUVELKA_INSTALL_DOC_DIR
#define NUVELKA_INSTALL_DOC_DIR "share/doc/nuvelka"
#endif

namespace nuvelka {

namespace {

constexpr const char* kSettingsName = "setting.ini";

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// The variable's value when it names an absolute path; else "".
std::string absoluteOrEmpty(const std::optional<std::string>& value)
{
    return value && isAbsolute(*value) ? *value : std::string();
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string passwordEntryHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

// The shipped files stay beside the executable when it has them (the build
// folder, a copied folder); an installed program folder <prefix>/lib/nuvelka
// finds them under <prefix>/share.
void locateShippedFiles(InstallationPaths& paths)
{
    paths.dataFolder = paths.programFolder;
    paths.docFolder = paths.programFolder;
    const std::string& folder = paths.programFolder;
    // The sound file or a help folder beside the executable marks a single-folder layout, which
    // keeps the data and doc folders set to the program folder above.
    if (fileExists(folder + "tousen.wav") || isFolder(folder + "help"))
        return;
    const std::string programDir = std::string("/") + NUVELKA_INSTALL_PROGRAM_DIR + "/";
    if (!folder.ends_with(programDir))
        return;
    // Keeps the prefix's trailing slash: with the default layout, "/usr/lib/nuvelka/" (17 bytes)
    // minus "/lib/nuvelka/" (13) plus one gives the first 5 bytes, "/usr/".
    const std::string prefix = folder.substr(0, folder.size() - programDir.size() + 1);
    const std::string dataFolder = prefix + NUVELKA_INSTALL_DATA_DIR + "/";
    // Without an installed data folder, every shipped file is still looked for in the program
    // folder.
    if (!isFolder(dataFolder))
        return;
    paths.dataFolder = dataFolder;
    paths.docFolder = prefix + NUVELKA_INSTALL_DOC_DIR + "/";
}

}  // namespace

UserFolders resolveUserFolders(const UserEnvironment& environment)
{
    std::string home = absoluteOrEmpty(environment.home);
    // The password entry is asked only when HOME is unset or relative, and its answer must itself
    // be absolute.
    if (home.empty() && environment.passwordHome) {
        home = environment.passwordHome();
        if (!isAbsolute(home))
            home.clear();
    }
    // With no usable home, "/" stands in, so the defaults become "/.config/" and "/.local/share/".
    home = withTrailingSeparator(home.empty() ? std::string("/") : home);

    const std::string configHome = absoluteOrEmpty(environment.configHome);
    const std::string dataHome = absoluteOrEmpty(environment.dataHome);
    UserFolders folders;
    folders.configHome = withTrailingSeparator(configHome.empty() ? home + ".config" : configHome);
    folders.dataHome = withTrailingSeparator(dataHome.empty() ? home + ".local/share" : dataHome);
    return folders;
}

UserFolders userFoldersOfThisProcess()
{
    UserEnvironment environment;
    environment.home = variable("HOME");
    environment.configHome = variable("XDG_CONFIG_HOME");
    environment.dataHome = variable("XDG_DATA_HOME");
    environment.passwordHome = passwordEntryHome;
    return resolveUserFolders(environment);
}

InstallationPaths resolveInstallationPaths(const std::string& programFolder, const UserFolders& userFolders)
{
    InstallationPaths paths;
    // An empty program folder means the current directory, "./".
    paths.programFolder = withTrailingSeparator(programFolder.empty() ? std::string(".") : programFolder);
    locateShippedFiles(paths);
    paths.portable = fileExists(paths.programFolder + kPortableMarkerName);
    const std::string shippedSettings = paths.programFolder + kSettingsName;
    if (paths.portable) {
        paths.settingsFile = shippedSettings;
        paths.initialSettingsFile = shippedSettings;
        paths.userSetFolder = paths.programFolder;
        paths.setFolders = {paths.programFolder};
        // The program folder is searched first, and the data folder is added only when it differs,
        // so no folder is searched twice.
        if (paths.dataFolder != paths.programFolder)
            paths.setFolders.push_back(paths.dataFolder);
    } else {
        paths.settingsFile = withTrailingSeparator(userFolders.configHome) + "nuvelka/" + kSettingsName;
        // Stays "" when no shipped setting.ini exists, so there is nothing to start from.
        if (fileExists(shippedSettings))
            paths.initialSettingsFile = shippedSettings;
        paths.userSetFolder = withTrailingSeparator(userFolders.dataHome) + "nuvelka/sets/";
        paths.setFolders = {paths.userSetFolder, paths.dataFolder};
    }
    return paths;
}

std::string runningProgramFolder()
{
    std::string buffer(4096, '\0');
    // readlink writes no terminating null, so the buffer is cut to the returned length; any
    // failure falls back to "./".
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return "./";
    buffer.resize(static_cast<std::size_t>(length));
    // Keeps the path through its last '/', so "/opt/x/bin/prog" gives "/opt/x/bin/".
    return buffer.substr(0, buffer.rfind('/') + 1);
}

InstallationPaths installationPathsOfThisProcess(const std::string& programFolder)
{
    return resolveInstallationPaths(programFolder, userFoldersOfThisProcess());
}

}  // namespace nuvelka
