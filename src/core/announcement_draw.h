#pragma once
// Which draw an announcement is about, and which parts of it speak of
// another one: last year's numbers, a year compared side by side, a later
// separate draw, an example of how to check.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "announcement_layout.h"
#include "announcement_tokens.h"

namespace nuvelka {

class DrawContext {
public:
    // fallbackYear: the year to assume when the text names none (0: unknown).
    DrawContext(std::u32string_view norm, const std::vector<Token>& tokens, const TextLayout& layout, int fallbackYear);

    int drawYear() const { return drawYear_; }
    bool yearFromText() const { return yearFromText_; }
    // What other draw the text at pos speaks of ("2025年用", "昨年", "ダブルチャンス"), "" for this draw's.
    std::string otherDraw(std::size_t pos) const;
    // The text at pos speaks of another draw than a year's January one: a
    // later draw, a forecast or a quiz, another lottery. Its dates are none of this draw's.
    bool otherLottery(std::size_t pos) const;
    // Where the sentence holding pos starts to speak of the other draw ("…（昨年 176357）"), npos when it does not.
    std::size_t otherDrawFrom(std::size_t pos) const;
    // pos lies in an example of how to check a number ("例えば 123456 なら…").
    bool inExample(std::size_t pos) const;
    // pos starts a line or sentence that leads away from this draw (another year, an example).
    bool startsOtherPart(std::size_t pos) const;
    // The earlier draw a short text such as a column's heading names ("前年の番号" → "前年"), "" for none.
    static std::string earlierDraw(std::u32string_view text);

private:
    struct Sentence {
        std::size_t begin = 0, end = 0;
        bool example = false;
        std::size_t otherFrom = 0;  // the other draw is spoken of from here on
        std::string other;
    };
    struct Heading {
        std::size_t begin = 0;
        std::string other;  // "" when it heads this draw
    };
    struct Compared {
        std::size_t begin = 0, end = 0;  // the rows below the years
        std::string years;               // "2025年用と2026年用"
    };
    const Sentence* sentenceAt(std::size_t pos) const;

    int drawYear_ = 0;
    bool yearFromText_ = false;
    std::vector<Sentence> sentences_;
    std::vector<Heading> headings_;
    std::vector<Compared> compared_;
};

}  // namespace nuvelka
