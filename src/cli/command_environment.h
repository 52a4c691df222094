#pragma once
// What the command takes from the system it runs on: its arguments as UTF-8,
// its own folder, the user's folders, and standard streams that carry the
// program's bytes unchanged.
#include <string>
#include <vector>

namespace nuvelka {

// Also sets up the standard streams; call once, first thing in main.
std::vector<std::string> commandArguments(int argc, char** argv);

// The executable's folder, ending in '/'.
std::string commandProgramFolder();

// The folders for the user's settings and sets (see resolveInstallationPaths).
std::string userConfigHome();
std::string userDataHome();

// True when both paths name one existing file, also through links.
bool isSameFile(const std::string& a, const std::string& b);

}  // namespace nuvelka
