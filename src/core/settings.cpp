#include "settings.h"

#include "file_io.h"
#include "ini_file.h"

namespace nuvelka {

std::string settingsPath(const std::string& programFolder)
{
    return withTrailingSeparator(programFolder) + "setting.ini";
}

namespace {

// The newest set in data/program; a test checks that it is shipped.
constexpr const char* kInitialSet = "2026年(令和8年)";

bool pathExists(const std::string& path)
{
    const PathKind kind = pathKind(path);
    return kind != PathKind::Missing && kind != PathKind::Unknown;
}

}  // namespace

Settings readSettings(const std::string& programFolder)
{
    return readSettingsFile(settingsPath(programFolder));
}

bool writeSettings(const std::string& programFolder, const Settings& settings, std::string* errorMessage)
{
    const std::string path = settingsPath(programFolder);
    // The program folder is never made here: a missing one is a fault to show.
    if (pathKind(withTrailingSeparator(programFolder)) != PathKind::Folder) {
        if (errorMessage)
            *errorMessage = path + " に書き込めません";
        return false;
    }
    return writeSettingsFile(path, settings, errorMessage);
}

Settings initialSettings()
{
    Settings settings;
    settings.tousen = kInitialSet;
    return settings;
}

Settings readStartupSettings(const std::string& settingsFile, const std::string& initialSettingsFile)
{
    if (pathExists(settingsFile))
        return readSettingsFile(settingsFile);
    // A missing setting.ini of its own folder means "no settings yet": every
    // key takes its default, the set included (the first one listed).
    if (initialSettingsFile == settingsFile)
        return Settings{};
    if (pathExists(initialSettingsFile))
        return readSettingsFile(initialSettingsFile);
    return initialSettings();
}

Settings readSettingsFile(const std::string& path)
{
    const IniFile ini = IniFile::load(path);
    Settings settings;
    settings.tousen = ini.readString("Files", "Tousen", "");
    settings.list = ini.readString("Files", "List", "");
    settings.left = ini.readInteger("Window", "Left", 200);
    settings.top = ini.readInteger("Window", "Top", 200);
    settings.sound = ini.readBool("Setting", "Sound", true);
    return settings;
}

bool writeSettingsFile(const std::string& path, const Settings& settings, std::string* errorMessage)
{
    auto fail = [&] {
        if (errorMessage)
            *errorMessage = path + " に書き込めません";
        return false;
    };
    // An existing file that cannot be read must not be replaced by our five
    // keys alone: the user's other lines would be lost.
    IniFile ini;
    const bool missing = pathKind(path) == PathKind::Missing;
    if (!missing) {
        auto bytes = readFileBytes(path);
        if (!bytes)
            return fail();
        ini = IniFile::fromBytes(std::move(*bytes));
    } else if (!makeFolders(folderOf(path), nullptr)) {
        return fail();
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
