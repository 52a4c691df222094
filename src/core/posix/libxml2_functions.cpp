/*
 * Opens the shared libxml2 library by name on the first call and resolves the functions the HTML
 * reader uses. Every later caller gets the same table, or the same nullptr.
 */
#include "libxml2_functions.h"

#include "library_symbols.h"

namespace nuvelka {

const LibXml2Functions* libxml2()
{
    // Loaded once and kept: its parser state is global.
    static const LibXml2Functions* const loaded = []() -> const LibXml2Functions* {
        void* library = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        // The table is static, so the returned pointer outlives the lambda. It is handed out only
        // when every symbol resolves and the xmlFree variable holds a deallocator.
        static LibXml2Functions functions;
        if (resolveSymbol(library, "xmlInitParser", functions.initParser)
            && resolveSymbol(library, "xmlSetGenericErrorFunc", functions.setGenericErrorFunc)
            && resolveSymbol(library, "xmlSetStructuredErrorFunc", functions.setStructuredErrorFunc)
            && resolveSymbol(library, "htmlReadMemory", functions.readMemory)
            && resolveSymbol(library, "xmlGetProp", functions.getProp)
            && resolveSymbol(library, "xmlFreeDoc", functions.freeDoc)
            && resolveSymbol(library, "xmlFree", functions.free) && *functions.free)
            return &functions;
        // After a failure the library is closed and nullptr is cached, so later calls do not try
        // to load it again.
        dlclose(library);
        return nullptr;
    }();
    return loaded;
}

}  // namespace nuvelka
