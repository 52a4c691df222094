#include "libxml2_functions.h"

#include <dlfcn.h>

namespace nuvelka {

namespace {

template <typename Symbol>
bool resolve(void* library, const char* name, Symbol& symbol)
{
    symbol = reinterpret_cast<Symbol>(dlsym(library, name));
    return symbol != nullptr;
}

}  // namespace

const LibXml2Functions* libxml2()
{
    // Loaded once and kept: its parser state is global.
    static const LibXml2Functions* const loaded = []() -> const LibXml2Functions* {
        void* library = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static LibXml2Functions functions;
        if (resolve(library, "xmlInitParser", functions.initParser)
            && resolve(library, "xmlSetGenericErrorFunc", functions.setGenericErrorFunc)
            && resolve(library, "xmlSetStructuredErrorFunc", functions.setStructuredErrorFunc)
            && resolve(library, "htmlReadMemory", functions.readMemory)
            && resolve(library, "xmlGetProp", functions.getProp)
            && resolve(library, "xmlFreeDoc", functions.freeDoc)
            && resolve(library, "xmlFree", functions.free) && *functions.free)
            return &functions;
        dlclose(library);
        return nullptr;
    }();
    return loaded;
}

}  // namespace nuvelka
