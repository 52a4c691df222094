#pragma once
// The system's description of the failures the tests provoke, as the file
// functions report them: the C library's texts on Linux, the system's own
// messages (in the user's language) on Windows.
#include <string>

#ifdef _WIN32
#include "windows/system_error.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace nuvelka::testing {

enum class Failure {
    MissingFile,    // a file that does not exist
    MissingFolder,  // a file in a folder that does not exist
    Folder,         // a folder where a file is wanted
};

inline std::string reasonFor(Failure failure)
{
#ifdef _WIN32
    switch (failure) {
    case Failure::MissingFile:
        return systemErrorText(ERROR_FILE_NOT_FOUND);
    case Failure::MissingFolder:
        return systemErrorText(ERROR_PATH_NOT_FOUND);
    case Failure::Folder:
        return systemErrorText(ERROR_ACCESS_DENIED);
    }
    return {};
#else
    return std::strerror(failure == Failure::Folder ? EISDIR : ENOENT);
#endif
}

}  // namespace nuvelka::testing
