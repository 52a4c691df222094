#include "command_environment.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "wide_text.h"

namespace nuvelka {

std::vector<std::string> commandArguments(int, char**)
{
    // The texts are bytes, as on Linux: no newline translation either way,
    // and a console shows the output as UTF-8.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    // The arguments in UTF-16, so that names outside the system code page work.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(fromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}


}  // namespace nuvelka
