#include "announcement_parser.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

using Lines = std::vector<std::string>;

const Lines kFirstPrize2026 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2025年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2025 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2024年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2024 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2023年発行特殊切手集＆現金20万円"};
const Lines kFirstPrize2023 = {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
                               "2022年発行特殊切手集＆現金20万円"};

const SetDraft k2026{"2026年7月21日",
                     {{"", {"455756"}, kFirstPrize2026},
                      {"", {"5037"}, {"賞品カタログギフト（専用カタログ掲載の67点から1点）"}},
                      {"", {"73", "44", "84"}, {"お年玉切手シート（85円切手と110円切手のシール式切手シート）"}}}};

struct ImportCase {
    const char* name;
    std::string text;
    int drawYear;
    SetDraft expected;
    Lines problems;
    friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

class ParseAnnouncementTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ParseAnnouncementTest, ReadsTheSet)
{
    const AnnouncementImport result = parseAnnouncement(GetParam().text, GetParam().drawYear);
    EXPECT_EQ(result.set.date, GetParam().expected.date);
    ASSERT_EQ(result.set.grades.size(), GetParam().expected.grades.size());
    for (std::size_t g = 0; g < result.set.grades.size(); ++g) {
        EXPECT_EQ(result.set.grades[g].name, GetParam().expected.grades[g].name) << "grade " << g + 1;
        EXPECT_EQ(result.set.grades[g].numbers, GetParam().expected.grades[g].numbers) << "grade " << g + 1;
        EXPECT_EQ(result.set.grades[g].prizeLines, GetParam().expected.grades[g].prizeLines) << "grade " << g + 1;
    }
    EXPECT_EQ(result.problems, GetParam().problems);
}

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
                   {}},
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
                   {}},
        ImportCase{"FullWidthMarkersColonsAndHintInBrackets",
                   "１等: (下6けた) ３９４３７２ (789本)\n２等：1879\n3等 71・69・00\n7月17日まで", 2024,
                   SetDraft{"2024年7月17日", {{"", {"394372"}, {}}, {"", {"1879"}, {}}, {"", {"71", "69", "00"}, {}}}},
                   {}},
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
                   {}},
        ImportCase{"PeriodWithoutYearsTakesTheDrawYear",
                   "1等 455756\n2等 5037\n3等 73 44 84\nお年玉賞品の引換期間は1月20日～7月21日", 2026,
                   SetDraft{"2026年7月21日", {{"", {"455756"}, {}}, {"", {"5037"}, {}}, {"", {"73", "44", "84"}, {}}}},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Problems, ParseAnnouncementTest,
    ::testing::Values(
        ImportCase{"NumberDisagreesWithItsHint", "1等 455756\n2等 下4けた 50370\n3等 下2けた 73 4\n", 2026,
                   SetDraft{"", {{"", {"455756"}, {}}, {"", {"50370"}, {}}, {"", {"73", "4"}, {}}}},
                   {"2等の「50370」は4けたではありません。確かめてください。",
                    "3等の「4」は2けたではありません。確かめてください。", "賞品の引換期限が見つかりません。"}},
        ImportCase{"NoGradeAtAll", "年賀はがきの当せん番号は1月15日に発表されます。455756", 2026, SetDraft{},
                   {"当選番号の等級（1等など）が見つかりません。", "賞品の引換期限が見つかりません。"}},
        ImportCase{"TextBeforeTheFirstMarkerIsIgnored",
                   "お問い合わせ番号 123456\n昨年の1等の賞品は…\n1等 111111\n2等 2222 2等の賞品はふるさと小包\n",
                   2026, SetDraft{"", {{"", {"111111"}, {}}, {"", {"2222"}, {"ふるさと小包"}}}},
                   {"賞品の引換期限が見つかりません。"}},
        ImportCase{"YearUnknown", "1等 111111\n7月21日まで", 0, SetDraft{"", {{"", {"111111"}, {}}}},
                   {"引換期限「7月21日」の年がわかりません。"}},
        ImportCase{"GapAndTooManyNumbers", "1等 111111\n3等 11 22 33 44 55 66\n2027年7月20日まで", 0,
                   SetDraft{"2027年7月20日",
                            {{"", {"111111"}, {}}, {"3等", {"11", "22", "33", "44", "55"}, {}}}},
                   {"2等が見つかりません。", "3等の当選番号は5つまでです。「66」は読み取りませんでした。"}},
        ImportCase{"MarkerWithoutNumbersAndOverlongNumber", "1等 0120123456 123456\n2等 ふるさと小包\n", 2026,
                   SetDraft{"", {{"", {"123456"}, {}}}},
                   {"1等の「0120123456」は当選番号としては長すぎるため読み取りませんでした。",
                    "2等の当選番号が見つかりません。", "賞品の引換期限が見つかりません。"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseAnnouncementYearTest, DrawYearFromTheTextOrTheArgument)
{
    EXPECT_EQ(parseAnnouncement("令和9年用\n1等 111111", 2026).drawYear, 2027);
    EXPECT_EQ(parseAnnouncement("2027年(令和9年)用\n1等 111111", 2026).drawYear, 2027);
    EXPECT_EQ(parseAnnouncement("1等 111111", 2026).drawYear, 2026);
    EXPECT_EQ(parseAnnouncement("令和9年用\n1等 111111\n引換期限 7月20日まで", 2026).set.date, "2027年7月20日");
}

TEST(ParseAnnouncementRobustnessTest, ArbitraryBytesGiveAResult)
{
    const std::string inputs[] = {std::string("\xff\xfe\x00\x80", 4), "1等", "1等\t\t\t", "等級\t1等\t2等\n\t\t\n",
                                  "(((((((", "2025年2月30日まで\n1等 123456", "1等 1 2 3 4 5 6 7 8 9 0 1 2"};
    for (const std::string& input : inputs) {
        const AnnouncementImport result = parseAnnouncement(input, 2026);
        EXPECT_FALSE(result.problems.empty()) << input;
    }
}

}  // namespace
}  // namespace nuvelka
