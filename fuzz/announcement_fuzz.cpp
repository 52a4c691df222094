// The announcement import: whatever the text, what it gives can be saved as a
// set as it stands, or it says why nothing was found.
#include <cstdint>
#include <string>

#include "announcement_parser.h"
#include "fuzz_require.h"
#include "set_draft.h"
#include "text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nuvelka::AnnouncementImport result = nuvelka::parseAnnouncement(text, 2026);
    const nuvelka::SetDraft& set = result.set;
    if (set.grades.empty()) {
        require(!result.problems.empty());
    } else {
        require(!nuvelka::setDraftProblem(set).has_value());
    }
    require(set.date.empty() || nuvelka::parseDeadline(set.date).has_value());
    for (const nuvelka::SetGrade& grade : set.grades) {
        require(nuvelka::isValidUtf8(grade.name));
        for (const std::string& line : grade.prizeLines)
            require(nuvelka::isValidUtf8(line) && line.find_first_of("\r\n") == std::string::npos && !line.empty());
    }
    for (const std::string& problem : result.problems)
        require(nuvelka::isValidUtf8(problem));
    return 0;
}
