/*
 * Checks parseAnnouncement end to end: it takes an announcement of postcard lottery numbers in any
 * layout and a fallback draw year. It returns the number set with its exchange deadline, the
 * problems found, the draw year used and evidence for each digit piece. One value-parameterised
 * test compares date, grade names, numbers, prize lines and the exact problem list. Three suites
 * feed it: varied layouts, texts that must report problems, and texts whose stray numbers must not
 * be taken. Further tests cover deadline choice, evidence spans, draw year, deadline spellings,
 * running time and arbitrary bytes.
 */
#include "announcement_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace nuvelka {
namespace {

using Lines = std::vector<std::string>;

// Expected prize lines of the first grade: each 'または' (or) is a line of its own, so the prize text
// is expected to be split around it. The four lists differ only in the year of the stamp
// collection.
const Lines kFirstPrize2026 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2025年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2025 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2024年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2024 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2023年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2023 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2022年発行特殊切手集＆現金20万円"};

// A full expected set: the deadline, then per grade the name (empty for numbered grades), the
// numbers and the prize lines. Several layouts of the same draw must all give exactly this.
const SetDraft k2026{"2026年7月21日",
                     {{"", {"455756"}, kFirstPrize2026},
                      {"", {"5037"}, {"賞品カタログギフト（専用カタログ掲載の67点から1点）"}},
                      {"", {"73", "44", "84"}, {"お年玉切手シート（85円切手と110円切手のシール式切手シート）"}}}};

// Numbers only, with the named special prize as the fourth grade. withPrizes adds each case's
// prize lines, since each source words the prizes its own way.
const SetDraft k2025Numbers{"2025年7月22日",
                            {{"", {"176357"}, {}},
                             {"", {"2832"}, {}},
                             {"", {"86", "65", "32"}, {}},
                             {"特別賞", {"71632", "56540", "20161"}, {}}}};

// Takes the set by value and overwrites prize lines grade by grade, stopping at the shorter list.
// Later grades keep their lines, and an empty entry leaves that grade with none.
SetDraft withPrizes(SetDraft set, const std::vector<Lines>& prizes)
{
    for (std::size_t g = 0; g < prizes.size() && g < set.grades.size(); ++g)
        set.grades[g].prizeLines = prizes[g];
    return set;
}

// The line that reports a deadline written without its year.
std::string yearless(const std::string& written, int year)
{
    // Built from the deadline exactly as written and the year it was read as, so cases give the
    // written form. A slash date keeps its slash, and a kanji date keeps its kanji.
    return "引換期限「" + written + "」には年が書かれていないため、" + std::to_string(year) +
           "年として読みました。確かめてください。";
}

// One parse case: input text, fallback draw year (0 when none is given), expected set and the
// ordered problems.
struct ImportCase {
    const char* name;
    std::string text;
    int drawYear;
    SetDraft expected;
    Lines problems;
    // gtest prints a parameter with this, so only the case name is shown, not the whole text.
    friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

// Empty fixture; each INSTANTIATE below adds a named suite of cases to the one test.
class ParseAnnouncementTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ParseAnnouncementTest, ReadsTheSet)
{
    const AnnouncementImport result = parseAnnouncement(GetParam().text, GetParam().drawYear);
    EXPECT_EQ(result.set.date, GetParam().expected.date);
    // ASSERT stops this case before the loop would index past the shorter of the two grade lists.
    ASSERT_EQ(result.set.grades.size(), GetParam().expected.grades.size());
    for (std::size_t g = 0; g < result.set.grades.size(); ++g) {
        // A named prize is expected under the name 特別賞 even where the text heads it with a longer
        // name. The grade index is printed 1-based to match 1等, 2等.
        EXPECT_EQ(result.set.grades[g].name, GetParam().expected.grades[g].name) << "grade " << g + 1;
        EXPECT_EQ(result.set.grades[g].numbers, GetParam().expected.grades[g].numbers) << "grade " << g + 1;
        EXPECT_EQ(result.set.grades[g].prizeLines, GetParam().expected.grades[g].prizeLines) << "grade " << g + 1;
    }
    // The problem list is compared whole, so an extra, missing or reordered line fails.
    EXPECT_EQ(result.problems, GetParam().problems);
}

// Layouts that must each give the full set, from numbers like ５０３７, 一等, 4 5 5 7 5 6 or 5037番. The
// only expected problem is the yearless-deadline line, added when the deadline lacks a year. That
// year comes from the draw year: era headings, a western year, a dated line, or the argument. An
// announced year beats the argument, as in the cases passing the year after the draw. Notes
// starting with ※ join the named prize's prize lines without the mark or the full stop.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParseAnnouncementTest,
    ::testing::Values(
        ImportCase{"OneLinePerGrade",
                   "令和8年用 お年玉付郵便はがき等 当せん番号\n"
                   "1等 455756 現金30万円 または 選べる電子マネーギフト31万円分 または 2025年発行特殊切手集＆現金20万円\n"
                   "2等 下4けた 5037 賞品カタログギフト（専用カタログ掲載の67点から1点）\n"
                   "3等 下2けた 73、44、84 お年玉切手シート（85円切手と110円切手のシール式切手シート）\n"
                   "賞品の引換期間は2026年1月19日(月)から7月21日(火)まで\n",
                   0, k2026, {}},
        ImportCase{"WebTableWithTabsCountsAndSpecialPrize",
                   "令和7年用年賀はがき　当せん番号のお知らせ\r\n"
                   "等級\t当せん番号\t賞品\t本数\r\n"
                   "1等\t176357\t現金30万円 または 選べる電子マネーギフト31万円分 または "
                   "2024年発行特殊切手集＆現金20万円\t1,087本\r\n"
                   "2等\t下4けた 2832\tふるさと小包など\t108,750本\r\n"
                   "3等\t下2けた 86、65、32\tお年玉切手シート（85円切手と110円切手）\t3,262,500本\r\n"
                   "特別賞\t下5けた 71632 56540 20161\t大阪・関西万博ペアチケット\t(100万本に1本)\r\n"
                   "お年玉賞品の引換期間：2025年1月20日(月)～2025年7月22日(火)\r\n",
                   0,
                   SetDraft{"2025年7月22日",
                            {{"", {"176357"}, kFirstPrize2025},
                             {"", {"2832"}, {"ふるさと小包など"}},
                             {"", {"86", "65", "32"}, {"お年玉切手シート（85円切手と110円切手）"}},
                             {"特別賞", {"71632", "56540", "20161"}, {"大阪・関西万博ペアチケット"}}}},
                   {}},
        ImportCase{"NewsParagraph",
                   "日本郵便は15日、2024年用お年玉付年賀はがきの当せん番号を発表した。1等は「394372」で、賞品は"
                   "現金30万円、または選べる電子マネーギフト31万円分、または2023年発行特殊切手集＆現金20万円。"
                   "2等は下4けたが「1879」でふるさと小包など、3等は下2けたが「71」「69」「00」でお年玉切手シート。"
                   "賞品の引き換えは1月22日から7月17日まで。",
                   0,
                   SetDraft{"2024年7月17日",
                            {{"", {"394372"}, kFirstPrize2024},
                             {"", {"1879"}, {"ふるさと小包など"}},
                             {"", {"71", "69", "00"}, {"お年玉切手シート"}}}},
                   {yearless("7月17日", 2024)}},
        ImportCase{"OfficialPageOneItemPerLine",
                   "お年玉くじ 当せん番号（令和5年用）\n\n"
                   "【1等】\n１０９６８１\n現金30万円\nまたは\n選べる電子マネーギフト31万円分\nまたは\n"
                   "2022年発行特殊切手集＆現金20万円\n（1,089本）\n\n"
                   "【2等】\n下4けた\n６４１７\nふるさと小包など\n\n"
                   "【3等】\n下2けた\n４２\n１１\n７３\nお年玉切手シート（63円切手と84円切手）\n\n"
                   "お年玉賞品の引換期間\n2023年1月16日（月）から2023年7月18日（火）まで\n",
                   0,
                   SetDraft{"2023年7月18日",
                            {{"", {"109681"}, kFirstPrize2023},
                             {"", {"6417"}, {"ふるさと小包など"}},
                             {"", {"42", "11", "73"}, {"お年玉切手シート（63円切手と84円切手）"}}}},
                   {}},
        ImportCase{"TableWithGradesAsColumns",
                   "等級\t1等\t2等\t3等\n"
                   "当せん番号\t455756\t下4けた 5037\t下2けた 73 44 84\n"
                   "賞品\t現金30万円 または 選べる電子マネーギフト31万円分 または 2025年発行特殊切手集＆現金20万円\t"
                   "賞品カタログギフト（専用カタログ掲載の67点から1点）\t"
                   "お年玉切手シート（85円切手と110円切手のシール式切手シート）\n"
                   "引換期限\t2026年7月21日\n",
                   0, k2026, {}},
        ImportCase{"KanjiNumeralsSpacedDigitsAndBan",
                   "◆一等　4 5 5 7 5 6\n◆二等　下4桁　5037番\n◆三等　下2桁　73番44番84番\n引換えは7月21日まで\n", 2026,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {yearless("7月21日", 2026)}},
        ImportCase{"FullWidthMarkersColonsAndHintInBrackets",
                   "１等: (下6けた) ３９４３７２ (789本)\n２等：1879\n3等 71・69・00\n7月17日まで", 2024,
                   SetDraft{"2024年7月17日", {{"", {"394372"}, {}}, {"", {"1879"}, {}}, {"", {"71", "69", "00"}, {}}}},
                   {yearless("7月17日", 2024)}},
        ImportCase{"JapanPostStyleWithDrawDateAndNotes",
                   "お年玉くじ当せん番号\n令和7年用お年玉付郵便はがき・年賀はがき\n抽せん日：2025年1月15日（水）\n"
                   "1等 当せん番号 176357 (1,087本)\n"
                   "賞品 現金30万円、または選べる電子マネーギフト31万円分、または2024年発行特殊切手集＆現金20万円\n"
                   "2等 下4けた 2832 (108,750本) ふるさと小包など\n"
                   "3等 下2けた 86 65 32 お年玉切手シート（85円切手と110円切手）\n"
                   "特別賞 下5けた 71632 56540 20161 (100万本に1本) 大阪・関西万博ペアチケット\n"
                   "※特別賞は大阪・関西万博寄附金付お年玉付年賀はがきのみが対象です。\n"
                   "賞品引換期間 2025年1月20日（月）～2025年7月22日（火）\n"
                   "お問い合わせ 0120-23-2886\n",
                   0,
                   SetDraft{"2025年7月22日",
                            {{"", {"176357"}, kFirstPrize2025},
                             {"", {"2832"}, {"ふるさと小包など"}},
                             {"", {"86", "65", "32"}, {"お年玉切手シート（85円切手と110円切手）"}},
                             {"特別賞", {"71632", "56540", "20161"},
                              {"大阪・関西万博ペアチケット", "大阪・関西万博寄附金付お年玉付年賀はがきのみが対象です"}}}},
                   {}},
        ImportCase{"NewsSentencesWithGaAndSameYearPeriod",
                   "令和7年用年賀はがきの抽せん会が開かれ、1等が176357、2等が下4けた2832、3等が下2けた86、65、32"
                   "に決まった。\n大阪・関西万博の寄附金付き年賀はがきが対象の特別賞は下5けたが71632、56540、20161。\n"
                   "賞品の引き換え期間は2025年1月20日(月)から同年7月22日(火)まで。",
                   2026,
                   SetDraft{"2025年7月22日",
                            {{"", {"176357"}, {}},
                             {"", {"2832"}, {}},
                             {"", {"86", "65", "32"}, {}},
                             {"特別賞", {"71632", "56540", "20161"}, {}}}},
                   {}},
        ImportCase{"ItemsOnTheirOwnLinesWithCountsAndSlashDates",
                   "お年玉くじ当せん番号\n令和6年用\n抽せん日 2024/1/17(水)\n"
                   "1等\n当せん番号 394372\n賞品 現金30万円 または 選べる電子マネーギフト31万円分 または "
                   "2023年発行特殊切手集＆現金20万円\n当せん本数 1,094本\n"
                   "2等\n下4けた 1879\nふるさと小包など\n10万9,436本\n"
                   "3等\n下2けた 71 69 00\nお年玉切手シート（63円切手と84円切手）\n"
                   "賞品引換期間\n1/18～7/17\n",
                   0,
                   SetDraft{"2024年7月17日",
                            {{"", {"394372"}, kFirstPrize2024},
                             {"", {"1879"}, {"ふるさと小包など"}},
                             {"", {"71", "69", "00"}, {"お年玉切手シート（63円切手と84円切手）"}}}},
                   {yearless("7/17", 2024)}},
        ImportCase{"PeriodWithoutYearsTakesTheDrawYear",
                   "1等 455756\n2等 5037\n3等 73 44 84\nお年玉賞品の引換期間は1月20日～7月21日", 2026,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {yearless("7月21日", 2026)}},
        ImportCase{"NewsWithPrizesInBracketsAndHowManyNumbers",
                   "2026年用のお年玉付き年賀はがきの抽せん会が18日、東京都内で開かれ、当せん番号が決まった。"
                   "1等（現金30万円など）は下6けた「455756」で、100万本に1本の確率。2等（賞品カタログギフト）は"
                   "下4けた「5037」、3等（お年玉切手シート）は下2けたが「73」「44」「84」の3種類。"
                   "賞品の引き換えは1月19日から7月21日まで。",
                   0,
                   withPrizes(k2026, {{"現金30万円など"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}), {yearless("7月21日", 2026)}},
        ImportCase{"TvNewsTakesTheYearFromItsJanuaryDate",
                   "【速報】お年玉付き年賀はがき 当選番号が決定\n2025年1月15日 15時30分\n\n"
                   "お年玉付き年賀はがきの当選番号が15日に決まりました。\n"
                   "1等は、下6けたが「176357」です。賞品は現金30万円などで、当選確率は100万本に1本です。\n"
                   "2等は、下4けたが「2832」で、ふるさと小包などが当たります。\n"
                   "3等は、下2けたが「86」「65」「32」の3つで、お年玉切手シートがもらえます。\n"
                   "また、大阪・関西万博の寄附金付き年賀はがきを対象にした特別賞は下5けたが「71632」「56540」「20161」"
                   "で、万博のペアチケットが贈られます。\n"
                   "賞品の引き換えは、1月20日から7月22日までです。\n",
                   2026,
                   withPrizes(k2025Numbers, {{"現金30万円など"},
                                             {"ふるさと小包などが当たります"},
                                             {"お年玉切手シートがもらえます"},
                                             {"万博のペアチケットが贈られます"}}),
                   {yearless("7月22日", 2025)}},
        ImportCase{"TvHeadlineWithTheNumberAndATimeLine",
                   "お年玉付き年賀はがき当選番号決まる　1等は「455756」\n2026年1月18日 17時05分\n"
                   "日本郵便は18日、ことしのお年玉付き年賀はがきの当選番号を発表しました。\n"
                   "▽1等は、下6けたが「455756」で、賞品は現金30万円などです。\n"
                   "▽2等は、下4けたが「5037」で、賞品カタログギフトです。\n"
                   "▽3等は、下2けたが「73」と「44」と「84」で、お年玉切手シートです。\n"
                   "賞品の引き換えは、1月19日から7月21日までです。\n",
                   0, withPrizes(k2026, {{"現金30万円など"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}), {yearless("7月21日", 2026)}},
        ImportCase{"WebTableWithExpoHeadingLineFullWidthDigitsAndCounts",
                   "令和7年用　お年玉付郵便はがき等　当せん番号\n等級\t当せん番号\t賞品\t当せん本数\n"
                   "1等\t下6けた　１７６３５７\t現金30万円または選べる電子マネーギフト31万円分または"
                   "2024年発行特殊切手集＆現金20万円\t約1,087本\n"
                   "2等\t下4けた　２８３２\tふるさと小包など\t約108,750本\n"
                   "3等\t下2けた　８６　６５　３２\tお年玉切手シート\t約3,262,500本\n"
                   "大阪・関西万博寄附金付お年玉付年賀はがき\n"
                   "万博特別賞\t下5けた　７１６３２　５６５４０　２０１６１\t大阪・関西万博ペアチケット\t約2,000本\n"
                   "お年玉賞品の引換期間　2025年1月16日（木）～7月22日（火）まで\n",
                   0,
                   withPrizes(k2025Numbers, {kFirstPrize2025, {"ふるさと小包など"}, {"お年玉切手シート"},
                                             {"大阪・関西万博ペアチケット"}}),
                   {}},
        ImportCase{"CountColumnWithoutUnits",
                   "令和7年用\n等級\t当せん番号\t賞品\t本数\n1等\t176357\t現金30万円など\t1087\n"
                   "2等\t2832\tふるさと小包など\t108,750\n3等\t86 65 32\tお年玉切手シート\t3262500\n"
                   "引換期限\t2025年7月22日\n",
                   0,
                   SetDraft{"2025年7月22日",
                            {{"", {"176357"}, {"現金30万円など"}},
                             {"", {"2832"}, {"ふるさと小包など"}},
                             {"", {"86", "65", "32"}, {"お年玉切手シート"}}}},
                   {}},
        ImportCase{"BracketedExpoPrizeAndItsNote",
                   "【2025年(令和7年)用 お年玉付年賀はがき 当選番号】\n【1等】176357番\n【2等】下4桁 2832番\n"
                   "【3等】下2桁 86番、65番、32番\n【大阪・関西万博特別賞】下5桁 71632番、56540番、20161番\n"
                   "※万博特別賞は、大阪・関西万博寄附金付お年玉付年賀はがきのみ対象です。\n"
                   "お年玉賞品の引換期間は、2025年1月16日(木)から2025年7月22日(火)まで\n",
                   0,
                   withPrizes(k2025Numbers, {{}, {}, {}, {"大阪・関西万博寄附金付お年玉付年賀はがきのみ対象です"}}),
                   {}},
        ImportCase{"ExpoSectionAfterTheGrades",
                   "お年玉付年賀はがき等の当せん番号（令和7年用）\n1等 下6けた 176357\n2等 下4けた 2832\n"
                   "3等 下2けた 86 65 32\n\n大阪・関西万博寄附金付お年玉付年賀はがき 特別賞の当せん番号\n"
                   "下5けた\n71632\n56540\n20161\n賞品：大阪・関西万博ペアチケット\n\n"
                   "お年玉賞品の引換期間\n2025年1月16日（木）～2025年7月22日（火）\n",
                   0, withPrizes(k2025Numbers, {{}, {}, {}, {"大阪・関西万博ペアチケット"}}), {}},
        ImportCase{"NewsExpoPrizeInsideASentence",
                   "2025年用お年玉付き年賀はがきの当選番号が15日、決まった。1等（現金30万円など）は下6けた「176357」、"
                   "2等（ふるさと小包など）は下4けた「2832」、3等（お年玉切手シート）は下2けた「86」「65」「32」。\n"
                   "今年は大阪・関西万博の寄付金付き年賀はがきを対象にした万博特別賞があり、下5けたが"
                   "「71632」「56540」「20161」の3種類で、万博のペアチケットが当たる。\n"
                   "当選した賞品は1月16日から7月22日まで郵便局で引き換えられる。\n",
                   0,
                   withPrizes(k2025Numbers, {{"現金30万円など"},
                                             {"ふるさと小包など"},
                                             {"お年玉切手シート"},
                                             {"万博のペアチケットが当たる"}}),
                   {yearless("7月22日", 2025)}},
        ImportCase{"CellsOnTheirOwnLinesUpToThePeriod",
                   "お年玉付郵便はがき等の当せん番号\n令和8年用\n等級\n当せん番号\n賞品\n当せん本数\n"
                   "1等\n455756\n現金30万円、または選べる電子マネーギフト31万円分、または2025年発行特殊切手集＆現金20万円\n"
                   "750本\n2等\n下4けた\n5037\n賞品カタログギフト（専用カタログ掲載の67点から1点）\n75,000本\n"
                   "3等\n下2けた\n73\n44\n84\nお年玉切手シート（85円切手と110円切手のシール式切手シート）\n"
                   "2,250,000本\nお年玉賞品の引換期間\n2026年1月19日（月）\n～\n2026年7月21日（火）\n",
                   0, k2026, {}},
        ImportCase{"IntroductionThatNamesGrades",
                   "2026年（令和8年）のお年玉付年賀はがきの当選番号が発表されました。今年の1等の当選確率は100万分の1で、"
                   "賞品は現金30万円など。2等と3等もチェックしましょう。\n"
                   "1等　455756\n2等　下4けた　5037\n3等　下2けた　73・44・84\n引き換えは2026年7月21日（火）まで。\n",
                   0,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {}},
        ImportCase{"SlashListsAndPrizesInBrackets",
                   "▼2023年お年玉付年賀はがき当選番号\n１等…109681（現金30万円など）\n２等…6417（ふるさと小包など）\n"
                   "３等…42／11／73（お年玉切手シート）\n※引き換え期限：2023年7月18日(火)\n",
                   0,
                   SetDraft{"2023年7月18日",
                            {{"", {"109681"}, {"現金30万円など"}},
                             {"", {"6417"}, {"ふるさと小包など"}},
                             {"", {"42", "11", "73"}, {"お年玉切手シート"}}}},
                   {}},
        ImportCase{"SpacedDigitsPartedByWiderGaps",
                   "★お年玉くじ当選番号★（2023年用）\n1等　１ ０ ９ ６ ８ １\n2等　６ ４ １ ７\n3等　４ ２　　１ １　　７ ３\n"
                   "引換え期間　2023年1月16日〜7月18日\n",
                   0,
                   SetDraft{"2023年7月18日", {{"", {"109681"}, {}}, {"", {"6417"}, {}}, {"", {"42", "11", "73"}, {}}}},
                   {}},
        ImportCase{"MarkdownTableWithDottedDates",
                   "## 2026年（令和8年）お年玉付年賀はがき当選番号\n\n| 等級 | 当選番号 | 賞品 |\n|---|---|---|\n"
                   "| 1等 | 455756 | 現金30万円など |\n| 2等 | 下4けた 5037 | 賞品カタログギフト |\n"
                   "| 3等 | 下2けた 73, 44, 84 | お年玉切手シート |\n\n引換期間：2026.1.19～2026.7.21\n",
                   0, withPrizes(k2026, {{"現金30万円など"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}), {}},
        ImportCase{"BomCrLfTrailingBlanksAndEraDates",
                   "\xEF\xBB\xBF令和6年用 年賀はがき 当選番号   \r\n\r\n1等　394372　  \r\n"
                   "  現金30万円または選べる電子マネーギフト31万円分または2023年発行特殊切手集＆現金20万円  \r\n"
                   "2等　下４ケタ　1879 \r\n  ふるさと小包など\r\n3等　下２ケタ　71　69　00\t\r\n"
                   "  お年玉切手シート（63円切手と84円切手）\r\n\r\n"
                   "引換期間：令和6年1月18日（木）～令和6年7月17日（水）\r\n",
                   0,
                   SetDraft{"2024年7月17日",
                            {{"", {"394372"}, kFirstPrize2024},
                             {"", {"1879"}, {"ふるさと小包など"}},
                             {"", {"71", "69", "00"}, {"お年玉切手シート（63円切手と84円切手）"}}}},
                   {}},
        ImportCase{"PrizeLinesBeforeNumberLinesAndLastYearsNumbers",
                   "令和8年用年賀はがき当選番号\n1等賞品：現金30万円など\n1等当選番号：455756\n"
                   "2等賞品：賞品カタログギフト\n2等当選番号：下4けた5037\n3等賞品：お年玉切手シート\n"
                   "3等当選番号：下2けた73、44、84\nお年玉賞品引換期間：2026年1月19日(月)〜2026年7月21日(火)\n"
                   "（参考）昨年の1等は176357、2等は2832でした。\n",
                   0, withPrizes(k2026, {{"現金30万円など"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}),
                   {"昨年の番号は取り込みません: 1等 176357、2等 2832"}},
        ImportCase{"FullWidthPrizesNoSpecialPrizeAndANoteOnTwoGrades",
                   "令和8年用お年玉付郵便はがき当せん番号\n１等：４５５７５６（下６桁）　現金３０万円など\n"
                   "２等：５０３７（下４桁）　賞品カタログギフト\n３等：７３、４４、８４（下２桁）　お年玉切手シート\n"
                   "特別賞：なし\n1等・2等の賞品は、当せんはがきを郵便局へお持ちいただき、お申し込みください。\n"
                   "お年玉賞品の引換期間：2026年1月19日（月）～2026年7月21日（火）\n",
                   0, withPrizes(k2026, {{"現金30万円など"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}), {}},
        ImportCase{"OneLineWithTheYearAfterTheNumbers",
                   "【お年玉付き年賀はがき当選番号】◇1等 455756◇2等 5037◇3等 73 44 84　"
                   "（2026年用、引き換えは7月21日まで）\n",
                   0,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {yearless("7月21日", 2026)}},
        ImportCase{"OfficialBlocksWithTheExpoPostcardsHeading",
                   "令和7年用 お年玉付郵便はがき等の当せん番号\n\n1等\n当せん番号 下6けた\n176357\n賞品\n現金30万円\n"
                   "または\n選べる電子マネーギフト31万円分\nまたは\n2024年発行特殊切手集＆現金20万円\n\n"
                   "2等\n当せん番号 下4けた\n2832\n賞品\nふるさと小包など\n\n3等\n当せん番号 下2けた\n86 65 32\n賞品\n"
                   "お年玉切手シート\n\n大阪・関西万博寄附金付お年玉付年賀はがき\n特別賞\n当せん番号 下5けた\n"
                   "71632 56540 20161\n賞品\n大阪・関西万博ペアチケット\n"
                   "※大阪・関西万博寄附金付お年玉付年賀はがきのみが対象です。\n\n"
                   "お年玉賞品の引換期間\n2025年1月16日（木）から2025年7月22日（火）まで\n",
                   0,
                   withPrizes(k2025Numbers, {kFirstPrize2025,
                                             {"ふるさと小包など"},
                                             {"お年玉切手シート"},
                                             {"大阪・関西万博ペアチケット",
                                              "大阪・関西万博寄附金付お年玉付年賀はがきのみが対象です"}}),
                   {}},
        ImportCase{"SpacedGradeSignAndZeroWidthSpaceInANumber",
                   "1 等\t455\u200B756\n2 等\t5037\n3 等\t73 44 84\n引換期限 2026年7月21日まで\n", 0,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {}},
        ImportCase{"NumbersAndDatesInKanji",
                   "令和六年用年賀はがき当選番号\n"
                   "一等は「三九四三七二」、二等は下四けたが「一八七九」、三等は下二けたが「七一」「六九」「〇〇」。\n"
                   "賞品の引き換えは一月十八日から七月十七日まで。\n",
                   2030,
                   SetDraft{"2024年7月17日", {{"", {"394372"}, {}}, {"", {"1879"}, {}}, {"", {"71", "69", "00"}, {}}}},
                   {yearless("七月十七日", 2024)}},
        ImportCase{"PressReleaseWithNumberedSections",
                   "令和5年用お年玉付郵便はがき等の当せん番号の決定\n"
                   "日本郵便株式会社（本社：東京都千代田区）は、2023年1月15日（日）に、令和5年用お年玉付郵便はがき等の"
                   "当せん番号を次のとおり決定しました。\n1　当せん番号等\n等級\t当せん番号\t賞品\t当せん本数\n"
                   "1等\t下6けた 109681\t現金30万円 または 選べる電子マネーギフト31万円分 または "
                   "2022年発行特殊切手集＆現金20万円\t1,109本\n"
                   "2等\t下4けた 6417\tふるさと小包など\t110,900本\n"
                   "3等\t下2けた 42、11、73\tお年玉切手シート\t33,270,000本\n"
                   "2　賞品の引換期間\n2023年1月16日（月）から2023年7月18日（火）まで\n"
                   "3　お問い合わせ先\nお客さまサービス相談センター\n0570-046-666\n",
                   0,
                   SetDraft{"2023年7月18日",
                            {{"", {"109681"}, kFirstPrize2023},
                             {"", {"6417"}, {"ふるさと小包など"}},
                             {"", {"42", "11", "73"}, {"お年玉切手シート"}}}},
                   {}},
        ImportCase{"WholePageWithThePeriodFirstAndAFooter",
                   "メインコンテンツへ移動\nホーム > 郵便・手紙 > 年賀状 > お年玉くじ\nお年玉くじ当せん番号\n"
                   "お年玉賞品の引換期間：2026年1月19日（月）～2026年7月21日（火）\n"
                   "令和8年用お年玉付郵便はがき等の当せん番号\n1等\n455756\n"
                   "現金30万円 または 選べる電子マネーギフト31万円分 または 2025年発行特殊切手集＆現金20万円\n"
                   "2等\n下4けた\n5037\n賞品カタログギフト（専用カタログ掲載の67点から1点）\n3等\n下2けた\n73 44 84\n"
                   "お年玉切手シート（85円切手と110円切手のシール式切手シート）\nこのページの先頭へ\n関連リンク\n"
                   "年賀状の書き方\nCopyright © JAPAN POST Co.,Ltd. All Rights Reserved. 2026\n",
                   0, k2026, {}},
        ImportCase{"BlogWithPictographsMarkdownAndSlashes",
                   "## 🎍2025年お年玉付年賀はがき 当選番号まとめ🎍\n\n今年もやってきました！😊\n\n"
                   "### 🎉1等（下6桁）\n**176357**\n👉 現金30万円 or 電子マネーギフト31万円分 or 特殊切手集＋現金20万円\n\n"
                   "### 2等（下4桁）\n**2832**\n👉 ふるさと小包など\n\n### 3等（下2桁）\n**86 / 65 / 32**\n"
                   "👉 お年玉切手シート\n\n### 🎫万博特別賞（下5桁）\n**71632／56540／20161**\n"
                   "👉 大阪・関西万博ペアチケット\n\n引き換えは **7月22日（火）まで** なのでお早めに！\n",
                   0,
                   withPrizes(k2025Numbers, {{"現金30万円", "または", "電子マネーギフト31万円分", "または",
                                              "特殊切手集＋現金20万円"},
                                             {"ふるさと小包など"},
                                             {"お年玉切手シート"},
                                             {"大阪・関西万博ペアチケット"}}),
                   {yearless("7月22日", 2025)}},
        ImportCase{"HalfWidthKatakanaHintsAndSlashDeadline",
                   "令和8年用 お年玉くじ\n1等 下6ｹﾀ 455756\n2等 下4ｹﾀ 5037\n3等 下2ｹﾀ 73 44 84\n引換期限 7/21まで\n", 2025,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {yearless("7/21", 2026)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts that must report problems, in reading order: refused numbers, then missing grades in grade
// order, then the deadline. A number that disagrees with its 下Nけた hint is refused, and when 2等
// empties, 3等 goes with it. Text before the first grade marker gives no numbers. A sixth 3等 number
// is refused and the first five are kept. A ten-digit number is refused as too long while the next
// one is kept. Without a year in text or argument, the deadline stays empty and the problem says
// so.
INSTANTIATE_TEST_SUITE_P(
    Problems, ParseAnnouncementTest,
    ::testing::Values(
        ImportCase{"NumberDisagreesWithItsHint", "1等 455756\n2等 下4けた 50370\n3等 下2けた 73 4\n", 2026,
                   SetDraft{"", {{"", {"455756"}, {}}}},
                   {"2等の「50370」は4けたではないため読み取りませんでした。",
                    "3等の「4」は2けたではないため読み取りませんでした。", "3等は2等がないため読み取りませんでした。",
                    "賞品の引換期限が見つかりません。"}},
        ImportCase{"NoGradeAtAll", "年賀はがきの当せん番号は1月15日に発表されます。455756", 2026, SetDraft{},
                   {"当選番号の等級（1等など）が見つかりません。", "賞品の引換期限が見つかりません。"}},
        ImportCase{"TextBeforeTheFirstMarkerIsIgnored",
                   "お問い合わせ番号 123456\n昨年の1等の賞品は…\n1等 111111\n2等 2222 2等の賞品はふるさと小包\n",
                   2026, SetDraft{"", {{"", {"111111"}, {}}, {"", {"2222"}, {"ふるさと小包"}}}},
                   {"賞品の引換期限が見つかりません。"}},
        ImportCase{"YearUnknown", "1等 111111\n7月21日まで", 0, SetDraft{"", {{"", {"111111"}, {}}}},
                   {"引換期限「7月21日」の年がわかりません。"}},
        ImportCase{"GapKeepsEachGradeInItsPlace", "1等 111111\n3等 11 22 33\n2027年7月20日まで", 0,
                   SetDraft{"2027年7月20日", {{"", {"111111"}, {}}}},
                   {"2等が見つかりません。", "3等は2等がないため読み取りませんでした。"}},
        ImportCase{"NoFirstGradeTakesNothing", "2等 2222\n3等 11 22 33\n2027年7月20日まで", 0, SetDraft{"2027年7月20日", {}},
                   {"1等が見つかりません。", "2等は1等がないため読み取りませんでした。", "3等は1等がないため読み取りませんでした。"}},
        ImportCase{"TooManyNumbers", "1等 111111\n2等 2222\n3等 11 22 33 44 55 66\n2027年7月20日まで", 0,
                   SetDraft{"2027年7月20日",
                            {{"", {"111111"}, {}}, {"", {"2222"}, {}}, {"", {"11", "22", "33", "44", "55"}, {}}}},
                   {"3等の当選番号は5つまでです。「66」は読み取りませんでした。"}},
        ImportCase{"MarkerWithoutNumbersAndOverlongNumber", "1等 0120123456 123456\n2等 ふるさと小包\n", 2026,
                   SetDraft{"", {{"", {"123456"}, {}}}},
                   {"1等の「0120123456」は当選番号としては長すぎるため読み取りませんでした。",
                    "2等の当選番号が見つかりません。", "賞品の引換期限が見つかりません。"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected numbers without prize lines for the suite below. Its cases put footnote marks, counts,
// dates, ratios, prices, examples, other years' numbers, a double chance draw and a group-bound
// top prize beside the real numbers. Each such piece is left out and named in a problem line where
// shown. Digits split by spaces or lines are joined only when they make a grade's usual length.
// Two different numbers for 1等 in table and prose refuse it and every grade after. Stars stand for
// no number at all.
const SetDraft k2026Numbers{"2026年7月21日",
                            {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}};

// Texts that once gave numbers that are no winning numbers: each now gives the
// right set, or leaves the doubtful part out and says why.
INSTANTIATE_TEST_SUITE_P(
    NeverAWrongNumber, ParseAnnouncementTest,
    ::testing::Values(
        ImportCase{"FootnoteMarkAfterANumber",
                   "令和8年用\n1等 455756 ※1\n2等 下4けた 5037\n3等 下2けた 73 44 84\n引換期限 2026年7月21日\n"
                   "※1 各組共通\n",
                   0, k2026Numbers, {}},
        ImportCase{"OfficialTableWithFootnoteInHeaderAndCounts",
                   "令和8年用\n等級\t賞品\t当せん割合（当せん本数）\t当せん番号※3\n"
                   "1等\t現金30万円\t100万本に1本（750本）\t455756\n"
                   "2等\t賞品カタログギフト\t1万本に1本（75,000本）\t下4けた 5037\n"
                   "3等\tお年玉切手シート\t100本に3本（2,250,000本）\t下2けた 73 44 84\n"
                   "賞品の引換期間\t2026年1月19日（月）から同年7月21日（火）まで\n",
                   0, withPrizes(k2026Numbers, {{"現金30万円"}, {"賞品カタログギフト"}, {"お年玉切手シート"}}), {}},
        ImportCase{"CountsInACaptionAndInProse",
                   "2026年用 お年玉くじ\n1等(※1) 455756\n2等 5037\n3等 73 44 84\n\n写真 3 枚\n毎年2~3枚は当たる\n"
                   "引換期限 2026年7月21日\n",
                   0, k2026Numbers, {}},
        ImportCase{"DateRatioAndPricesBesideTheNumbers",
                   "令和8年用\n1等 455756 1月18日(日)抽せん\n2等 5037 倍率2・5倍\n"
                   "3等 73 44 84 各2シート（85 円切手と 110 円切手）\n引換期限 2026年7月21日\n",
                   0,
                   withPrizes(k2026Numbers,
                              {{"1月18日(日)抽せん"}, {"倍率2・5倍"}, {"各2シート（85 円切手と 110 円切手）"}}),
                   {}},
        ImportCase{"LastYearsNumbersInASentenceAfterward",
                   "2026年用お年玉付年賀はがきの当せん番号は、1等は455756、2等は5037、3等は73、44、84です。\n"
                   "なお、2025年用の1等は176357、2等は2832だった。\n引換期限 2026年7月21日\n",
                   0, k2026Numbers, {"2025年用の番号は取り込みません: 1等 176357、2等 2832"}},
        ImportCase{"TwoYearsSideBySide",
                   "2026年（令和8年）\n1等\t455756\n2等\t5037\n3等\t73 44 84\n引換期限 2026年7月21日\n\n"
                   "2025年（令和7年）\n1等\t176357\n2等\t2832\n3等\t86 65 32\n引換期限 2025年7月22日\n",
                   0, k2026Numbers, {"2025年用の番号は取り込みません: 1等 176357、2等 2832、3等 86 65 32"}},
        ImportCase{"LaterDoubleChanceDraw",
                   "平成31年用 お年玉付郵便はがき 当せん番号\n1等 下6けた 803628\n2等 下4けた 0785\n"
                   "3等 下2けた 42 50 52\n引換期間 2019年1月21日～2019年7月22日\n\n"
                   "お年玉付年賀はがき ダブルチャンス 当せん番号\n下6けた 264783 327059 539216 810034\n",
                   0,
                   SetDraft{"2019年7月22日",
                            {{"", {"803628"}, {}}, {"", {"0785"}, {}}, {"", {"42", "50", "52"}, {}}}},
                   {"ダブルチャンスの番号は取り込みません: 264783、327059、539216、810034"}},
        ImportCase{"ExampleOfHowToCheck",
                   "2026年用\n1等 455756\n2等 5037\n3等 73 44 84\n"
                   "当たりの確かめ方：例えば 123456 なら下2けたの 56 が3等の番号と同じか見ます。\n"
                   "引換期限 2026年7月21日\n",
                   0, k2026Numbers, {"例の番号は取り込みません: 123456、56"}},
        ImportCase{"GroupBoundSpecialPrize",
                   "令和2年用\n特等 A1234組 123456\n1等 下6けた 170620\n2等 下4けた 6549\n3等 下2けた 02 43 82\n"
                   "引換期限 2020年7月20日\n",
                   0,
                   SetDraft{"2020年7月20日",
                            {{"", {"170620"}, {}}, {"", {"6549"}, {}}, {"", {"02", "43", "82"}, {}}}},
                   {"特等の番号は組と合わせて当たるため取り込みません: 123456"}},
        ImportCase{"SpacedDigitsThatMakeTheLength",
                   "2026年用\n1等 455 756\n2等 50 37\n3等 7 3 4 4 8 4\n引換期限 2026年7月21日\n", 0, k2026Numbers, {}},
        ImportCase{"SpacedPairsMakeTheFirstGrade",
                   "2026年用\n1等 45 57 56\n2等 5037\n3等 73 44 84\n引換期限 2026年7月21日\n", 0, k2026Numbers, {}},
        ImportCase{"SpacedDigitsThatDoNotAddUp",
                   "2026年用\n1等 455 75\n2等 5037\n3等 73 44 84\n引換期限 2026年7月21日\n", 0,
                   SetDraft{"2026年7月21日", {}},
                   {"1等の「455 75」はつなげても6けたにならないため読み取りませんでした。",
                    "2等は1等がないため読み取りませんでした。", "3等は1等がないため読み取りませんでした。"}},
        ImportCase{"PdfTableWithANumberBrokenOverTwoLines",
                   "2026年用\n等級  当せん番号  賞品\n1等  4557       現金30万円\n     56\n"
                   "2等  5037       ふるさと小包\n3等  73 44 84    切手シート\n引換期限 2026年7月21日\n",
                   0, withPrizes(k2026Numbers, {{"現金30万円"}, {"ふるさと小包"}, {"切手シート"}}), {}},
        ImportCase{"SpaceSeparatedTableWithACountColumn",
                   "2026年用\n1等  455756  1087\n2等  5037  108750\n3等  73 44 84  3262500\n引換期限 2026年7月21日\n",
                   0, k2026Numbers, {}},
        ImportCase{"NumberColumnFirst",
                   "2026年用\n455756\t1等\t現金30万円\n5037\t2等\tカタログギフト\n73 44 84\t3等\t切手シート\n"
                   "引換期限 2026年7月21日\n",
                   0, withPrizes(k2026Numbers, {{"現金30万円"}, {"カタログギフト"}, {"切手シート"}}), {}},
        ImportCase{"MarkdownTableWithTheNumberColumnFirstAndCounts",
                   "2026年用\n| 当選番号 | 等級 | 本数 |\n|---|---|---|\n| 455756 | 1等 | 750 |\n"
                   "| 5037 | 2等 | 75000 |\n| 73 44 84 | 3等 | 2250000 |\n引換期限 2026年7月21日\n",
                   0, k2026Numbers, {}},
        ImportCase{"GradesOnOneLineSplitBySlashes",
                   "令和8年用\n1等：455756／2等：5037／3等：73、44、84\n引換期限 2026年7月21日\n", 0, k2026Numbers, {}},
        ImportCase{"NumbersGivenTwiceDifferently",
                   "令和8年用\n等級\t当せん番号\n1等\t455756\n2等\t5037\n3等\t73 44 84\n引換期限\t2026年7月21日\n\n"
                   "1等は111111でした。\n",
                   0, SetDraft{"2026年7月21日", {}},
                   {"1等に二つの番号: 表の 455756 と本文の 111111", "2等は1等がないため読み取りませんでした。",
                    "3等は1等がないため読み取りませんでした。"}},
        ImportCase{"OfficialPageCopiedWithADigitALine",
                   "令和8年用お年玉付郵便はがき等の当せん番号\n等級\t賞品名\t当せん割合（当せん本数）\t当せん番号※2\n"
                   "1等\t現金30万円\nまたは\n選べる電子マネーギフト31万円分\nまたは\n2025年発行特殊切手集＆現金20万円\t"
                   "100万本に1本\n（750本）\t6けた\n4\n5\n5\n7\n5\n6\n"
                   "2等\t賞品カタログギフト（専用カタログ掲載の67点から1点）\t1万本に1本\n（75,000本）\t下4けた\n5\n0\n3\n7\n"
                   "3等\tお年玉切手シート（85円切手と110円切手のシール式切手シート）\t100本に3本\n（2,250,000本）\t"
                   "下2けた\n7\n3\n4\n4\n8\n4\n※1 当せん本数は発行枚数により変わります。\n※2 各組共通\n"
                   "賞品の引換期間\t2026年1月19日（月）から同年7月21日（火）まで\n発行枚数\t785,047,000枚\n",
                   0, k2026, {}},
        ImportCase{"OfficialPageCopiedWithSpacedDigits",
                   "令和8年用お年玉付郵便はがき等の当せん番号\n等級 賞品名 当せん割合（当せん本数） 当せん番号※2\n"
                   "1等 現金30万円 または 選べる電子マネーギフト31万円分 100万本に1本（750本） 6けた 4 5 5 7 5 6\n"
                   "2等 賞品カタログギフト 1万本に1本（75,000本） 下4けた 5 0 3 7\n"
                   "3等 お年玉切手シート 100本に3本（2,250,000本） 下2けた 7 3 4 4 8 4\n"
                   "賞品の引換期間 2026年1月19日（月）から同年7月21日（火）まで 785,047,000枚\n",
                   0,
                   withPrizes(k2026Numbers, {{"現金30万円", "または", "選べる電子マネーギフト31万円分"},
                                             {"賞品カタログギフト"},
                                             {"お年玉切手シート"}}),
                   {}},
        ImportCase{"FiveDigitFirstGradeOf2014",
                   "平成26年用\n1等 17635\n2等 2832\n3等 86 65\n引換期間 2014年1月20日～2014年7月18日\n", 0,
                   SetDraft{"2014年7月18日", {{"", {"17635"}, {}}, {"", {"2832"}, {}}, {"", {"86", "65"}, {}}}}, {}},
        ImportCase{"BeforeTheDrawOnlyStars",
                   "令和9年用お年玉付郵便はがき等の当せん番号\n等級\t賞品名\t当せん番号\n1等\t現金30万円\t6けた * * * * * *\n"
                   "2等\tカタログ\t下4けた * * * *\n引換期限 2027年7月20日\n",
                   0, SetDraft{"2027年7月20日", {}},
                   {"1等の当選番号が見つかりません。", "2等の当選番号が見つかりません。"}},
        ImportCase{"OlderYearWithFourGradesInTheNews",
                   "平成24年用お年玉付年賀はがきの当せん番号が15日決まった。1等は下6けた「123456」、2等は下4けた「2345」、"
                   "3等は下4けた「3456」「4567」、4等は下2けた「12」「34」。賞品の引き換えは1月16日から7月17日まで。\n",
                   0,
                   SetDraft{"2012年7月17日",
                            {{"", {"123456"}, {}},
                             {"", {"2345"}, {}},
                             {"", {"3456", "4567"}, {}},
                             {"", {"12", "34"}, {}}}},
                   {yearless("7月17日", 2012)}},
        ImportCase{"GroupBoundPrizeInAWiderRow",
                   "令和2年用お年玉付郵便はがき等の当せん番号\n特等\t観戦チケット\t組 *1組\t406085\n"
                   "1等\t現金30万円\t170620\n2等\tふるさと小包など\t下4けた 6549\n3等\tお年玉切手シート\t下2けた 02 43 82\n"
                   "引換期限\t2020年7月20日\n",
                   0,
                   SetDraft{"2020年7月20日",
                            {{"", {"170620"}, {"現金30万円"}},
                             {"", {"6549"}, {"ふるさと小包など"}},
                             {"", {"02", "43", "82"}, {"お年玉切手シート"}}}},
                   {"特等の番号は組と合わせて当たるため取り込みません: 406085"}},
        ImportCase{"BlogWithKanjiGradesFullWidthDigitsAndLastYear",
                   "🎍2026年 お年玉付年賀はがき 当選番号🎍\n\n一等：４５５７５６\n二等：５０３７（下４桁）\n"
                   "三等：７３・４４・８４（下２桁）\n\n昨年（2025年）の当選番号は1等 176357でした！\n"
                   "当たってたら2026年7月21日までに郵便局へ！\n",
                   0, k2026Numbers, {"昨年の番号は取り込みません: 1等 176357"}},
        ImportCase{"NewsWithTheOddsOfEachGrade",
                   "日本郵便は19日、2026年用の当選番号を発表しました。1等(現金30万円など)の当選番号は「455756」、"
                   "2等は下4けたが「5037」、3等は下2けたが「73」「44」「84」です。当選確率は1等が100万分の1、"
                   "2等が1万分の1、3等が100分の3です。\n引換期限 2026年7月21日\n",
                   0, withPrizes(k2026Numbers, {{"現金30万円など"}}), {}},
        ImportCase{"NamedPrizeWithANumberOfAnotherLength",
                   "令和7年用\n1等 176357\n2等 2832\n3等 86 65 32\n特別賞 71632 5654 20161\n引換期限 2025年7月22日\n", 0,
                   SetDraft{"2025年7月22日",
                            {{"", {"176357"}, {}},
                             {"", {"2832"}, {}},
                             {"", {"86", "65", "32"}, {}},
                             {"特別賞", {"71632", "20161"}, {}}}},
                   {"特別賞の「5654」は5けたではないため読み取りませんでした。"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The deadline is the end of the exchange period. A year written in it beats the draw year, a
// later end after an arrow replaces the first, and a sales period is not taken even before the
// exchange period. Last year's deadline in prose is not taken either, so a missing deadline is
// reported.
TEST(ParseAnnouncementDeadlineTest, ExplicitYearLaterEndAndOnlyTheExchangePeriod)
{
    const struct {
        const char* text;
        const char* date;
        Lines problems;
    } cases[] = {
        {"令和8年用\n1等 455756\n引換期間：2022(令和4)年7月19日まで\n", "2022年7月19日", {}},
        {"令和8年用\n1等 455756\n引換期間 7月19日まで\n", "2026年7月19日", {yearless("7月19日", 2026)}},
        {"令和2年用\n1等 170620\n賞品の引換期間：2020年1月20日（月）～2020年7月20日（月）→ 2021年1月20日（水）まで延長\n",
         "2021年1月20日", {}},
        {"令和8年用\n販売期間：2025年10月30日（木）～2026年1月9日（金）\n1等 455756\n"
         "お年玉賞品の引換期間：2026年1月19日～2026年7月21日\n",
         "2026年7月21日", {}},
        {"令和8年用\n1等 455756\n販売期間：2025年10月30日～2026年1月9日\n", "", {"賞品の引換期限が見つかりません。"}},
        {"令和8年用\n1等 455756\n昨年の引換期限は2025年7月22日まででした。\n", "", {"賞品の引換期限が見つかりません。"}},
    };
    for (const auto& c : cases) {
        // Every text names its era year, so the draw year comes from the text and the fallback
        // 2030 never appears in a date.
        const AnnouncementImport result = parseAnnouncement(c.text, 2030);
        EXPECT_EQ(result.set.date, c.date) << c.text;
        EXPECT_EQ(result.problems, c.problems) << c.text;
    }
}

// One piece of evidence as the test compares it.
struct Seen {
    // Cut from the original UTF-8 input with the evidence offsets, so these are byte offsets into
    // the input, not into the normalised text.
    std::string piece;
    bool taken;
    // Grade the piece went to; refused pieces carry 0.
    int grade;
    // Whether a reason was recorded; here taken pieces are expected to have none and refused ones
    // to have one.
    bool explained;
    // Defaulted comparison of all four members, needed for EXPECT_EQ on the vectors.
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os)
    {
        *os << s.piece << (s.taken ? " taken " : " refused ") << s.grade << (s.explained ? " explained" : "");
    }
};

// Full-width digits split by a space become two taken pieces of 1等. The footnote mark and the
// bracketed count are refused with reasons. The digits of the grade markers and of the era heading
// are not evidence at all.
TEST(ParseAnnouncementEvidenceTest, EveryPieceKnowsWhereItCameFromAndWhereItWent)
{
    const std::string text = "令和8年用\n1等 ４５５ ７５６ ※1\n2等 5037 (1,087本)\n3等 73 4\n";
    const AnnouncementImport result = parseAnnouncement(text, 0);
    std::vector<Seen> seen;
    for (const NumberEvidence& e : result.evidence) {
        // Checked before substr so a bad span ends the test instead of throwing out_of_range.
        ASSERT_LE(e.begin, e.end);
        ASSERT_LE(e.end, text.size());
        seen.push_back({text.substr(e.begin, e.end - e.begin), e.taken, e.grade, !e.reason.empty()});
    }
    const std::vector<Seen> expected = {
        {"４５５", true, 1, false}, {"７５６", true, 1, false}, {"※1", false, 0, true}, {"5037", true, 2, false},
        {"1,087本", false, 0, true}, {"73", true, 3, false},  {"4", false, 0, true},
    };
    // Evidence is expected in text order with nothing extra, so the whole list is compared at
    // once.
    EXPECT_EQ(seen, expected);
    // The one-digit piece beside 3等's number is refused; the grade keeps the rest.
    ASSERT_EQ(result.set.grades.size(), 3u);
    EXPECT_EQ(result.set.grades[2].numbers, Lines{"73"});
}

// The draw year comes from an era year (令和9 gives 2027, 2018 plus 9) or from a western year with
// 用, and only otherwise from the argument.
TEST(ParseAnnouncementYearTest, DrawYearFromTheTextOrTheArgument)
{
    EXPECT_EQ(parseAnnouncement("令和9年用\n1等 111111", 2026).drawYear, 2027);
    EXPECT_EQ(parseAnnouncement("2027年(令和9年)用\n1等 111111", 2026).drawYear, 2027);
    EXPECT_EQ(parseAnnouncement("1等 111111", 2026).drawYear, 2026);
    // The fallback is 2026, yet the yearless deadline becomes 2027 because the heading set the
    // draw year.
    EXPECT_EQ(parseAnnouncement("令和9年用\n1等 111111\n引換期限 7月20日まで", 2026).set.date, "2027年7月20日");
}

// Each spelling is placed after a lone first grade with fallback 2030. They cover both bracket
// orders of era and western year, a weekday word, spaces inside the date, and a range broken over
// lines. Also covered: dots, a slash date taking its year from a draw-date line or heading, and
// kanji numerals with 〇 for zero.
TEST(ParseAnnouncementYearTest, DeadlineWrittenInEveryWay)
{
    // The argument's year is wrong on purpose: the text's own year must win.
    const std::pair<const char*, const char*> cases[] = {
        {"引換期間：2026年（令和8年）7月21日（火）まで", "2026年7月21日"},
        {"引換期間：令和8年（2026年）7月21日（火）まで", "2026年7月21日"},
        {"引換期限 2026年7月21日火曜日まで", "2026年7月21日"},
        {"引換期限 2026年 7月 21日まで", "2026年7月21日"},
        {"引換期間 2026年1月19日（月）\n～\n7月21日（火）", "2026年7月21日"},
        {"引換期間 2026年1月19日（月）から\n2026年7月21日（火）まで", "2026年7月21日"},
        {"引換期間 2026.1.19～2026.7.21", "2026年7月21日"},
        {"抽せん日 2026年1月18日\n引換は7/21まで", "2026年7月21日"},
        {"2026年のお年玉付年賀はがき\n引き換えは7月21日まで", "2026年7月21日"},
        {"令和8年の年賀はがき\n引き換えは7月21日まで", "2026年7月21日"},
        {"引換期間：令和八年七月二十一日まで", "2026年7月21日"},
        {"引換期間：二〇二六年七月二十一日（火）まで", "2026年7月21日"},
    };
    for (const auto& [deadline, expected] : cases) {
        const AnnouncementImport result = parseAnnouncement(std::string("1等 455756\n") + deadline, 2030);
        // Only the date is compared; the set lacks later grades, so other problems are not checked
        // here.
        EXPECT_EQ(result.set.date, expected) << deadline;
    }
}

// The same page read 1 and 8 times over: a reader that searches again from
// the start per piece would take 64 times as long; a linear one 8 times. The
// fastest of three runs keeps a busy machine from deciding the outcome.
TEST(ParseAnnouncementRobustnessTest, TimeGrowsWithTheLengthNotItsSquare)
{
    // One copy of a page with one digit per line, then 300 repeats of text to be refused: prose
    // counts, an example, last year's number and a table of another year. Many refusable pieces
    // per copy make any repeated rescan show in the time.
    std::string page =
        "令和8年用お年玉付郵便はがき等の当せん番号\n等級\t賞品名\t当せん番号※2\n1等\t現金30万円\t6けた\n4\n5\n5\n7\n5\n6\n"
        "2等\t賞品カタログギフト\t下4けた\n5\n0\n3\n7\n3等\tお年玉切手シート\t下2けた\n7\n3\n4\n4\n8\n4\n"
        "賞品の引換期間\t2026年1月19日（月）から同年7月21日（火）まで\n\n";
    for (int i = 0; i < 300; ++i)
        page += "毎年2~3枚は当たる。例えば 123456 なら下2けたの 56 を見ます。なお、2025年用の1等は176357だった。\n"
                "| 年 | 1等 | 2等 |\n|---|---|---|\n| 2024年 | 394372 | 1879 |\n";
    // Each run also expects exactly three grades, so a faster run that dropped grades would still
    // fail.
    auto fastest = [](const std::string& text) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const AnnouncementImport result = parseAnnouncement(text, 2026);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(result.set.grades.size(), 3u);
            best = std::min(best, took.count());
        }
        return best;
    };
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += page;
    const double once = fastest(page);
    const double eightTimes = fastest(eight);
    // 32 lies between the linear 8 and the quadratic 64, leaving room for noise while a
    // square-time reader fails.
    EXPECT_LT(eightTimes, 32 * once) << once << " s for " << page.size() << " bytes, " << eightTimes << " s for 8 times";
}

// Each input must return with at least one problem rather than crash. The inputs are bytes that
// are not UTF-8, a bare marker, empty cells, unclosed brackets, a day that does not exist, and
// twelve one-digit pieces that can make no number.
TEST(ParseAnnouncementRobustnessTest, ArbitraryBytesGiveAResult)
{
    // The explicit length of 4 keeps the NUL byte and the byte after it in the string.
    const std::string inputs[] = {std::string("\xff\xfe\x00\x80", 4), "1等", "1等\t\t\t", "等級\t1等\t2等\n\t\t\n",
                                  "(((((((", "2025年2月30日まで\n1等 123456", "1等 1 2 3 4 5 6 7 8 9 0 1 2"};
    for (const std::string& input : inputs) {
        const AnnouncementImport result = parseAnnouncement(input, 2026);
        EXPECT_FALSE(result.problems.empty()) << input;
    }
}

}  // namespace
}  // namespace nuvelka
