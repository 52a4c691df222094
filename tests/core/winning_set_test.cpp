/*
 * Tests for winning-number sets. `checkTousen` matches a postcard number against grades of winning
 * numbers, and `loadTousen` reads a set file of numbered sections with numbered keys, plus an info
 * section whose date becomes a sentence. Discovery lists the .dat sets in one folder or in
 * several, `selectSet` picks the remembered one, and the path helpers find a set's file. Loading
 * cases also check that reading leaves the file's bytes unchanged.
 */
#include "winning_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using Grades = std::vector<std::vector<std::string>>;
using testing::readAll;
using testing::TempFolder;

// --- matching -------------------------------------------------------------

struct CheckCase {
    const char* name;
    const char* input;
    CheckResult expected;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// The numbers are grade 1 {123456}, grade 2 {7890} and grade 3 {56, 12}.
class CheckTousenTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTousenTest, LastCommonBytesDecideFirstMatchWins)
{
    const WinningNumbers numbers{{{"123456"}, {"7890"}, {"56", "12"}}};
    EXPECT_EQ(checkTousen(numbers, GetParam().input), GetParam().expected);
}

// Only the trailing bytes both strings share are compared, and the first grade that matches wins.
// "6" compares one byte with 123456 and gives grade 1; "003456" fails grades 1 and 2, then its
// last two bytes match 56, giving grade 3. An empty input compares no bytes, so it matches grade
// 1. Full-width digits are other bytes and never match.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CheckTousenTest,
    ::testing::Values(CheckCase{"TwoDigitsEndGrade1", "56", {1, 1}}, CheckCase{"TwoDigitsEndGrade2", "90", {1, 2}},
                      CheckCase{"TwoDigitsAreGrade3", "12", {0, 3}}, CheckCase{"TwoDigitsNone", "34", {0, 0}},
                      CheckCase{"OneDigitNone", "5", {0, 0}}, CheckCase{"OneDigitEndsGrade1", "6", {1, 1}},
                      CheckCase{"FourDigitsEndGrade1", "3456", {1, 1}},
                      CheckCase{"SixDigitsGrade1", "123456", {0, 1}},
                      CheckCase{"SixDigitsGrade2", "127890", {0, 2}},
                      CheckCase{"SixDigitsGrade3", "003456", {0, 3}}, CheckCase{"SixDigitsNone", "000000", {0, 0}},
                      CheckCase{"SevenDigitsEndGrade1", "0123456", {1, 1}}, CheckCase{"Empty", "", {1, 1}},
                      CheckCase{"FullWidthDigitsAreOtherBytes", "５６", {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTousenRulesTest, NoGradesNeverWinAndEarlierGradeWinsATie)
{
    // With no grades nothing wins, not even the empty input, which otherwise matches.
    EXPECT_EQ(checkTousen(WinningNumbers{}, "123456"), (CheckResult{0, 0}));
    EXPECT_EQ(checkTousen(WinningNumbers{}, ""), (CheckResult{0, 0}));
    const WinningNumbers twice{{{"111111"}, {"2222"}, {"2222"}}};
    // 2222 is both grade 2 and grade 3; the earlier grade is reported.
    EXPECT_EQ(checkTousen(twice, "002222"), (CheckResult{0, 2}));
}

TEST(GradeLabelTest, NamesEveryGrade)
{
    const char* labels[] = {"1等", "2等", "3等", "4等", "年賀オリジナル賞", "C組限定賞"};
    for (int grade = 1; grade <= 6; ++grade)
        EXPECT_EQ(gradeLabel(grade), labels[grade - 1]);
}

// --- loading --------------------------------------------------------------

struct LoadCase {
    // `file` holds the raw bytes written as set.dat, and `info` holds the expected display
    // sentence, empty when the file has no date.
    const char* name;
    std::string file;
    Grades grades;
    std::string info;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class LoadTousenTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTousenTest, ReadsGradesUntilTheFirstAbsentOneAndLeavesFileAlone)
{
    TempFolder dir;
    const std::string path = dir.write("set.dat", GetParam().file);
    const LoadedSet set = loadTousen(dir.path(), "set");
    EXPECT_EQ(set.numbers.grades, GetParam().grades);
    EXPECT_EQ(set.info, GetParam().info);
    EXPECT_EQ(readAll(path), GetParam().file);
}

// Reading stops at the first missing section, at the first missing key, at a value of "0" and at
// an empty value; "00" counts as a number. At most six grades of five numbers each are read.
// Section and key names match in any case, values keep their spaces, and a CP932 date is decoded.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTousenTest,
    ::testing::Values(
        LoadCase{"ThreeGradesWithDate",
                 "[1]\r\n1=123456\r\n[2]\r\n1=1234\r\n[3]\r\n1=56\r\n2=07\r\n[info]\r\ndate=2026年7月21日\r\n",
                 {{"123456"}, {"1234"}, {"56", "07"}},
                 "商品引換えは、2026年7月21日 までです。"},
        LoadCase{"MissingGradeEndsSet", "[1]\r\n1=11\r\n[3]\r\n1=33\r\n", {{"11"}}, ""},
        LoadCase{"MissingKeyEndsNumbers", "[1]\r\n1=11\r\n2=12\r\n4=14\r\n", {{"11", "12"}}, ""},
        LoadCase{"ZeroMarksAbsence", "[1]\r\n1=11\r\n[2]\r\n1=0\r\n[3]\r\n1=33\r\n", {{"11"}}, ""},
        LoadCase{"DoubleZeroIsANumber", "[1]\r\n1=00\r\n2=0\r\n3=13\r\n", {{"00"}}, ""},
        // An empty number would make every postcard a winner.
        LoadCase{"EmptyNumberIsAbsent", "[1]\r\n1=11\r\n2=\r\n3=13\r\n[2]\r\n1=\r\n", {{"11"}}, ""},
        LoadCase{"EmptyFirstNumberMeansNoSet", "[1]\r\n1=\r\n", {}, ""},
        LoadCase{"AtMostSixGradesOfFive",
                 "[1]\r\n1=1\r\n2=2\r\n3=3\r\n4=4\r\n5=5\r\n6=6\r\n[2]\r\n1=2\r\n[3]\r\n1=3\r\n"
                 "[4]\r\n1=4\r\n[5]\r\n1=5\r\n[6]\r\n1=6\r\n[7]\r\n1=7\r\n",
                 {{"1", "2", "3", "4", "5"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}},
                 ""},
        LoadCase{"ValuesKeptAsRead", "[1]\r\n1=12a4\r\n[INFO]\r\nDATE= 7月 \r\n", {{"12a4"}},
                 "商品引換えは、7月 までです。"},
        LoadCase{"Cp932Date", "[1]\r\n1=1\r\n[info]\r\ndate=\x8E\x52\r\n", {{"1"}}, "商品引換えは、山 までです。"},
        LoadCase{"EmptyFile", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTousenFixtureTest, OlderDrawHasFourGradesOfTwo)
{
    // NUVELKA_FIXTURES is a folder of test files given to the build. 382201 ends in grade 2's
    // 82201.
    const LoadedSet set = loadTousen(NUVELKA_FIXTURES, "older-draw");
    EXPECT_EQ(set.numbers.grades, (Grades{{"706592", "284148"}, {"82201", "74490"}, {"6226", "5657"}, {"07", "51"}}));
    EXPECT_EQ(checkTousen(set.numbers, "382201"), (CheckResult{0, 2}));
}

#ifndef _WIN32  // FIFOs
// The random bytes come from a fixed seed, so each run sees the same data. The pipe case needs
// loading to return instead of waiting for a writer that never comes. Binary data may yield some
// grades, but never more than six.
TEST(LoadTousenBrokenTest, MissingFolderBinaryOrEmptyNameGiveEmptySets)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "old.dat");
    std::mt19937 random(7);
    std::string garbage(100'000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random() % 256);
    dir.write("binary.dat", garbage);
    mkfifo((dir / "pipe.dat").c_str(), 0600);

    for (const char* name : {"missing", "old", "binary", "pipe", ""}) {
        SCOPED_TRACE(name);
        const LoadedSet set = loadTousen(dir.path(), name);
        EXPECT_LE(set.numbers.grades.size(), 6u);
        if (std::string(name) != "binary") {
            EXPECT_TRUE(set.numbers.grades.empty());
            EXPECT_EQ(set.info, "");
        }
    }
    EXPECT_EQ(readAll(dir / "binary.dat"), garbage);
}
#endif

// --- discovery ------------------------------------------------------------

#ifndef _WIN32  // FIFOs, symbolic links and names that differ in case only
TEST(DiscoverSetsTest, ListsFilesAndFoldersEndingInDatSortedIgnoringCase)
{
    TempFolder dir;
    // Only the regular files whose name ends in .dat in any case count; .dat alone has an empty
    // name and is not listed.
    for (const char* name : {"b.dat", "A.DAT", "c.Dat", "abc.dat", "ABC.dat", "notes.txt", "x.dat.bak", ".dat"})
        dir.write(name, "[1]\r\n1=1\r\n");
    std::filesystem::create_directory(dir / "old.dat");
    // The link to b.dat is listed, but the dangling link and the FIFO are not; the folder old.dat
    // is.
    symlink("b.dat", (dir / "link.dat").c_str());
    symlink("gone.dat", (dir / "dead.dat").c_str());
    mkfifo((dir / "pipe.dat").c_str(), 0600);

    // Sorted ignoring case, so ABC and abc sit together; a missing folder gives an empty list.
    EXPECT_EQ(discoverSets(dir.path()), (std::vector<std::string>{"A", "ABC", "abc", "b", "c", "link", "old"}));
    EXPECT_EQ(discoverSets(dir / "missing"), std::vector<std::string>{});
}
#endif

TEST(SelectSetTest, RememberedNameIgnoringCaseElseFirstElseNone)
{
    const std::vector<std::string> names{"2025年", "ABC", "abc"};
    // The first name equal to the remembered one, ignoring case, wins: "abc" gives ABC's index 1.
    // An unknown or empty name falls back to 0, and no names gives -1.
    EXPECT_EQ(selectSet(names, "abc"), 1);
    EXPECT_EQ(selectSet(names, "2025年"), 0);
    EXPECT_EQ(selectSet(names, "gone"), 0);
    EXPECT_EQ(selectSet(names, ""), 0);
    EXPECT_EQ(selectSet({}, "abc"), -1);
}

#ifndef _WIN32  // names that differ in case only are one file on Windows
TEST(SetFilePathTest, FindsTheListedFileWhateverTheCaseOfItsExtension)
{
    TempFolder dir;
    dir.write("Upper.DAT", "[1]\r\n1=42\r\n");
    dir.write("both.dat", "");
    dir.write("both.DAT", "");
    // The extension matches in any case, but the name must match exactly. With no such file, the
    // name plus ".dat" is returned.
    EXPECT_EQ(setFilePath(dir.path(), "Upper"), dir / "Upper.DAT");
    EXPECT_EQ(setFilePath(dir.path(), "both"), dir / "both.dat");
    EXPECT_EQ(setFilePath(dir.path(), "upper"), dir / "upper.dat");  // the name's case must match
    EXPECT_EQ(setFilePath(dir.path(), "none"), dir / "none.dat");
    EXPECT_EQ(loadTousen(dir.path(), "Upper").numbers.grades, (Grades{{"42"}}));
}
#endif

// --- several folders: the user's sets before the shipped ones ---------------

#ifndef _WIN32  // names that differ in case only are one file on Windows
TEST(SetFoldersTest, UserSetShadowsShippedSetOfTheSameName)
{
    TempFolder user;
    TempFolder shipped;
    user.write("2026年.dat", "[1]\r\n1=111111\r\n");
    user.write("mine.DAT", "[1]\r\n1=22\r\n");
    shipped.write("2026年.dat", "[1]\r\n1=999999\r\n");
    shipped.write("2025年.dat", "[1]\r\n1=33\r\n");
    shipped.write("Mine.dat", "[1]\r\n1=44\r\n");
    // The missing folder in the list is skipped; earlier folders win a clash of names.
    const std::vector<std::string> folders{user.path(), shipped.path() + "missing/", shipped.path()};

    // mine and Mine differ in case and are both listed, each from its own folder.
    EXPECT_EQ(discoverSetsInFolders(folders), (std::vector<std::string>{"2025年", "2026年", "Mine", "mine"}));
    const struct {
        const char* name;
        std::string file;
        Grades grades;
    } cases[] = {
        {"2026年", user / "2026年.dat", {{"111111"}}},
        {"2025年", shipped / "2025年.dat", {{"33"}}},
        {"mine", user / "mine.DAT", {{"22"}}},
        {"Mine", shipped / "Mine.dat", {{"44"}}},
        {"gone", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unknown or empty name gives an empty path, and loading an empty path gives no grades.
        EXPECT_EQ(findSetFile(folders, c.name), c.file);
        EXPECT_EQ(loadSetFile(findSetFile(folders, c.name)).numbers.grades, c.grades);
    }
}
#endif

TEST(SetFoldersTest, NoFoldersOrEmptyFoldersGiveNoSets)
{
    TempFolder empty;
    // No folders, an empty folder and a missing one all give no sets.
    EXPECT_EQ(discoverSetsInFolders({}), std::vector<std::string>{});
    EXPECT_EQ(discoverSetsInFolders({empty.path(), empty / "missing/"}), std::vector<std::string>{});
    EXPECT_EQ(findSetFile({}, "any"), "");
}

}  // namespace
}  // namespace nuvelka
