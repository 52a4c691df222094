/*
 * Reads and edits winning-number set files held as INI data: sections "1".."6" carry number keys
 * "1".."5" plus Name and Text, and the info section carries date. draftOf turns a file into a
 * SetDraft. applyDraftEdit moves a file from a shown draft to an edited one, and writes only the
 * parts that differ, so untouched lines keep their bytes. writeSetDraft and saveNewSet wrap this
 * with a read of the existing file, existence and name checks, and an atomic write. The other
 * helpers parse number fields and deadlines, propose set names from years, and report problems as
 * user-facing Japanese texts.
 */
#include "set_draft.h"

#include <algorithm>

#include "details_layout.h"
#include "file_io.h"
#include "ini_file.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace nuvelka {

namespace {

// draftOf reads grade sections in order and stops at the first one without a number 1.
constexpr int kMaxGrades = 6;
constexpr int kMaxNumbersPerGrade = 5;
// Counted in UTF-8 bytes by setNameProblem, not in characters.
constexpr std::size_t kMaxNameBytes = 100;
// A read of the set file returns at most this many bytes of a value.
constexpr std::size_t kMaxValueBytes = 2047;
constexpr std::string_view kInfoSection = "info";
constexpr std::string_view kDateKey = "date";
constexpr std::string_view kNameKey = "Name";
constexpr std::string_view kTextKey = "Text";

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The value of key "1".."5" as loadTousen sees it: "0" marks absence.
std::string numberAt(const IniFile& file, int grade, int position)
{
    // A missing key reads as the default "0". A missing key, a literal "0" and an empty value all
    // come back empty, and draftOf stops at the first of these.
    std::string value = file.readString(std::to_string(grade), std::to_string(position), "0");
    return value == "0" ? std::string() : value;
}

bool readsAbsent(const IniFile& file, std::string_view section, std::string_view key)
{
    // Uses the same absence test as numberAt: a "0" or an empty value counts as absent.
    const std::string value = file.readString(section, key, "0");
    return value == "0" || value.empty();
}

// Removes the key until it reads as absent: a second line of the same key,
// hidden until now by the first, would otherwise be read in its place.
void makeAbsent(IniFile& file, std::string_view section, std::string_view key)
{
    // Repeats while the key still reads as present and removeKey returns true. A duplicate line of
    // the key therefore cannot surface after the first line is removed.
    while (!readsAbsent(file, section, key) && file.removeKey(section, key)) {
    }
}

void removeText(IniFile& file, std::string_view section, std::string_view key)
{
    // Here only an empty read counts as gone, so a Name or Text of "0" is still removed.
    while (!file.readString(section, key, "").empty() && file.removeKey(section, key)) {
    }
}

// Brings grade `grade` of the file from `shown` to `edited` (either null when
// the grade is not there). A part that the edit left alone is not touched, so
// its bytes stay as written; a changed part is written so that it reads back
// as edited, whatever the file held before.
void applyGradeEdit(IniFile& file, int grade, const SetGrade* shown, const SetGrade* edited)
{
    const std::string section = std::to_string(grade);
    // When the edit drops the grade, its numbers are cleared from the last position down, then
    // Name and Text go, and the section goes too when nothing else is left in it.
    if (!edited) {
        if (!shown)
            return;
        // A grade the user removed: its keys go, with the section when
        // nothing else is left in it.
        for (std::size_t position = shown->numbers.size(); position >= 1; --position)
            makeAbsent(file, section, std::to_string(position));
        removeText(file, section, kNameKey);
        removeText(file, section, kTextKey);
        file.removeSectionIfEmpty(section);
        return;
    }
    // Numbers are revisited only when the list changed. Even then a key is rewritten only if its
    // current value differs, so unchanged positions keep their lines.
    if (!shown || shown->numbers != edited->numbers) {
        const std::size_t count = edited->numbers.size();
        for (std::size_t position = 1; position <= count; ++position) {
            const std::string key = std::to_string(position);
            if (file.readString(section, key, "0") != edited->numbers[position - 1])
                file.writeString(section, key, edited->numbers[position - 1]);
        }
        const std::size_t shownCount = shown ? shown->numbers.size() : 0;
        // Clears positions from the old count down to count + 1: 4 numbers edited to 2 clears keys
        // 4 and then 3. The step after this clears key count + 1 even when it was never shown,
        // because draftOf would read any value there as one more number.
        for (std::size_t position = shownCount; position > count; --position)
            makeAbsent(file, section, std::to_string(position));
        // A key that lay beyond an empty number would now be read as the next one.
        if (count < static_cast<std::size_t>(kMaxNumbersPerGrade))
            makeAbsent(file, section, std::to_string(count + 1));
    }
    // An empty name removes every Name line rather than writing an empty value. A name equal to
    // what the file already reads is left as written.
    if (!shown || shown->name != edited->name) {
        if (edited->name.empty())
            removeText(file, section, kNameKey);
        else if (file.readString(section, kNameKey, "") != edited->name)
            file.writeString(section, kNameKey, edited->name);
    }
    // The stored Text is compared after splitCommaText. A value that already splits into the
    // edited lines is therefore kept as it is, not rewritten.
    if (!shown || shown->prizeLines != edited->prizeLines) {
        if (edited->prizeLines.empty())
            removeText(file, section, kTextKey);
        else if (splitCommaText(file.readString(section, kTextKey, "")) != edited->prizeLines)
            file.writeString(section, kTextKey, joinCommaText(edited->prizeLines));
    }
}

void applyDraftEdit(IniFile& file, const SetDraft& shown, const SetDraft& edited)
{
    // Maps grade 1.. to the draft's entries and gives nullptr past the end, so each of the six
    // grades gets its shown and edited pair, absent ones included.
    auto gradeOf = [](const SetDraft& draft, int grade) {
        const auto index = static_cast<std::size_t>(grade - 1);
        return index < draft.grades.size() ? &draft.grades[index] : nullptr;
    };
    // All six grades are visited, so grades dropped from the end are removed. Afterwards key "1"
    // of the section after the last edited grade is cleared: with 3 grades, section "4" key "1" is
    // cleared, otherwise draftOf would read it as a fourth grade.
    for (int grade = 1; grade <= kMaxGrades; ++grade)
        applyGradeEdit(file, grade, gradeOf(shown, grade), gradeOf(edited, grade));
    // A section that lay beyond a missing grade would now be read as the next one.
    if (edited.grades.size() < static_cast<std::size_t>(kMaxGrades))
        makeAbsent(file, std::to_string(edited.grades.size() + 1), "1");
    // The date is touched only when it changed. An empty date removes the key, and removes the
    // info section too when nothing else remains in it.
    if (shown.date != edited.date) {
        if (edited.date.empty()) {
            removeText(file, kInfoSection, kDateKey);
            file.removeSectionIfEmpty(kInfoSection);
        } else if (!file.hasKey(kInfoSection, kDateKey) ||
                   file.readString(kInfoSection, kDateKey, "") != edited.date) {
            file.writeString(kInfoSection, kDateKey, edited.date);
        }
    }
}

SetDraft draftOf(const IniFile& file)
{
    SetDraft draft;
    draft.date = file.readString(kInfoSection, kDateKey, "");
    // A gap ends the reading: nothing after the first absent grade or absent number position is
    // seen. This is why the edit functions clear the key that follows the last one.
    for (int grade = 1; grade <= kMaxGrades; ++grade) {
        if (numberAt(file, grade, 1).empty())
            break;
        SetGrade& entry = draft.grades.emplace_back();
        for (int position = 1; position <= kMaxNumbersPerGrade; ++position) {
            std::string number = numberAt(file, grade, position);
            if (number.empty())
                break;
            entry.numbers.push_back(std::move(number));
        }
        const std::string section = std::to_string(grade);
        entry.name = file.readString(section, kNameKey, "");
        entry.prizeLines = splitCommaText(file.readString(section, kTextKey, ""));
    }
    return draft;
}

// Decodes one UTF-8 character at pos; returns its code point and advances pos.
// An invalid byte is returned as itself (>= 0x80 is never a valid lone value here).
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // A continuation byte or 0xF8 and above gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // An invalid or truncated sequence yields U+FFFD and advances one byte only, so the scan
    // resumes at the very next byte.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // (0x7F >> length) masks the payload bits of the lead byte: for length 2 it is 0x1F (five
    // bits), for 3 it is 0x0F, for 4 it is 0x07.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    pos += length;
    return code;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1..12; parseDeadline checks the month before it calls this.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads a run of ASCII digits (at most 9) at pos into value.
bool readNumber(std::string_view text, std::size_t& pos, int& value)
{
    const std::size_t start = pos;
    value = 0;
    // Takes at most nine digits so the value fits in an int. A tenth digit makes the final check
    // fail, so "1234567890年" is rejected, and so is an empty run.
    while (pos < text.size() && isAsciiDigit(text[pos]) && pos - start < 9)
        value = value * 10 + (text[pos++] - '0');
    return pos > start && (pos == text.size() || !isAsciiDigit(text[pos]));
}

bool expect(std::string_view text, std::size_t& pos, std::string_view word)
{
    if (text.substr(pos, word.size()) != word)
        return false;
    pos += word.size();
    return true;
}

}  // namespace

SetDraft readSetDraft(const std::string& path)
{
    return draftOf(IniFile::load(path));
}

SetDraft setDraftFromBytes(std::string bytes)
{
    return draftOf(IniFile::fromBytes(std::move(bytes)));
}

std::string editedSetFileBytes(std::string base, const SetDraft& shown, const SetDraft& edited)
{
    // Only the difference between shown and edited is applied to base, so parts the user left
    // alone keep their original bytes.
    IniFile file = IniFile::fromBytes(std::move(base));
    applyDraftEdit(file, shown, edited);
    return file.toBytes();
}

std::string setDraftFileBytes(const SetDraft& draft, std::string existingBytes)
{
    IniFile file = IniFile::fromBytes(std::move(existingBytes));
    // The file's own current content serves as the shown state, so only the places where the draft
    // differs get written. Empty existing bytes yield a file that holds just the draft.
    applyDraftEdit(file, draftOf(file), draft);
    return file.toBytes();
}

bool writeSetDraft(const std::string& path, const SetDraft& draft, std::string* errorMessage)
{
    // A file that exists but cannot be read must not be replaced by the draft
    // alone: that would lose whatever else it holds.
    std::string readError;
    std::string existing;
    bool existed = false;
    if (auto bytes = readFileBytes(path, &readError)) {
        existing = std::move(*bytes);
        existed = true;
    } else {
        // pathKind tells a missing file, which starts from empty bytes, apart from one that exists
        // but could not be read.
        if (pathKind(path) != PathKind::Missing) {
            if (errorMessage)
                *errorMessage = "ファイル \"" + path + "\" を読み込めません。" + readError;
            return false;
        }
    }
    std::string bytes = setDraftFileBytes(draft, existing);
    // Nothing changed: the file, its time stamp included, stays as it is.
    if (existed && bytes == existing)
        return true;
    std::string writeError;
    if (!writeFileAtomically(path, bytes, &writeError)) {
        if (errorMessage)
            *errorMessage = "ファイル \"" + path + "\" に保存できません。" + writeError;
        return false;
    }
    return true;
}

std::optional<std::string> existingSetNamed(const std::vector<std::string>& setFolders, std::string_view name)
{
    std::optional<std::string> alike;
    // An exact match returns at once. Otherwise the first name equal under ASCII case folding is
    // kept: "abc" finds "ABC" unless "abc" itself is listed. Full-width letters are not folded.
    for (std::string& listed : discoverSetsInFolders(setFolders)) {
        const std::string text = decodeFileName(listed);
        if (text == name)
            return listed;
        if (!alike && equalsIgnoringAsciiCase(text, name))
            alike = std::move(listed);
    }
    return alike;
}

std::string letterCaseClash(std::string_view name, std::string_view existing)
{
    return "名前「" + std::string(name) + "」は当選番号「" + std::string(existing) +
           "」と大文字・小文字だけが違います。別の名前にしてください。";
}

std::optional<std::string> saveNewSet(const std::string& folder, const std::vector<std::string>& setFolders,
                                      const std::string& name, const SetDraft& draft, std::string* errorMessage)
{
    // Sets errorMessage when one is given and returns nullopt, so each check below can fail in one
    // statement.
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (errorMessage)
            *errorMessage = std::move(message);
        return std::nullopt;
    };
    // The checks run in order: the name itself, clashes among the listed sets, creating the
    // folder, then anything already at either path. Success returns the new file's path.
    if (const auto problem = setNameProblem(name))
        return fail(*problem);
    // The lookup by name ignores letter case and takes the first listed, so
    // a second set of nearly the same name would hide one of the two.
    std::vector<std::string> searched = setFolders;
    // The target folder is compared in its trailing-separator form and put first when it is
    // missing from the list, so its sets count too.
    if (std::find(searched.begin(), searched.end(), withTrailingSeparator(folder)) == searched.end())
        searched.insert(searched.begin(), withTrailingSeparator(folder));
    if (const auto existing = existingSetNamed(searched, name)) {
        const std::string text = decodeFileName(*existing);
        // A set whose name differs only in letter case gets its own message, which quotes the name
        // it is listed under.
        if (text != name)
            return fail(letterCaseClash(name, text));
        return fail("当選番号 \"" + name + "\" はすでにあります (" + findSetFile(searched, *existing) + ")。");
    }
    std::string reason;
    if (!makeFolders(folder, &reason))
        return fail("フォルダー \"" + folder + "\" を作成できません。" + reason);
    const std::string path = withTrailingSeparator(folder) + name + ".dat";
    // Whatever lies there (a dangling link, a file that appeared meanwhile) stays.
    auto taken = [](const std::string& candidate) {
        // A path whose kind is Unknown is not treated as taken.
        const PathKind kind = pathKind(candidate, false);
        return kind != PathKind::Missing && kind != PathKind::Unknown;
    };
    // Both the ".dat" path and setFilePath's path for the name are checked before writing.
    if (taken(path) || taken(setFilePath(folder, name)))
        return fail("当選番号 \"" + name + "\" はすでにあります (" + path + ")。");
    std::string error;
    if (!writeSetDraft(path, draft, &error))
        return fail(error);
    return path;
}

std::string setDraftText(const SetDraft& draft)
{
    // The text a brand-new file for the draft would hold, decoded, with every CR dropped so that
    // lines end in LF only.
    std::string text = decodeDetected(setDraftFileBytes(draft, {}));
    std::string lines;
    lines.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            lines += c;
    return lines;
}

std::optional<std::string> setNameProblem(std::string_view name)
{
    if (name.empty())
        return "名前を入力してください。";
    // 100 bytes, not characters: 34 kanji at 3 bytes each are 102 bytes and fail.
    if (name.size() > kMaxNameBytes)
        return "名前が長すぎます（100バイトまで）。";
    if (name.front() == '.')
        return "名前を「.」で始めることはできません。";
    if (name.find('/') != std::string_view::npos)
        return "名前に「/」は使えません。";
    // A blank at either end cannot be seen in the selector: the set would
    // stand there as a twin of the one without it.
    auto isBlank = [](char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\u00A0'; };
    char32_t first = 0;
    char32_t last = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        // Rejects C0 controls, DEL and C1 controls. An invalid byte decodes to U+FFFD and passes
        // this test.
        last = nextCodePoint(name, pos);
        if (last < 0x20 || (last >= 0x7F && last <= 0x9F))
            return "名前に制御文字は使えません。";
        // A code point of 0 cannot reach here because controls were rejected above, so 0 safely
        // marks "not yet set".
        if (first == 0)
            first = last;
    }
    if (isBlank(first) || isBlank(last))
        return "名前の前後に空白は使えません。";
    return std::nullopt;
}

int drawYearIn(std::string_view name)
{
    int newest = 0;
    // A year is four digits followed by "年", anywhere in the name.
    for (std::size_t pos = name.find("年"); pos != std::string_view::npos; pos = name.find("年", pos + 1)) {
        // Needs four bytes before "年" with no digit just before them, so "12024年" gives nothing.
        // In "2024年(令和6年)" only 2024 counts, because the four bytes before the second "年" hold
        // part of "和".
        if (pos < 4 || (pos > 4 && isAsciiDigit(name[pos - 5])))
            continue;
        const std::string_view digits = name.substr(pos - 4, 4);
        if (std::all_of(digits.begin(), digits.end(), isAsciiDigit))
            newest = std::max(newest, std::stoi(std::string(digits)));
    }
    return newest;
}

std::string setNameForYear(int year)
{
    // Reiwa year 1 is 2019: 2019 gives "2019年(令和元年)", 2024 gives "2024年(令和6年)", and years before
    // 2019 get no era text.
    const int reiwa = year - 2018;
    std::string name = std::to_string(year) + "年";
    if (reiwa == 1)
        name += "(令和元年)";
    else if (reiwa > 1)
        name += "(令和" + std::to_string(reiwa) + "年)";
    return name;
}

std::string proposeSetName(const std::vector<std::string>& existingNames, int currentYear)
{
    int newest = 0;
    for (const std::string& name : existingNames)
        newest = std::max(newest, drawYearIn(name));
    // The year after the newest one found, but never earlier than currentYear. Names up to 2023
    // give 2025 when the current year is 2025, and 2024 when it is 2023. With no year found,
    // currentYear is used.
    return setNameForYear(newest > 0 ? std::max(newest + 1, currentYear) : currentYear);
}

int newestSet(const std::vector<std::string>& names)
{
    if (names.empty())
        return -1;
    // With no year in any name, index 0 is returned. Ties keep the earlier name, because only a
    // strictly greater year replaces it.
    int chosen = 0;
    int newest = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int year = drawYearIn(decodeFileName(names[i]));
        if (year > newest) {
            newest = year;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

std::optional<std::vector<std::string>> parseNumberField(std::string_view text)
{
    std::vector<std::string> numbers;
    std::string current;
    auto finish = [&] {
        if (!current.empty())
            numbers.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        // Full-width digits are folded to ASCII. Spaces, tabs, the ideographic space, and ASCII,
        // full-width or ideographic commas separate numbers. Anything else rejects the whole
        // field: "１２３、 45" gives {"123","45"}, separator runs add no empty numbers, and empty text
        // gives an empty list.
        if (c >= U'0' && c <= U'9')
            current += static_cast<char>(c);
        else if (c >= U'０' && c <= U'９')
            current += static_cast<char>('0' + (c - U'０'));
        else if (c == U' ' || c == U'\t' || c == U'\u3000' || c == U',' || c == U'，' || c == U'、')
            finish();
        else
            return std::nullopt;
    }
    finish();
    return numbers;
}

std::string formatDeadline(int year, int month, int day)
{
    // No zero padding: (2025, 1, 5) gives "2025年1月5日", which parseDeadline reads back.
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::optional<CalendarDate> parseDeadline(std::string_view text)
{
    // Only ASCII spaces and tabs are trimmed. " 2025年1月15日 " parses, while "2025年2月30日" fails the
    // day check.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    CalendarDate date;
    std::size_t pos = 0;
    if (!readNumber(text, pos, date.year) || !expect(text, pos, "年") || !readNumber(text, pos, date.month) ||
        !expect(text, pos, "月") || !readNumber(text, pos, date.day) || !expect(text, pos, "日") ||
        pos != text.size())
        return std::nullopt;
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::vector<std::string> numbersInSeveralGrades(const SetDraft& draft)
{
    std::vector<std::string> repeated;
    // Each number is compared only with later grades and is listed once, in order of first
    // appearance: "123" in grades 1 and 3 appears once.
    for (std::size_t g = 0; g < draft.grades.size(); ++g)
        for (const std::string& number : draft.grades[g].numbers)
            for (std::size_t later = g + 1; later < draft.grades.size(); ++later) {
                const auto& others = draft.grades[later].numbers;
                if (std::find(others.begin(), others.end(), number) != others.end() &&
                    std::find(repeated.begin(), repeated.end(), number) == repeated.end())
                    repeated.push_back(number);
            }
    return repeated;
}

std::optional<std::string> setDraftProblem(const SetDraft& draft)
{
    if (draft.grades.empty() || draft.grades.front().numbers.empty())
        return "1等の当選番号を入力してください。";
    if (draft.grades.size() > kMaxGrades)
        return "等級は6つまでです。";
    for (std::size_t g = 0; g < draft.grades.size(); ++g) {
        const SetGrade& grade = draft.grades[g];
        const std::string label = std::to_string(g + 1) + "番目の等級";
        if (grade.numbers.empty())
            return label + "に当選番号がありません。";
        if (grade.numbers.size() > kMaxNumbersPerGrade)
            return label + "の当選番号は5つまでです。";
        for (const std::string& number : grade.numbers) {
            // A number must be 1 to 6 ASCII digits and must not be "0", because the file reads "0"
            // as absent.
            if (number.empty() || !std::all_of(number.begin(), number.end(), isAsciiDigit))
                return label + "の当選番号は数字で入力してください。";
            if (number == "0")
                return label + "の当選番号「0」は使えません。";
            if (number.size() > 6)
                return label + "の当選番号は6桁までです。";
        }
        // Measured in UTF-8, the longer of the file's two encodings: a longer
        // value would read back cut short.
        if (grade.name.size() > kMaxValueBytes)
            return label + "の等級名が長すぎます。";
        if (joinCommaText(grade.prizeLines).size() > kMaxValueBytes)
            return label + "の賞品が長すぎます。";
    }
    if (draft.date.size() > kMaxValueBytes)
        return "引換期限が長すぎます。";
    return std::nullopt;
}

}  // namespace nuvelka
