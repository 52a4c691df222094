#pragma once
// The batch check's tally, its texts and the progress text.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "name_list.h"
#include "winning_set.h"

namespace nuvelka {

// S padded on the left with ASCII spaces to `width` bytes.
std::string setw(std::string_view text, int width);

// "3/10 山田をチェック中..."
std::string progressText(int index1Based, int total, std::string_view name);
// name + "さんのはがきで" + grade label + "に当選！"
std::string winnerLine(std::string_view name, int grade, const GradeNames& names = {});

// The grade an entry's number wins; an empty number is a loss.
int batchGrade(const WinningNumbers& numbers, std::string_view number);

class BatchTally {
public:
    // names label the grades in the winner and grade lines (see gradeLabel).
    explicit BatchTally(GradeNames names = {}) : names_(std::move(names)) {}

    void add(std::string_view name, int grade);  // grade 0 = loss

    int total() const { return total_; }
    int winCount() const { return winCount_; }
    int gradeCount(int grade) const { return gradeCounts_.at(grade - 1); }
    const std::vector<std::string>& winnerLines() const { return winnerLines_; }

    // Label1..Label6: grade label + "：" + setw(count, 3) + "枚" for grades
    // 1..gradesLoaded, "" above.
    std::array<std::string, 6> gradeLines(int gradesLoaded) const;
    std::string winsLine() const;    // Label7 "当選：" ...
    std::string lossesLine() const;  // Label8 "はずれ：" ...
    std::string totalLine() const;   // Label9 "合計：" ...
    // The results list: the winner lines, or "当選したはがきはありません".
    std::vector<std::string> resultRows() const;
    // resultRows, moved out of the tally: its winner lines are left empty.
    std::vector<std::string> takeResultRows();

private:
    GradeNames names_;
    std::array<int, 6> gradeCounts_{};
    int winCount_ = 0;
    int total_ = 0;
    std::vector<std::string> winnerLines_;
};

// The whole run without waits (command line, benchmark).
BatchTally runBatch(const WinningNumbers& numbers, const NameList& list, const GradeNames& names = {});

// runBatch over the list that parseNameList would make of these file bytes,
// read straight from the bytes: no entry is stored, and only the names of
// winners are decoded.
BatchTally tallyListBytes(const WinningNumbers& numbers, std::string_view fileBytes,
                          const GradeNames& names = {});

// tallyListBytes over a file; nullopt with loadList's error message when it
// cannot be read.
std::optional<BatchTally> tallyListFile(const WinningNumbers& numbers, const std::string& path,
                                        std::string* errorMessage, const GradeNames& names = {});

}  // namespace nuvelka
