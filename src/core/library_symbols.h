#pragma once
// Taking functions from a shared library loaded with dlopen when it is first
// needed (POSIX), so that a run that never needs it does not load it.
#include <dlfcn.h>

namespace nuvelka {

// Sets `symbol` to the library's symbol `name`; false when it has none.
template <typename Symbol>
bool resolveSymbol(void* library, const char* name, Symbol& symbol)
{
    symbol = reinterpret_cast<Symbol>(dlsym(library, name));
    return symbol != nullptr;
}

}  // namespace nuvelka
