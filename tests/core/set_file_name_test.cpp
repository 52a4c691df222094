// A set whose file name is not UTF-8 (named on Japanese Windows, CP932 bytes)
// is listed, remembered and loaded by its bytes.
#include <gtest/gtest.h>

#include "settings.h"
#include "temp_folder.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace nuvelka {
namespace {

using testing::TempFolder;

#ifndef _WIN32  // names that are not UTF-8: Windows names are UTF-16
TEST(SetFileNameTest, Cp932NamedSetIsSelectedByItsTextAndLoadedByItsBytes)
{
    TempFolder dir;
    dir.write("2027\x94\x4E.dat", "[1]\r\n1=123456\r\n[3]\r\n1=56\r\n");
    dir.write("2026.dat", "[1]\r\n1=111111\r\n");
    const std::vector<std::string> names = discoverSets(dir.path());
    ASSERT_EQ(names, (std::vector<std::string>{"2026", "2027\x94\x4E"}));
    EXPECT_EQ(decodeFileName(names[1]), "2027年");

    // setting.ini holds the text; a CP932 setting.ini holds the very bytes.
    std::string error;
    ASSERT_TRUE(writeSettings(dir.path(), Settings{decodeFileName(names[1]), "", 1, 1, true}, &error)) << error;
    const int selected = selectSet(names, readSettings(dir.path()).tousen);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(testing::readAll(dir / "setting.ini").substr(0, 24), "[Files]\r\nTousen=2027\x94\x4E\r\n");

    const LoadedSet set = loadTousen(dir.path(), names[static_cast<std::size_t>(selected)]);
    EXPECT_EQ(set.numbers.grades, std::vector<std::vector<std::string>>{{"123456"}});  // no grade 2
    EXPECT_EQ(checkTousen(set.numbers, "56"), (CheckResult{1, 1}));
}
#endif

// The same with the name in UTF-8, as every name is on Windows (UTF-16 there):
// setting.ini still holds it in CP932, as the program always wrote it.
TEST(SetFileNameTest, JapaneseNamedSetIsSelectedByItsTextAndLoaded)
{
    TempFolder dir;
    dir.write("2027年(令和9年).dat", "[1]\r\n1=123456\r\n[3]\r\n1=56\r\n");
    dir.write("2026年(令和8年).dat", "[1]\r\n1=111111\r\n");
    const std::vector<std::string> names = discoverSets(dir.path());
    ASSERT_EQ(names, (std::vector<std::string>{"2026年(令和8年)", "2027年(令和9年)"}));

    std::string error;
    ASSERT_TRUE(writeSettings(dir.path(), Settings{names[1], "", 1, 1, true}, &error)) << error;
    EXPECT_EQ(selectSet(names, readSettings(dir.path()).tousen), 1);
    const std::string line = "[Files]\r\nTousen=2027\x94\x4E(\x97\xDF\x98\x61\x39\x94\x4E)\r\n";
    EXPECT_EQ(testing::readAll(dir / "setting.ini").substr(0, line.size()), line);
    EXPECT_EQ(loadTousen(dir.path(), names[1]).numbers.grades, std::vector<std::vector<std::string>>{{"123456"}});
}

}  // namespace
}  // namespace nuvelka
