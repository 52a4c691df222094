/*
 * Turns the set editor's typed rows into a SetDraft, or into the first problem that stops a save,
 * and builds the texts that the editor and the import box show. setDraftFromRows checks the rows
 * in order and then applies the file's own limits through setDraftProblem; rowsFromSetDraft goes
 * back from a draft to rows. saveSetDraftAs writes through editedSetFileBytes when the source file
 * exists, so untouched lines keep their bytes, and through writeSetDraft otherwise. The year
 * helpers compare the draw year at the start of a set name with the year an announcement names, to
 * warn about a mismatch or to propose a new name.
 */
#include "set_form.h"

#include <algorithm>
#include <optional>

#include "file_io.h"
#include "winning_set.h"

namespace nuvelka {

namespace {

// Only the first six rows are ever read, so text typed in a seventh row is ignored rather than
// refused.
constexpr size_t kMaxGrades = 6;
constexpr size_t kMaxNumbers = 5;
constexpr size_t kMaxDigits = 6;

// True for empty text and for text made only of ASCII space, tab, CR, LF and the three-byte UTF-8
// ideographic space; the first other byte gives false.
bool isBlank(std::string_view text)
{
    constexpr std::string_view kIdeographicSpace = "\u3000";
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')
            ++i;
        else if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace)
            i += kIdeographicSpace.size();
        else
            return false;
    }
    return true;
}

bool rowIsBlank(const GradeRowText& row)
{
    return isBlank(row.name) && isBlank(row.numbers) && isBlank(row.prize);
}

std::string labelOf(const GradeRowText& row, int grade)
{
    return isBlank(row.name) ? gradeLabel(grade) : row.name;
}

// Splits at '\n' and drops a '\r' before it, so CRLF text gives the same lines. The loop runs
// while start <= size, so "a\n\n" first gives {"a", "", ""}; trailing blank lines are then
// removed, giving {"a"}. "" gives {}. Blank lines between other lines are kept.
std::vector<std::string> prizeLines(const std::string& prize)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= prize.size()) {
        size_t end = prize.find('\n', start);
        if (end == std::string::npos)
            end = prize.size();
        std::string line = prize.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    while (!lines.empty() && isBlank(lines.back()))
        lines.pop_back();
    return lines;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

}  // namespace

SetFormResult setDraftFromRows(const std::vector<GradeRowText>& rows, const std::string& date)
{
    SetFormResult result;
    result.draft.date = date;
    // Ends as the index one past the last non-blank row. Blank rows after it are dropped; a blank
    // row before it becomes a gap error. For example, rows [filled, blank, filled] give used = 3,
    // and row 2 is refused.
    size_t used = 0;
    for (size_t i = 0; i < rows.size() && i < kMaxGrades; ++i) {
        if (!rowIsBlank(rows[i]))
            used = i + 1;
    }
    // With every row blank, grade 1 is missing.
    if (used == 0) {
        result.problem = gradeLabel(1) + "の当選番号を入力してください。";
        return result;
    }
    for (size_t i = 0; i < used; ++i) {
        const GradeRowText& row = rows[i];
        const int grade = static_cast<int>(i) + 1;
        const std::string label = labelOf(row, grade);
        if (rowIsBlank(row)) {
            // A blank first row with later rows filled asks for grade 1's numbers rather than
            // reporting a gap.
            result.problem = i == 0 ? label + "の当選番号を入力してください。" : label + "が空いています。等級は上から順に、間を空けずに入力してください。";
            return result;
        }
        // nullopt means the field holds something besides digits and separators; an empty list
        // means it held only separators or blanks. Each case gets its own message.
        const std::optional<std::vector<std::string>> numbers = parseNumberField(row.numbers);
        if (!numbers) {
            result.problem = label + "の当選番号は、数字を空白か「,」で区切って入力してください。";
            return result;
        }
        if (numbers->empty()) {
            result.problem = label + "の当選番号を入力してください。";
            return result;
        }
        if (numbers->size() > kMaxNumbers) {
            result.problem = label + "の当選番号は5つまでです。";
            return result;
        }
        for (const std::string& number : *numbers) {
            // The length is checked here so that the message can name the number. setDraftProblem
            // still checks the rest, such as "0".
            if (number.size() > kMaxDigits) {
                result.problem = label + "の当選番号「" + number + "」は長すぎます（6けたまで）。";
                return result;
            }
        }
        SetGrade setGrade;
        // A name is kept exactly as typed, untrimmed; a blank name becomes "" so that the fixed
        // grade label is used.
        setGrade.name = isBlank(row.name) ? std::string() : row.name;
        setGrade.numbers = *numbers;
        setGrade.prizeLines = prizeLines(row.prize);
        result.draft.grades.push_back(std::move(setGrade));
    }
    // The file's own limits (a number "0" would read as absent).
    if (const std::optional<std::string> problem = setDraftProblem(result.draft))
        result.problem = *problem;
    return result;
}

bool saveSetDraftAs(const std::string& target, const std::string& source, const SetDraft& shown,
                    const SetDraft& edited, std::string* errorMessage)
{
    std::string error;
    const std::string folder = folderOf(target);
    // The folder is made first, and it stays even if the write below fails.
    if (!makeFolders(folder, &error)) {
        if (errorMessage)
            *errorMessage = "フォルダ \"" + folder + "\" を作成できません。" + error;
        return false;
    }
    // With no source, or a source that has gone, writeSetDraft works on target's own lines
    // instead.
    if (source.empty() || !fileExists(source))
        return writeSetDraft(target, edited, errorMessage);
    const std::optional<std::string> base = readFileBytes(source, &error);
    if (!base) {
        if (errorMessage)
            *errorMessage = "ファイル \"" + source + "\" を読み込めません。" + error;
        return false;
    }
    const std::string bytes = editedSetFileBytes(*base, shown, edited);
    // The write is skipped only when the file would overwrite itself with the same bytes. A
    // different target is always written, even with identical bytes, so a copy always comes into
    // being.
    if (source == target && bytes == *base)
        return true;
    if (!writeFileAtomically(target, bytes, &error)) {
        if (errorMessage)
            *errorMessage = "ファイル \"" + target + "\" に保存できません。" + error;
        return false;
    }
    return true;
}

std::vector<GradeRowText> rowsFromSetDraft(const SetDraft& draft)
{
    std::vector<GradeRowText> rows;
    // Numbers are joined with one blank and prize lines with '\n'. These are the forms that
    // setDraftFromRows reads back.
    for (const SetGrade& grade : draft.grades)
        rows.push_back({grade.name, joined(grade.numbers, " "), joined(grade.prizeLines, "\n")});
    return rows;
}

int drawYearOfName(std::string_view name, int fallback)
{
    // The era's years count from 2019, its first ("元年").
    constexpr std::string_view kEra = "令和";
    constexpr int kEraStart = 2018;
    const bool era = name.starts_with(kEra);
    if (era)
        name.remove_prefix(kEra.size());
    if (era && name.starts_with("元年"))
        return kEraStart + 1;
    int year = 0;
    size_t digits = 0;
    // At most four digits are read. "12345年" stops after "1234", the next text "5年" does not start
    // with 年, and the fallback is returned.
    while (digits < name.size() && digits < 4 && name[digits] >= '0' && name[digits] <= '9') {
        year = year * 10 + (name[digits] - '0');
        ++digits;
    }
    // An era year needs one or two digits above zero, so "令和9年" gives 2018 + 9 = 2027. A plain
    // year needs exactly four digits.
    const bool yearDigits = era ? digits >= 1 && digits <= 2 && year > 0 : digits == 4;
    if (!yearDigits || name.substr(digits).rfind("年", 0) != 0)
        return fallback;
    return era ? kEraStart + year : year;
}

std::string otherDrawWarning(const AnnouncementImport& result, int expectedYear)
{
    // Nothing is warned about unless the year came from the text itself and both years are known.
    if (!result.drawYearFromText || result.drawYear <= 0 || expectedYear <= 0 || result.drawYear == expectedYear)
        return {};
    return "注意: この発表は" + std::to_string(result.drawYear) + "年用です（作成中の当選番号は"
           + std::to_string(expectedYear) + "年用）。";
}

std::optional<std::string> nameForImportedDraw(std::string_view name, const AnnouncementImport& result)
{
    const int named = drawYearOfName(name, 0);
    // A name with no leading year (named == 0), or an import with no grades, keeps the current
    // name.
    if (result.set.grades.empty() || !result.drawYearFromText || result.drawYear <= 0 || named == 0
        || named == result.drawYear)
        return std::nullopt;
    return setNameForYear(result.drawYear);
}

std::string importSummary(const AnnouncementImport& result, int expectedYear)
{
    std::string text;
    if (result.set.grades.empty()) {
        text = "当選番号が見つかりませんでした。\n";
    } else {
        const bool named = result.drawYearFromText && result.drawYear > 0;
        if (const std::string warning = otherDrawWarning(result, expectedYear); !warning.empty())
            text = warning + "\n";
        text += named ? "読み取った内容（" + std::to_string(result.drawYear) + "年用）:\n" : "読み取った内容:\n";
        for (size_t i = 0; i < result.set.grades.size(); ++i) {
            const SetGrade& grade = result.set.grades[i];
            // An unnamed grade shows its fixed label, the same fallback that labelOf uses for
            // rows.
            const std::string label = grade.name.empty() ? gradeLabel(static_cast<int>(i) + 1) : grade.name;
            text += "  " + label + " " + joined(grade.numbers, " ") + "\n";
        }
        text += "  引換期限 " + (result.set.date.empty() ? std::string("（なし）") : result.set.date) + "\n";
    }
    // The reader's problems name what it left out; a refused piece's own
    // reason (a count, a year) is shown at the piece, not repeated here.
    if (!result.problems.empty()) {
        text += "読み取れなかったもの:\n";
        for (const std::string& problem : result.problems)
            text += "  " + problem + "\n";
    }
    return text;
}

namespace set_form_messages {

std::string duplicateNumbersQuestion(const std::vector<std::string>& numbers)
{
    // The numbers are listed with "、" between them, inside one question.
    return "当選番号 " + joined(numbers, "、")
           + " は複数の等級にあります。はがきは上の等級の当選になります。このまま保存しますか？";
}

std::string overwriteQuestion(std::string_view name)
{
    return "当選番号「" + std::string(name) + "」は既にあります。上書きしますか？";
}

std::string deleteQuestion(std::string_view name)
{
    return "当選番号「" + std::string(name) + "」を削除しますか？（ファイルはごみ箱に移ります）";
}

std::string cannotDeleteShipped(std::string_view name)
{
    return "当選番号「" + std::string(name) + "」はプログラムに付属のもので、削除できません。";
}

std::string trashRefusedQuestion(std::string_view name, std::string_view reason)
{
    return "当選番号「" + std::string(name) + "」をごみ箱に移せません（" + std::string(reason)
           + "）。ファイルを完全に削除しますか？";
}

std::string cannotDelete(std::string_view name, std::string_view reason)
{
    return "当選番号「" + std::string(name) + "」を削除できません（" + std::string(reason) + "）。";
}

}  // namespace set_form_messages

}  // namespace nuvelka
