/*
 * Checks how the results text is built from a ResultsContent: the grade counts under one dashed
 * heading, a one-line summary, then the winner rows under a second heading, with CRLF line ends
 * and each item indented by an ideographic space. buildResultsLines gives the pieces,
 * resultsTextUtf8 joins them, and resultsFileBytes encodes that text as CP932 unless a row needs
 * UTF-8. saveResultsFile writes those bytes over any existing file and, on failure, puts the path
 * and the reason in its error text.
 */
#include "results_text.h"

#include <gtest/gtest.h>

#include "failure_reason.h"
#include "temp_folder.h"
#include "text_encoding.h"

namespace nuvelka {
namespace {

using testing::readAll;
using testing::TempFolder;

// Both headings are a label padded with dashes so that each comes to 41 bytes once encoded as
// CP932.
const std::string kHeading1 = "・当選はがき枚数-------------------------";
const std::string kHeading2 = "・当選詳細-------------------------------";

ResultsContent sixGradesOneWinner()
{
    // Six grade lines, padded win, loss and total counts, and one winner row; the counts add up, 1
    // + 9 = 10.
    return ResultsContent{{"1等：  0枚", "2等：  0枚", "3等：  1枚", "4等：  0枚", "年賀オリジナル賞：  0枚",
                           "C組限定賞：  0枚"},
                          "当選：  1枚",
                          "はずれ：  9枚",
                          "合計： 10枚",
                          {"山田さんのはがきで3等に当選！"}};
}

TEST(ResultsTextTest, SixGradesTenEntriesOneWinnerLineByLine)
{
    // The summary joins the three counts with + and = and drops the padding after each colon,
    // while the grade lines keep theirs.
    EXPECT_EQ(resultsTextUtf8(sixGradesOneWinner()),
              kHeading1 + "\r\n\r\n"
              "　1等：  0枚\r\n"
              "　2等：  0枚\r\n"
              "　3等：  1枚\r\n"
              "　4等：  0枚\r\n"
              "　年賀オリジナル賞：  0枚\r\n"
              "　C組限定賞：  0枚\r\n"
              "\r\n"
              "　当選：1枚 + はずれ：9枚 = 合計：10枚\r\n"
              "\r\n\r\n" +
                  kHeading2 + "\r\n\r\n"
                  "　山田さんのはがきで3等に当選！\r\n");
}

TEST(ResultsTextTest, HeadingsAreFortyOneCp932BytesAndSpecialCharactersTwoEach)
{
    const std::string bytes = resultsFileBytes(sixGradesOneWinner());
    // The first heading is 16 label bytes plus 25 dashes, the second 10 plus 31, so both come to
    // 41.
    const std::string heading1 = "\x81\x45\x93\x96\x91\x49\x82\xCD\x82\xAA\x82\xAB\x96\x87\x90\x94" + std::string(25, '-');
    const std::string heading2 = "\x81\x45\x93\x96\x91\x49\x8F\xDA\x8D\xD7" + std::string(31, '-');
    ASSERT_EQ(heading1.size(), 41u);
    ASSERT_EQ(heading2.size(), 41u);
    // 45 bytes is the 41-byte heading plus two CRLF pairs, which make the blank line under it.
    EXPECT_EQ(bytes.substr(0, 45), heading1 + "\r\n\r\n");
    EXPECT_NE(bytes.find("\r\n\x81\x40" "1\x93\x99\x81\x46  0\x96\x87\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\r\n\r\n" + heading2 + "\r\n\r\n\x81\x40"), std::string::npos);
    // Decoding the CP932 file must give back the UTF-8 text exactly, so nothing is lost in
    // encoding.
    EXPECT_EQ(decodeText(bytes, TextEncoding::Cp932), resultsTextUtf8(sixGradesOneWinner()));
}

TEST(ResultsTextTest, FourGradesNoSetAndNoWinners)
{
    ResultsContent four = sixGradesOneWinner();
    // Emptying the last two grade lines stands for a four-grade set: empty lines are left out, so
    // the blank line moves up to index 5 and the summary to 6.
    four.gradeLines[4] = four.gradeLines[5] = "";
    const auto fourLines = buildResultsLines(four);
    EXPECT_EQ(fourLines[5], "");                     // line 7 of the file
    EXPECT_EQ(fourLines[6].substr(0, 3), "　");       // line 8: the summary

    // With no grade lines, the blank line follows the first heading directly, the lone CRLF entry
    // adds the gap before the second heading, and the no-winners text takes the place of the rows.
    const ResultsContent none{{}, "当選：  0枚", "はずれ：1000枚", "合計：1000枚", {"当選したはがきはありません"}};
    EXPECT_EQ(buildResultsLines(none),
              (std::vector<std::string>{kHeading1 + "\r\n", "", "　当選：0枚 + はずれ：1000枚 = 合計：1000枚", "\r\n",
                                        kHeading2 + "\r\n", "　当選したはがきはありません"}));
}

TEST(ResultsTextTest, OnlySummaryLosesSpaces)
{
    ResultsContent content = sixGradesOneWinner();
    // A row whose name holds an ASCII space must keep it, as must the padded grade line.
    content.rows = {"山田 花子さんのはがきで3等に当選！"};
    const std::string text = resultsTextUtf8(content);
    EXPECT_NE(text.find("　山田 花子さんの"), std::string::npos);
    EXPECT_NE(text.find("　3等：  1枚"), std::string::npos);
}

TEST(ResultsFileTest, Cp932UnlessANameNeedsUtf8)
{
    ResultsContent content = sixGradesOneWinner();
    // This row holds characters that CP932 lacks, so the whole file is UTF-8 and equals the text
    // byte for byte.
    content.rows = {"Zoë😀さんのはがきで3等に当選！"};
    const std::string bytes = resultsFileBytes(content);
    EXPECT_EQ(bytes, resultsTextUtf8(content));
}

// A name with a byte that decodes in no encoding keeps that byte in a CP932
// file; beside a name CP932 lacks, the file is UTF-8 with the byte's escape.
TEST(ResultsFileTest, UndecodableByteInANameKeepsItsByte)
{
    ResultsContent content = sixGradesOneWinner();
    content.rows = {"memo\xED\xB2\x80さんのはがきで3等に当選！"};
    std::string bytes = resultsFileBytes(content);
    EXPECT_TRUE(bytes.starts_with("\x81\x45")) << bytes.substr(0, 3);
    EXPECT_NE(bytes.find("\x81\x40memo\x80\x82\xB3\x82\xF1"), std::string::npos);  // U+3000 memo 0x80 さん
    // Detecting and decoding the CP932 file must give back exactly the UTF-8 text built from the
    // same content.
    EXPECT_EQ(decodeDetected(bytes), resultsTextUtf8(content));

    // The added surname's first character has no CP932 form, which forces UTF-8 for the whole
    // file.
    content.rows.push_back("𠮷田さんのはがきで3等に当選！");
    bytes = resultsFileBytes(content);
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Utf8);
    EXPECT_EQ(decodeDetected(bytes), resultsTextUtf8(content));
}

TEST(ResultsFileTest, SavingReplacesAndFailureNamesThePath)
{
    TempFolder dir;
    // The old file is 10000 bytes, far longer than the results, so reading back exactly the new
    // bytes shows that no old tail is left over.
    const std::string path = dir.write("results.txt", std::string(10000, 'x'));
    std::string error;
    ASSERT_TRUE(saveResultsFile(path, sixGradesOneWinner(), &error)) << error;
    EXPECT_EQ(readAll(path), resultsFileBytes(sixGradesOneWinner()));

    // A path under a folder that does not exist must fail, and the error quotes the path along
    // with the missing-folder reason.
    const std::string bad = dir / "no/results.txt";
    EXPECT_FALSE(saveResultsFile(bad, sixGradesOneWinner(), &error));
    EXPECT_EQ(error, "ファイル \"" + bad + "\". " + testing::reasonFor(testing::Failure::MissingFolder) + " を作成できません");
}

}  // namespace
}  // namespace nuvelka
