/*
 * Turns the grades read from an announcement into the set's grades, then records what became of
 * each number piece in the text. Grades are visited with numbered ones in ascending order and
 * named ones after them. A grade is dropped, with a reason kept in dropReason, when it is empty,
 * malformed, holds more numbers than its draw, comes after a gap in the numbering, or comes after
 * six. Otherwise it is appended and its place is recorded in placeOf. Those two tables then give
 * each piece its evidence: taken with its place, or the reason it was not. The evidence ends
 * sorted by position in the text.
 */
#include "announcement_checks.h"

#include <algorithm>

#include "winning_set.h"

namespace nuvelka {

namespace {

constexpr std::size_t kMaxGrades = 6;
constexpr std::size_t kMaxNumbersPerGrade = 5;
constexpr std::size_t kMaxNumberLength = 6;

// True only when the numbers are non-empty and all have the same length, 2 to 6 ASCII digits. For
// example, {"12", "345"} fails on length, and {"7"} is too short.
bool sound(const std::vector<std::string>& numbers)
{
    if (numbers.empty())
        return false;
    const std::size_t length = numbers.front().size();
    return std::all_of(numbers.begin(), numbers.end(), [&](const std::string& n) {
        return n.size() == length && n.size() >= 2 && n.size() <= kMaxNumberLength &&
               std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

}  // namespace

void assembleGrades(const GradesRead& read, const MappedText& text, AnnouncementImport& result)
{
    result.problems.insert(result.problems.end(), read.problems.begin(), read.problems.end());
    std::vector<std::size_t> order(read.grades.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // "N等" in order of N, named grades after them in the order of the text.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // A named grade (grade 0) ranks 100, after every numbered grade. stable_sort keeps the
        // text order among equal ranks.
        auto rank = [&](std::size_t i) { return read.grades[i].grade ? read.grades[i].grade : 100; };
        return rank(a) < rank(b);
    });
    std::vector<int> placeOf(read.grades.size(), 0);  // 1-based index into the set, 0 when not taken
    std::vector<std::string> dropReason(read.grades.size());
    // The numbered grade that must come next for the grades to keep their places.
    int expected = 1;
    bool broken = false;  // a numbered grade is missing: the ones after it cannot keep their place
    std::string missing;
    for (const std::size_t i : order) {
        const GradeReading& grade = read.grades[i];
        if (grade.numbers.empty()) {
            // No problem is added for a grade marked none or refused.
            if (!grade.none && !grade.refused)
                result.problems.push_back(grade.label + (grade.pictured ? "の当選番号は画像にあり、文字からは読み取れません。"
                                                                        : "の当選番号が見つかりません。"));
            // Only a missing grade that was expected breaks the order, and only the first break
            // records missing.
            if (grade.grade == expected && !broken) {
                broken = true;
                missing = grade.label;
            }
            continue;
        }
        // Every draw has had one 1等 number, and one 2等 number since 2014:
        // more are two draws side by side ("1等 455756 / 176357") or a remark.
        // 3等 has had two numbers from 2014 to 2018 and three since.
        std::size_t most = grade.grade == 1 || (grade.grade == 2 && result.drawYear >= 2014) ? 1 : 0;
        if (grade.grade == 3 && result.drawYear >= 2014)
            most = result.drawYear >= 2019 ? 3 : 2;
        const bool several = most > 0 && grade.numbers.size() > most;
        // Indexed by most (1 to 3), or by a kept count smaller than most, so the index stays
        // within 0 to 3.
        static constexpr const char* kCounts[] = {"", "一つ", "二つ", "三つ"};
        if (!sound(grade.numbers) || several) {
            dropReason[i] = !sound(grade.numbers)
                                ? grade.label + "の番号はけた数がそろわないため読み取りませんでした。"
                                : grade.label + "の番号が" + std::to_string(grade.numbers.size()) +
                                      "つ書かれているため読み取りませんでした（" +
                                      (grade.grade != 3           ? std::string()
                                       : result.drawYear >= 2019 ? std::string("2019年用から")
                                                                  : std::string("2014年用から2018年用まで")) +
                                      grade.label + "の番号は" + kCounts[most] + "です）。";
            result.problems.push_back(dropReason[i]);
            if (grade.grade == expected && !broken) {
                broken = true;
                missing = grade.label;
            }
            continue;
        }
        // A gap in the numbering: with 1等 kept, expected is 2, so a 3等 here reports "2等が見つかりません"
        // and is dropped below.
        if (grade.grade > 0 && !broken && grade.grade != expected) {
            broken = true;
            missing = std::to_string(expected) + "等";
            result.problems.push_back(missing + "が見つかりません。");
        }
        // A named grade met before any grade is kept means 1等 is missing.
        if (grade.grade == 0 && result.set.grades.empty() && !broken) {
            broken = true;
            missing = "1等";
            result.problems.push_back("1等が見つかりません。");
        }
        // Once broken, every later numbered grade is dropped. Named grades are dropped only when
        // 1等 is the missing one; after a later gap they are still kept.
        if (broken && (grade.grade > 0 || missing == "1等")) {
            dropReason[i] = grade.label + "は" + missing + "がないため読み取りませんでした。";
            result.problems.push_back(dropReason[i]);
            continue;
        }
        if (result.set.grades.size() == kMaxGrades) {
            dropReason[i] = grade.label + "は読み取りませんでした（等級は6つまでです）。";
            result.problems.push_back(dropReason[i]);
            continue;
        }
        SetGrade entry;
        const int position = static_cast<int>(result.set.grades.size()) + 1;
        // A name is stored only when the label differs from the default label for its position.
        // For example, "1等" at position 1 stores an empty name.
        entry.name = grade.label == gradeLabel(position) ? std::string() : grade.label;
        entry.numbers = grade.numbers;
        // Numbers past the fifth are listed in the problem and cut off. Their pieces later get the
        // "5つまで" reason.
        if (entry.numbers.size() > kMaxNumbersPerGrade) {
            std::string rest;
            for (std::size_t n = kMaxNumbersPerGrade; n < entry.numbers.size(); ++n)
                rest += (rest.empty() ? "「" : "、「") + entry.numbers[n] + "」";
            result.problems.push_back(grade.label + "の当選番号は5つまでです。" + rest + "は読み取りませんでした。");
            entry.numbers.resize(kMaxNumbersPerGrade);
        }
        // Fewer 3等 numbers than the draw has had: one may be lost (a line
        // the copy or a text recognition dropped); what was read is kept.
        // A number refused on its grade's line has said so already.
        if (grade.grade == 3 && most > 0 && entry.numbers.size() < most && !grade.leftOut)
            result.problems.push_back(grade.label + "の番号は" + kCounts[entry.numbers.size()] + "しか読み取れませんでした（" +
                                      (result.drawYear >= 2019 ? "2019年用から" : "2014年用から2018年用まで") +
                                      grade.label + "の番号は" + kCounts[most] + "です）。確かめてください。");
        entry.prizeLines = grade.prizeLines;
        result.set.grades.push_back(std::move(entry));
        placeOf[i] = position;
        // Named grades leave expected unchanged.
        if (grade.grade > 0)
            expected = grade.grade + 1;
    }
    if (read.grades.empty())
        result.problems.push_back("当選番号の等級（1等など）が見つかりません。");
    else if (result.set.grades.empty() && !broken)
        result.problems.push_back("1等が見つかりません。");

    // Where each piece went, in text order.
    std::vector<int> numberOf(read.pieces.size(), -1);
    // numberOf maps each piece to the index of the number it gave within its grade, and stays -1
    // for pieces that gave none.
    for (const GradeReading& grade : read.grades)
        for (std::size_t n = 0; n < grade.numberPieces.size(); ++n)
            for (const std::size_t p : grade.numberPieces[n])
                numberOf[p] = static_cast<int>(n);
    for (std::size_t p = 0; p < read.pieces.size(); ++p) {
        const NumberPiece& piece = read.pieces[p];
        NumberEvidence evidence;
        // Piece positions in the mapped text are turned into byte offsets.
        evidence.begin = text.byteEnd(piece.begin);
        evidence.end = text.byteEnd(piece.end);
        evidence.reason = piece.reason;
        // Pieces that belong to no grade keep their own reason.
        if (piece.reading >= 0) {
            const auto reading = static_cast<std::size_t>(piece.reading);
            const int place = placeOf[reading];
            const std::string digits = numberOf[p] >= 0 ? read.grades[reading].numbers[static_cast<std::size_t>(numberOf[p])]
                                                       : std::string();
            const auto& numbers = place ? result.set.grades[static_cast<std::size_t>(place - 1)].numbers
                                        : std::vector<std::string>{};
            // Taken only when its digits are among the numbers kept at that place. A kept grade
            // without these digits means the number was cut as the sixth or later.
            if (place && std::find(numbers.begin(), numbers.end(), digits) != numbers.end()) {
                evidence.taken = true;
                evidence.grade = place;
                evidence.reason.clear();
            } else {
                evidence.reason = place ? read.grades[reading].label + "の当選番号は5つまでです"
                                        : dropReason[reading].empty() ? read.grades[reading].label + "は読み取りませんでした"
                                                                      : dropReason[reading];
            }
        }
        result.evidence.push_back(std::move(evidence));
    }
    // Stable, so pieces with equal offsets keep the order in which they were added.
    std::stable_sort(result.evidence.begin(), result.evidence.end(),
                     [](const NumberEvidence& a, const NumberEvidence& b) { return a.begin < b.begin; });
}

}  // namespace nuvelka
