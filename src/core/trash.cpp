#include "trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nuvelka {

namespace {

constexpr int kMaxNameTries = 10000;

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The device of path, or of its nearest existing parent: a home trash not
// made yet will lie there.
bool deviceOf(std::string path, dev_t& device)
{
    struct stat st {};
    while (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT || path == "/")
            return false;
        path = parentOf(path);
    }
    device = st.st_dev;
    return true;
}

// Makes folder and whatever of its parents is missing, private to the user,
// as the base-directory rules ask for folders made under the data home.
bool makePrivateFolders(const std::string& folder, std::string* reason)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat st {};
        if (mkdir(part.c_str(), 0700) != 0) {
            if (errno != EEXIST || stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                *reason = part + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
                return false;
            }
        }
        if (end == std::string::npos)
            return true;
    }
}

// A trash folder at the top of a file system must be the user's own real
// folder, not a link that could lead the file anywhere.
bool isOwnFolder(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

std::string topDirectoryOf(const std::string& folder, dev_t device)
{
    std::string top = folder;
    while (top != "/") {
        struct stat st {};
        const std::string parent = parentOf(top);
        if (stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

}  // namespace

bool trashFolderAtTop(const std::string& top, std::string& trash, std::string* reason)
{
    std::string ignored;
    if (!reason)
        reason = &ignored;
    const std::string uid = std::to_string(getuid());
    const std::string shared = joined(top, ".Trash");
    struct stat st {};
    // An administrator's shared trash counts only as a real folder with the sticky bit.
    if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid;
        if ((mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && isOwnFolder(own)) {
            trash = own;
            return true;
        }
    }
    const std::string own = joined(top, ".Trash-" + uid);
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        *reason = own + ": " + std::strerror(errno);
        return false;
    }
    if (!isOwnFolder(own)) {
        *reason = own + ": " + std::strerror(EPERM);
        return false;
    }
    trash = own;
    return true;
}

namespace {

std::string candidateName(const std::string& name, int attempt)
{
    if (attempt == 1)
        return name;
    const std::size_t dot = name.rfind('.');
    const std::string number = "." + std::to_string(attempt);
    if (dot == std::string::npos || dot == 0)
        return name + number;
    return name.substr(0, dot) + number + name.substr(dot);
}

std::string deletionDate(std::time_t now)
{
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string trashInfoPath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        const bool plain = alphanumeric || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

bool moveToTrash(const std::string& path, const std::string& dataHome, std::time_t now, std::string* reason)
{
    std::string ignored;
    std::string& why = reason ? *reason : ignored;
    auto failed = [&why](const std::string& what, int error) {
        why = what + ": " + std::strerror(error);
        return false;
    };
    struct stat file {};
    if (lstat(path.c_str(), &file) != 0)
        return failed(path, errno);
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    char* resolved = realpath(path.find('/') == std::string::npos ? "." : parentOf(path).c_str(), nullptr);
    if (!resolved)
        return failed(path, errno);
    const std::string folder = resolved;
    std::free(resolved);
    const std::string absolute = joined(folder, name);

    // The home trash takes files of its own file system; a move elsewhere
    // would be a copy, and a trash is no place for half a copy.
    std::string trash;
    std::string infoPath;
    // Without a data home there is no home trash; a relative one would put
    // the trash into whatever folder the program was started from.
    const std::string home = withoutTrailingSlashes(dataHome);
    if (home.empty() || home.front() != '/')
        return failed(dataHome.empty() ? std::string("XDG_DATA_HOME") : dataHome, ENOENT);
    dev_t homeDevice {};
    if (!deviceOf(joined(home, "Trash"), homeDevice))
        return failed(home, errno);
    if (homeDevice == file.st_dev) {
        trash = joined(home, "Trash");
        if (!makePrivateFolders(trash, &why))
            return false;
        infoPath = absolute;
    } else {
        const std::string top = topDirectoryOf(folder, file.st_dev);
        if (!trashFolderAtTop(top, trash, &why))
            return false;
        // Relative to the top, so that the entry still fits when the file
        // system is mounted elsewhere.
        infoPath = top == "/" ? absolute.substr(1) : absolute.substr(top.size() + 1);
    }
    const std::string files = trash + "/files";
    const std::string info = trash + "/info";
    for (const std::string& part : {files, info}) {
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return failed(part, errno);
    }

    const std::string content =
        "[Trash Info]\nPath=" + trashInfoPath(infoPath) + "\nDeletionDate=" + deletionDate(now) + "\n";
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        const std::string trashedName = candidateName(name, attempt);
        const std::string infoFile = info + "/" + trashedName + ".trashinfo";
        // The info file, made exclusively, claims the name.
        const int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failed(infoFile, errno);
        }
        const bool written = writeAll(fd, content);
        const int writeError = errno;
        close(fd);
        struct stat taken {};
        const std::string target = files + "/" + trashedName;
        if (written && lstat(target.c_str(), &taken) == 0) {
            unlink(infoFile.c_str());
            continue;
        }
        if (!written) {
            unlink(infoFile.c_str());
            return failed(infoFile, writeError);
        }
        if (rename(path.c_str(), target.c_str()) != 0) {
            const int renameError = errno;
            unlink(infoFile.c_str());
            return failed(path, renameError);
        }
        return true;
    }
    return failed(info, EEXIST);
}

}  // namespace nuvelka
