#include "command_environment.h"

#include <sys/stat.h>

namespace nuvelka {

std::vector<std::string> commandArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

}  // namespace nuvelka
