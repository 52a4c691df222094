/*
 * Tests the batch tally that checks entries of a name and a number against winning numbers for six
 * grades. batchGrade grades one number, runBatch tallies a parsed NameList, and tallyListBytes and
 * tallyListFile tally straight from raw list bytes or from a file. The streaming paths are checked
 * against parseNameList or loadList followed by runBatch, so both routes must keep the same entry
 * rules and name decoding. The text helpers and the BatchTally line builders are checked for their
 * exact output and byte-width padding.
 */
#include "batch_tally.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using GradeLines = std::array<std::string, 6>;

// Grade 3 holds two numbers. A number wins when its tail equals a winning number, as "999944" does
// with "44"; an entry shorter than a winning number also wins when it equals that number's tail,
// as "90" does with "7890".
const WinningNumbers kSixGrades{{{"123456"}, {"7890"}, {"333333", "44"}, {"55"}, {"66"}, {"77"}}};

// Width counts bytes, not characters: a three-byte UTF-8 kanji already fills a width of three, and
// a longer string comes back whole rather than cut.
TEST(SetwTest, PadsWithSpacesOnTheLeftToWidthBytes)
{
    EXPECT_EQ(setw("0", 3), "  0");
    EXPECT_EQ(setw("12", 3), " 12");
    EXPECT_EQ(setw("", 3), "   ");
    EXPECT_EQ(setw("100", 3), "100");
    EXPECT_EQ(setw("1234", 3), "1234");
    EXPECT_EQ(setw("山", 3), "山");  // three bytes already
}

// Grades 5 and 6 print names of their own instead of "N等"; an empty name still gives the sentence,
// with nothing before "さん".
TEST(BatchTextsTest, ProgressAndWinnerLines)
{
    EXPECT_EQ(progressText(3, 10, "山田"), "3/10 山田をチェック中...");
    EXPECT_EQ(winnerLine("山田", 3), "山田さんのはがきで3等に当選！");
    EXPECT_EQ(winnerLine("佐藤", 5), "佐藤さんのはがきで年賀オリジナル賞に当選！");
    EXPECT_EQ(winnerLine("", 6), "さんのはがきでC組限定賞に当選！");
}

TEST(BatchGradeTest, EmptyNumberLosesAndNeedMoreIsIgnored)
{
    // Grade 0 is the loss value; both an empty number and a WinningNumbers with no grades give it.
    EXPECT_EQ(batchGrade(kSixGrades, ""), 0);
    EXPECT_EQ(batchGrade(kSixGrades, "56"), 1);      // only the tail of 123456
    EXPECT_EQ(batchGrade(kSixGrades, "011144"), 3);
    EXPECT_EQ(batchGrade(kSixGrades, "000000"), 0);
    EXPECT_EQ(batchGrade(WinningNumbers{}, "123456"), 0);
}

// Each text becomes the first field of an entry, with std::nullopt as the second; splitting at "="
// is left to runBatch.
NameList listOf(const Lines& texts)
{
    NameList list;
    for (const std::string& text : texts)
        list.entries.push_back({text, std::nullopt});
    return list;
}

TEST(RunBatchTest, TenEntriesOneThirdGradeWinner)
{
    // Nine losing entries plus the winner inserted at index 4 make ten; counts are padded to three
    // bytes, so 1 prints as "  1" and 10 as " 10".
    Lines texts(9, "誰か=000000");
    texts.insert(texts.begin() + 4, "山田=999944");
    const BatchTally tally = runBatch(kSixGrades, listOf(texts));
    EXPECT_EQ(tally.gradeLines(6), (GradeLines{"1等：  0枚", "2等：  0枚", "3等：  1枚", "4等：  0枚",
                                               "年賀オリジナル賞：  0枚", "C組限定賞：  0枚"}));
    EXPECT_EQ(tally.winsLine(), "当選：  1枚");
    EXPECT_EQ(tally.lossesLine(), "はずれ：  9枚");
    EXPECT_EQ(tally.totalLine(), "合計： 10枚");
    EXPECT_EQ(tally.resultRows(), Lines{"山田さんのはがきで3等に当選！"});
}

TEST(RunBatchTest, EntryRulesOfTheListFile)
{
    // Six lines make six entries. The blank line and "空=" count as losses, and the repeated name
    // is tallied again. The line without "=" is wholly the number, so its winner row has an empty
    // name.
    const BatchTally tally = runBatch(kSixGrades, listOf({
                                                      "山田=123456",
                                                      "123456",      // no comma: the whole line is the number
                                                      "",            // blank line: a loss that counts
                                                      "空=",         // empty number: a loss
                                                      "山田=7890",   // same name again
                                                      "短=90",       // tail of a longer number wins
                                                  }));
    // Four wins: the two "123456" entries take grade 1, while "7890" and its tail "90" take grade
    // 2.
    EXPECT_EQ(tally.total(), 6);
    EXPECT_EQ(tally.winCount(), 4);
    EXPECT_EQ(tally.gradeCount(1), 2);
    EXPECT_EQ(tally.gradeCount(2), 2);
    EXPECT_EQ(tally.resultRows(), (Lines{"山田さんのはがきで1等に当選！", "さんのはがきで1等に当選！",
                                         "山田さんのはがきで2等に当選！", "短さんのはがきで2等に当選！"}));
}

TEST(RunBatchTest, FewerGradesEmptyListAndLargeCounts)
{
    const BatchTally empty = runBatch(kSixGrades, NameList{});
    // With fewer grades asked for, the trailing slots are empty strings; with 0 the whole array is
    // empty.
    EXPECT_EQ(empty.gradeLines(4), (GradeLines{"1等：  0枚", "2等：  0枚", "3等：  0枚", "4等：  0枚", "", ""}));
    EXPECT_EQ(empty.gradeLines(0), GradeLines{});
    EXPECT_EQ(empty.totalLine(), "合計：  0枚");
    EXPECT_EQ(empty.resultRows(), Lines{"当選したはがきはありません"});

    // add takes a name and a grade, 0 for a loss: here 1000 grade-5 wins and 234 losses, 1234 in
    // all.
    BatchTally large;
    for (int i = 0; i < 1234; ++i)
        large.add("x", i < 1000 ? 5 : 0);
    // A count of 1000 is wider than three bytes and is printed whole, with no padding.
    EXPECT_EQ(large.gradeLines(5)[4], "年賀オリジナル賞：1000枚");
    EXPECT_EQ(large.winsLine(), "当選：1000枚");
    EXPECT_EQ(large.lossesLine(), "はずれ：234枚");
    EXPECT_EQ(large.totalLine(), "合計：1234枚");
}

TEST(BatchTallyTest, TakeResultRowsGivesWhatResultRowsShows)
{
    BatchTally none;
    none.add("x", 0);
    EXPECT_EQ(none.takeResultRows(), Lines{"当選したはがきはありません"});

    BatchTally some;
    some.add("山田", 3);
    some.add("佐藤", 0);
    some.add("鈴木", 6);
    const Lines shown = some.resultRows();
    EXPECT_EQ(shown, (Lines{"山田さんのはがきで3等に当選！", "鈴木さんのはがきでC組限定賞に当選！"}));
    EXPECT_EQ(some.takeResultRows(), shown);
}

// CP932 bytes used below.
const std::string kYamada = "\x8E\x52\x93\x63";                  // 山田
const std::string kSato = "\x8D\xB2\x93\xA1";                    // 佐藤
const std::string kWide1255 = "\x82\x50\x82\x51\x82\x54\x82\x54";  // １２５５

// Winning numbers that reach every path of the comparison: numbers of six,
// four, two and one bytes, a multi-byte character and an "=" in a number.
const WinningNumbers kTrickyGrades{{{"123456"}, {"7890"}, {"333333", "44"}, {"55", "５５"}, {"=66"}, {"7"}}};
// An empty winning number compares no bytes: every number wins.
const WinningNumbers kEmptyWinningNumber{{{"9"}, {""}}};

// All six grade counts and the winner lines are compared, so the two routes must agree on decoded
// names, not only on counts.
void expectSameTally(const BatchTally& streamed, const BatchTally& stored)
{
    EXPECT_EQ(streamed.total(), stored.total());
    EXPECT_EQ(streamed.winCount(), stored.winCount());
    for (int grade = 1; grade <= 6; ++grade)
        EXPECT_EQ(streamed.gradeCount(grade), stored.gradeCount(grade)) << "grade " << grade;
    EXPECT_EQ(streamed.winnerLines(), stored.winnerLines());
}

// total and wins are checked only against kTrickyGrades; with the other table the case is only
// compared with runBatch.
struct StreamCase {
    const char* name;
    std::string bytes;
    int total;  // entries, and the winners among them with kTrickyGrades
    int wins;
    // Lets gtest print the case by its name instead of dumping the raw bytes.
    friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

class TallyListBytesTest : public ::testing::TestWithParam<StreamCase> {};

// Tallying straight from the bytes must agree with loading the list and
// running the batch over it, entry rules and decoded names included.
TEST_P(TallyListBytesTest, SameAsRunBatchOverTheParsedList)
{
    const StreamCase& c = GetParam();
    const NameList list = parseNameList(c.bytes);
    // Running both tables checks that streaming and parsing agree both when bytes are compared and
    // when nothing is compared.
    for (const WinningNumbers* numbers : {&kTrickyGrades, &kEmptyWinningNumber}) {
        SCOPED_TRACE(numbers == &kTrickyGrades ? "tricky grades" : "empty winning number");
        expectSameTally(tallyListBytes(*numbers, c.bytes), runBatch(*numbers, list));
    }
    const BatchTally tally = tallyListBytes(kTrickyGrades, c.bytes);
    EXPECT_EQ(tally.total(), c.total);
    EXPECT_EQ(tally.winCount(), c.wins);
}

// The counts are worked by hand. In LineEndMixes, CR LF is one line end but LF CR and each lone CR
// or LF end a line each, giving a,44 / blank / b,55 / blank / c,7 / blank / blank / d,1=66: 8
// entries, and 4 wins through 44, 55, 7 and "=66".
INSTANTIATE_TEST_SUITE_P(
    Files, TallyListBytesTest,
    ::testing::Values(
        StreamCase{"Cp932Names", kYamada + ",000044\r\n" + kSato + ",123456\r\na,000000\r\n", 3, 2},
        StreamCase{"LineEndMixes", "a,44\r\rb,55\n\r\nc,7\n\n\rd,1=66", 8, 4},
        StreamCase{"NulEndsTheData", "a,44\r\n\0b,55"s, 1, 1},
        StreamCase{"NoCommaOrEqualsBeforeComma", "000044\r\n7\r\nx=y,44\r\n4", 4, 4},
        StreamCase{"EmptyNumbers", "a,\r\nb,,\r\n,\r\n=", 4, 0},
        StreamCase{"CommasInNumber", "a,1,66\r\nb,2,,66\r\nc,6,6\r\n", 3, 2},
        StreamCase{"Cp932WideDigits", kYamada + "," + kWide1255 + "\r\n" + kSato + ",\x82\x56\r\n", 2, 1},
        StreamCase{"InvalidCp932Bytes", "\x81\xFF,000055\r\n\x80,\x81" "44\r\nq,7\xFD\r\nr,\x82", 4, 2},
        StreamCase{"Utf8List", "山田,000044\r\n佐藤,１２５５\n名,1,66\r\n田=中,7", 4, 4},
        StreamCase{"ByteOrderMark", "\xEF\xBB\xBF" "a,44", 1, 1},
        // ﾃｽ in CP932 (valid UTF-8 too) and a UTF-8 list carrying a stray byte as its escape.
        StreamCase{"HalfWidthKatakanaCp932", "\xC3\xBD,000044\r\n", 1, 1},
        StreamCase{"MarkBeforeTwoByteUtf8", "\xEF\xBB\xBFJos\xC3\xA9,000044\r\n", 1, 1},
        StreamCase{"Utf8WithEscape", "memo\xED\xB2\x80,000044\r\n𠮷田,000055\r\n", 2, 2},
        StreamCase{"EmptyFile", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that are both valid CP932 half-width katakana and valid UTF-8 are read as CP932 here.
TEST(TallyListBytesTest, HalfWidthKatakanaNameReadsAsWritten)
{
    const Lines rows = tallyListBytes(kTrickyGrades, "\xC3\xBD,000044\r\n").resultRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].starts_with("ﾃｽさんのはがきで")) << rows[0];
}

// Thirty thousand lines cycle through five line endings; "\r\n\r\n" and "\n\r" each add a blank
// line, which both routes must count as a loss.
TEST(TallyListBytesLongTest, SameAsRunBatchOverManyLines)
{
    const char* endings[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    std::string bytes;
    for (int i = 0; i < 30000; ++i)
        bytes += kYamada + std::to_string(i) + "," + std::to_string(100000 + i * 7919 % 900000) + endings[i % 5];
    const BatchTally stored = runBatch(kTrickyGrades, parseNameList(bytes));
    // More than 1000 winners makes sure the comparison covers many winner lines, not only losses.
    ASSERT_GT(stored.winCount(), 1000);
    expectSameTally(tallyListBytes(kTrickyGrades, bytes), stored);
}

// Five paths: a CP932 list, an empty file, a missing file, a directory and a UTF-16 file. For each
// path the two readers must both succeed or both fail and write the same error text.
TEST(TallyListFileTest, ReadsLikeLoadList)
{
    testing::TempFolder dir;
    std::filesystem::create_directory(dir / "folder.csv");
    const std::string list = kYamada + ",000044\r\n" + kSato + ",55\r\n\x81\xFF,7";
    const std::string files[] = {dir.write("list.csv", list), dir.write("empty.csv", ""), dir / "gone.csv",
                                 dir / "folder.csv", dir.write("utf16.csv", "\xFF\xFE" "a\0,\0" "5\0" "5\0"s)};
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Both error strings start as "untouched", so a path where only one reader writes its
        // error is caught.
        std::string tallyError = "untouched", loadError = "untouched";
        const std::optional<BatchTally> tally = tallyListFile(kTrickyGrades, path, &tallyError);
        const std::optional<NameList> loaded = loadList(path, &loadError);
        ASSERT_EQ(tally.has_value(), loaded.has_value());
        EXPECT_EQ(tallyError, loadError);
        if (tally)
            expectSameTally(*tally, runBatch(kTrickyGrades, *loaded));
    }
    // A null error pointer is accepted. The list gives 3 wins: 44 at grade 3, 55 at grade 4 and 7
    // at grade 6.
    EXPECT_EQ(tallyListFile(kTrickyGrades, files[0], nullptr)->winCount(), 3);
}

}  // namespace
}  // namespace nuvelka
