#include "installation_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file_io.h"

namespace nuvelka {

namespace {

constexpr const char* kSettingsName = "setting.ini";

bool canCreateNamedFile(const std::string& folder)
{
    std::string name = folder + ".nuvelka-write-test-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    unlink(name.c_str());
    return true;
}

}  // namespace

bool isFolderWritable(const std::string& folder)
{
    const std::string path = withTrailingSeparator(folder.empty() ? std::string(".") : folder);
    // An unnamed file leaves nothing behind, even if the process dies here;
    // file systems without O_TMPFILE get a named one, removed at once.
    const int fd = open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return canCreateNamedFile(path);
    return false;
}

InstallationPaths resolveInstallationPaths(const std::string& programFolder, const std::string& configHome,
                                           const std::string& dataHome)
{
    InstallationPaths paths;
    paths.programFolder = withTrailingSeparator(programFolder);
    paths.portable = isFolderWritable(paths.programFolder);
    const std::string shippedSettings = paths.programFolder + kSettingsName;
    if (paths.portable) {
        paths.settingsFile = shippedSettings;
        paths.initialSettingsFile = shippedSettings;
        paths.userSetFolder = paths.programFolder;
        paths.setFolders = {paths.programFolder};
        return paths;
    }
    paths.settingsFile = withTrailingSeparator(configHome) + "nuvelka/" + kSettingsName;
    if (fileExists(shippedSettings))
        paths.initialSettingsFile = shippedSettings;
    paths.userSetFolder = withTrailingSeparator(dataHome) + "nuvelka/sets/";
    paths.setFolders = {paths.userSetFolder, paths.programFolder};
    return paths;
}

}  // namespace nuvelka
