// Pages and browser copies: whatever the markup, the text it gives is UTF-8
// and what the reader takes from it never holds a number of one digit or a
// grade whose numbers differ in length.
#include <cstdint>
#include <string>

#include "announcement_parser.h"
#include "fuzz_require.h"
#include "html_announcement.h"
#include "text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = nuvelka::announcementTextFromHtml(nuvelka::decodeHtmlDocument(bytes));
    require(nuvelka::isValidUtf8(text));
    require(text.empty() || text.back() == '\n');
    const nuvelka::AnnouncementImport result = nuvelka::parseAnnouncement(text, 2026);
    for (const nuvelka::SetGrade& grade : result.set.grades) {
        for (const std::string& number : grade.numbers)
            require(number.size() > 1 && number.size() == grade.numbers.front().size());
    }
    for (const nuvelka::NumberEvidence& piece : result.evidence)
        require(piece.begin < piece.end && piece.end <= text.size());
    return 0;
}
