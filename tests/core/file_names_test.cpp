// The file functions with names in Japanese, on every platform: Windows takes
// them as UTF-16, whatever the system code page, and must not read 0x5C in
// the second byte of a CP932 character (表, ソ) as a folder separator.
#include "file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "failure_reason.h"
#include "temp_folder.h"
#include "winning_set.h"

namespace nuvelka {
namespace {

using testing::TempFolder;

// Names with 表 and ソ, half-width kana, parentheses, a degree sign and an accented Latin letter, so
// that each kind of character meets every file function.
const std::vector<std::string> kNames{"名簿.csv", "表示ソフト.txt", "2026年(令和8年).dat", "ｶﾅ.txt", "°C ü.txt"};

TEST(FileNamesTest, WritesReplacesAndReadsFilesNamedInJapanese)
{
    const TempFolder dir;
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        std::string error;
        // The first write creates the file and the second replaces it, so both the new-file and
        // the replacing path see these names.
        ASSERT_TRUE(writeFileAtomically(path, "first\r\n", &error)) << error;
        ASSERT_TRUE(writeFileAtomically(path, "second\r\n", &error)) << error;
        EXPECT_EQ(readFileBytes(path), std::optional<std::string>("second\r\n"));
        EXPECT_EQ(testing::readAll(path), "second\r\n");  // through the file-system library: the same file
        EXPECT_TRUE(fileExists(path));
        EXPECT_EQ(pathKind(path), PathKind::File);
    }
    // Replacing leaves no temporary file behind.
    std::vector<std::string> entries = folderEntries(dir.path());
    // Sorting both lists makes the check independent of the order folderEntries gives; matching
    // the names exactly shows that nothing else is in the folder.
    std::vector<std::string> expected = kNames;
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

TEST(FileNamesTest, MakesNestedFoldersNamedInJapanese)
{
    const TempFolder dir;
    const std::string folder = dir / "ユーザー/当選番号/表";
    std::string error;
    // One call builds all three nested levels.
    ASSERT_TRUE(makeFolders(folder, &error)) << error;
    EXPECT_EQ(pathKind(folder), PathKind::Folder);
    EXPECT_TRUE(makeFolders(folder + "/", &error)) << "an existing folder is fine";
    ASSERT_TRUE(writeFileAtomically(folder + "/2027年.dat", "[1]\r\n1=12\r\n", &error)) << error;
    // discoverSets names each set by its .dat file without the extension, and loadTousen reads key
    // 1 of section [1] as the only number of grade 1.
    EXPECT_EQ(discoverSets(folder), std::vector<std::string>{"2027年"});
    EXPECT_EQ(loadTousen(folder, "2027年").numbers.grades, (std::vector<std::vector<std::string>>{{"12"}}));

    dir.write("plain", "x");
    // A plain file in the way makes makeFolders fail, and that file keeps its contents.
    EXPECT_FALSE(makeFolders(dir / "plain/sub", &error));
    EXPECT_EQ(testing::readAll(dir / "plain"), "x");
}

TEST(FileNamesTest, TellsMissingFilesFoldersAndFailuresApart)
{
    const TempFolder dir;
    dir.write("file.txt", "x");
    std::string error;

    // An empty path, and a path under a missing folder, both count as missing rather than as a
    // failure.
    EXPECT_EQ(pathKind(""), PathKind::Missing);
    EXPECT_EQ(pathKind(dir / "none"), PathKind::Missing);
    EXPECT_EQ(pathKind(dir / "none/deeper"), PathKind::Missing);
    EXPECT_EQ(pathKind(dir.path()), PathKind::Folder);
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(""));

    using testing::Failure;
    // Each failure text must equal what reasonFor gives for this platform: the C library's text,
    // or the system's own message.
    EXPECT_FALSE(readFileBytes(dir / "none.txt", &error));
    EXPECT_EQ(error, testing::reasonFor(Failure::MissingFile));
    EXPECT_FALSE(readFileBytes(dir.path(), &error));
    EXPECT_EQ(error, testing::reasonFor(Failure::Folder));
    EXPECT_FALSE(writeFileAtomically(dir / "none/x.txt", "y", &error));
    EXPECT_EQ(error, testing::reasonFor(Failure::MissingFolder));
    EXPECT_FALSE(writeFileAtomically(dir.path(), "y", &error));
    EXPECT_EQ(error, testing::reasonFor(Failure::Folder));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"file.txt"});
    // A missing folder lists as empty instead of as an error.
    EXPECT_EQ(folderEntries(dir / "none"), std::vector<std::string>{});
}

}  // namespace
}  // namespace nuvelka
