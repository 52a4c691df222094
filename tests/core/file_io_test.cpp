#include "file_io.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;
using testing::readAll;
using testing::TempFolder;

mode_t permissions(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::size_t entryCount(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(FileExistsTest, TrueOnlyForRegularFilesFollowingLinks)
{
    TempFolder dir;
    dir.write("file", "x");
    std::filesystem::create_directory(dir / "folder");
    symlink("file", (dir / "link").c_str());
    symlink("gone", (dir / "dangling").c_str());
    mkfifo((dir / "fifo").c_str(), 0600);

    EXPECT_TRUE(fileExists(dir / "file"));
    EXPECT_TRUE(fileExists(dir / "link"));
    EXPECT_FALSE(fileExists(dir / "folder"));
    EXPECT_FALSE(fileExists(dir / "dangling"));
    EXPECT_FALSE(fileExists(dir / "fifo"));
    EXPECT_FALSE(fileExists(dir / "missing"));
    EXPECT_FALSE(fileExists(""));
}

TEST(ReadFileBytesTest, ReadsEveryByteIncludingNul)
{
    TempFolder dir;
    const std::string bytes = "a\0\r\n\xFF"s + std::string(3'000'000, 'z');
    EXPECT_EQ(readFileBytes(dir.write("f", bytes)), bytes);
}

TEST(ReadFileBytesTest, FailsWithTheSystemReasonInsteadOfBlocking)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    mkfifo((dir / "fifo").c_str(), 0600);
    const struct {
        std::string path;
        int error;
    } cases[] = {{dir / "missing", ENOENT}, {dir / "folder", EISDIR}, {dir / "fifo", EINVAL}, {"", ENOENT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(readFileBytes(c.path, &error), std::nullopt);
        EXPECT_EQ(error, std::strerror(c.error));
    }
}

TEST(WriteFileAtomicallyTest, NewFileGetsUmaskPermissionsAndNoTemporaryRemains)
{
    TempFolder dir;
    const mode_t old = umask(027);
    std::string error;
    const bool ok = writeFileAtomically(dir / "new.txt", "abc", &error);
    umask(old);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(readAll(dir / "new.txt"), "abc");
    EXPECT_EQ(permissions(dir / "new.txt"), 0640u);
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(WriteFileAtomicallyTest, ReplacingKeepsPermissionsAndLeavesNoOldTail)
{
    TempFolder dir;
    const std::string path = dir.write("list.csv", std::string(1000, 'x'));
    chmod(path.c_str(), 0604);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "short\r\n", &error)) << error;
    EXPECT_EQ(readAll(path), "short\r\n");
    EXPECT_EQ(permissions(path), 0604u);
}

TEST(WriteFileAtomicallyTest, WritesThroughSymbolicLinksAndKeepsThem)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "real");
    dir.write("real/target.ini", "old");
    symlink("real/target.ini", (dir / "relative").c_str());
    symlink((dir / "relative").c_str(), (dir / "chain").c_str());
    symlink("real/created.ini", (dir / "dangling").c_str());

    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir / "chain", "new", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "relative"));
    EXPECT_EQ(readAll(dir / "real/target.ini"), "new");

    ASSERT_TRUE(writeFileAtomically(dir / "dangling", "made", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
    EXPECT_EQ(readAll(dir / "real/created.ini"), "made");
}

TEST(WriteFileAtomicallyTest, ImpossibleTargetsFailWithReasonAndTouchNothing)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    dir.write("plain", "keep");
    const struct {
        std::string path;
        int error;
    } cases[] = {{dir / "missing/x.txt", ENOENT}, {dir / "plain/x.txt", ENOTDIR}, {dir / "folder", EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.path, "data", &error));
        EXPECT_EQ(error, std::strerror(c.error));
    }
    EXPECT_EQ(readAll(dir / "plain"), "keep");
    EXPECT_EQ(entryCount(dir.path()), 2u);
    EXPECT_EQ(entryCount(dir / "folder"), 0u);
}

// A pipe or a device named as the file (a script's `--output` into a FIFO,
// setting.ini linked to /dev/null) takes the bytes and stays what it is.
TEST(WriteFileAtomicallyTest, PipesAndDevicesTakeTheBytesAndStay)
{
    TempFolder dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    // Nobody reads: refused at once, never a hang.
    EXPECT_FALSE(writeFileAtomically(pipe, "data", &error));
    EXPECT_EQ(error, std::strerror(ENXIO));

    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(writeFileAtomically(pipe, "1等：  1枚\r\n", &error)) << error;
    char buffer[64] = {};
    const ssize_t got = read(reader, buffer, sizeof buffer);
    close(reader);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), "1等：  1枚\r\n");

    const std::string link = dir / "setting.ini";
    std::filesystem::create_symlink("/dev/null", link);
    EXPECT_TRUE(writeFileAtomically(link, "[Files]\r\n", &error)) << error;

    // `--output /dev/stdout` into a pipe: the link names the pipe, not a path.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_TRUE(writeFileAtomically("/dev/fd/" + std::to_string(ends[1]), "piped", &error)) << error;
    close(ends[1]);
    char piped[16] = {};
    EXPECT_EQ(read(ends[0], piped, sizeof piped), 5);
    close(ends[0]);
    EXPECT_STREQ(piped, "piped");

    struct stat st {};
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(entryCount(dir.path()), 2u);  // no temporary file left beside them
}

// A read-only file in a folder the user may write: the rename could replace
// it, but writing it must fail as writing it in place would. Run as an
// ordinary user, since the superuser may write any file.
TEST(WriteFileAtomicallyTest, ReadOnlyFileIsRefusedAndKeptWhole)
{
    TempFolder dir;
    chmod(dir.path().c_str(), 0777);
    const std::string path = dir.write("list.csv", "old contents");
    chmod(path.c_str(), 0444);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        std::string error;
        if (writeFileAtomically(path, "new", &error))
            _exit(1);
        _exit(error == std::strerror(EACCES) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another reason, 3: could not drop privileges";
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(permissions(path), 0444u);
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

// Runs a save as an ordinary user (as root, permission bits stop nobody):
// 0 when it succeeded, else errno of the failure; 255 when the user could not
// be changed.
int saveAsOrdinaryUser(const std::string& path, const std::string& bytes)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(255);
        std::string error;
        if (writeFileAtomically(path, bytes, &error))
            _exit(0);
        for (int e : {EACCES, EPERM, ENOENT})
            if (error == std::strerror(e))
                _exit(e);
        _exit(254);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A folder the user may not write (mode 755, another owner): a file in it
// that the user may write is saved in place, as `echo new > file` would;
// one the user may not write, or a new one, still fails.
TEST(WriteFileAtomicallyTest, WritableFileInReadOnlyFolderIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder to another owner";
    const struct {
        const char* name;
        mode_t mode;  // 0: no such file
        int result;
        const char* after;
    } cases[] = {
        {"WritableFile", 0666, 0, "new"},
        {"ReadOnlyFile", 0644, EACCES, "old contents"},
        {"NewFile", 0, EACCES, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "setting.ini";
        if (c.mode != 0) {
            dir.write("setting.ini", "old contents");
            chmod(path.c_str(), c.mode);
        }
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(saveAsOrdinaryUser(path, "new"), c.result);
        if (c.after) {
            EXPECT_EQ(readAll(path), c.after);
            EXPECT_EQ(permissions(path), c.mode);
        }
        EXPECT_EQ(entryCount(dir.path()), c.mode != 0 ? 1u : 0u);
    }
}

// Saving one name of a file with hard links changes it under every name.
TEST(WriteFileAtomicallyTest, HardLinkedFileIsWrittenInPlace)
{
    TempFolder dir;
    const std::string a = dir.write("a.csv", "old contents\r\n");
    const std::string b = dir / "b.csv";
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(a, "new", &error)) << error;
    EXPECT_EQ(readAll(b), "new");
    struct stat st {};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

// A save in place that cannot get the room for its bytes (a full disk, here a
// file size limit) fails before the old contents are touched.
TEST(WriteFileAtomicallyTest, InPlaceSaveWithoutRoomKeepsOldFile)
{
    TempFolder dir;
    const std::string a = dir.write("a.csv", "old contents\r\n");
    const std::string b = dir / "b.csv";
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(3);
        std::string error;
        if (writeFileAtomically(a, std::string(5000, 'n'), &error))
            _exit(1);
        _exit(error == std::strerror(EFBIG) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another reason, 3: no size limit";
    EXPECT_EQ(readAll(a), "old contents\r\n");
    EXPECT_EQ(readAll(b), "old contents\r\n");
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

// A file that nobody may change (immutable) fails before anything is written:
// no temporary remains and the old file stays whole.
TEST(WriteFileAtomicallyTest, UnchangeableFileFailsAndKeepsOldFile)
{
    TempFolder dir;
    const std::string path = dir.write("locked.txt", "old contents");
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    const bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                        (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!locked) {
        close(fd);
        GTEST_SKIP() << "cannot mark a file immutable here";
    }
    std::string error;
    const bool ok = writeFileAtomically(path, "new", &error);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);

    EXPECT_FALSE(ok);
    EXPECT_EQ(error, std::strerror(EPERM));
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(PathHelpersTest, SeparatorAndFileName)
{
    EXPECT_EQ(withTrailingSeparator("/opt/nuvelka"), "/opt/nuvelka/");
    EXPECT_EQ(withTrailingSeparator("/opt/nuvelka/"), "/opt/nuvelka/");
    EXPECT_EQ(fileNamePart("/home/u/名簿.csv"), "名簿.csv");
    EXPECT_EQ(fileNamePart("名簿.csv"), "名簿.csv");
    EXPECT_EQ(fileNamePart("/home/u/"), "");
}

}  // namespace
}  // namespace nuvelka
