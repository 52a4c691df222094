#pragma once
// Winning-number sets: "<name>.dat" INI files in the program folder and, for a
// per-user install, in the user's set folder too.
#include <string>
#include <vector>

namespace nuvelka {

// TousenNumbers: grades 1..k (k <= 6, no gaps), each with 1..5 numbers as read.
struct WinningNumbers {
    std::vector<std::vector<std::string>> grades;
};

// A grade's own name from its section's Name= key, one per loaded grade; ""
// where the fixed grade label holds.
using GradeNames = std::vector<std::string>;

struct LoadedSet {
    WinningNumbers numbers;
    std::string info;  // TousenInfo: "" or "商品引換えは、" + date + " までです。"
    GradeNames gradeNames;
};

// Set names in the program folder: entries (regular files or folders, links
// followed) whose name ends in ".dat" in any letter case, without that ending,
// sorted by name without regard to ASCII letter case (ties by bytes).
std::vector<std::string> discoverSets(const std::string& programFolder);

// Set names over several folders, searched in order: a name is listed once,
// from the first folder that has it, so a user's set shadows a shipped set of
// the same name. Sorted as by discoverSets.
std::vector<std::string> discoverSetsInFolders(const std::vector<std::string>& setFolders);

// Index of the first name (file name bytes) whose decodeFileName text equals
// `name` (a text, as setting.ini holds it) ignoring ASCII case, else -1.
int findSet(const std::vector<std::string>& names, const std::string& name);

// findSet's index for the remembered set, else 0, else -1 for an empty list.
int selectSet(const std::vector<std::string>& names, const std::string& remembered);

// The file of a set: programFolder + name + ".dat", or, when that does not
// exist, the entry whose extension is another letter case of ".dat".
std::string setFilePath(const std::string& programFolder, const std::string& name);

// The file of a set from the first folder that has it (see setFilePath); ""
// when none has.
std::string findSetFile(const std::vector<std::string>& setFolders, const std::string& name);

// A set file read as LoadTousen reads it; "" or a missing file gives an empty set.
LoadedSet loadSetFile(const std::string& path);

// LoadTousen. A missing or unreadable file gives an empty set. A number read as
// "0" or as the empty text counts as absent.
LoadedSet loadTousen(const std::string& programFolder, const std::string& name);

// "1等", "2等", "3等", "4等", "年賀オリジナル賞", "C組限定賞".
std::string gradeLabel(int grade);
// The grade's name where the set gives one, else gradeLabel(grade).
std::string gradeLabel(int grade, const GradeNames& names);

// CheckResult of CheckTousen.
struct CheckResult {
    int NeedMore = 0;
    int Grade = 0;
    bool operator==(const CheckResult&) const = default;
};

// CheckTousen: the last min(L, M) bytes of input and winning number compared,
// first match in grade order decides.
CheckResult checkTousen(const WinningNumbers& numbers, std::string_view input);

}  // namespace nuvelka
