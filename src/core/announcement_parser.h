#pragma once
// Reads the winning numbers out of an announcement text as users copy it from
// the official page, a newspaper site or the news.
#include <string>
#include <string_view>
#include <vector>

#include "set_draft.h"

namespace nuvelka {

// Where a number-like piece of the text went, so the import box can show the
// user which digits were taken and why others were not.
struct NumberEvidence {
    std::size_t begin = 0;    // byte offsets into the text given to parseAnnouncement
    std::size_t end = 0;
    bool taken = false;       // true: it is one of the set's numbers
    int grade = 0;            // 1-based index into set.grades when taken, else 0
    std::string reason;       // why it was refused (user-facing); "" when taken
};

struct AnnouncementImport {
    SetDraft set;                        // what was read; grades empty when none was found
    std::vector<std::string> problems;   // one user-facing line per thing that could not be read
    int drawYear = 0;                    // the year the text names ("令和8年用"), else the argument
    bool drawYearFromText = false;       // drawYear is the text's own
    std::vector<NumberEvidence> evidence;  // in text order; a spaced number may span several pieces
};

// text is UTF-8. Dates given without a year ("7月21日まで") take the year of
// the period's start, else the draw year the text names ("令和8年用"), else
// drawYear; 0 when unknown (such a date is then reported, not guessed).
// Grades come in the order 1等, 2等, ... and then named ones ("特別賞") in
// the order of the text; a grade whose position is not its own number keeps
// its label as its name.
AnnouncementImport parseAnnouncement(std::string_view text, int drawYear);

}  // namespace nuvelka
