/*
 * Exercises reading and writing setting.ini. readSettings and writeSettings take a folder and use
 * the setting.ini inside it, readSettingsFile and writeSettingsFile take the full path, and
 * readStartupSettings chooses between the user's file and an initial one. Reading tolerates a
 * missing file and bad values by falling back key by key to the defaults, and leaves the file's
 * bytes alone. Writing keeps lines and sections the program does not own, and a new file is CP932
 * with CRLF. On failure it returns false, names the path in the error and leaves what was on disk
 * as it was.
 */
#include "settings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using testing::readAll;
using testing::TempFolder;

// Reading a missing file does not create it, so a start without settings leaves the folder as it
// was.
TEST(ReadSettingsTest, MissingFileGivesDefaults)
{
    TempFolder dir;
    const Settings settings = readSettings(dir.path());
    EXPECT_EQ(settings.tousen, "");
    EXPECT_EQ(settings.list, "");
    EXPECT_EQ(settings.left, 200);
    EXPECT_EQ(settings.top, 200);
    EXPECT_TRUE(settings.sound);
    EXPECT_FALSE(std::filesystem::exists(dir / "setting.ini"));
}

// Section and key names match without regard to case, and Tousen's CP932 bytes come back as UTF-8
// text. Left must convert as a whole: 0x10 reads as hex 16 and a leading space is skipped, but
// 12ab and an empty value fall back to 200. Of these Sound values only 0 reads as false; 5, -1,
// false and empty keep the default true.
TEST(ReadSettingsTest, ConvertsValuesOrFallsBackPerKey)
{
    const struct {
        const char* left;
        std::int32_t expectedLeft;
        const char* sound;
        bool expectedSound;
    } cases[] = {
        {"0x10", 16, "0", false}, {"-8", -8, "1", true}, {"abc", 200, "5", true},
        {"12ab", 200, "-1", true}, {"", 200, "false", true}, {" 300", 300, "", true},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const std::string bytes = std::string("[files]\r\ntousen=\x8E\x52\r\nLIST=/a b.csv\r\n[Window]\r\nLeft=") +
                                  c.left + "\r\nTop=7\r\n[Setting]\r\nSound=" + c.sound + "\r\n";
        const std::string path = dir.write("setting.ini", bytes);
        const Settings settings = readSettings(dir.path());
        EXPECT_EQ(settings.tousen, "山");
        EXPECT_EQ(settings.list, "/a b.csv");
        EXPECT_EQ(settings.left, c.expectedLeft);
        EXPECT_EQ(settings.top, 7);
        EXPECT_EQ(settings.sound, c.expectedSound);
        // Reading never rewrites the file, so its bytes stay exactly as the case wrote them.
        EXPECT_EQ(readAll(path), bytes);
    }
}

// A new file gets its three sections in a fixed order with CRLF line ends; 山 is stored as its
// CP932 bytes and a false Sound as 0.
TEST(WriteSettingsTest, NewFileListsTheFiveKeysInOrderInCp932)
{
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(writeSettings(dir.path(), Settings{"山", "/l.csv", -8, 0, false}, &error)) << error;
    EXPECT_EQ(readAll(dir / "setting.ini"),
              "[Files]\r\nTousen=\x8E\x52\r\nList=/l.csv\r\n[Window]\r\nLeft=-8\r\nTop=0\r\n"
              "[Setting]\r\nSound=0\r\n");
}

TEST(WriteSettingsTest, KeepsTheUsersOwnLinesAndReadsBack)
{
    TempFolder dir;
    dir.write("setting.ini", "; mine\r\n[Files]\r\nTousen=old\r\nExtra=1\r\n[User]\r\nKey=value\r\n");
    // The list path's leading and trailing spaces and the negative Top must survive the round trip
    // unchanged.
    const Settings written{"2026年(令和8年)", " /home/u/名簿 .csv", 1920, -30, true};
    std::string error;
    ASSERT_TRUE(writeSettings(dir.path(), written, &error)) << error;
    const std::string bytes = readAll(dir / "setting.ini");
    // The first 17 bytes are the user's comment line and the [Files] header, so the comment stays
    // first and the existing section is reused.
    EXPECT_EQ(bytes.substr(0, 17), "; mine\r\n[Files]\r\n");
    EXPECT_NE(bytes.find("Extra=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[User]\r\nKey=value\r\n"), std::string::npos);

    const Settings read = readSettings(dir.path());
    EXPECT_EQ(read.tousen, written.tousen);
    EXPECT_EQ(read.list, written.list);
    EXPECT_EQ(read.left, written.left);
    EXPECT_EQ(read.top, written.top);
    EXPECT_EQ(read.sound, written.sound);
}

// Whatever the close writes comes back at the next start, and the user's own
// lines keep their text, also when a written text forces another encoding.
TEST(WriteSettingsTest, NextStartReadsWhatTheCloseWrote)
{
    const std::string cp932File = "; memo \x80\r\n[Files]\r\nTousen=2025\x94\x4E(\x97\xDF\x98\x61" "7\x94\x4E)\r\n";
    const struct {
        const char* name;
        std::string before;
        Settings written;
    } cases[] = {
        {"ListPathCp932Lacks", cp932File, Settings{"2025年(令和7年)", "/home/u/𠮷田.csv", 1, 2, true}},
        {"HalfWidthKatakanaPath", "", Settings{"", "/home/u/ﾃｽ.csv", 1, 2, true}},
        {"AccentedPath", "", Settings{"", "/home/josé/list.csv", 1, 2, true}},
        {"SetNameWithStrayByte", cp932File, Settings{"memo\xED\xB2\x80", "/home/u/ﾃｽ.csv", 1, 2, false}},
    };
    // Each case starts in a fresh folder; only the cases with a prior file bring the memo line
    // with its stray byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        if (!c.before.empty())
            dir.write("setting.ini", c.before);
        std::string error;
        ASSERT_TRUE(writeSettings(dir.path(), c.written, &error)) << error;
        const Settings read = readSettings(dir.path());
        EXPECT_EQ(read.tousen, c.written.tousen);
        EXPECT_EQ(read.list, c.written.list);
        EXPECT_EQ(read.sound, c.written.sound);
        if (!c.before.empty()) {
            // The memo line's stray byte is still there, as its escape in UTF-8.
            const std::string bytes = readAll(dir / "setting.ini");
            // Either the file stays in CP932 and keeps the raw byte, or a text CP932 cannot hold
            // moves the file to UTF-8 and the byte appears as its escape; both are accepted.
            EXPECT_TRUE(bytes.starts_with("; memo \x80\r\n") || bytes.starts_with("; memo \xED\xB2\x80\r\n"));
        }
    }
}

#ifndef _WIN32  // FIFOs and POSIX permission bits
// Three ways to fail: the folder is missing, setting.ini is itself a folder, or it is a FIFO.
// Afterwards the folder is still empty and the FIFO is still a FIFO.
TEST(WriteSettingsTest, FailureNamesThePathAndChangesNothing)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "folder/setting.ini");
    std::filesystem::create_directory(dir / "fifo");
    mkfifo((dir / "fifo/setting.ini").c_str(), 0600);  // exists but cannot be read
    // Each folder ends in a slash, so appending setting.ini gives exactly the path the error must
    // name.
    for (const std::string& folder : {dir / "missing/", dir / "folder/", dir / "fifo/"}) {
        SCOPED_TRACE(folder);
        std::string error;
        EXPECT_FALSE(writeSettings(folder, Settings{}, &error));
        EXPECT_EQ(error, folder + "setting.ini に書き込めません");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder/setting.ini"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo/setting.ini"));
}
#endif

// The user's file wins whenever it exists, even when it lacks a key the initial file has: Tousen
// is then the empty default, not shipped. Without a user file the initial file is read, and an
// empty or missing initial path gives initialSettings(). When the initial path is the user's own
// and it is missing, each key takes its plain default instead.
TEST(StartupSettingsTest, UsersFileElseInitialFileElseBuiltInInitialValues)
{
    TempFolder dir;
    const std::string user = dir / "config/nuvelka/setting.ini";
    const std::string shipped = dir.write("shipped.ini", "[Files]\r\nTousen=shipped\r\n[Window]\r\nLeft=5\r\n");
    const struct {
        const char* name;
        bool userHasOne;
        std::string initial;
        std::string expectedTousen;
        std::int32_t expectedLeft;
    } cases[] = {
        {"first start, shipped file", false, shipped, "shipped", 5},
        {"first start, nothing shipped", false, "", initialSettings().tousen, 200},
        {"first start, shipped file missing", false, dir / "gone.ini", initialSettings().tousen, 200},
        {"user's file wins", true, shipped, "", 9},
        {"portable: one file for both", true, user, "", 9},
        {"portable first start: each key's default", false, user, "", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user folder is removed every time so that no case sees the file left by the one
        // before.
        std::filesystem::remove_all(dir / "config");
        if (c.userHasOne) {
            std::filesystem::create_directories(dir / "config/nuvelka");
            dir.write("config/nuvelka/setting.ini", "[Window]\r\nLeft=9\r\n");
        }
        const Settings settings = readStartupSettings(user, c.initial);
        EXPECT_EQ(settings.tousen, c.expectedTousen);
        EXPECT_EQ(settings.left, c.expectedLeft);
        EXPECT_EQ(settings.top, 200);
        EXPECT_TRUE(settings.sound);
    }
}

TEST(StartupSettingsTest, InitialSetIsShipped)
{
    const Settings initial = initialSettings();
    // u8path reads the set name as UTF-8, which matters where the native path encoding differs.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(
        std::string(NUVELKA_FIXTURES) + "/../../data/program/" + initial.tousen + ".dat")))
        << initial.tousen;
    EXPECT_EQ(initial.list, "");
    EXPECT_EQ(initial.left, 200);
    EXPECT_EQ(initial.top, 200);
    EXPECT_TRUE(initial.sound);
}

#ifndef _WIN32  // FIFOs and POSIX permission bits
// Missing folders on the way are made, and the last of them gets owner-only 0700 permissions.
// Where a plain file stands in for a folder, the write fails with the path in the error and the
// file keeps its content.
TEST(WriteSettingsFileTest, MakesTheUsersFoldersPrivateOnTheFirstWrite)
{
    TempFolder dir;
    const std::string path = dir / "home/.config/nuvelka/setting.ini";
    std::string error;
    ASSERT_TRUE(writeSettingsFile(path, Settings{"a", "", 1, 2, true}, &error)) << error;
    EXPECT_EQ(readSettingsFile(path).tousen, "a");
    struct stat st {};
    ASSERT_EQ(stat((dir / "home/.config/nuvelka").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    dir.write("plain", "x");  // a file where a folder should be
    EXPECT_FALSE(writeSettingsFile(dir / "plain/nuvelka/setting.ini", Settings{}, &error));
    EXPECT_EQ(error, dir / "plain/nuvelka/setting.ini に書き込めません");
    EXPECT_EQ(readAll(dir / "plain"), "x");
}
#endif

}  // namespace
}  // namespace nuvelka
