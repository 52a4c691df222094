/*
 * Fills the libxml2 function table once from the functions linked into the program, and hands out
 * the same table on every call.
 */
#include "libxml2_functions.h"

namespace nuvelka {

const LibXml2Functions* libxml2()
{
    static const LibXml2Functions functions = [] {
        LibXml2Functions linked;
        linked.initParser = &xmlInitParser;
        linked.setGenericErrorFunc = &xmlSetGenericErrorFunc;
        linked.setStructuredErrorFunc = &xmlSetStructuredErrorFunc;
        linked.readMemory = &htmlReadMemory;
        linked.getProp = &xmlGetProp;
        linked.freeDoc = &xmlFreeDoc;
        linked.free = &xmlFree;
        return linked;
    }();
    return &functions;
}

}  // namespace nuvelka
