#pragma once
// The set editor's rows as the user typed them, turned into a set draft or
// into the one problem that stops a save, and the editor's own texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "announcement_parser.h"
#include "set_draft.h"

namespace nuvelka {

// One grade row of the editor: name ("" = the fixed label), the numbers field
// and the prize lines separated by '\n'.
struct GradeRowText {
    std::string name;
    std::string numbers;
    std::string prize;
    bool operator==(const GradeRowText&) const = default;
};

struct SetFormResult {
    SetDraft draft;
    std::string problem;  // "" when the draft can be saved
};

// Checks the rows in order: a row with any text is a grade and needs one to
// five numbers of one to six digits; grade 1 must be there; a blank row
// before a used one would leave a gap and is refused rather than closed up,
// which would quietly give the later grades other labels.
SetFormResult setDraftFromRows(const std::vector<GradeRowText>& rows, const std::string& date);

// Saves `edited` as the set file target, making its folder when missing.
// With a source (the set file that the editor showed as `shown`, which may
// lie elsewhere or have another name), target becomes a copy of source's
// lines with only what the edit changed written (editedSetFileBytes): a
// rename or a user's copy of a shipped set carries every line over. Without
// one, or when source has gone, `edited` is written into target's own lines
// (writeSetDraft). A target whose bytes would not change is not written.
// False with errorMessage (the text to show) on failure.
bool saveSetDraftAs(const std::string& target, const std::string& source, const SetDraft& shown,
                    const SetDraft& edited, std::string* errorMessage);

// The rows that show a draft (numbers separated by one blank).
std::vector<GradeRowText> rowsFromSetDraft(const SetDraft& draft);

// The year a set name starts with ("2027年(令和9年)" and "令和9年" give 2027),
// else fallback.
int drawYearOfName(std::string_view name, int fallback);


// "注意: この発表は2026年用です（作成中の当選番号は2027年用）。" when the
// text names a draw other than expectedYear (0: none expected), else "".
std::string otherDrawWarning(const AnnouncementImport& result, int expectedYear);

// The name a set takes when an import fills it: a name that starts with
// another draw's year than the one the text names becomes that draw's usual
// name, so that saving makes a set of its own instead of putting one year's
// numbers under another year's name; nullopt keeps the name.
std::optional<std::string> nameForImportedDraw(std::string_view name, const AnnouncementImport& result);

// What an import read and what it could not read, as lines for the import box.
// expectedYear: the draw the set being made is for (from its name), 0 for
// none; a text that names another draw says so first, as numbers of the
// wrong year would check every postcard wrongly.
std::string importSummary(const AnnouncementImport& result, int expectedYear = 0);

namespace set_form_messages {
std::string duplicateNumbersQuestion(const std::vector<std::string>& numbers);
std::string overwriteQuestion(std::string_view name);
std::string deleteQuestion(std::string_view name);
std::string cannotDeleteShipped(std::string_view name);
std::string trashRefusedQuestion(std::string_view name, std::string_view reason);
std::string cannotDelete(std::string_view name, std::string_view reason);
inline constexpr std::string_view kUnsavedQuestion = "内容は変更されています。変更を保存しますか？";
}  // namespace set_form_messages

}  // namespace nuvelka
