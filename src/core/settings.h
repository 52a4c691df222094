#pragma once
// setting.ini: in the program folder for a portable install, else the user's
// own (see installation_paths.h).
#include <cstdint>
#include <string>

namespace nuvelka {

struct Settings {
    std::string tousen;        // Files/Tousen
    std::string list;          // Files/List
    std::int32_t left = 200;   // Window/Left
    std::int32_t top = 200;    // Window/Top
    bool sound = true;         // Setting/Sound
};

std::string settingsPath(const std::string& programFolder);

// The keys of one file; a missing or unreadable file gives the defaults.
Settings readSettingsFile(const std::string& path);

// What a user's first start uses where the program folder is read-only and
// holds no setting.ini: the defaults with the newest shipped set chosen.
Settings initialSettings();

// Start-up: settingsFile; while it does not exist, initialSettingsFile, else
// initialSettings(). When both are the same path (a portable install's one
// setting.ini), a missing file gives each key's own default instead.
Settings readStartupSettings(const std::string& settingsFile, const std::string& initialSettingsFile);

// Writes the five keys in order, keeping every other line, creating missing
// folders on the way. On failure returns false with errorMessage =
// "<path> に書き込めません" (without the final ".") and leaves the file as it was.
bool writeSettingsFile(const std::string& path, const Settings& settings, std::string* errorMessage);

// The same for programFolder + "setting.ini"; a missing program folder is not
// made but refused.
Settings readSettings(const std::string& programFolder);
bool writeSettings(const std::string& programFolder, const Settings& settings,
                   std::string* errorMessage);

}  // namespace nuvelka
