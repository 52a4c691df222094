#pragma once
// Reads the winning numbers out of an announcement text as users copy it from
// the official page, a newspaper site or the news.
#include <string>
#include <string_view>
#include <vector>

#include "set_draft.h"

namespace nuvelka {

struct AnnouncementImport {
    SetDraft set;                       // what was read; grades empty when none was found
    std::vector<std::string> problems;  // one user-facing line per thing that could not be read
};

// text is UTF-8. drawYear completes dates given without a year ("7月21日まで");
// 0 when unknown (such a date is then reported, not guessed).
AnnouncementImport parseAnnouncement(std::string_view text, int drawYear);

}  // namespace nuvelka
