/*
 * Tests how the user's config and data folders follow from the environment, and how the program
 * folder, a portable marker file and the install layout decide where settings, data, help and set
 * files live. resolveUserFolders takes a UserEnvironment whose passwordHome is a callback, so each
 * case can count whether it was used. resolveInstallationPaths takes the program folder without
 * its trailing slash and the resolved user folders, and looks at files in a scratch TempFolder
 * that each case fills first.
 */
#include "installation_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using testing::TempFolder;

TEST(ResolveUserFoldersTest, FollowsTheXdgRules)
{
    using Text = std::optional<std::string>;
    // An empty optional stands for a variable that is not set, which the table treats differently
    // from an empty string only where the rules say so.
    const Text unset;
    // home, configHome and dataHome are the environment as given; passwordHome is what the
    // password lookup returns.
    const struct {
        const char* name;
        Text home;
        Text configHome;
        Text dataHome;
        std::string passwordHome;
        std::string expectedConfig;
        std::string expectedData;
    } cases[] = {
        {"defaults under HOME", "/home/u", unset, unset, "/pw", "/home/u/.config/", "/home/u/.local/share/"},
        {"absolute XDG values win", "/home/u", "/cfg", "/data/", "/pw", "/cfg/", "/data/"},
        {"relative XDG values are ignored", "/home/u", "cfg", "./data", "/pw", "/home/u/.config/",
         "/home/u/.local/share/"},
        {"empty XDG values are ignored", "/home/u/", "", "", "/pw", "/home/u/.config/", "/home/u/.local/share/"},
        {"unset HOME takes the password entry", unset, unset, unset, "/pw/u", "/pw/u/.config/",
         "/pw/u/.local/share/"},
        {"relative HOME takes the password entry", "home", unset, "/data", "/pw/u", "/pw/u/.config/", "/data/"},
        {"empty HOME takes the password entry", "", "/cfg", unset, "/pw/u", "/cfg/", "/pw/u/.local/share/"},
        {"no home at all falls back to the root", unset, unset, unset, "", "/.config/", "/.local/share/"},
        {"a relative password entry counts as none", unset, unset, unset, "pw", "/.config/", "/.local/share/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int passwordLookups = 0;
        UserEnvironment environment;
        environment.home = c.home;
        environment.configHome = c.configHome;
        environment.dataHome = c.dataHome;
        // The lambda counts its calls so the test can check the lookup happens only when home
        // cannot be used.
        environment.passwordHome = [&] {
            ++passwordLookups;
            return c.passwordHome;
        };
        const UserFolders folders = resolveUserFolders(environment);
        // Results end in one slash whatever the input had: /data gives /data/, and /home/u/ gives
        // /home/u/.config/ without a doubled slash.
        EXPECT_EQ(folders.configHome, c.expectedConfig);
        EXPECT_EQ(folders.dataHome, c.expectedData);
        // Home is usable only when set, non-empty and absolute; then the password entry is never
        // looked up, otherwise exactly once.
        const bool homeUsable = c.home && !c.home->empty() && c.home->front() == '/';
        EXPECT_EQ(passwordLookups, homeUsable ? 0 : 1);
    }
}

// Creates an empty file after its parent folders, so each case lists only the files that must
// exist.
void touch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream creates the file and closes it at the end of the statement.
    std::ofstream(path, std::ios::binary) << "";
}

TEST(ResolveInstallationPathsTest, MarkerAndLayoutDecideWhereEachFileLives)
{
    const UserFolders user{"/home/u/.config/", "/home/u/.local/share/"};
    const std::string userSets = "/home/u/.local/share/nuvelka/sets/";
    const std::string userSettings = "/home/u/.config/nuvelka/setting.ini";
    const struct {
        const char* name;
        // Paths in the table are relative to the scratch folder, and folder paths end in a slash.
        std::vector<std::string> files;  // relative to the scratch folder
        std::string program;             // the program folder, relative
        bool portable;
        std::string data;                // relative
        std::string doc;                 // relative
    } cases[] = {
        {"single folder with the marker", {"bin/portable", "bin/tousen.wav", "bin/help/index.html"}, "bin/", true,
         "bin/", "bin/"},
        {"single folder without the marker, though writable", {"bin/tousen.wav"}, "bin/", false, "bin/", "bin/"},
        {"installed prefix", {"usr/lib/nuvelka/nuvelka", "usr/share/nuvelka/tousen.wav"}, "usr/lib/nuvelka/", false,
         "usr/share/nuvelka/", "usr/share/doc/nuvelka/"},
        {"installed prefix with the marker",
         {"p/lib/nuvelka/portable", "p/share/nuvelka/help/index.html"}, "p/lib/nuvelka/", true, "p/share/nuvelka/",
         "p/share/doc/nuvelka/"},
        {"program folder holding its data wins over the prefix",
         {"q/lib/nuvelka/tousen.wav", "q/share/nuvelka/tousen.wav"}, "q/lib/nuvelka/", false, "q/lib/nuvelka/",
         "q/lib/nuvelka/"},
        {"lib/nuvelka without a data folder", {"r/lib/nuvelka/nuvelka"}, "r/lib/nuvelka/", false, "r/lib/nuvelka/",
         "r/lib/nuvelka/"},
        {"another folder name is no prefix", {"s/lib/other/nuvelka", "s/share/nuvelka/tousen.wav"}, "s/lib/other/",
         false, "s/lib/other/", "s/lib/other/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        for (const std::string& file : c.files)
            touch(dir / file);
        const std::string program = dir / c.program;
        // The call gets the program folder without its trailing slash, and the result must add it
        // back.
        const InstallationPaths paths =
            resolveInstallationPaths(program.substr(0, program.size() - 1), user);
        EXPECT_EQ(paths.programFolder, program);
        EXPECT_EQ(paths.portable, c.portable);
        EXPECT_EQ(paths.dataFolder, dir / c.data);
        EXPECT_EQ(paths.docFolder, dir / c.doc);
        // With the marker, settings and user sets stay beside the program; the set list is the
        // program folder, plus the data folder when that is a different one.
        if (c.portable) {
            EXPECT_EQ(paths.settingsFile, program + "setting.ini");
            EXPECT_EQ(paths.initialSettingsFile, program + "setting.ini");
            EXPECT_EQ(paths.userSetFolder, program);
            std::vector<std::string> folders{program};
            if (c.data != c.program)
                folders.push_back(dir / c.data);
            EXPECT_EQ(paths.setFolders, folders);
        } else {
            EXPECT_EQ(paths.settingsFile, userSettings);
            EXPECT_EQ(paths.initialSettingsFile, "");
            EXPECT_EQ(paths.userSetFolder, userSets);
            EXPECT_EQ(paths.setFolders, (std::vector<std::string>{userSets, dir / c.data}));
        }
    }
}

TEST(ResolveInstallationPathsTest, InstalledCopyStartsFromASettingIniBesideTheProgram)
{
    TempFolder dir;
    // A setting.ini beside the program is no marker: the copy stays installed and the file is only
    // where its first settings come from.
    dir.write("setting.ini", "[Files]\r\n");
    const InstallationPaths paths = resolveInstallationPaths(dir.path(), {"/c/", "/d/"});
    EXPECT_FALSE(paths.portable);
    EXPECT_EQ(paths.settingsFile, "/c/nuvelka/setting.ini");
    EXPECT_EQ(paths.initialSettingsFile, dir / "setting.ini");
}

}  // namespace
}  // namespace nuvelka
