// What only Windows has: read-only attributes, files held open by others, and
// the program folder's portable marker.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "file_io.h"
#include "installation_paths.h"
#include "temp_folder.h"
#include "windows/system_error.h"

namespace nuvelka {
namespace {

using testing::TempFolder;

// Converts to UTF-16 for the W calls. The byte count suffices as a buffer, because each UTF-8 byte
// gives at most one UTF-16 unit: a 4-byte character gives two. A failed conversion returns 0,
// leaving an empty string.
std::wstring wide(const std::string& utf8)
{
    std::wstring out(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                           static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

TEST(WindowsFileReplacementTest, ReadOnlyFileIsRefusedAndKept)
{
    const TempFolder dir;
    const std::string path = dir.write("読み取り専用.csv", "kept");
    // The read-only attribute makes the replacing write fail with the system's access-denied text.
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    std::string error;
    EXPECT_FALSE(writeFileAtomically(path, "new", &error));
    EXPECT_EQ(error, systemErrorText(ERROR_ACCESS_DENIED));
    // Clears the attribute so the folder's destructor can delete the file.
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(testing::readAll(path), "kept");
    // A single entry means the failed write left no temporary file beside the original.
    EXPECT_EQ(folderEntries(dir.path()).size(), 1u);
}

// The reasons in the error boxes are the system's own texts, in the user's
// language, on the box's one line.
TEST(WindowsFileReplacementTest, ReasonsAreTheSystemsOwnOnOneLine)
{
    // Each text must be non-empty and on one line. rfind with position 0 is a starts-with test, so
    // a generic "Windows error" text fails.
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DIRECTORY, ERROR_NOT_SUPPORTED}) {
        const std::string text = systemErrorText(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
        EXPECT_NE(text.rfind("Windows error", 0), 0u) << code << " has a text of the system's";
    }
    const TempFolder dir;
    std::string error;
    EXPECT_FALSE(readFileBytes(dir / "無い.csv", &error));
    EXPECT_EQ(error, systemErrorText(ERROR_FILE_NOT_FOUND));
    // Reading a folder as a file reports access denied.
    EXPECT_FALSE(readFileBytes(dir.path(), &error));
    EXPECT_EQ(error, systemErrorText(ERROR_ACCESS_DENIED)) << "a folder read as a file";
}

TEST(WindowsFileReplacementTest, FileOpenForReadingByAnotherProgramIsReplaced)
{
    // Editors and viewers keep files open with sharing; a save must still
    // replace the file, and the reader keeps what it opened.
    const TempFolder dir;
    const std::string path = dir.write("結果.txt", "old");
    // The reader shares read, write and delete, as editors do; the share-delete flag is what lets
    // the file be replaced while this handle stays open.
    HANDLE reader = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::string error;
    const bool written = writeFileAtomically(path, "new", &error);
    char buffer[8] = {};
    DWORD got = 0;
    // Reads through the old handle after the replacement, to show it still sees the old bytes.
    ReadFile(reader, buffer, sizeof buffer, &got, nullptr);
    // Closes before the ASSERT, so the handle is not leaked when the write failed and the test
    // returns early.
    CloseHandle(reader);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(std::string(buffer, got), "old");
    EXPECT_EQ(testing::readAll(path), "new");
}

TEST(WindowsFileReplacementTest, BackslashesSeparateFoldersAsSlashesDo)
{
    // Paths typed by the user, as the command gets them.
    const TempFolder dir;
    std::string folder = dir.path();
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    std::string error;
    // The folders are nested two deep and named with backslashes only.
    ASSERT_TRUE(makeFolders(folder + "結果\\今年", &error)) << error;
    const std::string path = folder + "結果\\今年\\results.txt";
    ASSERT_TRUE(writeFileAtomically(path, "one", &error)) << error;
    ASSERT_TRUE(writeFileAtomically(path, "two", &error)) << error;
    EXPECT_EQ(testing::readAll(dir / "結果/今年/results.txt"), "two");
    EXPECT_EQ(folderEntries(dir / "結果/今年"), std::vector<std::string>{"results.txt"});
    EXPECT_EQ(fileNamePart(path), "results.txt");
    EXPECT_EQ(folderOf(path), folder + "結果\\今年");
    EXPECT_EQ(withTrailingSeparator("C:\\x\\"), "C:\\x\\");
}

TEST(WindowsInstallationPathsTest, PortableOnlyWithTheMarkerFile)
{
    const TempFolder program;
    const TempFolder appData;
    // Without the marker file, settings and the user's sets go under the app-data folder, and both
    // that sets folder and the program folder are searched.
    const InstallationPaths installed = resolveInstallationPaths(program.path(), UserFolders{appData.path(), appData.path()});
    EXPECT_FALSE(installed.portable);
    EXPECT_EQ(installed.settingsFile, appData / "Nuvelka/setting.ini");
    EXPECT_EQ(installed.userSetFolder, appData / "Nuvelka/sets/");
    EXPECT_EQ(installed.setFolders, (std::vector<std::string>{appData / "Nuvelka/sets/", program.path()}));
    EXPECT_EQ(installed.initialSettingsFile, "");

    program.write("setting.ini", "[Setting]\r\n");
    // An empty file named portable is the marker; setting.ini is written beside it.
    program.write("portable", "");
    const InstallationPaths portable = resolveInstallationPaths(program.path(), UserFolders{appData.path(), appData.path()});
    EXPECT_TRUE(portable.portable);
    EXPECT_EQ(portable.settingsFile, program / "setting.ini");
    EXPECT_EQ(portable.userSetFolder, program.path());
    EXPECT_EQ(portable.setFolders, std::vector<std::string>{program.path()});
    // Exactly the two files written here must remain.
    EXPECT_EQ(folderEntries(program.path()).size(), 2u) << "the write test leaves nothing behind";
}

}  // namespace
}  // namespace nuvelka
