/*
 * Checks how DrawContext picks the year of the draw a text announces, and how it marks parts about
 * another draw or an example. context() builds the same chain the parser uses: normalise,
 * tokenize, read the layout, then construct the DrawContext with a fallback year.
 */
#include "announcement_draw.h"

#include <gtest/gtest.h>

#include "announcement_text.h"

namespace nuvelka {
namespace {

// Holds the DrawContext together with its inputs on the heap, so returning the Context never moves
// text, tokens or layout.
struct Context {
    MappedText text;
    std::vector<Token> tokens;
    TextLayout layout;
    std::unique_ptr<DrawContext> draw;
    // Offset of the first match in the normalised UTF-32 text, not in the UTF-8 input; npos if
    // absent.
    std::size_t at(std::u32string_view word) const { return text.text.find(word); }
};

std::unique_ptr<Context> context(const std::string& input, int fallback)
{
    auto c = std::make_unique<Context>();
    c->text = normaliseAnnouncement(input);
    c->tokens = tokenize(c->text.text);
    c->layout = readLayout(c->text.text, c->tokens);
    c->draw = std::make_unique<DrawContext>(c->text.text, c->tokens, c->layout, fallback);
    return c;
}

// Each case gives text, fallback, expected year and whether the text supplied it. With no year in
// the text, the fallback comes back, even 0. A stamp collection's year and a mention of last
// year's draw do not become the draw year.
TEST(DrawContextTest, TheDrawsYear)
{
    const std::tuple<std::string, int, int, bool> cases[] = {
        {"参考：2025年のお年玉\n令和8年用 当せん番号", 2030, 2026, true},
        {"2025年（令和7年）のお年玉は…\n2026年（令和8年）\n1等 455756", 2030, 2026, true},
        {"2026年 お年玉当選番号\n昨年（2025年）のお年玉は\n1等 455756", 2030, 2026, true},
        {"2026年（令和8年）のお年玉付年賀はがき", 2030, 2026, true},
        {"2025年1月15日 15時30分\n1等 176357", 2030, 2025, true},
        {"1等 455756\n2024年発行特殊切手集", 2030, 2030, false},
        {"1等 455756", 0, 0, false},
    };
    for (const auto& [input, fallback, year, fromText] : cases) {
        const auto c = context(input, fallback);
        EXPECT_EQ(c->draw->drawYear(), year) << input;
        EXPECT_EQ(c->draw->yearFromText(), fromText) << input;
    }
}

// otherDraw returns the label of the other draw a position belongs to, or empty for this draw. The
// later 令和8年用 heading returns the text to this draw, so 3等 is this draw's again.
TEST(DrawContextTest, PartsThatSpeakOfAnotherDraw)
{
    const auto c = context("令和8年用\n1等 455756（昨年は176357）\n"
                           "なお、2025年用の1等は176357だった。2等は5037。\n"
                           "例えば 123456 なら下2けたの 56 を見ます。\n"
                           "2025年（令和7年）\n1等 999999\n"
                           "ダブルチャンス 当せん番号\n264783\n"
                           "令和8年用の続き\n3等 73\n",
                           0);
    EXPECT_EQ(c->draw->otherDraw(c->at(U"455756")), "");
    EXPECT_EQ(c->draw->otherDraw(c->at(U"176357")), "昨年");
    EXPECT_EQ(c->draw->otherDraw(c->at(U"1等は176357")), "2025年用");
    EXPECT_EQ(c->draw->otherDraw(c->at(U"5037")), "");  // the next sentence is this draw's again
    EXPECT_TRUE(c->draw->inExample(c->at(U"123456")));
    EXPECT_FALSE(c->draw->inExample(c->at(U"5037")));
    EXPECT_EQ(c->draw->otherDraw(c->at(U"999999")), "2025年用");
    EXPECT_EQ(c->draw->otherDraw(c->at(U"264783")), "ダブルチャンス");
    EXPECT_EQ(c->draw->otherDraw(c->at(U"3等")), "");
    // The search text uses an ASCII bracket, so it depends on normalisation having turned the
    // full-width one into it.
    EXPECT_TRUE(c->draw->startsOtherPart(c->at(U"2025年(")));
    EXPECT_FALSE(c->draw->startsOtherPart(c->at(U"3等")));
}

}  // namespace
}  // namespace nuvelka
