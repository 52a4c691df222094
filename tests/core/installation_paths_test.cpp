#include "installation_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/honour_mode_bits.h"
#include "temp_folder.h"

namespace nuvelka {
namespace {

using test::ReadOnlyFolder;
using testing::TempFolder;

bool folderIsEmpty(const std::string& folder)
{
    return std::filesystem::is_empty(folder);
}

TEST(IsFolderWritableTest, DecidesByTryingAndLeavesNothingBehind)
{
    TempFolder dir;
    EXPECT_TRUE(isFolderWritable(dir.path()));
    EXPECT_TRUE(isFolderWritable(dir.path().substr(0, dir.path().size() - 1)));
    EXPECT_TRUE(folderIsEmpty(dir.path()));

    dir.write("file", "x");
    EXPECT_FALSE(isFolderWritable(dir / "file"));
    EXPECT_FALSE(isFolderWritable(dir / "missing/"));

    std::filesystem::create_directory(dir / "locked");
    {
        ReadOnlyFolder locked(dir / "locked");
        if (!locked.refuses)
            GTEST_SKIP() << "mode bits do not stop this user";
        EXPECT_FALSE(isFolderWritable(dir / "locked/"));
    }
    EXPECT_TRUE(folderIsEmpty(dir / "locked"));
}

TEST(ResolveInstallationPathsTest, WritableProgramFolderKeepsEverythingBesideTheProgram)
{
    TempFolder dir;
    const std::string withoutSlash = dir.path().substr(0, dir.path().size() - 1);
    const InstallationPaths paths = resolveInstallationPaths(withoutSlash, "/home/u/.config", "/home/u/.local/share");
    EXPECT_EQ(paths.programFolder, dir.path());
    EXPECT_TRUE(paths.portable);
    EXPECT_EQ(paths.settingsFile, dir / "setting.ini");
    EXPECT_EQ(paths.initialSettingsFile, dir / "setting.ini");
    EXPECT_EQ(paths.userSetFolder, dir.path());
    EXPECT_EQ(paths.setFolders, std::vector<std::string>{dir.path()});
}

TEST(ResolveInstallationPathsTest, ReadOnlyProgramFolderKeepsUserFilesInXdgFolders)
{
    for (const bool shipsSettings : {false, true}) {
        SCOPED_TRACE(shipsSettings ? "with setting.ini" : "without setting.ini");
        TempFolder dir;
        if (shipsSettings)
            dir.write("setting.ini", "[Files]\r\n");
        ReadOnlyFolder locked(dir.path());
        if (!locked.refuses)
            GTEST_SKIP() << "mode bits do not stop this user";
        const InstallationPaths paths = resolveInstallationPaths(dir.path(), "/home/u/.config/", "/home/u/data");
        EXPECT_FALSE(paths.portable);
        EXPECT_EQ(paths.programFolder, dir.path());
        EXPECT_EQ(paths.settingsFile, "/home/u/.config/nuvelka/setting.ini");
        EXPECT_EQ(paths.initialSettingsFile, shipsSettings ? dir / "setting.ini" : "");
        EXPECT_EQ(paths.userSetFolder, "/home/u/data/nuvelka/sets/");
        EXPECT_EQ(paths.setFolders, (std::vector<std::string>{"/home/u/data/nuvelka/sets/", dir.path()}));
    }
}

}  // namespace
}  // namespace nuvelka
