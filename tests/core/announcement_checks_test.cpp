/*
 * Checks how grades already read from an announcement become an ordered set of winning numbers,
 * and the table of usual digit counts per grade and year. The first test builds GradeReading
 * values by hand and passes them to assembleGrades with an empty normalised text. It then compares
 * each resulting grade's numbers and name, and the ordered problem lines.
 */
#include "announcement_checks.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

// Builds one reading for grade n with its written label; the cases give 0 to the named prize,
// which has no grade number. numberPieces gets one empty entry per number, so both lists keep the
// same length.
GradeReading grade(int n, std::string label, std::vector<std::string> numbers)
{
    GradeReading g;
    g.grade = n;
    g.label = std::move(label);
    g.numbers = std::move(numbers);
    g.numberPieces.resize(g.numbers.size());
    return g;
}

// Readings in the order found, then the numbers and name expected for each grade of the resulting
// set, and the exact problem lines in order.
struct CheckCase {
    const char* name;
    std::vector<GradeReading> grades;
    std::vector<std::vector<std::string>> numbers;  // per grade of the set
    std::vector<std::string> names;
    std::vector<std::string> problems;
    int year = 2026;  // the draw's
};

TEST(AssembleGradesTest, EachGradeKeepsItsPlaceAndNoDoubtfulSetComesOut)
{
    // Read as named prize, 2等, 1等, the first case comes out as 1等, 2等, named prize. A gap drops
    // the numbered grades after it but keeps the named prize, and without 1等 nothing is kept.
    const CheckCase cases[] = {
        {"InOrderWithANamedPrizeLast",
         {grade(0, "特別賞", {"71632"}), grade(2, "2等", {"2832"}), grade(1, "1等", {"176357"})},
         {{"176357"}, {"2832"}, {"71632"}},
         {"", "", "特別賞"},
         {}},
        {"GapStopsTheNumberedGrades",
         {grade(1, "1等", {"111111"}), grade(3, "3等", {"11"}), grade(0, "特別賞", {"12345"})},
         {{"111111"}, {"12345"}},
         {"", "特別賞"},
         {"2等が見つかりません。", "3等は2等がないため読み取りませんでした。"}},
        {"NoFirstGradeNoSet",
         {grade(0, "特別賞", {"12345"}), grade(2, "2等", {"2832"})},
         {},
         {},
         {"1等が見つかりません。", "2等は1等がないため読み取りませんでした。", "特別賞は1等がないため読み取りませんでした。"}},
        {"OneDigitOrMixedLengthsNeverPass",
         {grade(1, "1等", {"111111"}), grade(2, "2等", {"2832", "283"}), grade(3, "3等", {"7"})},
         {{"111111"}},
         {""},
         {"2等の番号はけた数がそろわないため読み取りませんでした。", "3等の番号はけた数がそろわないため読み取りませんでした。"}},
        {"TwoFirstGradeNumbersAreTwoDraws",
         {grade(1, "1等", {"455756", "176357"}), grade(2, "2等", {"5037"})},
         {},
         {},
         {"1等の番号が2つ書かれているため読み取りませんでした（1等の番号は一つです）。",
          "2等は1等がないため読み取りませんでした。"}},
        {"TwoSecondGradeNumbersAreTwoDraws",
         {grade(1, "1等", {"455756"}), grade(2, "2等", {"5037", "2832"}), grade(3, "3等", {"73", "44", "84"})},
         {{"455756"}},
         {""},
         {"2等の番号が2つ書かれているため読み取りませんでした（2等の番号は一つです）。",
          "3等は2等がないため読み取りませんでした。"}},
        {"MoreThirdGradeNumbersThanTheYearHad",
         {grade(1, "1等", {"577710"}), grade(2, "2等", {"6404"}), grade(3, "3等", {"57", "20", "86"})},
         {{"577710"}, {"6404"}},
         {"", ""},
         {"3等の番号が3つ書かれているため読み取りませんでした（2014年用から2018年用まで3等の番号は二つです）。"},
         2017},
        {"AGradeThatNamesNoNumber",
         {grade(1, "1等", {"111111"}), grade(2, "2等", {})},
         {{"111111"}},
         {""},
         {"2等の当選番号が見つかりません。"}},
    };
    for (const CheckCase& c : cases) {
        GradesRead read;
        read.grades = c.grades;
        AnnouncementImport result;
        result.drawYear = c.year;
        assembleGrades(read, normaliseAnnouncement(""), result);
        // ASSERT leaves the whole test on a count mismatch, so later cases are skipped; it also
        // keeps the loop below from indexing past the set.
        ASSERT_EQ(result.set.grades.size(), c.numbers.size()) << c.name;
        for (std::size_t g = 0; g < c.numbers.size(); ++g) {
            EXPECT_EQ(result.set.grades[g].numbers, c.numbers[g]) << c.name;
            EXPECT_EQ(result.set.grades[g].name, c.names[g]) << c.name;
        }
        EXPECT_EQ(result.problems, c.problems) << c.name;
    }
}

TEST(UsualLengthsTest, TheLengthsOfTheYears)
{
    using L = std::vector<std::size_t>;
    // 1等 has 6 digits in a recent year and 5 in the older one, and year 0 (unknown) allows both
    // with 6 first. 2等 has 4, 3等 and 4等 have 2, and grade 0 has none.
    EXPECT_EQ(usualLengths(1, 2026), L{6});
    EXPECT_EQ(usualLengths(1, 2014), L{5});
    EXPECT_EQ(usualLengths(1, 0), (L{6, 5}));
    EXPECT_EQ(usualLengths(2, 2026), L{4});
    EXPECT_EQ(usualLengths(3, 2019), L{2});
    EXPECT_EQ(usualLengths(4, 2012), L{2});
    EXPECT_TRUE(usualLengths(0, 2026).empty());
}

}  // namespace
}  // namespace nuvelka
