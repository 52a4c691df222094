#pragma once
// What the command takes from the system it runs on: its arguments as UTF-8
// and standard streams that carry the program's bytes unchanged. Its folders
// come from the one look-up in installation_paths.h.
#include <string>
#include <vector>

namespace nuvelka {

// Also sets up the standard streams; call once, first thing in main.
std::vector<std::string> commandArguments(int argc, char** argv);

}  // namespace nuvelka
