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

// The draft that a set file's bytes read as.
SetDraft setDraftFromBytes(std::string bytes);

// A set file's bytes after an edit that turned `shown` (the draft read from
// base, as the user saw it) into `edited`. Only the parts that the edit
// changed are written: the date, a grade's numbers, its name, its prize
// lines; a part left alone keeps its bytes, even where its text would read
// differently once rewritten. Numbers and grades the user removed lose their
// keys; a key that an added number or grade would newly bring into reading
// (one that lay beyond an empty number or a missing grade) is removed, so
// that the file reads as edited. Every other line, comment, key and section
// stays byte for byte, as do the encoding and the line ends; new lines end
// as the file's lines do.
std::string editedSetFileBytes(std::string base, const SetDraft& shown, const SetDraft& edited);

// editedSetFileBytes over existingBytes ("" for a new file), with the draft
// read from them as the starting point.
std::string setDraftFileBytes(const SetDraft& draft, std::string existingBytes);

// Writes the draft into the set file at path (created when missing) as
// setDraftFileBytes does; a file that would not change is not written.
// Atomic, CP932 unless a text needs UTF-8. False with errorMessage (the
// user-facing text) on failure.
bool writeSetDraft(const std::string& path, const SetDraft& draft, std::string* errorMessage);

// A new file's content for the draft as UTF-8 text with LF line ends, for
// showing it (the command line's import prints this).
std::string setDraftText(const SetDraft& draft);

// Why the draft cannot be saved as a set (grade 1 without numbers, a grade
// without numbers, more than five numbers or six grades, a number that is not
// 1..6 ASCII digits or is "0", which the file reads as absent), as the text
// to show; nullopt when it can.
std::optional<std::string> setDraftProblem(const SetDraft& draft);

// The set listed in setFolders (its file name bytes) whose name, as the set
// selector shows it, equals `name` exactly, else one that equals it when
// ASCII letter case is ignored, as the lookup of a set by name compares;
// nullopt when there is none. The folders are listed now, not remembered.
std::optional<std::string> existingSetNamed(const std::vector<std::string>& setFolders, std::string_view name);

// The error for a name that differs from an existing set's only in letter case.
std::string letterCaseClash(std::string_view name, std::string_view existing);

// Saves the draft as the new set `name` in folder (created with its parents
// when missing) and gives the file's path; nullopt with errorMessage when the
// name is not usable, or a set of that name, in any letter case, is already
// in folder or in one of setFolders, or writing fails. An existing set is
// edited with writeSetDraft instead.
std::optional<std::string> saveNewSet(const std::string& folder, const std::vector<std::string>& setFolders,
                                      const std::string& name, const SetDraft& draft, std::string* errorMessage);

// Why a set name cannot be used (empty, "/", a control character, a leading
// ".", more than 100 bytes), as the text to show; nullopt when it is fine.
std::optional<std::string> setNameProblem(std::string_view name);

// The usual name of a draw's set: "YYYY年(令和N年)".
std::string setNameForYear(int year);

// "YYYY年(令和N年)" for the year after the newest year found in the names, or
// currentYear when that is later.
std::string proposeSetName(const std::vector<std::string>& existingNames, int currentYear);

// The latest draw year ("YYYY年" anywhere) in a set name, 0 when none.
int drawYearIn(std::string_view name);

// The set to choose when the chosen one has gone: the one of the latest draw
// year (file name bytes, decoded), the first listed of equals, the first
// listed when no name has a year; -1 for an empty list.
int newestSet(const std::vector<std::string>& names);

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
