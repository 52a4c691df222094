/*
 * Finds sets of winning numbers stored as .dat files in set folders, loads one into numbers per
 * grade with the grades' names, and checks a postcard number against them. Discovery keeps names
 * ending in .dat in any letter case and sorts them ignoring ASCII case; setFilePath and
 * findSetFile map a set name back to its file; loadSetFile reads it through IniFile; checkTousen
 * matches by trailing digits.
 */
#include "winning_set.h"

#include <algorithm>

#include "file_io.h"
#include "ini_file.h"
#include "text_encoding.h"

namespace nuvelka {

namespace {

constexpr std::string_view kExtension = ".dat";
constexpr int kMaxGrades = 6;
constexpr int kMaxNumbersPerGrade = 5;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool hasSetExtension(std::string_view fileName)
{
    // The name must be longer than ".dat", so a file called just ".dat" is no set.
    return fileName.size() > kExtension.size() &&
           equalsIgnoringAsciiCase(fileName.substr(fileName.size() - kExtension.size()), kExtension);
}

// Anything is there, of whatever kind.
bool exists(const std::string& path)
{
    const PathKind kind = pathKind(path);
    return kind != PathKind::Missing && kind != PathKind::Unknown;
}

bool isFileOrFolder(const std::string& path)
{
    const PathKind kind = pathKind(path);
    return kind == PathKind::File || kind == PathKind::Folder;
}

// Orders ignoring ASCII case and breaks ties by plain byte order, so the sort is strict and always
// gives the same result: "abc" before "ABD", and "ABC" before "abc".
bool lessIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    const auto folded = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(asciiLower(x)) < static_cast<unsigned char>(asciiLower(y));
        });
    if (folded || !equalsIgnoringAsciiCase(a, b))
        return folded;
    return a < b;
}

}  // namespace

std::vector<std::string> discoverSets(const std::string& programFolder)
{
    const std::string folder = withTrailingSeparator(programFolder);
    std::vector<std::string> sets;
    for (const std::string& name : folderEntries(folder)) {
        // Pipes, devices and dangling links are no sets; reading them could hang.
        if (hasSetExtension(name) && isFileOrFolder(folder + name))
            sets.push_back(name.substr(0, name.size() - kExtension.size()));
    }
    std::sort(sets.begin(), sets.end(), lessIgnoringAsciiCase);
    return sets;
}

std::vector<std::string> discoverSetsInFolders(const std::vector<std::string>& setFolders)
{
    std::vector<std::string> sets;
    for (const std::string& folder : setFolders) {
        // Earlier folders win: a name already taken, compared exactly, is skipped in later
        // folders.
        for (std::string& name : discoverSets(folder)) {
            if (std::find(sets.begin(), sets.end(), name) == sets.end())
                sets.push_back(std::move(name));
        }
    }
    std::sort(sets.begin(), sets.end(), lessIgnoringAsciiCase);
    return sets;
}

// Listed names are decoded with decodeFileName before an ASCII-case-blind comparison; the first
// match's index, or -1.
int findSet(const std::vector<std::string>& names, const std::string& name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringAsciiCase(decodeFileName(names[i]), name))
            return static_cast<int>(i);
    return -1;
}

int selectSet(const std::vector<std::string>& names, const std::string& remembered)
{
    if (names.empty())
        return -1;
    // A remembered set that is gone falls back to the first one: -1 becomes 0.
    return std::max(findSet(names, remembered), 0);
}

std::string setFilePath(const std::string& programFolder, const std::string& name)
{
    const std::string folder = withTrailingSeparator(programFolder);
    const std::string exact = folder + name + std::string(kExtension);
    // The exact name comes first; else an entry with the same name and ".dat" in another letter
    // case, the smallest in byte order when there are several ("x.DAT" before "x.dat"). With none,
    // the exact path is returned even though nothing is there.
    if (exists(exact))
        return exact;
    // Sets are listed whatever the letter case of ".dat"; find the one meant.
    std::vector<std::string> variants;
    for (const std::string& entry : folderEntries(folder)) {
        if (entry.size() == name.size() + kExtension.size() && entry.compare(0, name.size(), name) == 0 &&
            hasSetExtension(entry))
            variants.push_back(entry);
    }
    if (variants.empty())
        return exact;
    return folder + *std::min_element(variants.begin(), variants.end());
}

std::string findSetFile(const std::vector<std::string>& setFolders, const std::string& name)
{
    for (const std::string& folder : setFolders) {
        std::string path = setFilePath(folder, name);
        // The first folder in order holding the set wins; an empty path, when none does, makes
        // loadSetFile return an empty set.
        if (exists(path))
            return path;
    }
    return {};
}

LoadedSet loadTousen(const std::string& programFolder, const std::string& name)
{
    return loadSetFile(setFilePath(programFolder, name));
}

LoadedSet loadSetFile(const std::string& path)
{
    LoadedSet set;
    if (path.empty())
        return set;
    const IniFile file = IniFile::load(path);
    // "0" marks absence; an empty value counts as absent too, since an empty
    // number would match every postcard.
    auto number = [&](int grade, int position) {
        std::string value = file.readString(std::to_string(grade), std::to_string(position), "0");
        return value == "0" ? std::string() : value;
    };
    for (int grade = 1; grade <= kMaxGrades; ++grade) {
        // Grades are read from 1 until one lacks its first number, at most 6; each grade's numbers
        // until the first one missing, at most 5. "[1] 1=123456 2=0" gives grade 1 a single
        // number.
        if (number(grade, 1).empty())
            break;
        auto& numbers = set.numbers.grades.emplace_back();
        for (int position = 1; position <= kMaxNumbersPerGrade; ++position) {
            std::string value = number(grade, position);
            if (value.empty())
                break;
            numbers.push_back(std::move(value));
        }
        // gradeNames stays parallel to numbers.grades, one entry per grade, empty when the file
        // names none.
        set.gradeNames.push_back(file.readString(std::to_string(grade), "Name", ""));
    }
    const std::string date = file.readString("info", "date", "");
    if (!date.empty())
        set.info = "商品引換えは、" + date + " までです。";
    return set;
}

std::string gradeLabel(int grade)
{
    switch (grade) {
    case 5:
        return "年賀オリジナル賞";
    case 6:
        return "C組限定賞";
    default:
        return std::to_string(grade) + "等";
    }
}

std::string gradeLabel(int grade, const GradeNames& names)
{
    const auto index = static_cast<std::size_t>(grade - 1);
    // Grade 0 or below, a grade past the list or an empty name falls back to the fixed label.
    if (grade >= 1 && index < names.size() && !names[index].empty())
        return names[index];
    return gradeLabel(grade);
}

CheckResult checkTousen(const WinningNumbers& numbers, std::string_view input)
{
    const std::size_t inputLength = input.size();
    for (std::size_t g = 0; g < numbers.grades.size(); ++g) {
        for (const std::string& winning : numbers.grades[g]) {
            // Compares only as many trailing digits as the shorter of the two has. Input "3456"
            // against "123456": 4 digits match, the lengths differ and the input is not 6 long, so
            // the result is {1, g + 1}. Input "123456" gives {0, g + 1}. The first match in grade
            // and list order wins; empty input matches the first number with 1.
            const std::size_t common = std::min(inputLength, winning.size());
            if (input.substr(inputLength - common) == std::string_view(winning).substr(winning.size() - common)) {
                const bool settled = inputLength == winning.size() || inputLength == 6;
                return CheckResult{settled ? 0 : 1, static_cast<int>(g) + 1};
            }
        }
    }
    // No match in any grade: a default-constructed CheckResult.
    return CheckResult{};
}

}  // namespace nuvelka
