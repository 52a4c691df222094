// Load, save and load again gives the same entries, and the save's own check
// agrees; adding a name CP932 lacks re-encodes the file without losing any.
#include <cstdint>
#include <string>

#include "fuzz_require.h"
#include "name_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const nuvelka::NameList first = nuvelka::parseNameList(bytes);
    const std::string saved = nuvelka::serializeNameList(first.entries, first.encoding);
    const nuvelka::NameList second = nuvelka::parseNameList(saved);
    if (first.entries.empty()) {
        require(second.entries.size() == 1 && second.entries[0].text == "=");
        return 0;
    }
    require(second.entries.size() == first.entries.size());
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
        require(nuvelka::entryName(second.entries[i].text) == nuvelka::entryName(first.entries[i].text));
        require(nuvelka::entryNumber(second.entries[i].text) == nuvelka::entryNumber(first.entries[i].text));
    }
    require(nuvelka::nameListProblem(first.entries, saved).empty());
    // Written again unchanged: the bytes are stable after one round.
    require(nuvelka::serializeNameList(second.entries, second.encoding) == saved);

    std::vector<nuvelka::ListEntry> added = first.entries;
    added.push_back(nuvelka::ListEntry{"𠮷田=444444", std::nullopt});
    const std::string resaved = nuvelka::serializeNameList(added, first.encoding);
    require(nuvelka::nameListProblem(added, resaved).empty());
    return 0;
}
