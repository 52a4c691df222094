#pragma once
// Where the program's files live, decided in one place for the window and the
// command alike.
//
// The shipped files (sets, sound, help) live in the data folder: the program
// folder itself in a single-folder layout (the build folder), else
// <prefix>/share/nuvelka beside <prefix>/lib/nuvelka; the read-me likewise in
// the program folder or <prefix>/share/doc/nuvelka.
//
// A program folder holding a file named "portable" keeps setting.ini and the
// user's own sets beside the executable. Any other keeps them per user in the
// XDG folders, also for root, so nothing under a system prefix is written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nuvelka {

// The marker file that makes a program folder portable.
inline constexpr const char* kPortableMarkerName = "portable";

struct UserFolders {
    std::string configHome;  // $XDG_CONFIG_HOME or its default, ends in '/'
    std::string dataHome;    // $XDG_DATA_HOME or its default, ends in '/'
};

// What the XDG look-up reads; nullopt for an unset variable.
struct UserEnvironment {
    std::optional<std::string> home;        // $HOME
    std::optional<std::string> configHome;  // $XDG_CONFIG_HOME
    std::optional<std::string> dataHome;    // $XDG_DATA_HOME
    // The home folder of the user's password entry; asked only when $HOME is
    // unusable. "" when there is none.
    std::function<std::string()> passwordHome;
};

// The XDG base-directory rules: a variable counts only when it holds an
// absolute path, else $HOME/.config and $HOME/.local/share; $HOME counts only
// when absolute, else the password entry's home, else "/".
UserFolders resolveUserFolders(const UserEnvironment& environment);

// The user folders of the running process, from its environment.
UserFolders userFoldersOfThisProcess();

struct InstallationPaths {
    std::string programFolder;             // the executable's folder, ends in '/'
    std::string dataFolder;                // shipped sets, tousen.wav, help/; ends in '/'
    std::string docFolder;                 // Readme.txt; ends in '/'
    bool portable = true;                  // the program folder holds the marker
    std::string settingsFile;              // setting.ini read at start-up and written at close
    std::string initialSettingsFile;       // read instead while settingsFile does not exist; "" for none
    std::string userSetFolder;             // where new and edited sets are saved, ends in '/'
    std::vector<std::string> setFolders;   // searched for sets, the user's first, each ends in '/'
};

InstallationPaths resolveInstallationPaths(const std::string& programFolder, const UserFolders& userFolders);

// The folder of the running executable (through links), ends in '/'.
std::string runningProgramFolder();

// resolveInstallationPaths for this process.
InstallationPaths installationPathsOfThisProcess(const std::string& programFolder);

}  // namespace nuvelka
