#pragma once
// The second stage of reading an announcement: the pieces of the normalised
// text that matter, each with its kind and its span. What lies between them is
// words.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelka {

enum class TokenKind {
    Number,      // digits that may be a winning number ("455756", "73番")
    GradeMark,   // "1等", "一等", "特等", "特別賞", "万博特別賞"
    LengthHint,  // "6けた", "下4けた", "下2桁"
    Quantity,    // a count, an amount, a ratio or a time ("3枚", "1,087本", "2・5倍", "17時05分")
    Date,        // "2026年7月21日", "7月21日", "7/21", "2026.7.21", "同年7月22日"
    Year,        // a year that is no date ("2026年用", "令和8年", "2024年発行")
    Footnote,    // "※1", "注2", "*3", "(1)"
    Code,        // digits inside a word or a code ("A1234", "0120-23-2886", "第3")
    Group,       // a group a number is bound to ("A1234組", "01組", "組 *3")
    Section,     // a numbered heading at a line's start ("1　当せん番号等")
};

struct Token {
    TokenKind kind = TokenKind::Number;
    std::size_t begin = 0, end = 0;  // code points of the normalised text
    std::u32string_view digits;      // Number: the digits (a view into the text)
    int value = 0;                   // GradeMark: 1..6, 0 when named; LengthHint: the length; Year: the year
    std::u32string_view label;       // GradeMark: "1等", or the name as written ("特別賞")
    int year = 0, month = 0, day = 0;  // Date: year 0 when not given, -1 for "同年"
    bool forDraw = false;            // Year: names a draw ("2025年用", "2025年のお年玉…", a year alone on its line)
    bool ofGrade = false;            // Year: names a draw through its grade ("2025年の1等は…")
};

// The tokens of the normalised text in order; they never overlap. Linear in
// the text. Their views point into norm, which must outlive them.
std::vector<Token> tokenize(std::u32string_view norm);

// "2026年7月21日"-like date at pos of the normalised text: its end, 0 when none.
// Exposed for the tests of the deadline.
std::size_t readDate(std::u32string_view norm, std::size_t pos, Token& date);

}  // namespace nuvelka
