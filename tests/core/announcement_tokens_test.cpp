/*
 * Checks the tokenizer on normalised announcement text. Each input first goes through
 * normaliseAnnouncement, and tokenize then runs on the resulting code points, so these cases also
 * depend on normalisation. The describe helper flattens each token into "kind:text", so a whole
 * case compares as one vector of strings. The draw-year test instead reads the first token's kind
 * and its forDraw flag directly.
 */
#include "announcement_tokens.h"

#include <gtest/gtest.h>

#include "announcement_text.h"

namespace nuvelka {
namespace {

// "kind:text" for each token, in order.
std::vector<std::string> describe(const std::string& input)
{
    // The names are indexed by the integer value of TokenKind, so their order must follow the
    // enumeration's order; a kind added or moved there without the same change here prints the
    // wrong name.
    static const char* const kNames[] = {"Number", "Grade", "Hint", "Quantity", "Date",
                                         "Year",   "Note",  "Code", "Group",    "Section"};
    const MappedText mapped = normaliseAnnouncement(input);
    std::vector<std::string> out;
    // Token begin and end index mapped.text, the UTF-32 code points, not the input bytes; the
    // slice goes back to UTF-8 only so expectations can be written as plain strings.
    for (const Token& token : tokenize(mapped.text))
        out.push_back(std::string(kNames[static_cast<int>(token.kind)]) + ":" +
                      toUtf8(std::u32string_view(mapped.text).substr(token.begin, token.end - token.begin)));
    return out;
}

using Tokens = std::vector<std::string>;

TEST(TokenizeTest, EachPieceKnowsItsKind)
{
    // Text that no rule picks out yields no token, so each expectation lists only the recognised
    // pieces. In "当せん番号※3" only the note remains, "特賞品" adds nothing after "特賞", and a grade word
    // glued to what follows is refused: "2ndprize" keeps only its digit as a Number, and "3とうき"
    // gives Number:3.
    const std::pair<std::string, Tokens> cases[] = {
        {"1等 455756 ※1", {"Grade:1等", "Number:455756", "Note:※1"}},
        {"当せん番号※3", {"Note:※3"}},
        {"1等(※1) 455756", {"Grade:1等", "Note:(※1)", "Number:455756"}},
        {"注2 *3 (4)", {"Note:注2", "Note:*3", "Note:(4)"}},
        {"**86**", {"Number:86"}},
        {"写真 3 枚 毎年2~3枚", {"Quantity:3 枚", "Quantity:2~3枚"}},
        {"倍率2・5倍 各2シート 85 円切手", {"Quantity:2・5倍", "Quantity:2シ", "Quantity:85 円"}},
        {"5037 倍率", {"Number:5037"}},
        {"1,087本 108,750", {"Quantity:1,087本", "Quantity:108,750"}},
        {"1月19日(月) 7/21 2026.7.21 17時05分", {"Date:1月19日", "Date:7/21", "Date:2026.7.21", "Quantity:17時", "Quantity:05分"}},
        {"2022(令和4)年7月19日 同年7月22日", {"Date:2022(令和4)年7月19日", "Date:同年7月22日"}},
        {"七月十七日", {"Date:七月十七日"}},
        {"2026年用 令和8年用 平成26年用 2024年発行", {"Year:2026年用", "Year:令和8年用", "Year:平成26年用", "Year:2024年"}},
        {"R8年用 H26年 AR8年", {"Year:R8年用", "Year:H26年", "Code:AR8"}},
        {"下4けた 5037 (下6けた) 6ｹﾀ", {"Hint:下4けた", "Number:5037", "Hint:下6けた", "Hint:6ｹﾀ"}},
        {"一等 2 等 特別賞 特等 特賞 特賞品", {"Grade:一等", "Grade:2 等", "Grade:特別賞", "Grade:特等", "Grade:特賞"}},
        {"2等までは 2等以上 ※1等は", {"Grade:1等"}},
        {"1とうは 2とう 3とうき 10とう", {"Grade:1とう", "Grade:2とう", "Number:3", "Number:10"}},
        {"A1234組 123456 組 *3", {"Group:A1234組", "Number:123456", "Group:組", "Note:*3"}},
        {"各組共通", {}},
        {"ペア2000組 約2000組 2000組に *1組 01組", {"Quantity:2000組", "Quantity:2000組", "Quantity:2000組", "Group:*1組", "Group:01組"}},
        {"01組~100組まで共通 全100組共通", {"Quantity:01組", "Quantity:100組", "Quantity:100組"}},
        {"12組でも当たり", {"Quantity:12組"}},
        {"0120-23-2886 第3 A12", {"Code:0120-23-2886", "Code:3", "Code:A12"}},
        {"東京2020オリンピック は455756で", {"Code:2020", "Number:455756"}},
        {"455756:1等 12:30", {"Number:455756", "Grade:1等", "Code:12:30"}},
        {"73番44番 42/11/73", {"Number:73", "Number:44", "Number:42", "Number:11", "Number:73"}},
        {"73.44.84 12.31 1.5.3 73.44.8", {"Number:73", "Number:44", "Number:84", "Code:12.31", "Code:1.5.3", "Code:73.44.8"}},
        {"73-44-84 090-12-34 2026-01-19 26-01-19",
         {"Number:73", "Number:44", "Number:84", "Code:090-12-34", "Code:2026-01-19", "Code:26-01-19"}},
        {"3等:73-44-84 9:00-21:00", {"Grade:3等", "Number:73", "Number:44", "Number:84", "Code:9:00-21:00"}},
        {"July 21, 2026 Jul. 21st 2026 21 July 2026 Sept 3 may 5037",
         {"Date:July 21, 2026", "Date:Jul. 21st 2026", "Date:21 July 2026", "Date:Sept 3", "Number:5037"}},
        {"1st prize 3rd Prize: 2ndprize", {"Grade:1st prize", "Grade:3rd Prize", "Number:2"}},
        {"First prize Third Prize: firstprize second place", {"Grade:First prize", "Grade:Third Prize"}},
        {"(last 4 digits) last two digits lastly 4 digits", {"Hint:last 4 digits", "Hint:last two digits", "Number:4"}},
        {"2　賞品の引換期間\n(3) お問い合わせ", {"Section:2", "Note:(3)"}},
        {"100万分の1", {"Quantity:100万分", "Quantity:1"}},
        {"1/10000 3/100 1/100万 42/11/73 71632/10000", {"Quantity:1/10000", "Quantity:3/100", "Quantity:1/100万",
                                                        "Number:42", "Number:11", "Number:73", "Number:71632",
                                                        "Number:10000"}},
    };
    // The arrays carry no case names, so the input is streamed into the failure message to show
    // which case failed.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(describe(input), expected) << input;
}

TEST(TokenizeTest, YearsThatNameADraw)
{
    // Every input begins with a year, and the flag says whether the tokenizer ties it to a draw:
    // "年用", "の結果" and a bracketed era year before a draw word or a line break count; "発行" and
    // "の引換期限" do not.
    const std::pair<std::string, bool> cases[] = {
        {"2025年用の1等", true},       {"2025年（令和7年）のお年玉", true}, {"2025年（令和7年）\n1等", true},
        {"2024年発行特殊切手集", false}, {"2025年の引換期限", false},  {"2025年の結果", true},
        {"2025年(令和7年)のくじ結果", true},
    };
    for (const auto& [input, forDraw] : cases) {
        const MappedText mapped = normaliseAnnouncement(input);
        const std::vector<Token> tokens = tokenize(mapped.text);
        // ASSERT returns from the whole test, so front() is never read on an empty vector, and the
        // remaining cases are skipped.
        ASSERT_FALSE(tokens.empty()) << input;
        EXPECT_EQ(tokens.front().kind, TokenKind::Year) << input;
        EXPECT_EQ(tokens.front().forDraw, forDraw) << input;
    }
}

}  // namespace
}  // namespace nuvelka
