/*
 * Splits the normalised announcement text into typed tokens: dates, grade marks, length hints,
 * years, groups, footnotes, codes, quantities, sections and bare numbers, each with its begin and
 * end as code-point positions in that text. tokenize walks the text once. At each position it
 * tries the readers in a fixed order, and the first that matches pushes a token and jumps past it,
 * so an earlier reader wins any overlap. Characters no reader takes are skipped without a token.
 * readDate is also called on its own; it leaves year 0 when none is written and -1 for "同年".
 */
#include "announcement_tokens.h"

#include <algorithm>

#include "announcement_text.h"

namespace nuvelka {

namespace {

// Grades 1 to 6 are read as numbered marks. The label and ordinal tables in numberedMarkerAt hold
// exactly this many entries, so a larger value needs longer tables.
constexpr int kMaxGrades = 6;
// A named prize word may have 2 to 12 word characters. The scan in namedMarkerAt stops at 13 and
// then refuses the word.
constexpr std::size_t kMaxNameLength = 12;

bool isDigit(char32_t c)
{
    return isAsciiDigit(c);
}

bool isKanjiNumber(char32_t c)
{
    // "十" counts so that a kanji number may begin with it ("十八"), and so that readKanjiNumber
    // refuses a number that is still followed by one.
    return kanjiDigit(c) > 0 || c == U'十';
}

// Signs and brackets: they end a word.
bool isPunctuation(char32_t c)
{
    // Every ASCII sign counts, the blank and the line end included, while ASCII digits and letters
    // do not.
    return (c < 0x80 && !isDigit(c) && !isAsciiLetter(c)) || isIn(c, U"、。・「」『』【】〔〕《》〈〉※●○◎■□◆◇▼▽▲△★☆…‥");
}

bool isWordCharacter(char32_t c)
{
    // U+FFFD, the mark of a broken byte sequence, also ends a word.
    return c != U'\n' && !isBlank(c) && !isDigit(c) && !isPunctuation(c) && c != U'\uFFFD';
}

// What follows a figure that is a count, an amount, a date or a measure.
bool isUnit(char32_t c)
{
    // Kana such as "か" and "け" are here for counts like "3か月" and "6けた". A run of these after a
    // figure makes the whole a Quantity.
    return isIn(c, U"本円万億千百年月日点枚個名人時分秒歳回%桁けケヶカか位組件部通種倍割冊局社週箇行列代周度席泊品つ口シ線");
}

// "七", "十七", "二十一": a month, a day or an era's year set in kanji.
std::size_t readKanjiNumber(std::u32string_view norm, std::size_t pos, int& value)
{
    // Trace of "二十一": the digit before 十 gives 20, 十 is passed without changing it, and 一 adds 1,
    // so value is 21 and the end is after 一. "十七" gives 10 then 17, and "七" gives 7.
    std::size_t at = pos;
    value = 0;
    if (at + 1 < norm.size() && kanjiDigit(norm[at]) > 0 && norm[at + 1] == U'十')
        value = kanjiDigit(norm[at++]) * 10;
    if (at < norm.size() && norm[at] == U'十') {
        // With a tens digit already read, 十 keeps it; alone, 十 means 10.
        value = value ? value : 10;
        ++at;
    }
    if (at < norm.size() && kanjiDigit(norm[at]) > 0) {
        value += kanjiDigit(norm[at]);
        ++at;
    }
    // Nothing was read, or another kanji number sign follows ("一二", "十十"): no number, so a run of
    // kanji digits is never cut short.
    if (at == pos || (at < norm.size() && isKanjiNumber(norm[at])))
        return 0;
    return at;
}

std::size_t readDigits(std::u32string_view norm, std::size_t pos, int& value, std::size_t maxDigits)
{
    // With a limit of two digits, a kanji number is read instead of figures ("七月二十一日"). This is
    // not done inside a longer kanji run, where the sign before it is also a kanji number.
    if (maxDigits <= 2 && pos < norm.size() && isKanjiNumber(norm[pos]))
        return pos > 0 && isKanjiNumber(norm[pos - 1]) ? 0 : readKanjiNumber(norm, pos, value);
    std::size_t at = pos;
    value = 0;
    // At most maxDigits figures are read, and value grows as value * 10 + digit.
    while (at < norm.size() && isDigit(norm[at]) && at - pos < maxDigits)
        value = value * 10 + static_cast<int>(norm[at++] - U'0');
    // A figure left after the limit rejects the whole run. readDigits on "123" with a limit of 2
    // reads "12", sees "3" and returns 0, so a longer number is never taken for a day or a month.
    if (at == pos || (at < norm.size() && isDigit(norm[at])))
        return 0;
    return at;
}

std::size_t skipSpaces(std::u32string_view norm, std::size_t at)
{
    // Only the ASCII blank is skipped; a tab or a line end stops the scan.
    while (at < norm.size() && norm[at] == U' ')
        ++at;
    return at;
}

// "2026年", "令和8年", "令和元年", "令和八年" at pos: the end, 0 when none.
// "令和9(2027)年": the western year inside an era's; where "年" follows the
// bracket, at otherwise.
std::size_t skipWesternYear(std::u32string_view norm, std::size_t at)
{
    // Exactly four characters must stand between the brackets, all figures, with "年" right after
    // ")". For "令和9(2027)年" with at on "(", at + 6 is the "年", which the caller then checks.
    if (at + 6 < norm.size() && norm[at] == U'(' && norm[at + 5] == U')' && norm[at + 6] == U'年' &&
        std::all_of(norm.begin() + static_cast<std::ptrdiff_t>(at + 1), norm.begin() + static_cast<std::ptrdiff_t>(at + 5),
                    isDigit))
        return at + 6;
    return at;
}

std::size_t readYear(std::u32string_view norm, std::size_t pos, int& year)
{
    int value = 0;
    // The result is the position after "年", and year is the western year. 令和 adds to 2018, so
    // "令和8年" gives 2026 and "令和元年" gives 2019; its digits may be kanji, since the limit is two.
    if (startsWith(norm, pos, U"令和")) {
        std::size_t at = pos + 2;
        if (startsWith(norm, at, U"元")) {
            value = 1;
            ++at;
        } else if (const std::size_t next = readDigits(norm, at, value, 2)) {
            at = skipWesternYear(norm, next);
        } else {
            return 0;
        }
        if (!startsWith(norm, at, U"年"))
            return 0;
        year = 2018 + value;
        return at + 1;
    }
    // "R8年用", "H26年": the eras by their initials, as blogs shorten them.
    if (isIn(norm[pos], U"RH") && (pos == 0 || !(isDigit(norm[pos - 1]) || isAsciiLetter(norm[pos - 1])))) {
        std::size_t next = readDigits(norm, pos + 1, value, 2);
        next = next ? skipWesternYear(norm, next) : 0;
        if (!next || !startsWith(norm, next, U"年") || value < 1)
            return 0;
        year = (norm[pos] == U'R' ? 2018 : 1988) + value;
        return next + 1;
    }
    // 平成 counts from 1988. "平成元年" fails the figures and takes the second path, which gives 1989.
    if (startsWith(norm, pos, U"平成")) {
        const std::size_t next = readDigits(norm, pos + 2, value, 2);
        if (!next || !startsWith(norm, next, U"年"))
            return startsWith(norm, pos + 2, U"元年") ? (year = 1989, pos + 4) : 0;
        year = 1988 + value;
        return next + 1;
    }
    // A western year must begin both a number and a word, and it must have exactly four figures
    // worth at least 1900; readDigits refuses a fifth figure.
    if (pos > 0 && (isDigit(norm[pos - 1]) || isAsciiLetter(norm[pos - 1])))
        return 0;
    std::size_t next = readDigits(norm, pos, value, 4);
    if (!next || next - pos != 4 || value < 1900)
        return 0;
    // "2022(令和4)年": the other era inside the year.
    if (startsWith(norm, next, U"(")) {
        // The era inside is looked for within six characters of the bracket, on the same line.
        // Without "年" after ")", next stays on the bracket and the check below fails, so
        // "2022(令和4)" alone is no year.
        std::size_t close = next + 1;
        while (close < norm.size() && close - next <= 6 && norm[close] != U')' && norm[close] != U'\n')
            ++close;
        if (close < norm.size() && norm[close] == U')' && startsWith(norm, close + 1, U"年"))
            next = close + 1;
    }
    if (!startsWith(norm, next, U"年"))
        return 0;
    year = value;
    return next + 1;
}

// Past "(令和8年)" or "(2026年)" after a year.
std::size_t skipOtherEra(std::u32string_view norm, std::size_t at)
{
    // Returns at unchanged when no such bracket follows, so a caller may always use its result.
    // Blanks before the bracket are passed only on a match.
    const std::size_t open = skipSpaces(norm, at);
    if (open < norm.size() && norm[open] == U'(') {
        std::size_t close = open + 1;
        // At most nine characters are scanned for ")" on the same line. The first form needs "年"
        // right before the bracket.
        while (close < norm.size() && close - open <= 9 && norm[close] != U')' && norm[close] != U'\n')
            ++close;
        if (close < norm.size() && norm[close] == U')' && norm[close - 1] == U'年')
            return close + 1;
        // "2027年(令和9)用", "2027年(R9)用": the era's name without its "年".
        std::size_t digits = open + 1;
        if (startsWith(norm, digits, U"令和") || startsWith(norm, digits, U"平成"))
            digits += 2;
        else if (digits < close && isIn(norm[digits], U"RH"))
            ++digits;
        // The second form needs an era name or initial, then one or two figures up to close.
        // "(令和9)" and "(R9)" pass, but "(9)" does not, since no era name moved digits.
        if (digits > open + 1 && digits < close && close - digits <= 2 &&
            std::all_of(norm.begin() + static_cast<std::ptrdiff_t>(digits), norm.begin() + static_cast<std::ptrdiff_t>(close),
                        isDigit))
            return close + 1;
    }
    return at;
}

bool validMonthDay(int month, int day)
{
    // Only the ranges are checked, and a day is not matched to its month's length, so 2/31 passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// "まで" of "2等までは各組共通", "以上" of "2等以上": the grade names a range
// of grades; its end, 0 when none.
std::size_t gradeRangeAt(std::u32string_view norm, std::size_t pos)
{
    // Callers pass the position right after "等".
    for (const std::u32string_view range : {U"まで", U"以上", U"以下", U"以外"})
        if (startsWith(norm, pos, range))
            return pos + range.size();
    return 0;
}

// The ASCII word at pos of the normalised text, letter case free.
bool wordAt(std::u32string_view norm, std::size_t pos, std::u32string_view lower)
{
    // lower must be lower case, since only A to Z of the text are folded. The word must not run on
    // into another letter, but what stands before pos is left to the caller.
    if (pos + lower.size() > norm.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char32_t c = norm[pos + i];
        if ((c >= U'A' && c <= U'Z' ? c + 32 : c) != lower[i])
            return false;
    }
    return pos + lower.size() == norm.size() || !isAsciiLetter(norm[pos + lower.size()]);
}

std::size_t numberedMarkerAt(std::u32string_view norm, std::size_t pos, Token& token)
{
    // A kanji digit gives its value, so "一等" is read too. "〇" gives 0 and is refused below.
    int grade = isDigit(norm[pos]) ? static_cast<int>(norm[pos] - U'0') : kanjiDigit(norm[pos]);
    static constexpr std::u32string_view kLabels[] = {U"1等", U"2等", U"3等", U"4等", U"5等", U"6等"};
    // "1st prize", "3rd Prize" of a summary in English.
    static constexpr std::u32string_view kOrdinals[] = {U"st", U"nd", U"rd", U"th", U"th", U"th"};
    // The ordinal must match the figure ("1st", "2nd", "3rd", "4th"), because kOrdinals is indexed
    // by grade, so "2th" is refused. pos + 3 is past the figure and its two letters, and "prize"
    // must follow after blanks.
    if (isDigit(norm[pos]) && grade >= 1 && grade <= kMaxGrades && (pos == 0 || !isAsciiDigit(norm[pos - 1])) &&
        wordAt(norm, pos + 1, kOrdinals[grade - 1])) {
        const std::size_t prize = skipSpaces(norm, pos + 3);
        if (!wordAt(norm, prize, U"prize"))
            return 0;
        token.kind = TokenKind::GradeMark;
        token.value = grade;
        token.label = kLabels[grade - 1];
        return prize + 5;
    }
    // "1 等" as some pages space it.
    const std::size_t sign = pos + 2 < norm.size() && norm[pos + 1] == U' ' ? pos + 2 : pos + 1;
    // "1とうは" of a text in easy Japanese; not the start of a longer word.
    const bool kana = isDigit(norm[pos]) && sign + 1 < norm.size() && norm[sign] == U'と' && norm[sign + 1] == U'う' &&
                      (sign + 2 >= norm.size() || norm[sign + 2] < U'\u3041' || norm[sign + 2] > U'\u3096' ||
                       isIn(norm[sign + 2], U"はがのもで"));
    if (grade < 1 || grade > kMaxGrades || sign >= norm.size() || (norm[sign] != U'等' && !kana))
        return 0;
    // A figure after another figure, a kanji digit or one of 十, 下, 同, 第 or "." belongs to
    // something else ("11等", "第1等", "下1等").
    if (pos > 0 && (isDigit(norm[pos - 1]) || kanjiDigit(norm[pos - 1]) || isIn(norm[pos - 1], U"十下同第.")))
        return 0;
    std::size_t end = kana ? sign + 2 : sign + 1;
    // "1等級", "1等地" and "1等分" are ordinary words.
    if (end < norm.size() && isIn(norm[end], U"級地分"))
        return 0;
    // "2等まで" names a range and is no mark; tokenize skips such a range itself.
    if (gradeRangeAt(norm, end))
        return 0;
    // "1等賞" takes its 賞, while "1等賞品" leaves 賞品 to the text.
    if (end < norm.size() && norm[end] == U'賞' && !startsWith(norm, end, U"賞品"))
        ++end;
    token.kind = TokenKind::GradeMark;
    token.value = grade;
    token.label = kLabels[grade - 1];
    return end;
}

// "First prize", "third prize" of a summary in English.
std::size_t ordinalWordMarkerAt(std::u32string_view norm, std::size_t pos, Token& token)
{
    static constexpr std::u32string_view kWords[] = {U"first", U"second", U"third", U"fourth"};
    static constexpr std::u32string_view kLabels[] = {U"1等", U"2等", U"3等", U"4等"};
    if (pos > 0 && isAsciiLetter(norm[pos - 1]))
        return 0;
    // Only first to fourth are known. A matched word without "prize" after it ends the search with
    // 0.
    for (std::size_t g = 0; g < std::size(kWords); ++g) {
        if (!wordAt(norm, pos, kWords[g]))
            continue;
        const std::size_t prize = skipSpaces(norm, pos + kWords[g].size());
        if (!wordAt(norm, prize, U"prize"))
            return 0;
        token.kind = TokenKind::GradeMark;
        token.value = static_cast<int>(g) + 1;
        token.label = kLabels[g];
        return prize + 5;
    }
    return 0;
}

bool isLineStart(std::u32string_view norm, std::size_t pos)
{
    // Looks back at most eight characters over blanks, bullets and opening brackets. The position
    // starts a line only if this look reaches the text's start or a line end, so "■ 努力賞" passes
    // but a word after other text does not.
    const std::size_t limit = pos > 8 ? pos - 8 : 0;
    while (pos > limit && (isBlank(norm[pos - 1]) || isIn(norm[pos - 1], U"[(<・●○◎■□◆◇▼▽▲△★☆#*|\"'「『")))
        --pos;
    return pos == 0 || norm[pos - 1] == U'\n';
}

// "特別賞" anywhere, "特等" and "特賞", or a short word ending in "賞" at the
// start of a line or inside brackets.
std::size_t namedMarkerAt(std::u32string_view norm, std::size_t pos, Token& token)
{
    // kind and value are set before a match is known, so they stay set even on a 0 result. Value 0
    // marks a named prize.
    token.kind = TokenKind::GradeMark;
    token.value = 0;
    for (const std::u32string_view name : {U"特別賞", U"特等", U"特賞"}) {
        // "特別賞品" and "特等品" are goods, not a grade.
        if (startsWith(norm, pos, name) && !startsWith(norm, pos + name.size(), U"品")) {
            token.label = name;
            return pos + name.size();
        }
    }
    // The word must start here; a word character before pos means the middle of a longer word.
    if (!isWordCharacter(norm[pos]) || (pos > 0 && isWordCharacter(norm[pos - 1])))
        return 0;
    std::size_t end = pos;
    while (end < norm.size() && end - pos <= kMaxNameLength && isWordCharacter(norm[end]))
        ++end;
    // The word needs two to twelve word characters ending in 賞. The scan stops at thirteen, which
    // is refused.
    if (end - pos > kMaxNameLength || end - pos < 2 || norm[end - 1] != U'賞')
        return 0;
    // A word in brackets such as "[審査員賞]" needs no line start.
    const bool bracketed = pos > 0 && norm[pos - 1] == U'[' && end < norm.size() && norm[end] == U']';
    if (!bracketed && !isLineStart(norm, pos))
        return 0;
    token.label = norm.substr(pos, end - pos);
    // "万博特別賞" is the draw's one special prize, named as the sets name it.
    if (token.label.ends_with(U"特別賞"))
        token.label = U"特別賞";
    return end;
}

// "6けた", "下4けた", "下2桁", "下5ケタ" at pos: the end, 0 when none.
std::size_t hintAt(std::u32string_view norm, std::size_t pos, int& length)
{
    std::size_t at = pos;
    // "last 4 digits", "last two digits".
    if (wordAt(norm, at, U"last") && (pos == 0 || !isAsciiLetter(norm[pos - 1]))) {
        // "last 4 digits" or "last two digits": one figure not followed by another, or a number
        // word from one to six.
        at = skipSpaces(norm, at + 4);
        static constexpr std::u32string_view kWords[] = {U"one", U"two", U"three", U"four", U"five", U"six"};
        length = 0;
        if (at < norm.size() && isDigit(norm[at]) && !(at + 1 < norm.size() && isDigit(norm[at + 1])))
            length = static_cast<int>(norm[at++] - U'0');
        for (int n = 0; n < 6 && !length; ++n)
            if (wordAt(norm, at, kWords[n])) {
                length = n + 1;
                at += kWords[n].size();
            }
        at = skipSpaces(norm, at);
        if (length && wordAt(norm, at, U"digits"))
            return at + 6;
        if (length && wordAt(norm, at, U"digit"))
            return at + 5;
        return 0;
    }
    // The Japanese forms take an optional "末尾", "下" or "全", then exactly one figure or kanji
    // digit, so "下12けた" is refused.
    if (startsWith(norm, at, U"末尾"))
        at += 2;
    else if (isIn(norm[at], U"下全"))
        ++at;
    if (at >= norm.size() || (!isDigit(norm[at]) && !kanjiDigit(norm[at])) ||
        (at + 1 < norm.size() && isDigit(norm[at + 1])))
        return 0;
    // Without a prefix, a figure right after another figure is the end of a longer number
    // ("14けた").
    if (at == pos && pos > 0 && isDigit(norm[pos - 1]))
        return 0;
    length = isDigit(norm[at]) ? static_cast<int>(norm[at] - U'0') : kanjiDigit(norm[at]);
    // Blanks may come between the figure and the word, and length is 1 to 9.
    at = skipSpaces(norm, at + 1);
    for (const std::u32string_view word : {U"けた", U"桁", U"ケタ", U"ｹﾀ"})
        if (startsWith(norm, at, word))
            return at + word.size();
    return 0;
}

// A group a number is bound to: "A1234組", "01組", "*3組", or "組" before one.
std::size_t groupAt(std::u32string_view norm, std::size_t pos)
{
    std::size_t at = pos;
    // Up to eight figures, letters or "*" may stand before "組", with no letter before them.
    while (at < norm.size() && at - pos < 8 && (isDigit(norm[at]) || isAsciiLetter(norm[at]) || norm[at] == U'*'))
        ++at;
    if (at > pos && startsWith(norm, at, U"組") && (pos == 0 || !isAsciiLetter(norm[pos - 1]))) {
        // "約2000組に", "ペア2,000組": a count of prizes, no group.
        const bool figures = std::all_of(norm.begin() + static_cast<std::ptrdiff_t>(pos),
                                         norm.begin() + static_cast<std::ptrdiff_t>(at), isDigit);
        // A count is all figures with 約, 計, 全 or ペア before it, or with に or へ after 組.
        const bool count = (pos > 0 && isIn(norm[pos - 1], U"約計全")) || (pos > 1 && norm.substr(pos - 2, 2) == U"ペア") ||
                           (at + 1 < norm.size() && isIn(norm[at + 1], U"にへ"));
        // "01組~100組まで共通", "全100組共通", "12組でも当たり": every group, so none.
        const bool every = at + 1 < norm.size() && (isIn(norm[at + 1], U"~-") || startsWith(norm, at + 1, U"から") ||
                                                    startsWith(norm, at + 1, U"まで") || startsWith(norm, at + 1, U"共通") ||
                                                    startsWith(norm, at + 1, U"でも"));
        // Otherwise the result is past 組, so "A1234組" gives one group token covering both the code
        // and 組.
        return (figures && count) || every ? 0 : at + 1;
    }
    // "組: A1234" gives a token for 組 alone and leaves the code to later readers. "各組", "番組", "全組"
    // and "同組" are words.
    if (norm[pos] == U'組' && (pos == 0 || !isIn(norm[pos - 1], U"各番全同"))) {
        std::size_t next = pos + 1;
        while (next < norm.size() && isIn(norm[next], U" :"))
            ++next;
        if (next < norm.size() && (isAsciiLetter(norm[next]) || norm[next] == U'*'))
            return pos + 1;
    }
    return 0;
}

// "July", "Jul.", "Sept" at pos: the month, 0 when none; end past it.
int englishMonthAt(std::u32string_view norm, std::size_t pos, std::size_t& end)
{
    static constexpr std::u32string_view kMonths[] = {U"january", U"february", U"march",     U"april",
                                                      U"may",     U"june",     U"july",      U"august",
                                                      U"september", U"october", U"november", U"december"};
    for (int m = 0; m < 12; ++m) {
        const std::u32string_view name = kMonths[m];
        // Tries the full name, then its first three and first four letters, so "July", "Jul" and
        // "Sept" match. wordAt refuses any that a letter continues ("Mayor").
        for (const std::u32string_view word : {name, name.substr(0, 3), name.substr(0, 4)}) {
            if (!wordAt(norm, pos, word))
                continue;
            end = pos + word.size();
            // Only an abbreviation takes a following "."; "May" is its full name, so its "." stays
            // out.
            if (word.size() < name.size() && end < norm.size() && norm[end] == U'.')
                ++end;
            return m + 1;
        }
    }
    return 0;
}

// "July 21, 2026", "Jul. 21st 2026", "21 July 2026": a date of a summary in English.
std::size_t englishDateAt(std::u32string_view norm, std::size_t pos, Token& date)
{
    std::size_t at = pos, end = 0;
    // Month first is the month, blanks, one or two figures and an ordinal suffix ("July 21st").
    // Day first is the figures, blanks, then the month.
    if (isAsciiLetter(norm[pos])) {
        date.month = englishMonthAt(norm, pos, end);
        if (!date.month)
            return 0;
        at = readDigits(norm, skipSpaces(norm, end), date.day, 2);
        if (!at)
            return 0;
        for (const std::u32string_view suffix : {U"st", U"nd", U"rd", U"th"})
            if (wordAt(norm, at, suffix))
                at += 2;
    } else {
        at = readDigits(norm, pos, date.day, 2);
        if (!at || !(date.month = englishMonthAt(norm, skipSpaces(norm, at), end)))
            return 0;
        at = end;
    }
    // After an optional comma and blanks, a four-figure year of 1000 or more is taken. Otherwise
    // year is 0 and the date ends before the blanks.
    if (at < norm.size() && norm[at] == U',')
        ++at;
    if (const std::size_t yearEnd = readDigits(norm, skipSpaces(norm, at), date.year, 4);
        yearEnd && date.year >= 1000 && (yearEnd == norm.size() || !isAsciiDigit(norm[yearEnd])))
        at = yearEnd;
    else
        date.year = 0;
    // "July 32" is refused only here, after the whole date is read.
    if (!validMonthDay(date.month, date.day))
        return 0;
    date.end = at;
    return at;
}

}  // namespace

std::size_t readDate(std::u32string_view norm, std::size_t pos, Token& date)
{
    // A date never starts inside a number or a word.
    if (pos > 0 && (isDigit(norm[pos - 1]) || isAsciiLetter(norm[pos - 1])))
        return 0;
    // The token is cleared again after the English attempt, which may have set its month and day.
    date = Token{};
    date.kind = TokenKind::Date;
    date.begin = pos;
    if (const std::size_t end = englishDateAt(norm, pos, date))
        return end;
    date = Token{};
    date.kind = TokenKind::Date;
    date.begin = pos;
    if (isAsciiLetter(norm[pos]))
        return 0;
    std::size_t at = pos;
    int value = 0;
    // "同年" stands for the year given before; -1 tells the caller to take the year from there.
    if (startsWith(norm, at, U"同年")) {
        date.year = -1;
        at += 2;
    } else if (const std::size_t yearEnd = readYear(norm, at, date.year)) {
        at = yearEnd;
    } else if (const std::size_t next = readDigits(norm, at, value, 4);
               next && next - at == 4 && next < norm.size() && isIn(norm[next], U"/.")) {
        // "2026/7/21", "2026.7.21"
        const char32_t separator = norm[next];
        // Both separators must be the same, so "2026/7.21" is refused, and so is a fourth piece
        // ("2026.7.21.5").
        const std::size_t monthEnd = readDigits(norm, next + 1, date.month, 2);
        if (!monthEnd || monthEnd >= norm.size() || norm[monthEnd] != separator)
            return 0;
        const std::size_t dayEnd = readDigits(norm, monthEnd + 1, date.day, 2);
        if (!dayEnd || (dayEnd < norm.size() && (norm[dayEnd] == separator || isDigit(norm[dayEnd]))) ||
            !validMonthDay(date.month, date.day))
            return 0;
        date.year = value;
        date.end = dayEnd;
        return dayEnd;
    }
    // A year, "同年" too, may be followed by the other era's bracket. "令和8年(2026年)7月21日" reads year
    // 2026, skips the bracket, then reads 7 and 21.
    if (date.year != 0)
        at = skipOtherEra(norm, at);
    at = skipSpaces(norm, at);
    const std::size_t monthEnd = readDigits(norm, at, date.month, 2);
    // "7/22" is read only without a year and with a figure, not a kanji, as the month. "7/22/…" is
    // refused at the day.
    if (monthEnd && date.year == 0 && startsWith(norm, monthEnd, U"/") && isDigit(norm[at])) {
        // "7/22"
        const std::size_t dayEnd = readDigits(norm, monthEnd + 1, date.day, 2);
        if (!dayEnd || startsWith(norm, dayEnd, U"/") || !validMonthDay(date.month, date.day))
            return 0;
        date.end = dayEnd;
        return dayEnd;
    }
    // Otherwise the month needs "月" and the day "日", with blanks allowed after 月; "七月二十一日" gives 7
    // and 21. A year without a month and day yields 0, and tokenize then reads it as a Year.
    if (!monthEnd || !startsWith(norm, monthEnd, U"月"))
        return 0;
    const std::size_t dayBegin = skipSpaces(norm, monthEnd + 1);
    const std::size_t dayEnd = readDigits(norm, dayBegin, date.day, 2);
    if (!dayEnd || !startsWith(norm, dayEnd, U"日"))
        return 0;
    date.end = dayEnd + 1;
    return date.end;
}

std::vector<Token> tokenize(std::u32string_view norm)
{
    std::vector<Token> tokens;
    // The reserve is only an estimate of one token per eight code points.
    tokens.reserve(norm.size() / 8);
    // push fills begin and end and returns end, so "pos = push(…)" both records the token and
    // moves past it.
    auto push = [&](Token token, std::size_t begin, std::size_t end) {
        token.begin = begin;
        token.end = end;
        tokens.push_back(std::move(token));
        return end;
    };
    auto simple = [](TokenKind kind) {
        Token token;
        token.kind = kind;
        return token;
    };
    for (std::size_t pos = 0; pos < norm.size();) {
        const char32_t c = norm[pos];
        Token token;
        // A date is tried first, and only at a sign that can begin one, so a figure opening a date
        // is never read as a grade, a hint or a number.
        if (isDigit(c) || kanjiDigit(c) || isIn(c, U"十令平同") || isAsciiLetter(c)) {
            if (const std::size_t end = readDate(norm, pos, token)) {
                pos = push(token, pos, end);
                continue;
            }
        }
        if (std::size_t end = 0; (isDigit(c) || kanjiDigit(c)) && (end = numberedMarkerAt(norm, pos, token))) {
            pos = push(token, pos, end);
            continue;
        }
        // A range of grades is neither a grade nor a number.
        if (isDigit(c) || kanjiDigit(c)) {
            // In "2等まで" and "3 等以上", the figure and 等 are passed without a token, so the figure
            // becomes no Number. The range word is then skipped one character at a time.
            const std::size_t sign = pos + 1 < norm.size() && norm[pos + 1] == U' ' ? pos + 2 : pos + 1;
            if (sign < norm.size() && norm[sign] == U'等' && gradeRangeAt(norm, sign + 1)) {
                pos = sign + 1;
                continue;
            }
        }
        // Hints are tried before years and numbers, so "下4けた" gives length 4 rather than a Number
        // 4.
        if (int length = 0; isIn(c, U"下全末lL") || isDigit(c) || kanjiDigit(c)) {
            if (const std::size_t end = hintAt(norm, pos, length)) {
                token = simple(TokenKind::LengthHint);
                token.value = length;
                pos = push(token, pos, end);
                continue;
            }
        }
        // This is a year that is not part of a full date. forDraw is set when 用 follows (after any
        // other-era bracket and 度), when a draw word follows, when the year leads a grade, when it
        // stands alone on its line, or when it closes a heading at a line end.
        if (int year = 0; c == U'令' || c == U'平' || c == U'R' || c == U'H' || isDigit(c)) {
            if (std::size_t end = readYear(norm, pos, year)) {
                token = simple(TokenKind::Year);
                token.value = year;
                std::size_t at = skipOtherEra(norm, end);
                if (startsWith(norm, at, U"度"))
                    ++at;
                if (startsWith(norm, at, U"用"))
                    end = ++at;
                // end moves only when 用 was taken, so this tests just that; "2026年度" alone leaves
                // forDraw false.
                token.forDraw = norm[end - 1] == U'用';
                // "[2027年] お年玉…", "(2026年)の当選番号": a heading's bracket closes between.
                std::size_t word = at;
                while (word < norm.size() && isIn(norm[word], U" ])"))
                    ++word;
                if (startsWith(norm, word, U"の"))
                    ++word;
                for (const std::u32string_view name : {U"お年玉", U"年賀", U"当せん", U"当選", U"抽せん", U"抽選", U"くじ",
                                                       U"結果", U"当たり番号", U"当り番号"})
                    token.forDraw = token.forDraw || startsWith(norm, word, name);
                // "2026年の1等は…", "2026年(令和8年)は1等…": that year's grade.
                std::size_t gradeAt = word;
                // gradeAt is the position after "の" when one was skipped. Otherwise it is after a
                // "は" that follows the year and its closing brackets, or 0 when there is none.
                if (gradeAt == at || !startsWith(norm, gradeAt - 1, U"の")) {
                    gradeAt = at;
                    while (gradeAt < norm.size() && isIn(norm[gradeAt], U" ])"))
                        ++gradeAt;
                    gradeAt = startsWith(norm, gradeAt, U"は") ? gradeAt + 1 : 0;
                }
                Token grade;
                // ofGrade is set only for a year that no other sign tied to the draw. "2026年の1等は"
                // and "2026年(令和8年)は1等" set it, and it then sets forDraw as well.
                token.ofGrade = !token.forDraw && gradeAt > 0 && gradeAt < norm.size() &&
                                (isDigit(norm[gradeAt]) || kanjiDigit(norm[gradeAt])) && numberedMarkerAt(norm, gradeAt, grade);
                token.forDraw = token.forDraw || token.ofGrade;
                // "2026年(令和8年)" alone on its line heads what follows.
                std::size_t lineEnd = at;
                while (lineEnd < norm.size() && isIn(norm[lineEnd], U" :]"))
                    ++lineEnd;
                token.forDraw = token.forDraw || lineEnd == norm.size() || norm[lineEnd] == U'\n';
                // "お年玉付年賀はがき当選番号（2027年）": the year closes a heading.
                if (!token.forDraw && lineEnd < norm.size() && norm[lineEnd] == U')') {
                    const std::size_t after = skipSpaces(norm, lineEnd + 1);
                    if (after == norm.size() || norm[after] == U'\n') {
                        std::size_t lineBegin = pos;
                        while (lineBegin > 0 && norm[lineBegin - 1] != U'\n')
                            --lineBegin;
                        const std::u32string_view before = norm.substr(lineBegin, pos - lineBegin);
                        for (const std::u32string_view name : {U"お年玉", U"年賀", U"当せん番号", U"当選番号"})
                            token.forDraw = token.forDraw || before.find(name) != std::u32string_view::npos;
                    }
                }
                // The token covers the year, 用 and any other-era bracket; std::max keeps end when
                // skipOtherEra finds none. 度 without 用, blanks, "の" and draw words stay for later
                // readers.
                pos = push(token, pos, std::max(end, skipOtherEra(norm, end)));
                continue;
            }
        }
        if (std::size_t end = 0; isAsciiLetter(c) && (end = ordinalWordMarkerAt(norm, pos, token))) {
            pos = push(token, pos, end);
            continue;
        }
        // Groups come before named marks and codes, so "A1234組" is one Group rather than a Code.
        if (std::size_t end = 0; (isDigit(c) || isAsciiLetter(c) || isIn(c, U"*組")) && (end = groupAt(norm, pos))) {
            pos = push(simple(TokenKind::Group), pos, end);
            continue;
        }
        if (!isDigit(c) && !isAsciiLetter(c)) {
            if (const std::size_t end = namedMarkerAt(norm, pos, token)) {
                pos = push(token, pos, end);
                continue;
            }
        }
        // "※1", "注2", "*3", "(1)", "(※1)".
        if (isIn(c, U"※*(") || (c == U'注' && pos + 1 < norm.size() && isDigit(norm[pos + 1]))) {
            std::size_t at = pos + 1;
            if (c == U'(' && at < norm.size() && isIn(norm[at], U"※*注"))
                ++at;
            std::size_t end = at;
            // Up to three figures are scanned, so that a third figure can refuse the mark below; a
            // mark has one or two.
            while (end < norm.size() && isDigit(norm[end]) && end - at < 3)
                ++end;
            const bool closed = c != U'(' || (end < norm.size() && norm[end] == U')');
            // "**86" in markdown, "*7月" are no marks.
            const bool mark = c != U'*' || (end - at == 1 && (pos == 0 || norm[pos - 1] != U'*'));
            // "※1等は各組共通": a note on a grade, not note 1.
            if (end > at && end - at <= 2 && closed && mark &&
                (end >= norm.size() || (!isDigit(norm[end]) && !isUnit(norm[end]) && !isIn(norm[end], U"/.等")))) {
                pos = push(simple(TokenKind::Footnote), pos, c == U'(' ? end + 1 : end);
                continue;
            }
        }
        // Letter runs are taken whole. A run that holds a figure is a Code, and one of letters
        // only yields no token; in both cases the figures inside never become Numbers.
        if (isAsciiLetter(c)) {
            // A word with digits in it ("A1234", "No5", "x2") is no number.
            std::size_t end = pos;
            while (end < norm.size() && (isAsciiLetter(norm[end]) || isDigit(norm[end])))
                ++end;
            if (std::any_of(norm.begin() + static_cast<std::ptrdiff_t>(pos), norm.begin() + static_cast<std::ptrdiff_t>(end),
                            isDigit))
                push(simple(TokenKind::Code), pos, end);
            pos = end;
            continue;
        }
        // Any other non-figure sign is passed one at a time.
        if (!isDigit(c)) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < norm.size() && isDigit(norm[end]))
            ++end;
        const char32_t before = pos > 0 ? norm[pos - 1] : U' ';
        const char32_t beforePrevious = pos > 1 ? norm[pos - 2] : U' ';
        // "1,087", "108,750": thousands groups are counts and amounts.
        std::size_t grouped = end;
        // Each group is a comma and exactly three figures. A fourth figure ends the groups before
        // that comma, and "+ 0" changes nothing.
        while (grouped + 3 < norm.size() + 0 && norm[grouped] == U',' && isDigit(norm[grouped + 1]) &&
               isDigit(norm[grouped + 2]) && isDigit(norm[grouped + 3]) &&
               (grouped + 4 >= norm.size() || !isDigit(norm[grouped + 4])))
            grouped += 4;
        // This needs at least one group and a lead of one to three figures. "108,750円" is one
        // Quantity up to and including 円.
        if (grouped > end && end - pos <= 3) {
            while (grouped < norm.size() && isUnit(norm[grouped]))
                ++grouped;
            pos = push(simple(TokenKind::Quantity), pos, grouped);
            continue;
        }
        // "1/10000", "3/100", "1/100万": odds (a power of ten below), no date and no list.
        if (end - pos <= 2 && end + 2 < norm.size() && norm[end] == U'/' && norm[end + 1] == U'1' && before != U'/') {
            std::size_t stop = end + 2;
            while (stop < norm.size() && norm[stop] == U'0')
                ++stop;
            if (stop - end - 2 >= 2 && (stop == norm.size() || !isDigit(norm[stop]))) {
                while (stop < norm.size() && isUnit(norm[stop]))
                    ++stop;
                pos = push(simple(TokenKind::Quantity), pos, stop);
                continue;
            }
        }
        // "2・5倍", "2~3枚", "2.5倍": both figures count.
        std::size_t chain = end;
        // "・" joins only when the figures after it end in a unit, while "~" and "." may chain
        // further ("2.5~3.5倍"). The chain is kept only if a unit follows it.
        while (chain + 1 < norm.size() && isIn(norm[chain], U"・~.") && isDigit(norm[chain + 1])) {
            std::size_t next = chain + 1;
            while (next < norm.size() && isDigit(norm[next]))
                ++next;
            if (next < norm.size() && isUnit(norm[next])) {
                chain = next;
                break;
            }
            if (norm[chain] != U'~' && norm[chain] != U'.')
                break;
            chain = next;
        }
        if (chain > end && chain < norm.size() && isUnit(norm[chain])) {
            std::size_t stop = chain;
            while (stop < norm.size() && isUnit(norm[stop]))
                ++stop;
            pos = push(simple(TokenKind::Quantity), pos, stop);
            continue;
        }
        const char32_t after = end < norm.size() ? norm[end] : U' ';
        const char32_t afterNext = end + 1 < norm.size() ? norm[end + 1] : U' ';
        // "3 枚", "85 円切手": a blank between a figure and its unit.
        const bool spacedUnit = after == U' ' && isIn(afterNext, U"本円枚点倍名%位件") &&
                                (end + 2 >= norm.size() || !isIn(norm[end + 2], U"数率"));
        // A figure after "分の" ("3分の1") is a fraction, so it is also a Quantity.
        if (isUnit(after) || spacedUnit || (before == U'の' && beforePrevious == U'分')) {
            // When a blank parts the figure and its unit, the unit run begins after the blank.
            std::size_t stop = spacedUnit ? end + 1 : end;
            while (stop < norm.size() && isUnit(norm[stop]))
                ++stop;
            pos = push(simple(TokenKind::Quantity), pos, stop);
            continue;
        }
        // "73.44.84": a list of three or more numbers of one length parted by
        // dots; by hyphens only of two digits ("73-44-84"), which no phone
        // number, postal code or date is.
        // A colon leads a list ("3等：73-44-84") unless it parts a time ("9:00-21:00").
        const bool timed = before == U':' && isDigit(beforePrevious);
        // The first piece has two or more figures, and a hyphen list needs pieces of two. Nothing
        // before may be a hyphen or a dot, as the number would then be a later piece of something
        // else.
        if ((after == U'.' || (after == U'-' && end - pos == 2)) && !isIn(before, U"-.") && !timed && end - pos >= 2) {
            std::size_t stop = end, pieces = 1;
            while (stop + 1 < norm.size() && norm[stop] == after && isDigit(norm[stop + 1])) {
                std::size_t next = stop + 1;
                while (next < norm.size() && isDigit(norm[next]))
                    ++next;
                // Every piece must be as long as the first; a longer or shorter one ends the list
                // there.
                if (next - stop - 1 != end - pos)
                    break;
                stop = next;
                ++pieces;
            }
            // No figure, unit or further sign may follow the last piece.
            const bool ends = stop == norm.size() || !(isDigit(norm[stop]) || isUnit(norm[stop]) || isIn(norm[stop], U"-:."));
            // "26-01-19" is a date.
            int month = 0, day = 0;
            // With a hyphen, the second piece starts at end + 1 and the third at end + 4.
            // "26-01-19" has month 1 and day 19 and is no list, while "73-44-84" has month 44 and
            // is one.
            const bool dated = after == U'-' && pieces == 3 && readDigits(norm, end + 1, month, 2) &&
                               readDigits(norm, end + 4, day, 2) && validMonthDay(month, day);
            if (pieces >= 3 && ends && !dated) {
                // Each piece becomes its own Number, and the separators are covered by no token.
                for (std::size_t at = pos; at < stop; at += end - pos + 1) {
                    token = simple(TokenKind::Number);
                    token.digits = norm.substr(at, end - pos);
                    push(token, at, at + (end - pos));
                }
                pos = stop;
                continue;
            }
        }
        // "45S756", "5O37", "45575O": letters a text recognition took for
        // digits; the run is no number ("3rd", "10am" are no such letters).
        if (isAsciiLetter(after)) {
            std::size_t stop = end;
            while (stop < norm.size() && isAsciiLetter(norm[stop]))
                ++stop;
            const bool digitAfter = stop < norm.size() && isDigit(norm[stop]);
            // A figure after the letters, or one letter that looks like a digit, makes the whole
            // run of letters and figures a Code, so "45S756" and "45575O" are codes. "3rd" and
            // "10am" have two letters and no figure after, so they go on.
            if (digitAfter || (stop - end == 1 && isIn(after, U"OoDQIlSBZG"))) {
                while (stop < norm.size() && (isAsciiLetter(norm[stop]) || isDigit(norm[stop])))
                    ++stop;
                pos = push(simple(TokenKind::Code), pos, stop);
                continue;
            }
        }
        // "東京2020オリンピック": figures inside a name.
        const auto kanji = [](char32_t k) { return k >= 0x4E00 && k <= 0x9FFF; };
        const auto katakana = [](char32_t k) { return k >= 0x30A1 && k <= 0x30FA; };
        // Figures between a kanji or katakana and a katakana are part of a name.
        if ((kanji(before) || katakana(before)) && katakana(after)) {
            pos = push(simple(TokenKind::Code), pos, end);
            continue;
        }
        // "455756:1等" gives a number and its grade, not a time or a code;
        // "行2 列1": a screen reader's place in a table.
        Token grade;
        // graded is set when the figures after the sign begin a grade mark, as in "455756:1等", so
        // that number is kept.
        const bool graded = isIn(after, U"-:.") && isDigit(afterNext) && numberedMarkerAt(norm, end + 1, grade);
        // After #, $, ¥, 第, 行 or 列, or when joined by "-", ":" or "." to other figures, the run is
        // a Code covering every joined piece; "9:00-21:00" becomes one Code from 9 to the last 00.
        if (isIn(before, U"#$¥￥第行列") || (isIn(before, U"-:.") && isDigit(beforePrevious)) ||
            (isIn(after, U"-:.") && isDigit(afterNext) && !graded)) {
            std::size_t stop = end;
            while (stop + 1 < norm.size() && isIn(norm[stop], U"-:.") && isDigit(norm[stop + 1]))
                for (++stop; stop < norm.size() && isDigit(norm[stop]);)
                    ++stop;
            pos = push(simple(TokenKind::Code), pos, stop);
            continue;
        }
        // "2　賞品の引換期間", "(3) お問い合わせ": a section's number.
        if (end - pos == 1 && end < norm.size() && isIn(after, U" .、)") &&
            ((pos == 0 || norm[pos - 1] == U'\n') || (before == U'(' && (pos == 1 || norm[pos - 2] == U'\n')))) {
            const std::size_t text = skipSpaces(norm, end + 1);
            if (text < norm.size() && !isDigit(norm[text]) && norm[text] != U'\n' && !isBlank(norm[text])) {
                // The Section token includes a closing ")", but not a blank or a dot.
                pos = push(simple(TokenKind::Section), pos, end + (after == U')' ? 1 : 0));
                continue;
            }
        }
        // Figures that no reader took become a bare Number of all their digits.
        token = simple(TokenKind::Number);
        token.digits = norm.substr(pos, end - pos);
        pos = push(token, pos, end);
    }
    return tokens;
}

}  // namespace nuvelka
