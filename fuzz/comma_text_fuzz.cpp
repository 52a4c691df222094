// The comma text splitter: outside quotes a line never holds a blank or comma.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "details_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    const auto lines = nuvelka::splitCommaText(value);
    if (value.find('"') == std::string::npos) {
        for (const std::string& line : lines)
            for (unsigned char c : line)
                if ((c >= 1 && c <= 32) || c == ',')
                    std::abort();
    }
    return 0;
}
