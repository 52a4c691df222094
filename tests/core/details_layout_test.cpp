/*
 * Checks the comma-text codec that stores a grade's several text lines in one value, and
 * layoutDetails, which turns a winning set read into an IniFile into bands (a y and a label per
 * grade) and text lines, plus an image and an outer height. The split cases pin the parsing rules,
 * the join test checks round trips, and the layout tests pin the pixel arithmetic and where the
 * list of grades ends.
 */
#include "details_layout.h"

#include <gtest/gtest.h>

#include "ini_file.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// One split case; PrintTo gives gtest the case name instead of a byte dump of the struct.
struct SplitCase {
    const char* name;
    std::string value;
    Lines lines;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitCommaTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommaTextTest, SplitsLikeACommaText)
{
    EXPECT_EQ(splitCommaText(GetParam().value), GetParam().lines);
}

// Blanks separate like commas, yet "a, " yields only "a" while "a," keeps a trailing empty field.
// Quotes keep blanks, a doubled quote is one quote, text after a closing quote starts a new field,
// an unclosed quote loses its last whole character, NUL ends the value, and U+3000 is no blank.
INSTANTIATE_TEST_SUITE_P(
    Values, SplitCommaTextTest,
    ::testing::Values(SplitCase{"Comma", "a,b", {"a", "b"}}, SplitCase{"Space", "a b", {"a", "b"}},
                      SplitCase{"CommaWithBlanks", "a , b", {"a", "b"}},
                      SplitCase{"DoubleComma", "a,,b", {"a", "", "b"}}, SplitCase{"LeadingComma", ",a", {"", "a"}},
                      SplitCase{"TrailingComma", "a,", {"a", ""}},
                      SplitCase{"TrailingCommaThenBlank", "a, ", {"a"}},
                      SplitCase{"QuotedWithSpace", "\"x y\",z", {"x y", "z"}},
                      SplitCase{"DoubledQuotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
                      SplitCase{"TextAfterClosingQuote", "\"ab\"cd", {"ab", "cd"}},
                      SplitCase{"MissingClosingQuote", "\"abc", {"ab"}},
                      SplitCase{"MissingClosingQuoteDropsWholeCharacter", "\"ab山", {"ab"}},
                      SplitCase{"Empty", "", {}}, SplitCase{"BlanksOnly", " \t\r\n", {}},
                      SplitCase{"IdeographicSpaceIsNoBlank", "a　b,現金30万円", {"a　b", "現金30万円"}},
                      SplitCase{"NulEndsValue", "a\0,b"s, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinCommaTextTest, ReadsBackAsTheSameLines)
{
    const Lines cases[] = {
        {"現金30万円", "または", "選べる電子マネーギフト31万円分"},
        {"a b", "x,y", "say \"hi\"", "\"quoted\"", "", "tab\there"},
        {""},
        {"", ""},
        {"a", ""},
        {"a　b"},
    };
    for (const Lines& lines : cases)
        EXPECT_EQ(splitCommaText(joinCommaText(lines)), lines) << joinCommaText(lines);
    // Plain items join with bare commas; each of CR and LF becomes a space, so "a\r\nb" is written
    // quoted with two spaces.
    EXPECT_EQ(joinCommaText({"現金30万円", "または"}), "現金30万円,または");
    EXPECT_EQ(joinCommaText({"a\r\nb"}), "\"a  b\"");
    EXPECT_EQ(joinCommaText({}), "");
}

// Collects the y of every band in order, so one comparison checks them all.
std::vector<int> bandYs(const DetailsLayout& layout)
{
    std::vector<int> ys;
    for (const auto& band : layout.bands)
        ys.push_back(band.y);
    return ys;
}

TEST(LayoutDetailsTest, TwoGradesOfTwoAndOneLines)
{
    const IniFile set = IniFile::fromBytes("[1]\r\n1=1\r\nText=a,b\r\n[2]\r\n1=2\r\nText=c\r\n[4]\r\n1=4\r\n");
    const DetailsLayout layout = layoutDetails(set);
    // Each band is 35 high plus 18 per text line. Band 1 at y 1 with two lines ends at 1+35+36=72,
    // and band 2 with one line ends at 72+35+18=125, the image height. A band's first line sits 25
    // below it (26, 97) and the next one 18 lower (44). The outer height is the image height plus
    // 75. Section [4] gets no band after the missing [3].
    EXPECT_EQ(bandYs(layout), (std::vector<int>{1, 72}));
    EXPECT_EQ(layout.bands[1].label, "2等");
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].y, 26);
    EXPECT_EQ(layout.lines[1].y, 44);
    EXPECT_EQ(layout.lines[2].y, 97);
    EXPECT_EQ(layout.lines[2].text, "c");
    EXPECT_EQ(layout.imageHeight, 125);
    EXPECT_EQ(layout.outerHeight, 200);
}

TEST(LayoutDetailsTest, NoSetStillDrawsTheFirstBand)
{
    const DetailsLayout layout = layoutDetails(IniFile());
    ASSERT_EQ(layout.bands.size(), 1u);
    EXPECT_EQ(layout.bands[0].y, 1);
    EXPECT_EQ(layout.bands[0].label, "1等");
    EXPECT_TRUE(layout.lines.empty());
    // With no grades only band 1 is drawn: 1+35 gives 36, and 36+75 gives 111.
    EXPECT_EQ(layout.imageHeight, 36);
    EXPECT_EQ(layout.outerHeight, 111);
}

TEST(LayoutDetailsTest, NextGradeGoesOnWhenItsFirstNumberIsANonZeroInteger)
{
    // The second grade's key 1 decides: "0123", "0x1" and "-5" add a band, while "00", "0", an
    // empty value and "abc" do not.
    const struct {
        const char* secondNumber;
        std::size_t bands;
    } cases[] = {{"0123", 2}, {"00", 1}, {"0", 1}, {"", 1}, {"abc", 1}, {"0x1", 2}, {"-5", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondNumber);
        const IniFile set = IniFile::fromBytes(std::string("[1]\r\n1=1\r\n[2]\r\n1=") + c.secondNumber + "\r\n");
        EXPECT_EQ(layoutDetails(set).bands.size(), c.bands);
    }
}

TEST(LayoutDetailsTest, StopsAfterSixGrades)
{
    std::string file;
    for (int grade = 1; grade <= 7; ++grade)
        file += "[" + std::to_string(grade) + "]\r\n1=1\r\nText=x\r\n";
    const DetailsLayout layout = layoutDetails(IniFile::fromBytes(file));
    ASSERT_EQ(layout.bands.size(), 6u);
    EXPECT_EQ(layout.bands[4].label, "年賀オリジナル賞");
    EXPECT_EQ(layout.bands[5].label, "C組限定賞");
    EXPECT_EQ(layout.lines.size(), 6u);
    // Six one-line bands of 53 each; the seventh section and its text line are left out.
    EXPECT_EQ(layout.imageHeight, 1 + 6 * (35 + 18));
}

}  // namespace
}  // namespace nuvelka
