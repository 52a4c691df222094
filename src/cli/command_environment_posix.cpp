/*
 * Copies every argument, program name included, and leaves the standard streams as they are.
 */
#include "command_environment.h"

namespace nuvelka {

std::vector<std::string> commandArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace nuvelka
