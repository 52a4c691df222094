#include "file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

namespace nuvelka {

namespace {

void setError(std::string* errorText, int error)
{
    if (errorText)
        *errorText = std::strerror(error);
}


// Follows a chain of symbolic links to the path that really gets written,
// also when the last link dangles (then the file is created where it points).
bool resolveLinks(std::string path, std::string& resolved, int& error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            error = errno;
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        if (!target.empty() && target.front() != '/')
            target = withTrailingSeparator(folderOf(path)) + target;
        path = target;
    }
    error = ELOOP;
    return false;
}

// The process umask, read without changing it where the kernel tells it.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

bool writeAll(int fd, const std::string& bytes, int& error)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes what was written durable and closes fd; ok is false (with error set)
// when an earlier step failed.
bool syncAndClose(int fd, bool ok, int& error)
{
    if (ok && fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    return ok;
}

// Rewrites an existing file through its own inode: the room for the new bytes
// is taken first, so a full disk refuses the save while the old contents are
// still whole; then write over them, cut to length, fsync.
bool writeInPlace(const std::string& target, const std::string& bytes, int& error)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const auto size = static_cast<off_t>(bytes.size());
    // A file system that cannot reserve room (some network ones) is written
    // as before, without that safeguard.
    if (size > 0 && fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        error = errno;
        close(fd);
        return false;
    }
    bool ok = writeAll(fd, bytes, error);
    if (ok && ftruncate(fd, size) != 0) {
        error = errno;
        ok = false;
    }
    return syncAndClose(fd, ok, error);
}

// A pipe or a character device (/dev/null, a terminal) takes the bytes as a
// stream; a pipe nobody reads fails at once (ENXIO) rather than hanging.
bool writeToStream(const std::string& target, const std::string& bytes, int& error)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (!ok)
        error = errno;
    ok = ok && writeAll(fd, bytes, error);
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    return ok;
}

}  // namespace

PathKind pathKind(const std::string& path, bool followLinks)
{
    if (path.empty())
        return PathKind::Missing;
    struct stat st {};
    if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> readFileBytes(const std::string& path, std::string* errorText)
{
    if (path.empty()) {
        setError(errorText, ENOENT);
        return std::nullopt;
    }
    // O_NONBLOCK keeps a FIFO from hanging the open; it is refused below anyway.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        setError(errorText, errno);
        return std::nullopt;
    }
    struct stat st {};
    int statError = 0;
    if (fstat(fd, &st) != 0)
        statError = errno;
    else if (S_ISDIR(st.st_mode))
        statError = EISDIR;
    else if (!S_ISREG(st.st_mode))
        statError = EINVAL;  // devices and pipes could block or never end
    if (statError != 0) {
        const int error = statError;
        close(fd);
        setError(errorText, error);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            close(fd);
            setError(errorText, error);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return bytes;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText)
{
    if (path.empty()) {
        setError(errorText, ENOENT);
        return false;
    }
    int error = 0;
    // A rename would put a plain file in place of a pipe or a device. Asked
    // before the links are followed by hand: /dev/stdout ends in a link that
    // names a pipe, not a path, which only the system follows.
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && (S_ISFIFO(named.st_mode) || S_ISCHR(named.st_mode))) {
        if (writeToStream(path, bytes, error))
            return true;
        setError(errorText, error);
        return false;
    }
    std::string target;
    if (!resolveLinks(path, target, error)) {
        setError(errorText, error);
        return false;
    }

    mode_t mode = 0666 & ~currentUmask();
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            setError(errorText, EISDIR);
            return false;
        }
        // The rename would replace a file that the user may not write (a
        // read-only file): refuse, as writing it in place would.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            setError(errorText, errno);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            setError(errorText, EINVAL);  // a disk or a socket: never a place for these files
            return false;
        }
        mode = st.st_mode & 07777;
        // A rename would give this name a new inode and leave the file's other
        // names with the old contents: a file with hard links is rewritten in
        // place, without the atomic replacement.
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            if (writeInPlace(target, bytes, error))
                return true;
            setError(errorText, error);
            return false;
        }
    }

    // The name part is shortened so that the temporary name stays within NAME_MAX.
    std::string temp = withTrailingSeparator(folderOf(target)) + "." +
                       fileNamePart(target).substr(0, 100) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        // A writable file in a folder the user may not write (a shared
        // program folder): no temporary file can be made beside it, so the
        // file is rewritten in place. This one path gives up atomicity: a
        // failure while writing can leave the file cut short. Refusing would
        // leave the user no way to save at all, where the shell's
        // `echo new > file` works.
        if ((error == EACCES || error == EPERM) && S_ISREG(st.st_mode) && writeInPlace(target, bytes, error))
            return true;
        setError(errorText, error);
        return false;
    }
    bool ok = writeAll(fd, bytes, error);
    if (ok && fchmod(fd, mode) != 0) {
        error = errno;
        ok = false;
    }
    ok = syncAndClose(fd, ok, error);
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        setError(errorText, error);
        return false;
    }
    // Make the rename itself durable; a failure here no longer risks the data.
    const int dir = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool makeFolders(const std::string& folder, std::string* errorText)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        setError(errorText, ENOTDIR);
        return false;
    }
    if (errno != ENOENT) {
        setError(errorText, errno);
        return false;
    }
    const std::string parent = folderOf(path);
    if (parent != path && !makeFolders(parent, errorText))
        return false;
    // Another process may have made it in between.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        setError(errorText, errno);
        return false;
    }
    return true;
}

bool removeFile(const std::string& path, std::string* errorText)
{
    if (unlink(path.c_str()) == 0)
        return true;
    setError(errorText, errno);
    return false;
}

}  // namespace nuvelka
