#pragma once
// The libxml2 functions the HTML reader calls. On Linux the library is loaded
// when the first page is read, so that a program that never reads one does
// not map it (and bind its symbols) at every start; the Windows build links
// its own static copy.
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace nuvelka {

struct LibXml2Functions {
    decltype(&xmlInitParser) initParser = nullptr;
    decltype(&xmlSetGenericErrorFunc) setGenericErrorFunc = nullptr;
    decltype(&xmlSetStructuredErrorFunc) setStructuredErrorFunc = nullptr;
    decltype(&htmlReadMemory) readMemory = nullptr;
    decltype(&xmlGetProp) getProp = nullptr;
    decltype(&xmlFreeDoc) freeDoc = nullptr;
    // xmlFree is a variable holding the library's deallocator.
    xmlFreeFunc* free = nullptr;
};

// nullptr when the library or one of its functions cannot be had.
const LibXml2Functions* libxml2();

}  // namespace nuvelka
