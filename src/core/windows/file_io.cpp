/*
 * Windows versions of the program's file functions: what kind of thing a path names, folder
 * listings, file identity, whole-file reading, atomic writing, folder creation and removal. Paths
 * come in as '/'-separated UTF-8 and pass through widePath before each API call. Failures reach
 * the caller as the system's text for the Windows error code, through an error-text pointer that
 * may be null. Handle closes its HANDLE when it goes out of scope, so early returns leak nothing.
 * writeFileAtomically writes a temporary file from createTemporary through writeAll and
 * flushAndClose, then swaps it in, and falls back to writeInPlace when the folder refuses new
 * files.
 */
#include "file_io.h"

#include <windows.h>

#include "system_error.h"
#include "wide_text.h"

namespace nuvelka {

namespace {

// A null errorText means the caller only wants success or failure, so the code is dropped.
void setError(std::string* errorText, DWORD code)
{
    if (errorText)
        *errorText = systemErrorText(code);
}

// Sole owner of one HANDLE, with INVALID_HANDLE_VALUE meaning none; copying and move assignment
// are deleted, so only one object ever closes a given handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    // The source is emptied through release, so its destructor later closes nothing.
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;

    // Gives up ownership without closing; whoever takes the handle must close it.
    HANDLE release()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Returns CloseHandle's result so flushAndClose can report a failed close; resetting handle_
    // makes a second call, such as the destructor's, a no-op that returns true.
    bool close()
    {
        if (!valid())
            return true;
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

bool writeAll(HANDLE file, const std::string& bytes, DWORD& error)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // WriteFile takes a DWORD count, so at most 1 GiB goes per call; a 3 GiB string takes
        // three calls.
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        // WriteFile may report fewer bytes than asked, so the loop advances by what was written
        // and asks again for the rest.
        data += written;
        left -= written;
    }
    return true;
}

// Makes what was written durable and closes the file; ok is false (with error
// set) when an earlier step failed.
bool flushAndClose(Handle& file, bool ok, DWORD& error)
{
    // Once ok is false the flush is skipped, so error keeps the code of the first failure.
    if (ok && !FlushFileBuffers(file.get())) {
        error = GetLastError();
        ok = false;
    }
    // The file is closed in every case; a failed close sets error only when nothing failed before.
    if (!file.close() && ok) {
        error = GetLastError();
        ok = false;
    }
    return ok;
}

// Sets the file's end at size; growing it takes the room on the disk.
bool setFileSize(HANDLE file, std::size_t size, DWORD& error)
{
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        error = GetLastError();
        return false;
    }
    return true;
}

// The room for the new bytes is taken first, so a full disk refuses the save
// while the old contents are still whole; then write over them and cut to length.
bool writeInPlace(const std::wstring& target, const std::string& bytes, DWORD& error)
{
    Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = GetLastError();
        return false;
    }
    LARGE_INTEGER oldSize{};
    if (!GetFileSizeEx(file.get(), &oldSize)) {
        error = GetLastError();
        return false;
    }
    // Grows the file only when the new contents are longer: with 100 old bytes and 300 new ones,
    // the file is extended to 300 before any byte is overwritten.
    if (static_cast<ULONGLONG>(oldSize.QuadPart) < bytes.size() && !setFileSize(file.get(), bytes.size(), error))
        return false;
    LARGE_INTEGER start{};
    // setFileSize leaves the pointer at the end, so it is moved back to the start before writing.
    bool ok = SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) != 0;
    if (!ok)
        error = GetLastError();
    // The final setFileSize cuts off the old tail: 300 old bytes overwritten by 100 new ones end
    // at 100.
    ok = ok && writeAll(file.get(), bytes, error) && setFileSize(file.get(), bytes.size(), error);
    return flushAndClose(file, ok, error);
}

// A new file beside the target with a name no one else uses.
Handle createTemporary(const std::string& target, std::wstring& name, DWORD& error)
{
    // The name is the target's folder, a dot, at most the first 100 bytes of its file name, a dot
    // and six random characters; in the same folder, the final replace or move stays on the
    // target's volume.
    const std::string stem = withTrailingSeparator(folderOf(target)) + "." + fileNamePart(target).substr(0, 100) + ".";
    // The counter changes on every attempt, so names made within the same tick still differ.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long seed = GetTickCount64() * 6364136223846793005ull + GetCurrentProcessId() * 1442695040888963407ull +
                                  ++counter * 2862933555777941757ull;
        std::string suffix;
        // Six base-36 digits taken from the low end of the seed.
        for (int i = 0; i < 6; ++i) {
            suffix += "abcdefghijklmnopqrstuvwxyz0123456789"[seed % 36];
            seed /= 36;
        }
        name = widePath(stem + suffix);
        // CREATE_NEW fails when the name exists, so an existing file is never opened; share mode 0
        // keeps others out while it is written.
        Handle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return file;
        error = GetLastError();
        // Only a name clash earns another try, up to 100; any other error, such as access denied,
        // ends the search with error set for the caller.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    // An invalid Handle tells the caller it failed; error holds the last code.
    return Handle(INVALID_HANDLE_VALUE);
}

}  // namespace

PathKind pathKind(const std::string& path, bool followLinks)
{
    if (path.empty())
        return PathKind::Missing;
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Absence gives Missing; any other failure to read the attributes, such as access denied,
    // gives Unknown.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                                : PathKind::Unknown;
    }
    // Opening a link resolves it to its target; access 0 asks for attributes only, and
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder.
    if (followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A link: what it points to decides, or Missing when that is gone.
        Handle target(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info {};
        if (!target.valid() || !GetFileInformationByHandle(target.get(), &info))
            return PathKind::Missing;
        return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    // Devices are Other, so readFileBytes refuses them before opening.
    return (attributes & FILE_ATTRIBUTE_DEVICE) ? PathKind::Other : PathKind::File;
}

// Names of every entry but "." and "..", in the order FindNextFileW gives them; an empty string
// means the current folder, and a folder that cannot be listed gives an empty list.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry {};
    const std::wstring pattern = widePath(withTrailingSeparator(folder.empty() ? std::string(".") : folder) + "*");
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(fromWide(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// Same file means the same volume serial and file index, so two spellings of one path, or a link
// and its target, compare equal; a path that cannot be opened gives false.
bool isSameFile(const std::string& a, const std::string& b)
{
    auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE file = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    return identity(a, first) && identity(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool fileExists(const std::string& path)
{
    return pathKind(path) == PathKind::File;
}

std::optional<std::string> readFileBytes(const std::string& path, std::string* errorText)
{
    switch (pathKind(path)) {
    case PathKind::Missing:
        setError(errorText, ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    case PathKind::Folder:
        setError(errorText, ERROR_ACCESS_DENIED);  // what opening a folder as a file gives
        return std::nullopt;
    case PathKind::Other:
        setError(errorText, ERROR_NOT_SUPPORTED);  // devices could block or never end
        return std::nullopt;
    default:
        break;
    }
    Handle file(CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        setError(errorText, GetLastError());
        return std::nullopt;
    }
    // A second check on the open handle: anything that is not a disk file, such as a pipe, is
    // refused even if pathKind called it a File.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        setError(errorText, ERROR_NOT_SUPPORTED);
        return std::nullopt;
    }
    std::string bytes;
    LARGE_INTEGER size {};
    // The size only reserves memory; the loop reads until ReadFile returns 0 bytes, so a file
    // whose size changes while it is read still yields what was there.
    if (GetFileSizeEx(file.get(), &size))
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            setError(errorText, GetLastError());
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// Refuses an empty path, a folder and a read-only target before touching anything, then writes a
// temporary and swaps it in; on any later failure the temporary is deleted and the target keeps
// its old contents.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText)
{
    if (path.empty()) {
        setError(errorText, ERROR_FILE_NOT_FOUND);
        return false;
    }
    const std::wstring target = widePath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        setError(errorText, ERROR_ACCESS_DENIED);  // what opening a folder as a file gives
        return false;
    }
    // Replacing a read-only file would overrule the user's choice.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        setError(errorText, ERROR_ACCESS_DENIED);
        return false;
    }

    DWORD error = 0;
    std::wstring temp;
    DWORD createError = 0;
    Handle file = createTemporary(path, temp, createError);
    if (!file.valid()) {
        error = createError;
        // A writable file in a folder the user may not write: rewritten in
        // place, which gives up atomicity but still lets the user save.
        if (createError == ERROR_ACCESS_DENIED && exists && writeInPlace(target, bytes, error))
            return true;
        setError(errorText, error);
        return false;
    }
    // writeAll's result is passed as ok, so the temporary is still closed after a failed write and
    // the DeleteFileW below can remove it.
    bool ok = flushAndClose(file, writeAll(file.get(), bytes, error), error);
    if (ok) {
        // ReplaceFileW keeps the target's identity (creation time, security,
        // streams); where it cannot be used, a plain move over it.
        const bool replaced = exists && ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!replaced &&
            !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            ok = false;
        }
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        setError(errorText, error);
        return false;
    }
    return true;
}

// Trailing separators are stripped but one character kept, so "/" stays "/". Parents are made
// first by recursion: with only "a" present, "a/b/c/" makes "a/b", then "a/b/c".
bool makeFolders(const std::string& folder, std::string* errorText)
{
    std::string path = folder;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    switch (pathKind(path)) {
    case PathKind::Folder:
        return true;
    case PathKind::Missing:
        break;
    case PathKind::Unknown:
        setError(errorText, ERROR_ACCESS_DENIED);
        return false;
    default:
        // Something that is there but is no folder cannot become one.
        setError(errorText, ERROR_DIRECTORY);
        return false;
    }
    const std::string parent = folderOf(path);
    // The recursion stops at a root, where folderOf returns the path itself, or at ".".
    if (parent != path && parent != "." && !makeFolders(parent, errorText))
        return false;
    // Another process may have made it in between.
    if (!CreateDirectoryW(widePath(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        setError(errorText, GetLastError());
        return false;
    }
    return true;
}

// No kind check: DeleteFileW's own error, such as access denied for a folder, is reported.
bool removeFile(const std::string& path, std::string* errorText)
{
    if (DeleteFileW(widePath(path).c_str()))
        return true;
    setError(errorText, GetLastError());
    return false;
}

}  // namespace nuvelka
