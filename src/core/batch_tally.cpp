#include "batch_tally.h"

#include <algorithm>

#include "messages.h"
#include "text_encoding.h"

namespace nuvelka {

namespace {

constexpr int kCountWidth = 3;

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string countText(int count)
{
    return setw(std::to_string(count), kCountWidth) + "枚";
}

// Which numbers can win at all, judged by their last two bytes: checkTousen
// compares the last min(L, M) bytes, so a number of two or more bytes can only
// match where those bytes agree with the winning number's last two, or with
// the last one of a one-byte winning number. Most losing numbers are turned
// away here without a comparison per winning number.
class WinningEnds {
public:
    explicit WinningEnds(const WinningNumbers& numbers) : pairs_(1u << 16)
    {
        for (const std::vector<std::string>& grade : numbers.grades) {
            for (const std::string& winning : grade) {
                const std::size_t size = winning.size();
                if (size == 0) {
                    everything_ = true;  // compares zero bytes: matches any number
                } else if (size == 1) {
                    for (unsigned first = 0; first < 256; ++first)
                        pairs_[pairIndex(static_cast<char>(first), winning[0])] = true;
                } else {
                    pairs_[pairIndex(winning[size - 2], winning[size - 1])] = true;
                }
            }
        }
    }

    // False only where checkTousen finds no match for the number.
    bool mayWin(std::string_view number) const
    {
        const std::size_t size = number.size();
        return everything_ || size < 2 || pairs_[pairIndex(number[size - 2], number[size - 1])];
    }

private:
    static std::size_t pairIndex(char first, char second)
    {
        return static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8
            | static_cast<unsigned char>(second);
    }

    std::vector<bool> pairs_;
    bool everything_ = false;
};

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

std::string winnerLine(std::string_view name, int grade, const GradeNames& names)
{
    constexpr std::string_view kPostcardOf = "さんのはがきで";
    constexpr std::string_view kWon = "に当選！";
    const std::string label = gradeLabel(grade, names);
    std::string line;
    line.reserve(name.size() + kPostcardOf.size() + label.size() + kWon.size());
    line.append(name).append(kPostcardOf).append(label).append(kWon);
    return line;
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
    winnerLines_.push_back(winnerLine(name, grade, names_));
}

std::array<std::string, 6> BatchTally::gradeLines(int gradesLoaded) const
{
    std::array<std::string, 6> lines;
    for (int grade = 1; grade <= gradesLoaded && grade <= 6; ++grade)
        lines[static_cast<std::size_t>(grade - 1)] = gradeLabel(grade, names_) + "：" + countText(gradeCount(grade));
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

std::vector<std::string> BatchTally::takeResultRows()
{
    if (winnerLines_.empty())
        return {std::string(messages::kNoWinners)};
    return std::move(winnerLines_);
}

BatchTally runBatch(const WinningNumbers& numbers, const NameList& list, const GradeNames& names)
{
    BatchTally tally(names);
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

BatchTally tallyListBytes(const WinningNumbers& numbers, std::string_view fileBytes, const GradeNames& names)
{
    std::string_view data = listData(fileBytes);
    const std::size_t mark = listMarkLength(data);
    data.remove_prefix(mark);
    const TextEncoding encoding = mark > 0 ? TextEncoding::Utf8 : listEncoding(data);
    const WinningEnds ends(numbers);
    BatchTally tally(names);
    std::string decodedNumber;
    ListLineSplitter lines(data);
    for (std::string_view line; lines.next(line);) {
        // The text's first "=" is the line's first comma or "=": single bytes
        // that are never part of a character in either encoding and that
        // decoding keeps, so name and number can be decoded apart.
        std::size_t split = 0;
        while (split < line.size() && line[split] != ',' && line[split] != '=')
            ++split;
        const bool hasSplit = split < line.size();
        const std::string_view nameBytes = hasSplit ? line.substr(0, split) : std::string_view();
        const std::string_view numberBytes = hasSplit ? line.substr(split + 1) : line;

        // A valid UTF-8 list, and ASCII in CP932, decode to themselves.
        std::string_view number = numberBytes;
        const bool needsDecoding = encoding == TextEncoding::Cp932 && !isAscii(numberBytes);
        if (needsDecoding || numberBytes.find(',') != std::string_view::npos) {
            if (needsDecoding)
                decodedNumber = decodeText(numberBytes, encoding);
            else
                decodedNumber.assign(numberBytes);
            std::replace(decodedNumber.begin(), decodedNumber.end(), ',', '=');
            number = decodedNumber;
        }

        const int grade = ends.mayWin(number) ? batchGrade(numbers, number) : 0;
        tally.add(grade > 0 ? decodeText(nameBytes, encoding) : std::string(), grade);
    }
    return tally;
}

std::optional<BatchTally> tallyListFile(const WinningNumbers& numbers, const std::string& path,
                                        std::string* errorMessage, const GradeNames& names)
{
    const std::optional<std::string> bytes = readListFile(path, errorMessage);
    if (!bytes)
        return std::nullopt;
    return tallyListBytes(numbers, *bytes, names);
}

}  // namespace nuvelka
