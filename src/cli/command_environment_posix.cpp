#include "command_environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "file_io.h"

namespace nuvelka {

namespace {

// $XDG_CONFIG_HOME or $XDG_DATA_HOME; a relative or empty value counts as
// unset, and the fallback lies in the home folder.
std::string xdgHome(const char* variable, const char* fallbackInHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            homeFolder = user->pw_dir;
    }
    return withTrailingSeparator(homeFolder.empty() ? "/" : homeFolder) + fallbackInHome;
}

}  // namespace

std::vector<std::string> commandArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::string commandProgramFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return "./";
    buffer.resize(static_cast<std::size_t>(length));
    return buffer.substr(0, buffer.rfind('/') + 1);
}

std::string userConfigHome()
{
    return xdgHome("XDG_CONFIG_HOME", ".config");
}

std::string userDataHome()
{
    return xdgHome("XDG_DATA_HOME", ".local/share");
}

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

}  // namespace nuvelka
