// The announcement import: whatever the text, what it gives can be saved as a
// set as it stands, or it says why nothing was found; no grade holds a number
// it should not, and every piece of evidence points into the text.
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
        // A one-digit number would make every tenth card win; numbers of
        // different lengths in one grade are a misread.
        for (const std::string& number : grade.numbers)
            require(number.size() >= 2 && number.size() == grade.numbers.front().size());
        for (const std::string& line : grade.prizeLines)
            require(nuvelka::isValidUtf8(line) && line.find_first_of("\r\n") == std::string::npos && !line.empty());
    }
    for (const std::string& problem : result.problems)
        require(nuvelka::isValidUtf8(problem));
    // Evidence points into the text, in order, and a taken piece names a grade of the set.
    std::size_t previous = 0;
    for (const nuvelka::NumberEvidence& evidence : result.evidence) {
        require(evidence.begin <= evidence.end && evidence.end <= text.size() && evidence.begin >= previous);
        previous = evidence.begin;
        require(evidence.taken ? evidence.grade >= 1 && static_cast<std::size_t>(evidence.grade) <= set.grades.size() &&
                                     evidence.reason.empty()
                               : evidence.grade == 0 && !evidence.reason.empty() && nuvelka::isValidUtf8(evidence.reason));
    }
    return 0;
}
