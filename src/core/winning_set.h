#pragma once
// Winning-number sets: "<name>.dat" INI files in the program folder.
#include <string>
#include <vector>

namespace nuvelka {

// TousenNumbers: grades 1..k (k <= 6, no gaps), each with 1..5 numbers as read.
struct WinningNumbers {
    std::vector<std::vector<std::string>> grades;
};

struct LoadedSet {
    WinningNumbers numbers;
    std::string info;  // TousenInfo: "" or "商品引換えは、" + date + " までです。"
};

// Set names in the program folder: entries (regular files or folders, links
// followed) whose name ends in ".dat" in any letter case, without that ending,
// sorted by name without regard to ASCII letter case (ties by bytes).
std::vector<std::string> discoverSets(const std::string& programFolder);

// Index of the first name (file name bytes) whose decodeFileName text equals
// `remembered` (a text, as setting.ini holds it) ignoring ASCII case, else 0,
// else -1 for an empty list.
int selectSet(const std::vector<std::string>& names, const std::string& remembered);

// The file of a set: programFolder + name + ".dat", or, when that does not
// exist, the entry whose extension is another letter case of ".dat".
std::string setFilePath(const std::string& programFolder, const std::string& name);

// LoadTousen. A missing or unreadable file gives an empty set. A number read as
// "0" or as the empty text counts as absent.
LoadedSet loadTousen(const std::string& programFolder, const std::string& name);

// "1等", "2等", "3等", "4等", "年賀オリジナル賞", "C組限定賞".
std::string gradeLabel(int grade);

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
