/*
 * Runs the stages of reading an announcement in order: the text is normalised, tokenised and laid
 * out into lines and tables, then the draw year, grades and deadline are read. Each stage takes
 * the results of the ones before it, so the calls must keep this order.
 */
#include "announcement_parser.h"

#include "announcement_checks.h"
#include "announcement_deadline.h"
#include "announcement_draw.h"
#include "announcement_grades.h"
#include "announcement_layout.h"
#include "announcement_text.h"
#include "announcement_tokens.h"

namespace nuvelka {

AnnouncementImport parseAnnouncement(std::string_view text, int drawYear)
{
    const MappedText mapped = normaliseAnnouncement(text);
    const std::vector<Token> tokens = tokenize(mapped.text);
    const TextLayout layout = readLayout(mapped.text, tokens);
    const DrawContext draw(mapped.text, tokens, layout, drawYear);

    AnnouncementImport result;
    result.drawYear = draw.drawYear();
    result.drawYearFromText = draw.yearFromText();
    assembleGrades(readGrades(mapped, tokens, layout, draw), mapped, result);
    DeadlineRead deadline = readDeadline(mapped, tokens, draw);
    result.set.date = std::move(deadline.date);
    // The deadline's problems go after any that assembleGrades has already put in result.
    result.problems.insert(result.problems.end(), deadline.problems.begin(), deadline.problems.end());
    return result;
}

}  // namespace nuvelka
