/*
 * Tests the set draft, which holds a deadline text and up to six grades, each with a name, its
 * numbers and its prize lines. The draft is written to a .dat INI file and read back.
 * writeSetDraft picks CP932 unless some text needs UTF-8, edits an existing file while keeping the
 * lines it does not own, and leaves the bytes alone when nothing changed. saveNewSet adds a file
 * under the user folder but refuses a name that any listed folder already holds. The rule helpers
 * check set names, propose the next name, pick the newest set, parse number fields and deadlines,
 * and report drafts that the file could not hold whole.
 */
#include "set_draft.h"

#include <gtest/gtest.h>

#include "details_layout.h"
#include "ini_file.h"
#include "temp_folder.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace nuvelka {
namespace {

using testing::readAll;
using testing::TempFolder;

// Repeats text count times, so a prize line of an exact byte length can be built.
std::string times(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Encodes UTF-8 test text as CP932 and dereferences the result, so it may only be given text that
// CP932 can hold.
std::string cp932(std::string_view utf8)
{
    return *encodeText(utf8, TextEncoding::Cp932);
}

// --- file round trip ---------------------------------------------------------

TEST(SetDraftFileTest, DraftSavedAsNewFileLoadsAsTheSameSet)
{
    const TempFolder folder;
    // Grade 4's prizes hold a space, a comma, quotes and an empty entry, the values most easily
    // split or unquoted wrongly on the way back.
    const SetDraft draft{"2027年7月20日",
                         {{"", {"123456"}, {"現金30万円", "または", "2026年発行特殊切手集＆現金20万円"}},
                          {"", {"0789"}, {"ふるさと小包など"}},
                          {"", {"12", "34", "56"}, {"お年玉切手シート（85円切手と110円切手）"}},
                          {"特別賞", {"71632", "56540"}, {"a b", "x,y", "say \"hi\"", "", "end"}}}};
    std::string error;
    ASSERT_TRUE(writeSetDraft(folder / "new.dat", draft, &error)) << error;

    const std::string bytes = readAll(folder / "new.dat");
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Cp932);
    // Numbers come first and the prizes are joined by commas on one Text= line; an empty grade
    // name writes no Name= key.
    EXPECT_TRUE(bytes.starts_with(cp932("[1]\r\n1=123456\r\nText=現金30万円,または,")));
    // The deadline is written last, under an [info] section.
    EXPECT_TRUE(bytes.ends_with(cp932("[info]\r\ndate=2027年7月20日\r\n")));

    const LoadedSet loaded = loadTousen(folder.path(), "new");
    EXPECT_EQ(loaded.numbers.grades,
              (std::vector<std::vector<std::string>>{{"123456"}, {"0789"}, {"12", "34", "56"}, {"71632", "56540"}}));
    // loadTousen wraps the deadline in the exchange sentence, while readSetDraft returns the bare
    // text.
    EXPECT_EQ(loaded.info, "商品引換えは、2027年7月20日 までです。");
    EXPECT_EQ(readSetDraft(folder / "new.dat"), draft);
}

TEST(SetDraftFileTest, TextThatCp932CannotHoldSavesTheFileAsUtf8)
{
    const TempFolder folder;
    const SetDraft draft{"", {{"🎍賞", {"111111"}, {"🎍"}}}};
    ASSERT_TRUE(writeSetDraft(folder / "u.dat", draft, nullptr));
    // Once UTF-8 is chosen the bytes are plain UTF-8 with no byte order mark, and an empty
    // deadline writes no [info] section.
    EXPECT_EQ(readAll(folder / "u.dat"), "[1]\r\n1=111111\r\nName=🎍賞\r\nText=🎍\r\n");
    EXPECT_EQ(readSetDraft(folder / "u.dat"), draft);
}

TEST(SetDraftFileTest, EditKeepsEveryLineItDoesNotOwn)
{
    const TempFolder folder;
    const std::string before = cp932(
        "; written by hand\r\n"
        "[1]\r\n"
        "1=111111\r\n"
        "text = \"old prize\"\r\n"
        "Memo=keep me\r\n"
        "[2]\r\n"
        "1=2222\r\n"
        "2=3333\r\n"
        "Name=旧名\r\n"
        "[3]\r\n"
        "1=33\r\n"
        "Text=三等\r\n"
        "\r\n"
        "[4]\r\n"
        "1=44\r\n"
        "Note=stays\r\n"
        "[extra]\r\n"
        "key=value\r\n"
        "[info]\r\n"
        "date=2020年1月1日\r\n");
    folder.write("s.dat", before);
    // The draft has two grades and gives grade 2 no name and no prizes, so grade 2 loses its Name=
    // line, and grades 3 and 4 lose every key the draft owns.
    const SetDraft draft{"2027年7月20日", {{"", {"999999"}, {"new prize"}}, {"", {"2222"}, {}}}};
    ASSERT_TRUE(writeSetDraft(folder / "s.dat", draft, nullptr));
    // Grade 3 had only keys the draft owns, so its section goes; grade 4 keeps
    // its unknown key; the key spelling "text" and the comment stay. The quoted
    // line is quoted once more, as a read drops one pair of quotes.
    EXPECT_EQ(readAll(folder / "s.dat"), cp932("; written by hand\r\n"
                                               "[1]\r\n"
                                               "1=999999\r\n"
                                               "text=\"\"new prize\"\"\r\n"
                                               "Memo=keep me\r\n"
                                               "[2]\r\n"
                                               "1=2222\r\n"
                                               "[4]\r\n"
                                               "Note=stays\r\n"
                                               "[extra]\r\n"
                                               "key=value\r\n"
                                               "[info]\r\n"
                                               "date=2027年7月20日\r\n"));
    // Reading back must give the draft alone: the doubled quotes undo to one pair, Memo and Note
    // stay out, and the section left with only Note= adds no grade.
    EXPECT_EQ(readSetDraft(folder / "s.dat"), draft);
}

TEST(SetDraftFileTest, UnchangedDraftLeavesTheBytesAlone)
{
    const TempFolder folder;
    // Quoting and spacing that a rewrite would normalise.
    const std::string before = cp932("[1]\r\n1 = 123456\r\nText=\"現金 30万円\" , または\r\n[info]\r\ndate=2026年7月21日");
    folder.write("s.dat", before);
    // Writing the draft just read must find nothing changed and keep the file; otherwise the
    // spaces around = and the quoted prize would be normalised.
    ASSERT_TRUE(writeSetDraft(folder / "s.dat", readSetDraft(folder / "s.dat"), nullptr));
    EXPECT_EQ(readAll(folder / "s.dat"), before);
}

TEST(SetDraftFileTest, FailuresLeaveTheFileAndSayWhy)
{
    const TempFolder folder;
    std::string error;
    // The parent folder does not exist, so the write fails and the error names the path.
    EXPECT_FALSE(writeSetDraft(folder / "missing/s.dat", SetDraft{"", {{"", {"1"}, {}}}}, &error));
    EXPECT_NE(error.find("missing/s.dat"), std::string::npos) << error;
    // A folder in the way cannot be read, so it is not replaced either.
    std::filesystem::create_directory(folder / "dir.dat");
    error.clear();
    // A directory under the file's name must make the write fail and still be a directory
    // afterwards.
    EXPECT_FALSE(writeSetDraft(folder / "dir.dat", SetDraft{"", {{"", {"1"}, {}}}}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.dat"));
}

TEST(SetDraftFileTest, SaveNewSetCreatesTheFolderAndNeverReplacesASet)
{
    const TempFolder folder;
    // The user folder is not made beforehand, so saveNewSet must create it; the shipped folder
    // already exists.
    const std::string user = folder / "data/nuvelka/sets/";
    const std::string shipped = folder / "program/";
    std::filesystem::create_directory(shipped);
    const std::vector<std::string> folders{user, shipped};
    const SetDraft draft{"", {{"", {"123456"}, {}}}};
    std::string error;
    const auto path = saveNewSet(user, folders, "2027年(令和9年)", draft, &error);
    ASSERT_TRUE(path) << error;
    // The new set is placed in the first argument's folder as the name plus .dat.
    EXPECT_EQ(*path, user + "2027年(令和9年).dat");
    EXPECT_EQ(readSetDraft(*path), draft);

    folder.write("program/Old.DAT", "[1]\r\n1=111111\r\n");
    folder.write("program/test.dat", "[1]\r\n1=455756\r\n");
    // A name is refused if it breaks the name rules or if a set in any listed folder matches it;
    // an exact match, even one whose .dat differs only in letter case, gets the "already there"
    // text, and a match differing only in letter case gets letterCaseClash with both spellings.
    const struct {
        const char* name;
        const char* label;
        std::string error;  // "" for the "already there" text
    } refused[] = {{"2027年(令和9年)", "same name", ""},
                   {"Old", "shipped set, other letter case of .dat", ""},
                   {"TEST", "shipped set in other letter case", letterCaseClash("TEST", "test")},
                   {"Test", "mixed letter case", letterCaseClash("Test", "test")},
                   {"a/b", "bad name", *setNameProblem("a/b")}};
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(saveNewSet(user, folders, c.name, draft, &error)) << c.label;
        if (c.error.empty())
            EXPECT_NE(error.find("はすでにあります"), std::string::npos) << c.label << ": " << error;
        else
            EXPECT_EQ(error, c.error) << c.label;
    }
    // The refusal left the shipped file untouched.
    EXPECT_EQ(readAll(shipped + "Old.DAT"), "[1]\r\n1=111111\r\n");
    // Discovery lists the sets of both folders with the .dat stripped whatever its letter case.
    EXPECT_EQ(discoverSetsInFolders(folders), (std::vector<std::string>{"2027年(令和9年)", "Old", "test"}));
    // Full-width letters are other names to the lookup, and so here.
    EXPECT_TRUE(saveNewSet(user, folders, "ｔｅｓｔ", draft, &error)) << error;
    folder.write("file", "x");
    // A regular file where a folder must go makes creating the folder fail, even with no folders
    // listed.
    EXPECT_FALSE(saveNewSet(folder / "file/sub", {}, "x", draft, &error));
}

TEST(SetDraftFileTest, MissingFileIsAnEmptyDraft)
{
    const TempFolder folder;
    // A missing file reads as the default draft, not as an error.
    EXPECT_EQ(readSetDraft(folder / "none.dat"), SetDraft{});
}

// --- rules ----------------------------------------------------------------

struct NameCase {
    const char* label;
    std::string name;
    bool accepted;
};

TEST(SetNameProblemTest, Rules)
{
    // The limit is 100 bytes of UTF-8, not characters: 34 three-byte kanji make 102 and fail.
    // Inner blanks are allowed but leading or trailing ones are not, ideographic and no-break
    // spaces included; control characters, C1 ones too, a slash and a leading dot are refused.
    const NameCase cases[] = {
        {"shipped style", "2027年(令和9年)", true},
        {"plain ascii", "my set", true},
        {"inner dot", "a.b", true},
        {"empty", "", false},
        {"slash", "2027/01", false},
        {"leading dot", ".hidden", false},
        {"tab", "a\tb", false},
        {"newline", "a\nb", false},
        {"delete", "a\x7f", false},
        {"c1 control", "a\xc2\x85", false},
        {"inner blanks", "my set　2027", true},
        {"trailing space", "2027年(令和9年) ", false},
        {"leading space", " 2027年(令和9年)", false},
        {"trailing ideographic space", "2027年(令和9年)　", false},
        {"no-break space", "2027年\u00A0", false},
        {"100 bytes", std::string(100, 'x'), true},
        {"101 bytes", std::string(101, 'x'), false},
        {"34 kanji are 102 bytes", [] {
             std::string s;
             for (int i = 0; i < 34; ++i)
                 s += "年";
             return s;
         }(), false},
    };
    for (const NameCase& c : cases) {
        const auto problem = setNameProblem(c.name);
        // An accepted name gives no problem, and a refused one must come with a non-empty message.
        EXPECT_EQ(!problem.has_value(), c.accepted) << c.label;
        if (problem)
            EXPECT_FALSE(problem->empty()) << c.label;
    }
}

TEST(ProposeSetNameTest, YearAfterTheNewestOrTheCurrentYear)
{
    // The proposal is the newest year found before 年 in any name plus one, or the current year if
    // that is later: {2023, 2026, 2024} with 2026 gives 2027, and {2023} with 2026 gives 2026. A
    // five-digit number before 年 is not taken as a year, and the era's first year shows as 元.
    struct Case {
        std::vector<std::string> names;
        int currentYear;
        const char* expected;
    } cases[] = {
        {{"2023年(令和5年)", "2026年(令和8年)", "2024年(令和6年)"}, 2026, "2027年(令和9年)"},
        {{"2023年(令和5年)"}, 2026, "2026年(令和8年)"},
        {{}, 2027, "2027年(令和9年)"},
        {{"my numbers", "12345年"}, 2027, "2027年(令和9年)"},
        {{"old 2018年"}, 2018, "2019年(令和元年)"},
        {{"2030年版"}, 2026, "2031年(令和13年)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposeSetName(c.names, c.currentYear), c.expected) << c.expected;
}

TEST(NewestSetTest, LatestDrawYearElseTheFirstListed)
{
    // The index of the name with the latest year before 年 wins, and on a tie or with no year at
    // all the first listed wins; an empty list gives -1.
    const struct {
        std::vector<std::string> names;
        int expected;
    } cases[] = {
        {{"2024年(令和6年)", "2026年(令和8年)", "2025年(令和7年)", "mine"}, 1},
        {{"2026年 mine", "2026年(令和8年)"}, 0},
        {{"mine", "test"}, 0},
        {{"a", "\x32\x30\x32\x37\x94\x4E"}, 1},  // "2027年" named in CP932
        {{}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newestSet(c.names), c.expected) << ::testing::PrintToString(c.names);
}

TEST(ParseNumberFieldTest, DigitsSeparatedByBlanksAndCommas)
{
    using Numbers = std::vector<std::string>;
    // Blanks, tabs, the ideographic space, commas, full-width commas and 、 all separate numbers,
    // and full-width digits become ASCII while leading zeros stay; an empty or blank field is an
    // empty list, and any other character makes the whole field nullopt.
    struct Case {
        const char* text;
        std::optional<Numbers> expected;
    } cases[] = {
        {"455756", Numbers{"455756"}},
        {"73 44 84", Numbers{"73", "44", "84"}},
        {"73,44, 84", Numbers{"73", "44", "84"}},
        {"７３、４４，８４", Numbers{"73", "44", "84"}},
        {"\t00\u300001 ", Numbers{"00", "01"}},
        {"", Numbers{}},
        {"  ", Numbers{}},
        {"12a", std::nullopt},
        {"12-34", std::nullopt},
        {"12・34", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumberField(c.text), c.expected) << c.text;
}

TEST(DeadlineTest, FormatsWithoutLeadingZerosAndReadsBack)
{
    // Reading accepts leading zeros and trims outer ASCII spaces, and it checks the calendar, so
    // the 29th of month 2 passes only in a leap year; a suffix, a missing year or full-width
    // digits are refused.
    EXPECT_EQ(formatDeadline(2027, 7, 5), "2027年7月5日");
    EXPECT_EQ(formatDeadline(2026, 12, 31), "2026年12月31日");
    struct Case {
        const char* text;
        std::optional<std::tuple<int, int, int>> expected;
    } cases[] = {
        {"2026年7月21日", std::tuple{2026, 7, 21}},
        {"2026年07月01日", std::tuple{2026, 7, 1}},
        {" 2024年2月29日 ", std::tuple{2024, 2, 29}},
        {"2025年2月29日", std::nullopt},
        {"2026年13月1日", std::nullopt},
        {"2026年7月21日(火)", std::nullopt},
        {"7月21日", std::nullopt},
        {"", std::nullopt},
        {"２０２６年７月２１日", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = parseDeadline(c.text);
        ASSERT_EQ(date.has_value(), c.expected.has_value()) << c.text;
        if (date)
            EXPECT_EQ(std::tuple(date->year, date->month, date->day), *c.expected) << c.text;
    }
}

TEST(SetDraftRulesTest, RepeatedNumbersAndProblems)
{
    // 32 and 0032 count as different numbers; 123456 and 32 each appear in two grades and are
    // reported once each, while a number repeated within one grade is not reported.
    const SetDraft repeated{"", {{"", {"123456"}, {}}, {"", {"32", "0032"}, {}}, {"", {"32", "123456"}, {}}}};
    EXPECT_EQ(numbersInSeveralGrades(repeated), (std::vector<std::string>{"123456", "32"}));
    EXPECT_TRUE(numbersInSeveralGrades(SetDraft{"", {{"", {"12", "12"}, {}}}}).empty());

    // A draft needs one to six grades, a filled grade 1 and no empty grade before a filled one, at
    // most five numbers a grade, and one to six digits each; a lone 0 is refused, but 00 is a
    // number.
    struct Case {
        const char* label;
        SetDraft draft;
        bool ok;
    } cases[] = {
        {"one grade", {"", {{"", {"1"}, {}}}}, true},
        {"no grade", {}, false},
        {"grade 1 empty", {"", {{"", {}, {}}}}, false},
        {"gap", {"", {{"", {"1"}, {}}, {"", {}, {}}, {"", {"3"}, {}}}}, false},
        {"six numbers", {"", {{"", {"1", "2", "3", "4", "5", "6"}, {}}}}, false},
        {"seven grades", {"", std::vector<SetGrade>(7, SetGrade{"", {"1"}, {}})}, false},
        {"zero marks absence", {"", {{"", {"0"}, {}}}}, false},
        {"double zero is a number", {"", {{"", {"00"}, {}}}}, true},
        {"letters", {"", {{"", {"12a"}, {}}}}, false},
        {"seven digits", {"", {{"", {"1234567"}, {}}}}, false},
        // A value longer than one read of the file returns would come back cut.
        {"prizes at the read limit", {"", {{"", {"1"}, {std::string(2000, 'x'), std::string(46, 'y')}}}}, true},
        {"prizes beyond it", {"", {{"", {"1"}, {std::string(2000, 'x'), std::string(47, 'y')}}}}, false},
        {"a UTF-8 file's prizes at the limit", {"", {{"", {"1"}, {"😀" + times("賞", 681)}}}}, true},
        {"a UTF-8 file's prizes beyond it", {"", {{"", {"1"}, {"😀" + times("賞", 682)}}}}, false},
        {"grade name beyond it", {"", {{std::string(2048, 'n'), {"1"}, {}}}}, false},
        {"deadline beyond it", {std::string(2048, 'd'), {{"", {"1"}, {}}}}, false},
    };
    // At the read limit the joined Text value is 2000 + 1 comma + 46 = 2047 bytes, while 47 makes
    // 2048; in UTF-8 the emoji's 4 bytes plus 681 three-byte characters also make 2047, and 682
    // make 2050.
    for (const Case& c : cases) {
        EXPECT_EQ(!setDraftProblem(c.draft).has_value(), c.ok) << c.label;
        // What is accepted is saved whole.
        if (c.ok)
            EXPECT_EQ(setDraftFromBytes(setDraftFileBytes(c.draft, "")), c.draft) << c.label;
    }
}

TEST(SetDraftTextTest, ShowsTheNewFileAsUtf8Lines)
{
    // setDraftText shows the file as UTF-8 with LF line ends: Name= follows the numbers, a grade
    // with no prizes has no Text=, and [info] comes last.
    const SetDraft draft{"2026年7月21日", {{"", {"455756"}, {"現金30万円"}}, {"特別賞", {"71632"}, {}}}};
    EXPECT_EQ(setDraftText(draft),
              "[1]\n1=455756\nText=現金30万円\n[2]\n1=71632\nName=特別賞\n[info]\ndate=2026年7月21日\n");
}

}  // namespace
}  // namespace nuvelka
