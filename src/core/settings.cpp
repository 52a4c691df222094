#include "settings.h"

#include <sys/stat.h>

#include <cerrno>

#include "file_io.h"
#include "ini_file.h"

namespace nuvelka {

std::string settingsPath(const std::string& programFolder)
{
    return withTrailingSeparator(programFolder) + "setting.ini";
}

Settings readSettings(const std::string& programFolder)
{
    const IniFile ini = IniFile::load(settingsPath(programFolder));
    Settings settings;
    settings.tousen = ini.readString("Files", "Tousen", "");
    settings.list = ini.readString("Files", "List", "");
    settings.left = ini.readInteger("Window", "Left", 200);
    settings.top = ini.readInteger("Window", "Top", 200);
    settings.sound = ini.readBool("Setting", "Sound", true);
    return settings;
}

bool writeSettings(const std::string& programFolder, const Settings& settings, std::string* errorMessage)
{
    const std::string path = settingsPath(programFolder);
    auto fail = [&] {
        if (errorMessage)
            *errorMessage = path + " に書き込めません";
        return false;
    };
    // An existing file that cannot be read must not be replaced by our five
    // keys alone: the user's other lines would be lost.
    IniFile ini;
    struct stat st {};
    const bool missing = stat(path.c_str(), &st) != 0 && errno == ENOENT;
    if (!missing) {
        auto bytes = readFileBytes(path);
        if (!bytes)
            return fail();
        ini = IniFile::fromBytes(std::move(*bytes));
    }

    ini.writeString("Files", "Tousen", settings.tousen);
    ini.writeString("Files", "List", settings.list);
    ini.writeInteger("Window", "Left", settings.left);
    ini.writeInteger("Window", "Top", settings.top);
    ini.writeBool("Setting", "Sound", settings.sound);
    std::string reason;
    if (!ini.save(path, &reason))
        return fail();
    return true;
}

}  // namespace nuvelka
