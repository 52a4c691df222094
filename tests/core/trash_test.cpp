/*
 * Tests for moving a file into a per-user trash: `moveToTrash` under a data home,
 * `trashFolderAtTop` at the top of a file system, and `trashInfoPath`, which percent-escapes the
 * path recorded in each info file. The fixture sets TZ to UTC around every test so the
 * DeletionDate written from the fixed time is the same text on any machine, and it gives each test
 * its own scratch folder. The checks cover the moved bytes, the info file's exact contents, the
 * permission bits of every folder made, and that a refused move leaves the file and the disk as
 * they were.
 */
#include "trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using testing::readAll;
using testing::TempFolder;

// Passed as the deletion time so the expected DeletionDate can be written out in full; with TZ at
// UTC it renders exactly as the comment shows.
constexpr std::time_t kDeletedAt = 1700000000;  // 2023-11-14 22:13:20 UTC

class TrashTest : public ::testing::Test {
protected:
    // Records whether TZ existed, not only its value, so TearDown can unset it again instead of
    // leaving an empty TZ, which the C library reads differently from no TZ.
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ; without it, the conversion of kDeletedAt could
        // still use the zone read earlier.
        tzset();
    }
    void TearDown() override
    {
        // Restores the caller's zone so later tests in the same process are not left running in
        // UTC.
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Masks with 07777 to keep the permission, setuid, setgid and sticky bits and drop the
    // file-type bits, so a directory compares equal to 0700. It uses EXPECT rather than ASSERT
    // because ASSERT cannot return from a function that returns a value; on failure the zeroed
    // stat gives 0.
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    // Built before SetUp and destroyed after TearDown, so the whole tree, trash included, is
    // removed after each test.
    TempFolder folder;

private:
    std::string savedZone_;
    bool hadZone_ = false;
};

TEST_F(TrashTest, HomeTrashIsMadePrivateAndRecordsWhereTheFileWas)
{
    std::filesystem::create_directories(folder / "sets");
    const std::string file = folder.write("sets/2027年 mine.dat", "[1]\r\n1=123456\r\n");
    // None of these folders exist yet, so the move must create every one of them.
    const std::string dataHome = folder / "home/.local/share";  // none of it exists yet
    std::string reason;
    ASSERT_TRUE(moveToTrash(file, dataHome, kDeletedAt, &reason)) << reason;

    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readAll(dataHome + "/Trash/files/2027年 mine.dat"), "[1]\r\n1=123456\r\n");
    EXPECT_EQ(readAll(dataHome + "/Trash/info/2027年 mine.dat.trashinfo"),
              "[Trash Info]\nPath=" + trashInfoPath(file) + "\nDeletionDate=2023-11-14T22:13:20\n");
    // Every folder the move creates, from home down to files and info, must be private to the user
    // (0700).
    for (const char* made : {"home", "home/.local", "home/.local/share", "home/.local/share/Trash",
                             "home/.local/share/Trash/files", "home/.local/share/Trash/info"})
        EXPECT_EQ(modeOf(folder / made), 0700u) << made;
}

// A clash gets a number before the extension: the second s.dat becomes s.2.dat and the third
// s.3.dat, while each info file still records the original path.
TEST_F(TrashTest, SecondFileOfTheSameNameGetsANameOfItsOwn)
{
    const std::string dataHome = folder / "data";
    for (const char* content : {"first", "second", "third"}) {
        const std::string file = folder.write("s.dat", content);
        std::string reason;
        ASSERT_TRUE(moveToTrash(file, dataHome, kDeletedAt, &reason)) << reason;
    }
    EXPECT_EQ(readAll(dataHome + "/Trash/files/s.dat"), "first");
    EXPECT_EQ(readAll(dataHome + "/Trash/files/s.2.dat"), "second");
    EXPECT_EQ(readAll(dataHome + "/Trash/files/s.3.dat"), "third");
    EXPECT_NE(readAll(dataHome + "/Trash/info/s.3.dat.trashinfo").find("Path=" + trashInfoPath(folder / "s.dat")),
              std::string::npos);
}

TEST_F(TrashTest, RefusalsLeaveTheFileAndWriteNothing)
{
    const std::string file = folder.write("s.dat", "kept");
    // A plain file named data, so a data home of data/share cannot be created beneath it.
    folder.write("data", "a file where the data home should be");
    const std::string startedIn = std::filesystem::current_path().string();
    std::filesystem::create_directory(folder / "cwd");
    std::filesystem::current_path(folder / "cwd");
    const struct {
        const char* label;
        std::string path;
        std::string dataHome;
    } cases[] = {{"relative data home", file, "data"},
                 {"empty data home", file, ""},
                 {"data home is a file", file, folder / "data/share"},
                 {"missing file", folder / "gone.dat", folder / "home"}};
    // EXPECT rather than ASSERT, so the loop always reaches the restore of the working directory
    // below, which is shared by the whole process.
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(moveToTrash(c.path, c.dataHome, kDeletedAt, &reason)) << c.label;
        EXPECT_FALSE(reason.empty()) << c.label;
    }
    std::filesystem::current_path(startedIn);
    EXPECT_EQ(readAll(file), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "cwd"));
    // Even the missing-file case must not create its data home before it fails.
    EXPECT_FALSE(std::filesystem::exists(folder / "home"));
}

TEST_F(TrashTest, TopOfAFileSystemUsesTheSharedTrashOnlyWithTheStickyBit)
{
    const std::string uid = std::to_string(getuid());
    std::string trash;
    std::string reason;

    std::filesystem::create_directory(folder / "plain");
    // With no .Trash at the top, a .Trash-<uid> folder is made there with mode 0700.
    ASSERT_TRUE(trashFolderAtTop(folder / "plain", trash, &reason)) << reason;
    EXPECT_EQ(trash, folder / ("plain/.Trash-" + uid));
    EXPECT_EQ(modeOf(trash), 0700u);

    std::filesystem::create_directories(folder / "shared/.Trash");
    // 01777 is world-writable with the sticky bit, the only case in which the shared .Trash/<uid>
    // is used.
    ASSERT_EQ(chmod((folder / "shared/.Trash").c_str(), 01777), 0);
    ASSERT_TRUE(trashFolderAtTop(folder / "shared", trash, &reason)) << reason;
    EXPECT_EQ(trash, folder / ("shared/.Trash/" + uid));
    EXPECT_EQ(modeOf(trash), 0700u);

    // Without the sticky bit anyone could swap the user's folder inside it.
    std::filesystem::create_directories(folder / "open/.Trash");
    ASSERT_EQ(chmod((folder / "open/.Trash").c_str(), 0777), 0);
    // Without the sticky bit, it falls back to .Trash-<uid> and creates nothing inside the open
    // .Trash.
    ASSERT_TRUE(trashFolderAtTop(folder / "open", trash, &reason)) << reason;
    EXPECT_EQ(trash, folder / ("open/.Trash-" + uid));
    EXPECT_FALSE(std::filesystem::exists(folder / ("open/.Trash/" + uid)));

    // A link in the trash's place could lead the files anywhere.
    std::filesystem::create_directories(folder / "linked");
    // The link's target does not exist; the refusal must not create it by following the link.
    std::filesystem::create_directory_symlink(folder / "elsewhere", folder / ("linked/.Trash-" + uid));
    EXPECT_FALSE(trashFolderAtTop(folder / "linked", trash, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

// Letters, digits, '-', '_', '.', '~' and '/' stay as they are; every other byte becomes % plus
// two uppercase hex digits per UTF-8 byte. For example, a space becomes %20 and '%' becomes %25.
TEST(TrashInfoPathTest, EscapesAllButUnreservedBytesAndSlashes)
{
    EXPECT_EQ(trashInfoPath("/home/u/a-b_c.~d/Set 1.dat"), "/home/u/a-b_c.~d/Set%201.dat");
    EXPECT_EQ(trashInfoPath("/年%#?\n"), "/%E5%B9%B4%25%23%3F%0A");
}

}  // namespace
}  // namespace nuvelka
