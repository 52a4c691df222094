#include "batch_tally.h"

#include "messages.h"

namespace nuvelka {

namespace {

constexpr int kCountWidth = 3;

std::string countText(int count)
{
    return setw(std::to_string(count), kCountWidth) + "枚";
}

}  // namespace

std::string setw(std::string_view text, int width)
{
    std::string padded;
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        padded.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    padded.append(text);
    return padded;
}

std::string progressText(int index1Based, int total, std::string_view name)
{
    return std::to_string(index1Based) + "/" + std::to_string(total) + " " + std::string(name) + "をチェック中...";
}

std::string winnerLine(std::string_view name, int grade)
{
    return std::string(name) + "さんのはがきで" + gradeLabel(grade) + "に当選！";
}

int batchGrade(const WinningNumbers& numbers, std::string_view number)
{
    // An empty number would match the first winning number of grade 1.
    if (number.empty())
        return 0;
    return checkTousen(numbers, number).Grade;
}

void BatchTally::add(std::string_view name, int grade)
{
    ++total_;
    if (grade < 1 || grade > static_cast<int>(gradeCounts_.size()))
        return;
    ++gradeCounts_[static_cast<std::size_t>(grade - 1)];
    ++winCount_;
    winnerLines_.push_back(winnerLine(name, grade));
}

std::array<std::string, 6> BatchTally::gradeLines(int gradesLoaded) const
{
    std::array<std::string, 6> lines;
    for (int grade = 1; grade <= gradesLoaded && grade <= 6; ++grade)
        lines[static_cast<std::size_t>(grade - 1)] = gradeLabel(grade) + "：" + countText(gradeCount(grade));
    return lines;
}

std::string BatchTally::winsLine() const
{
    return "当選：" + countText(winCount_);
}

std::string BatchTally::lossesLine() const
{
    return "はずれ：" + countText(total_ - winCount_);
}

std::string BatchTally::totalLine() const
{
    return "合計：" + countText(total_);
}

std::vector<std::string> BatchTally::resultRows() const
{
    if (winnerLines_.empty())
        return {std::string(messages::kNoWinners)};
    return winnerLines_;
}

BatchTally runBatch(const WinningNumbers& numbers, const NameList& list)
{
    BatchTally tally;
    for (const ListEntry& entry : list.entries) {
        // Same split as entryName and entryNumber, without copying a million strings.
        const std::string_view text = entry.text;
        const std::size_t equals = text.find('=');
        const std::string_view name = equals == std::string_view::npos ? std::string_view() : text.substr(0, equals);
        const std::string_view number = equals == std::string_view::npos ? text : text.substr(equals + 1);
        tally.add(name, batchGrade(numbers, number));
    }
    return tally;
}

}  // namespace nuvelka
