/*
 * Finds the prize exchange deadline in an announcement's normalized text. readDeadline walks the
 * date tokens and skips examples and dates in another draw's part. It keeps each date tied to a
 * period by "まで", a range separator, a nearby "期限" or an English end word, and tags it as
 * exchange, sale or extension from the 40 characters before it. It then chooses the latest
 * exchange period, else the first range that is not a sale, else the first period that is not a
 * sale. The year comes from the end date, then the start date, then the draw year. The result is a
 * formatted date, problems, or both.
 */
#include "announcement_deadline.h"

#include <optional>
#include <tuple>

#include "set_draft.h"

namespace nuvelka {

namespace {

// Past blanks and a weekday: "(火)", "(火曜日)", "火曜日".
std::size_t skipWeekday(std::u32string_view norm, std::size_t pos)
{
    while (pos < norm.size() && norm[pos] == U' ')
        ++pos;
    // A parenthesised group is skipped only when its ")" comes within five characters; otherwise
    // pos stays at the "(". For example, "(水)" and "(火曜日)" are both skipped.
    if (pos < norm.size() && norm[pos] == U'(') {
        std::size_t close = pos + 1;
        while (close < norm.size() && close - pos <= 5 && norm[close] != U')')
            ++close;
        if (close < norm.size() && norm[close] == U')')
            pos = close + 1;
    } else if (pos + 1 < norm.size() && isIn(norm[pos], U"月火水木金土日") && norm[pos + 1] == U'曜') {
        // "火曜日" skips three characters and "火曜" skips two.
        pos += startsWith(norm, pos + 2, U"日") ? 3 : 2;
    }
    while (pos < norm.size() && norm[pos] == U' ')
        ++pos;
    return pos;
}

std::size_t skipBlanksAndLines(std::u32string_view norm, std::size_t pos)
{
    while (pos < norm.size() && (norm[pos] == U'\n' || isBlank(norm[pos])))
        ++pos;
    return pos;
}

// The last of words in text, npos when none.
std::size_t lastOf(std::u32string_view text, std::initializer_list<std::u32string_view> words)
{
    // Returns the largest start position of any of the words. For example, "引換…販売" gives the
    // position of "販売".
    std::size_t last = std::u32string_view::npos;
    for (const std::u32string_view word : words) {
        const std::size_t found = text.rfind(word);
        if (found != std::u32string_view::npos && (last == std::u32string_view::npos || found > last))
            last = found;
    }
    return last;
}

struct Period {
    const Token* start = nullptr;  // null when only the end is given
    const Token* end = nullptr;
    bool exchange = false;         // named as the exchange period
    bool sale = false;             // named as a sale period
    bool extended = false;         // said to extend an earlier period ("まで延長")
};

bool validDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years run from 1900 to 9999. 29 February passes the table and is then allowed only in leap
    // years, so 2100-02-29 fails and 2000-02-29 passes.
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

// "until July 21, 2026", "Deadline: 21 July 2026": a summary in English gives the end.
bool englishEnd(std::u32string_view norm, const Token& date)
{
    // Steps back over blanks and colons to reach the word that ends just before the date.
    std::size_t end = date.begin;
    while (end > 0 && (isBlank(norm[end - 1]) || norm[end - 1] == U':'))
        --end;
    std::size_t begin = end;
    while (begin > 0 && isAsciiLetter(norm[begin - 1]))
        --begin;
    std::u32string word(norm.substr(begin, end - begin));
    for (char32_t& c : word)
        c = c >= U'A' && c <= U'Z' ? c + 32 : c;
    if (word == U"until" || word == U"through" || word == U"by" || word == U"deadline")
        return true;
    // "Deadline to claim: July 17, 2024": a line that starts with the word.
    std::size_t lineStart = begin;
    // The search for the start of the line goes back at most 40 characters. If it stops short of a
    // newline, or of the start of the text, the date is not on a "Deadline" line.
    while (lineStart > 0 && norm[lineStart - 1] != U'\n' && begin - lineStart < 40)
        --lineStart;
    if (lineStart > 0 && norm[lineStart - 1] != U'\n')
        return false;
    while (lineStart < end && !isAsciiLetter(norm[lineStart]))
        ++lineStart;
    std::u32string lead(norm.substr(lineStart, end - lineStart));
    for (char32_t& c : lead)
        c = c >= U'A' && c <= U'Z' ? c + 32 : c;
    // Needs "deadline " at the start of the line and "claim", "exchange" or "redeem" before the
    // date. For example, "Deadline to claim: July 17, 2024".
    return lead.starts_with(U"deadline ") &&
           (lead.find(U"claim") != std::u32string::npos || lead.find(U"exchange") != std::u32string::npos ||
            lead.find(U"redeem") != std::u32string::npos);
}

}  // namespace

bool datePartOfPeriod(std::u32string_view norm, const Token& date)
{
    if (englishEnd(norm, date))
        return true;
    // Looks after the date and any weekday for a word that ends or starts a period.
    const std::size_t at = skipBlanksAndLines(norm, skipWeekday(norm, date.end));
    for (const std::u32string_view word : {U"まで", U"迄", U"から", U"より", U"~", U"-", U"ー"})
        if (startsWith(norm, at, word))
            return true;
    return false;
}

DeadlineRead readDeadline(const MappedText& text, const std::vector<Token>& tokens, const DrawContext& draw)
{
    const std::u32string_view norm = text.text;
    std::vector<Period> periods;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& first = tokens[i];
        if (first.kind != TokenKind::Date || draw.inExample(first.begin))
            continue;
        // A period written with the draw's own year below last year's numbers
        // is still this draw's; a later draw's period in the same year is not.
        if (const std::string other = draw.otherDraw(first.begin);
            !other.empty() && (draw.otherLottery(first.begin) || !draw.yearFromText() || first.year != draw.drawYear()))
            continue;
        const std::size_t at = skipBlanksAndLines(norm, skipWeekday(norm, first.end));
        Period period;
        // By default the date ends the period, with no start.
        period.end = &first;
        bool found = startsWith(norm, at, U"まで") || startsWith(norm, at, U"迄") || startsWith(norm, at, U"に延長");
        if (!found) {
            for (const std::u32string_view separator : {U"から", U"より", U"~", U"-", U"ー", U"→"}) {
                if (!startsWith(norm, at, separator))
                    continue;
                const std::size_t after = skipBlanksAndLines(norm, at + separator.size());
                // A range only when the next token is a date that starts right after the separator
                // and any blanks. i is then advanced so the end date is not read again on its own.
                // The loop stops at the first separator that matches, whether or not a range was
                // found.
                if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Date && tokens[i + 1].begin == after) {
                    period.start = &first;
                    period.end = &tokens[++i];
                    found = true;
                }
                break;
            }
        }
        const std::size_t lookBack = first.begin > 40 ? first.begin - 40 : 0;
        const std::u32string_view before = norm.substr(lookBack, first.begin - lookBack);
        // "引換期限：2026年7月21日" needs no "まで"; nor "until July 21, 2026".
        found = found || before.substr(before.size() > 12 ? before.size() - 12 : 0).find(U"期限") != std::u32string_view::npos;
        found = found || englishEnd(norm, first);
        if (!found)
            continue;
        const std::size_t exchange = lastOf(before, {U"引換", U"引き換え", U"引き替え", U"引替", U"交換", U"期限", U"exchange",
                                                     U"Exchange", U"claim", U"Claim", U"redeem", U"Redeem"});
        const std::size_t sale = lastOf(before, {U"販売", U"発売"});
        // A sale period is one whose sale word comes after every exchange word. For example, "販売期間
        // … 引換期間" is an exchange period.
        period.sale = sale != std::u32string_view::npos && (exchange == std::u32string_view::npos || sale > exchange);
        // "期間" alone also marks an exchange period, provided it is not a sale.
        period.exchange = !period.sale && (exchange != std::u32string_view::npos || before.find(U"期間") != std::u32string_view::npos);
        // A period extended later: "→ 2021年1月20日まで延長".
        std::size_t afterEnd = skipBlanksAndLines(norm, skipWeekday(norm, period.end->end));
        // Moves past "まで" or "に" so that a following "延長" is seen.
        if (startsWith(norm, afterEnd, U"まで") || startsWith(norm, afterEnd, U"に"))
            afterEnd += startsWith(norm, afterEnd, U"まで") ? 2 : 1;
        // "…7月20日（月）まで→2021年1月20日（水）まで": an arrow puts the new end for the old one.
        std::u32string_view lead = before;
        while (!lead.empty() && isBlank(lead.back()))
            lead.remove_suffix(1);
        period.extended = before.find(U"延長") != std::u32string_view::npos || startsWith(norm, afterEnd, U"延長") ||
                          (!lead.empty() && isIn(lead.back(), U"→⇒"));
        // An extension with no label of its own takes the exchange label when the period before it
        // was an exchange period.
        if (!period.exchange && !period.sale && !periods.empty() && periods.back().exchange && period.extended)
            period.exchange = true;
        periods.push_back(period);
    }

    DeadlineRead out;
    struct Resolved {
        int year = 0;
        bool guessed = false;
    };
    // The year comes from the end date, then from the start date, and otherwise from the draw
    // year, which is marked as guessed.
    auto resolve = [&](const Period& period) {
        Resolved r;
        r.year = period.end->year;
        if (r.year <= 0 && period.start && period.start->year > 0) {
            r.year = period.start->year;
        } else if (r.year <= 0) {
            r.year = draw.drawYear();
            r.guessed = true;
        }
        return r;
    };
    const Period* chosen = nullptr;
    // Tuples compare by year, then month, then day, so (2026,7,21) is later than (2025,12,31). On
    // a tie the first period seen is kept.
    std::tuple<int, int, int> latest{0, 0, 0};
    for (const Period& period : periods) {
        if (!period.exchange)
            continue;
        const std::tuple<int, int, int> when{resolve(period).year, period.end->month, period.end->day};
        if (!chosen || when > latest) {
            chosen = &period;
            latest = when;
        }
    }
    // Fallbacks when no exchange period exists: first a range that is not a sale, then any period
    // that is not a sale.
    for (const Period& period : periods)
        if (!chosen && period.start && !period.sale)
            chosen = &period;
    for (const Period& period : periods)
        if (!chosen && !period.sale)
            chosen = &period;
    if (!chosen) {
        out.problems.push_back("賞品の引換期限が見つかりません。");
        return out;
    }
    auto writtenOf = [&](const Period& period) {
        // The deadline's text as written, taken from text.written at the end token's positions.
        return toUtf8(std::u32string_view(text.written).substr(period.end->begin, period.end->end - period.end->begin));
    };
    const Resolved resolved = resolve(*chosen);
    const std::string written = writtenOf(*chosen);
    // Two copies that disagree on the end, where the later is no extension:
    // the later one is read, and the user told.
    if (chosen->exchange && !chosen->extended) {
        for (const Period& period : periods) {
            if (!period.exchange || &period == chosen)
                continue;
            const std::tuple<int, int, int> when{resolve(period).year, period.end->month, period.end->day};
            if (when != latest) {
                out.problems.push_back("引換期限が「" + writtenOf(period) + "」と「" + written +
                                       "」の二通り書かれているため、遅い方を読みました。確かめてください。");
                break;
            }
        }
    }
    // A year of 0 or less remains only when the draw year itself is unknown.
    if (resolved.year <= 0) {
        out.problems.push_back("引換期限「" + written + "」の年がわかりません。");
    } else if (!validDate(resolved.year, chosen->end->month, chosen->end->day)) {
        // A date such as 2月30日 is reported here and gives no date.
        out.problems.push_back("引換期限「" + written + "」は日付として読めません。");
    } else {
        out.date = formatDeadline(resolved.year, chosen->end->month, chosen->end->day);
        // The date is still set; the problem only asks the user to check the year.
        if (resolved.guessed)
            out.problems.push_back("引換期限「" + written + "」には年が書かれていないため、" +
                                   std::to_string(resolved.year) + "年として読みました。確かめてください。");
    }
    return out;
}

}  // namespace nuvelka
