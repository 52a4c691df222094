// A grade's Name= replaces its fixed label in every text that names a grade.
#include <gtest/gtest.h>

#include "batch_tally.h"
#include "details_layout.h"
#include "ini_file.h"
#include "messages.h"
#include "results_text.h"
#include "temp_folder.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace nuvelka {
namespace {

using testing::TempFolder;

// The 2025 draw: grade 4 is the special prize of the donation postcards, and
// 71632 also ends in grade 3's 32.
const std::string kExpoSet =
    "[1]\r\n1=176357\r\n[2]\r\n1=2832\r\nName=\r\n[3]\r\n1=86\r\n2=65\r\n3=32\r\n"
    "[4]\r\n1=71632\r\n2=56540\r\n3=20161\r\nName=特別賞\r\nText=大阪・関西万博ペアチケット\r\n";

// Writes the set as CP932 bytes under expo.dat in the given folder, then loads it back by its base
// name, so the grade names go through the same encoding and file reading as any set on disk.
LoadedSet loadExpoSet(const TempFolder& folder)
{
    folder.write("expo.dat", *encodeText(kExpoSet, TextEncoding::Cp932));
    return loadTousen(folder.path(), "expo");
}

TEST(NamedGradeTest, LoadedSetCarriesTheNamesAndMatchingKeepsTheFirstGrade)
{
    const TempFolder folder;
    const LoadedSet set = loadExpoSet(folder);
    EXPECT_EQ(set.gradeNames, (GradeNames{"", "", "", "特別賞"}));
    // 071632 is listed under grade 4, but its last two digits match grade 3's 32 and grade 3 is
    // checked first, so grade 3 is reported; 056540 matches only grade 4's full number.
    EXPECT_EQ(checkTousen(set.numbers, "071632"), (CheckResult{0, 3}));
    EXPECT_EQ(checkTousen(set.numbers, "056540"), (CheckResult{0, 4}));

    // The set names only four grades, and grades 2 and 1 have empty names, yet every grade gets a
    // label: empty or absent names fall back to the numbered label, and grades 5 and 6 to their
    // own fixed labels.
    struct Case {
        int grade;
        const char* label;
    } cases[] = {{1, "1等"}, {2, "2等"}, {4, "特別賞"}, {5, "年賀オリジナル賞"}, {6, "C組限定賞"}};
    for (const Case& c : cases)
        EXPECT_EQ(gradeLabel(c.grade, set.gradeNames), c.label) << c.grade;
}

TEST(NamedGradeTest, EveryTextUsesTheName)
{
    // Names are indexed by grade minus one; the empty fifth entry leaves grade 5 its fixed label,
    // while grade 6 takes the name.
    const GradeNames names{"", "", "", "特別賞", "", "福賞"};
    EXPECT_EQ(messages::winMessage(4, names), "おめでとうございます！特別賞が当選しました。");
    EXPECT_EQ(messages::winMessage(5, names), "おめでとうございます！年賀オリジナル賞が当選しました。");
    EXPECT_EQ(messages::possibleWinPrompt(4, names), "特別賞の可能性あり。残りの4桁を入力してください。");
    // Without a name the prompt keeps the bare number, also for grades 5 and 6.
    EXPECT_EQ(messages::possibleWinPrompt(5, names), "5等の可能性あり。残りの4桁を入力してください。");
    EXPECT_EQ(messages::possibleWinPrompt(6, {}), "6等の可能性あり。残りの4桁を入力してください。");
    EXPECT_EQ(winnerLine("山田", 4, names), "山田さんのはがきで特別賞に当選！");

    // The tally keeps the names, so each line it makes uses them; grade 0 counts as a loss and
    // gives no winner line.
    BatchTally tally(names);
    tally.add("山田", 4);
    tally.add("佐藤", 6);
    tally.add("鈴木", 0);
    // One line per grade, six here, with counts of zero included.
    EXPECT_EQ(tally.gradeLines(6), (std::array<std::string, 6>{"1等：  0枚", "2等：  0枚", "3等：  0枚",
                                                               "特別賞：  1枚", "年賀オリジナル賞：  0枚",
                                                               "福賞：  1枚"}));
    EXPECT_EQ(tally.winnerLines(),
              (std::vector<std::string>{"山田さんのはがきで特別賞に当選！", "佐藤さんのはがきで福賞に当選！"}));

    // Carries each tally text into the results content to show the names reach the written
    // results, where each line follows a CRLF and starts with an ideographic space.
    ResultsContent content;
    content.gradeLines = tally.gradeLines(6);
    content.winsLine = tally.winsLine();
    content.lossesLine = tally.lossesLine();
    content.totalLine = tally.totalLine();
    content.rows = tally.resultRows();
    const std::string text = resultsTextUtf8(content);
    EXPECT_NE(text.find("\r\n\u3000特別賞：  1枚\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\u3000山田さんのはがきで特別賞に当選！\r\n"), std::string::npos) << text;
}

TEST(NamedGradeTest, BatchRunsLabelWinnersByTheLoadedNames)
{
    const TempFolder folder;
    const LoadedSet set = loadExpoSet(folder);
    // The list is CP932 rows of name and number; 156540 ends in grade 4's 56540 and matches none
    // of the shorter numbers, while 071632 again lands on grade 3.
    const std::string list = *encodeText("山田,071632\r\n佐藤,156540\r\n", TextEncoding::Cp932);
    const BatchTally streamed = tallyListBytes(set.numbers, list, set.gradeNames);
    EXPECT_EQ(streamed.winnerLines(), (std::vector<std::string>{"山田さんのはがきで3等に当選！",
                                                                "佐藤さんのはがきで特別賞に当選！"}));
    // Streaming the raw bytes and running the parsed list must give the same winner lines, so both
    // paths must take the names.
    EXPECT_EQ(runBatch(set.numbers, parseNameList(list), set.gradeNames).winnerLines(), streamed.winnerLines());
}

TEST(NamedGradeTest, DetailsBandsShowTheName)
{
    // Parses the same bytes straight into an IniFile with no folder; the four sections give four
    // bands, and the last laid-out line is grade 4's Text value.
    const IniFile file = IniFile::fromBytes(*encodeText(kExpoSet, TextEncoding::Cp932));
    const DetailsLayout layout = layoutDetails(file);
    ASSERT_EQ(layout.bands.size(), 4u);
    // Grade 2 has Name= with nothing after it, which keeps the numbered label.
    EXPECT_EQ(layout.bands[1].label, "2等");
    EXPECT_EQ(layout.bands[3].label, "特別賞");
    EXPECT_EQ(layout.lines.back().text, "大阪・関西万博ペアチケット");
}

}  // namespace
}  // namespace nuvelka
