// The path text helpers of file_io.h. Paths are UTF-8 inside the program, so
// a 0x5C byte is always a backslash, never half of a CP932 character.
#include "file_io.h"

namespace nuvelka {

namespace {

// Windows takes '\' as well as '/'; paths typed by the user have it.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

}  // namespace

std::string withTrailingSeparator(const std::string& folder)
{
    if (folder.empty() || folder.find_last_of(kSeparators) == folder.size() - 1)
        return folder;
    return folder + '/';
}

std::string fileNamePart(const std::string& path)
{
    const auto slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return path.substr(0, 1);
    return path.substr(0, slash);
}

}  // namespace nuvelka
