#include "batch_tally.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

using Lines = std::vector<std::string>;
using GradeLines = std::array<std::string, 6>;

const WinningNumbers kSixGrades{{{"123456"}, {"7890"}, {"333333", "44"}, {"55"}, {"66"}, {"77"}}};

TEST(SetwTest, PadsWithSpacesOnTheLeftToWidthBytes)
{
    EXPECT_EQ(setw("0", 3), "  0");
    EXPECT_EQ(setw("12", 3), " 12");
    EXPECT_EQ(setw("", 3), "   ");
    EXPECT_EQ(setw("100", 3), "100");
    EXPECT_EQ(setw("1234", 3), "1234");
    EXPECT_EQ(setw("山", 3), "山");  // three bytes already
}

TEST(BatchTextsTest, ProgressAndWinnerLines)
{
    EXPECT_EQ(progressText(3, 10, "山田"), "3/10 山田をチェック中...");
    EXPECT_EQ(winnerLine("山田", 3), "山田さんのはがきで3等に当選！");
    EXPECT_EQ(winnerLine("佐藤", 5), "佐藤さんのはがきで年賀オリジナル賞に当選！");
    EXPECT_EQ(winnerLine("", 6), "さんのはがきでC組限定賞に当選！");
}

TEST(BatchGradeTest, EmptyNumberLosesAndNeedMoreIsIgnored)
{
    EXPECT_EQ(batchGrade(kSixGrades, ""), 0);
    EXPECT_EQ(batchGrade(kSixGrades, "56"), 1);      // only the tail of 123456
    EXPECT_EQ(batchGrade(kSixGrades, "011144"), 3);
    EXPECT_EQ(batchGrade(kSixGrades, "000000"), 0);
    EXPECT_EQ(batchGrade(WinningNumbers{}, "123456"), 0);
}

NameList listOf(const Lines& texts)
{
    NameList list;
    for (const std::string& text : texts)
        list.entries.push_back({text, std::nullopt});
    return list;
}

TEST(RunBatchTest, TenEntriesOneThirdGradeWinner)
{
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
    const BatchTally tally = runBatch(kSixGrades, listOf({
                                                      "山田=123456",
                                                      "123456",      // no comma: the whole line is the number
                                                      "",            // blank line: a loss that counts
                                                      "空=",         // empty number: a loss
                                                      "山田=7890",   // same name again
                                                      "短=90",       // tail of a longer number wins
                                                  }));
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
    EXPECT_EQ(empty.gradeLines(4), (GradeLines{"1等：  0枚", "2等：  0枚", "3等：  0枚", "4等：  0枚", "", ""}));
    EXPECT_EQ(empty.gradeLines(0), GradeLines{});
    EXPECT_EQ(empty.totalLine(), "合計：  0枚");
    EXPECT_EQ(empty.resultRows(), Lines{"当選したはがきはありません"});

    BatchTally large;
    for (int i = 0; i < 1234; ++i)
        large.add("x", i < 1000 ? 5 : 0);
    EXPECT_EQ(large.gradeLines(5)[4], "年賀オリジナル賞：1000枚");
    EXPECT_EQ(large.winsLine(), "当選：1000枚");
    EXPECT_EQ(large.lossesLine(), "はずれ：234枚");
    EXPECT_EQ(large.totalLine(), "合計：1234枚");
}

}  // namespace
}  // namespace nuvelka
