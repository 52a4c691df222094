#pragma once
// A winning-number set as the set editor and the announcement import handle
// it: the grades with their names, numbers and prize lines, and the exchange
// deadline. Reading and writing go through the set file's INI, so every key
// that this model does not hold survives an edit byte for byte.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelka {

struct SetGrade {
    std::string name;                     // [N] Name=; "" = the fixed grade label
    std::vector<std::string> numbers;     // [N] 1=..5=, ASCII digits, 1..5 of them
    std::vector<std::string> prizeLines;  // [N] Text=, one item per line shown
    bool operator==(const SetGrade&) const = default;
};

struct SetDraft {
    std::string date;               // [info] date=, "YYYY年M月D日" or free text; "" = none
    std::vector<SetGrade> grades;   // grade 1, 2, ... in order, at most 6, no gaps
    bool operator==(const SetDraft&) const = default;
};

// The set file at path as a draft (a missing file gives an empty draft).
SetDraft readSetDraft(const std::string& path);

// Writes the draft into the set file at path (created when missing): the keys
// the draft holds are replaced, numbers and grades beyond the draft's are
// removed, every other line stays as it was. Atomic, CR LF, CP932 unless a
// text needs UTF-8. False with errorMessage (the user-facing text) on failure.
bool writeSetDraft(const std::string& path, const SetDraft& draft, std::string* errorMessage);

// The bytes of the set file that writeSetDraft would save over existingBytes
// ("" for a new file).
std::string setDraftFileBytes(const SetDraft& draft, std::string existingBytes);

// A new file's content for the draft as UTF-8 text with LF line ends, for
// showing it (the command line's import prints this).
std::string setDraftText(const SetDraft& draft);

// Why the draft cannot be saved as a set (grade 1 without numbers, a grade
// without numbers, more than five numbers or six grades, a number that is not
// 1..6 ASCII digits or is "0", which the file reads as absent), as the text
// to show; nullopt when it can.
std::optional<std::string> setDraftProblem(const SetDraft& draft);

// Saves the draft as the new set `name` in folder (created with its parents
// when missing) and gives the file's path; nullopt with errorMessage when the
// name is not usable, a set file of that name is already there, or writing
// fails. An existing set is edited with writeSetDraft instead.
std::optional<std::string> saveNewSet(const std::string& folder, const std::string& name, const SetDraft& draft,
                                      std::string* errorMessage);

// Why a set name cannot be used (empty, "/", a control character, a leading
// ".", more than 100 bytes), as the text to show; nullopt when it is fine.
std::optional<std::string> setNameProblem(std::string_view name);

// "YYYY年(令和N年)" for the year after the newest year found in the names, or
// currentYear when that is later.
std::string proposeSetName(const std::vector<std::string>& existingNames, int currentYear);

// The digits of a grade's number field: numbers separated by blanks, commas
// (half- or full-width) or "、"; full-width digits become ASCII. nullopt when
// the field holds anything else.
std::optional<std::vector<std::string>> parseNumberField(std::string_view text);

// "YYYY年M月D日" without leading zeros, and back (nullopt when it is not that form).
std::string formatDeadline(int year, int month, int day);
struct CalendarDate { int year = 0, month = 0, day = 0; };
std::optional<CalendarDate> parseDeadline(std::string_view text);

// Numbers that appear in more than one grade (the first grade wins them).
std::vector<std::string> numbersInSeveralGrades(const SetDraft& draft);

}  // namespace nuvelka
