#pragma once
// setting.ini in the program folder.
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

Settings readSettings(const std::string& programFolder);

// Writes the five keys in order, keeping every other line. On failure returns
// false with errorMessage = "<path> に書き込めません" (without the final ".")
// and leaves the file as it was.
bool writeSettings(const std::string& programFolder, const Settings& settings,
                   std::string* errorMessage);

}  // namespace nuvelka
