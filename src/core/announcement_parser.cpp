#include "announcement_parser.h"

#include <algorithm>
#include <optional>

#include "winning_set.h"

namespace nuvelka {

namespace {

constexpr int kMaxGrades = 6;
constexpr std::size_t kMaxNumbersPerGrade = 5;
constexpr std::size_t kMaxNumberLength = 6;
constexpr std::size_t kMaxNameLength = 12;

// ---- UTF-8 <-> code points ---------------------------------------------------

std::u32string toCodePoints(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = length > 0 && pos + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += U'\uFFFD';
            ++pos;
            continue;
        }
        out += code;
        pos += length;
    }
    return out;
}

std::string toUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---- character classes ----------------------------------------------------------

// One code point for one: full-width forms become ASCII, dashes and waves one
// form each, so the readers below see one spelling of each sign.
char32_t normalized(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    switch (c) {
    case U'\u3000':
    case U'\u00A0':
        return U' ';
    case U'\u301C':
        return U'~';
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
        return U'-';
    case U'\u3010':
    case U'\u3016':
        return U'[';
    case U'\u3011':
    case U'\u3017':
        return U']';
    default:
        return c;
    }
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || (c < 0x20 && c != U'\n');
}

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isIn(char32_t c, std::u32string_view set)
{
    return set.find(c) != std::u32string_view::npos;
}

// Signs and brackets: they end a word and carry no prize text of their own.
bool isPunctuation(char32_t c)
{
    return (c < 0x80 && !isDigit(c) && !isAsciiLetter(c)) || isIn(c, U"、。・「」『』【】〔〕《》〈〉※●○◎■□◆◇▼▽▲△★☆…‥");
}

bool isWordCharacter(char32_t c)
{
    return c != U'\n' && !isBlank(c) && !isDigit(c) && !isPunctuation(c) && c != U'\uFFFD';
}

int kanjiNumeral(char32_t c)
{
    switch (c) {
    case U'一': return 1;
    case U'二': return 2;
    case U'三': return 3;
    case U'四': return 4;
    case U'五': return 5;
    case U'六': return 6;
    default: return 0;
    }
}

// What follows a figure that is a count, an amount, a date or a measure, not a
// winning number.
bool isUnit(char32_t c)
{
    return isIn(c, U"本円万億千百年月日点枚個名人時分秒歳回号%桁けケヶカか等位組件部通種倍割冊局社週箇行列代周度席泊品つ口");
}

bool startsWith(std::u32string_view text, std::size_t pos, std::u32string_view word)
{
    return text.substr(pos, word.size()) == word;
}

std::u32string_view trimmed(std::u32string_view text)
{
    auto blank = [](char32_t c) { return isBlank(c) || c == U'\n' || c == U'\u3000'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// ---- grade markers ---------------------------------------------------------------

struct Marker {
    std::size_t begin = 0, end = 0;
    int grade = 0;             // 1..6 for "N等", 0 for a named grade
    std::u32string name;       // the label as written ("特別賞", "1等")
    bool mention = false;      // "1等・2等の賞品は…": named in a note, no heading
};

// "N等", "一等" (also "N等賞") at pos of the normalized text.
std::optional<Marker> numberedMarkerAt(std::u32string_view norm, std::size_t pos)
{
    int grade = 0;
    if (isDigit(norm[pos]))
        grade = static_cast<int>(norm[pos] - U'0');
    else
        grade = kanjiNumeral(norm[pos]);
    // "1 等" as some pages space it.
    const std::size_t sign = pos + 2 < norm.size() && norm[pos + 1] == U' ' ? pos + 2 : pos + 1;
    if (grade < 1 || grade > kMaxGrades || sign >= norm.size() || norm[sign] != U'等')
        return std::nullopt;
    if (pos > 0 && (isDigit(norm[pos - 1]) || kanjiNumeral(norm[pos - 1]) || isIn(norm[pos - 1], U"十下同")))
        return std::nullopt;
    std::size_t end = sign + 1;
    if (end < norm.size() && isIn(norm[end], U"級地"))
        return std::nullopt;
    if (end < norm.size() && norm[end] == U'賞' && !startsWith(norm, end, U"賞品"))
        ++end;
    Marker marker;
    marker.begin = pos;
    marker.end = end;
    marker.grade = grade;
    marker.name = std::u32string(1, static_cast<char32_t>(U'0' + grade)) + U"等";
    return marker;
}

bool isLineStart(std::u32string_view norm, std::size_t pos)
{
    const std::size_t limit = pos > 8 ? pos - 8 : 0;
    while (pos > limit && (isBlank(norm[pos - 1]) || isIn(norm[pos - 1], U"[(<・●○◎■□◆◇▼▽▲△★☆\"'「『")))
        --pos;
    return pos == 0 || norm[pos - 1] == U'\n';
}

// A named grade: "特別賞" anywhere, or a short word ending in "賞" at the start
// of a line or inside brackets.
std::optional<Marker> namedMarkerAt(std::u32string_view norm, std::u32string_view original, std::size_t pos)
{
    if (startsWith(norm, pos, U"特別賞")) {
        Marker marker;
        marker.begin = pos;
        marker.end = pos + 3;
        marker.name = U"特別賞";
        // "[大阪・関西万博特別賞]": the words in the brackets are the marker too.
        if (marker.end < norm.size() && norm[marker.end] == U']') {
            std::size_t open = pos;
            while (open > 0 && pos - open < 16 && (isWordCharacter(norm[open - 1]) || norm[open - 1] == U'・'))
                --open;
            if (open > 0 && norm[open - 1] == U'[')
                marker.begin = open;
        }
        return marker;
    }
    if (!isWordCharacter(norm[pos]) || (pos > 0 && isWordCharacter(norm[pos - 1])))
        return std::nullopt;
    std::size_t end = pos;
    while (end < norm.size() && end - pos <= kMaxNameLength && isWordCharacter(norm[end]))
        ++end;
    if (end - pos > kMaxNameLength || norm[end - 1] != U'賞' || end - pos < 2)
        return std::nullopt;
    const bool bracketed = pos > 0 && norm[pos - 1] == U'[' && end < norm.size() && norm[end] == U']';
    if (!bracketed && !isLineStart(norm, pos))
        return std::nullopt;
    Marker marker;
    marker.begin = pos;
    marker.end = end;
    marker.name = std::u32string(original.substr(pos, end - pos));
    // "万博特別賞" is the draw's one special prize, named as the sets name it.
    if (std::u32string_view(marker.name).ends_with(U"特別賞"))
        marker.name = U"特別賞";
    return marker;
}

std::vector<Marker> findMarkers(std::u32string_view norm, std::u32string_view original)
{
    std::vector<Marker> markers;
    for (std::size_t pos = 0; pos < norm.size();) {
        std::optional<Marker> marker = numberedMarkerAt(norm, pos);
        if (!marker)
            marker = namedMarkerAt(norm, original, pos);
        if (marker) {
            pos = marker->end;
            markers.push_back(std::move(*marker));
        } else {
            ++pos;
        }
    }
    // Grades joined by "・", "と", "や" name a group in a sentence.
    for (std::size_t m = 0; m + 1 < markers.size(); ++m) {
        const std::u32string_view between = norm.substr(markers[m].end, markers[m + 1].begin - markers[m].end);
        for (const std::u32string_view joint : {U"・", U"と", U"や", U"及び", U"および"}) {
            if (between == joint) {
                markers[m].mention = true;
                markers[m + 1].mention = true;
            }
        }
    }
    return markers;
}

// The whole cell is one marker (a table's heading row).
bool isMarkerCell(std::u32string_view cell)
{
    cell = trimmed(cell);
    if (cell.size() >= 2 && cell.front() == U'[' && cell.back() == U']')
        cell = trimmed(cell.substr(1, cell.size() - 2));
    if (cell.empty())
        return false;
    const std::vector<Marker> markers = findMarkers(cell, cell);
    return markers.size() == 1 && markers[0].begin == 0 && markers[0].end == cell.size();
}

// ---- tables with the grades as columns -------------------------------------------

std::vector<std::u32string> splitLines(std::u32string_view text)
{
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos == text.size() || text[pos] == U'\n') {
            lines.emplace_back(text.substr(start, pos - start));
            start = pos + 1;
        }
    }
    return lines;
}

std::vector<std::u32string> splitCells(std::u32string_view line)
{
    std::vector<std::u32string> cells;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos <= line.size(); ++pos) {
        if (pos == line.size() || line[pos] == U'\t') {
            cells.emplace_back(line.substr(start, pos - start));
            start = pos + 1;
        }
    }
    return cells;
}

std::u32string normalizedText(std::u32string_view text)
{
    static constexpr std::u32string_view kKanjiDigits = U"〇一二三四五六七八九";
    std::u32string norm(text);
    for (char32_t& c : norm)
        c = normalized(c);
    // Numbers set in kanji as vertical print does ("四五五七五六", "〇〇"); a
    // lone kanji stays a word ("一等", "下六けた").
    for (std::size_t pos = 0; pos < norm.size();) {
        std::size_t end = pos;
        while (end < norm.size() && kKanjiDigits.find(norm[end]) != std::u32string_view::npos)
            ++end;
        if (end - pos >= 2) {
            for (std::size_t i = pos; i < end; ++i)
                norm[i] = static_cast<char32_t>(U'0' + kKanjiDigits.find(norm[i]));
        }
        pos = end > pos ? end : pos + 1;
    }
    return norm;
}

// A table with a "本数" column: its cells ("1087") are counts, not numbers.
std::u32string withoutCountColumns(std::u32string_view text)
{
    const std::vector<std::u32string> lines = splitLines(text);
    std::u32string out;
    std::size_t column = 0;
    std::size_t width = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::vector<std::u32string> cells = splitCells(lines[row]);
        bool heading = false;
        for (std::size_t i = 0; cells.size() > 1 && i < cells.size(); ++i) {
            const std::u32string cell = normalizedText(trimmed(cells[i]));
            if (cell.size() <= 6 && cell.ends_with(U"本数")) {
                column = i;
                width = cells.size();
                heading = true;
            }
        }
        if (!heading && width > 0 && cells.size() == width) {
            cells[column].clear();
            std::u32string line;
            for (std::size_t i = 0; i < cells.size(); ++i)
                line += (i ? U"\t" : U"") + cells[i];
            out += line;
        } else {
            out += lines[row];
        }
        if (row + 1 < lines.size())
            out += U'\n';
    }
    return out;
}

// A table copied with the grades side by side ("1等<TAB>2等<TAB>3等" and then
// one row per item) becomes one block per grade: its heading, then its cells.
std::u32string transposeGradeColumns(std::u32string_view text)
{
    const std::vector<std::u32string> lines = splitLines(text);
    std::u32string out;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::vector<std::u32string> heading = splitCells(normalizedText(lines[row]));
        std::size_t markerCells = 0;
        for (std::size_t i = 0; i < heading.size(); ++i)
            markerCells += isMarkerCell(heading[i]) ? 1 : 0;
        const bool labelled = !heading.empty() && !isMarkerCell(heading[0]);
        if (markerCells < 2 || markerCells + (labelled ? 1 : 0) != heading.size()) {
            out += lines[row];
            if (row + 1 < lines.size())
                out += U'\n';
            continue;
        }
        std::vector<std::u32string> columns;
        for (const std::u32string& cell : splitCells(lines[row]))
            columns.push_back(cell);
        std::size_t next = row + 1;
        for (; next < lines.size(); ++next) {
            const std::vector<std::u32string> cells = splitCells(lines[next]);
            if (cells.size() != heading.size())
                break;
            for (std::size_t i = 0; i < cells.size(); ++i)
                columns[i] += U"\n" + cells[i];
        }
        for (std::size_t i = labelled ? 1 : 0; i < columns.size(); ++i)
            out += columns[i] + U"\n";
        row = next - 1;
    }
    return out;
}

// ---- numbers inside a grade's text ---------------------------------------------------

struct NumberToken {
    std::size_t begin = 0, end = 0;
    std::u32string digits;
};

struct Hint {
    std::size_t pos = 0;
    std::size_t length = 0;
};

// "6けた", "下4けた", "下2桁", "下5ケタ" at pos; returns the end or 0.
std::size_t hintAt(std::u32string_view norm, std::size_t pos, std::size_t& length)
{
    std::size_t at = pos;
    if (startsWith(norm, at, U"末尾"))
        at += 2;
    else if (at < norm.size() && isIn(norm[at], U"下全"))
        ++at;
    if (at >= norm.size() || (!isDigit(norm[at]) && !kanjiNumeral(norm[at])) ||
        (at + 1 < norm.size() && isDigit(norm[at + 1])))
        return 0;
    if (at == pos && pos > 0 && isDigit(norm[pos - 1]))
        return 0;
    length = isDigit(norm[at]) ? static_cast<std::size_t>(norm[at] - U'0') : static_cast<std::size_t>(kanjiNumeral(norm[at]));
    ++at;
    while (at < norm.size() && norm[at] == U' ')
        ++at;
    for (std::u32string_view word : {U"けた", U"桁", U"ケタ", U"ｹﾀ"})
        if (startsWith(norm, at, word))
            return at + word.size();
    return 0;
}

bool isCountGroup(std::u32string_view content)
{
    const bool hasDigit = std::any_of(content.begin(), content.end(), isDigit);
    return hasDigit && (content.find(U'本') != std::u32string_view::npos ||
                        content.find(U'枚') != std::u32string_view::npos);
}

struct SegmentScan {
    std::vector<NumberToken> numbers;
    std::vector<Hint> hints;
    std::vector<bool> consumed;  // per position of the segment: not prize text
    std::vector<std::u32string> tooLong;
};

int numberValue(std::u32string_view digits)
{
    int value = 0;
    for (const char32_t d : digits.substr(0, 6))
        value = value * 10 + static_cast<int>(d - U'0');
    return value;
}

// Digit groups of one length joined by "/" at pos ("86/65/32"); empty when
// there are none or they read as a date ("1/18", "24/01/17").
std::vector<NumberToken> slashList(std::u32string_view segment, std::size_t pos, std::size_t end)
{
    std::vector<NumberToken> groups;
    if (pos > 0 && (isDigit(segment[pos - 1]) || segment[pos - 1] == U'/'))
        return {};
    for (std::size_t at = pos;;) {
        std::size_t stop = at;
        while (stop < end && isDigit(segment[stop]))
            ++stop;
        if (stop == at)
            return {};
        groups.push_back({at, stop, std::u32string(segment.substr(at, stop - at))});
        if (stop + 1 >= end || segment[stop] != U'/' || !isDigit(segment[stop + 1]))
            break;
        at = stop + 1;
    }
    const std::size_t last = groups.back().end;
    if (groups.size() < 2 || (last < end && (isUnit(segment[last]) || isAsciiLetter(segment[last]))))
        return {};
    const std::size_t length = groups.front().digits.size();
    for (const NumberToken& group : groups)
        if (group.digits.size() != length || length > kMaxNumberLength)
            return {};
    auto monthDay = [&](std::size_t month) {
        const int m = numberValue(groups[month].digits);
        const int d = numberValue(groups[month + 1].digits);
        return length <= 2 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
    };
    if ((groups.size() == 2 && monthDay(0)) || (groups.size() == 3 && monthDay(1)))
        return {};
    return groups;
}

// The winning numbers and hints of one grade's text [begin, end).
SegmentScan scanSegment(std::u32string_view norm, std::size_t begin, std::size_t end)
{
    SegmentScan scan;
    scan.consumed.assign(end - begin, false);
    auto consume = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < end; ++i)
            scan.consumed[i - begin] = true;
    };
    const std::u32string_view segment = norm.substr(0, end);
    for (std::size_t pos = begin; pos < end;) {
        const char32_t c = segment[pos];
        if (c == U'(') {
            // "(1,087本)", "(100万本に1本)", "(下6けた)": no prize text.
            std::size_t close = pos + 1;
            while (close < end && close - pos < 40 && segment[close] != U')' && segment[close] != U'\n')
                ++close;
            if (close < end && segment[close] == U')') {
                const std::u32string_view content = segment.substr(pos + 1, close - pos - 1);
                std::size_t length = 0;
                std::size_t hintEnd = 0;
                for (std::size_t i = 0; i < content.size() && !hintEnd; ++i)
                    hintEnd = hintAt(segment.substr(0, close), pos + 1 + i, length);
                if (hintEnd)
                    scan.hints.push_back({pos, length});
                if (hintEnd || isCountGroup(content)) {
                    consume(pos, close + 1);
                    pos = close + 1;
                    continue;
                }
            }
        }
        std::size_t length = 0;
        if (const std::size_t hintEnd = hintAt(segment, pos, length)) {
            scan.hints.push_back({pos, length});
            consume(pos, hintEnd);
            pos = hintEnd;
            continue;
        }
        if (!isDigit(c)) {
            ++pos;
            continue;
        }
        std::size_t runEnd = pos;
        while (runEnd < end && isDigit(segment[runEnd]))
            ++runEnd;
        // Thousands groups belong to a count or an amount ("1,087本").
        std::size_t groupedEnd = runEnd;
        while (groupedEnd + 3 < end && segment[groupedEnd] == U',' && isDigit(segment[groupedEnd + 1]) &&
               isDigit(segment[groupedEnd + 2]) && isDigit(segment[groupedEnd + 3]) &&
               (groupedEnd + 4 >= end || !isDigit(segment[groupedEnd + 4])))
            groupedEnd += 4;
        // "2　賞品の引換期間", "(3) お問い合わせ": a section's number.
        // The grade's text may end right after it, so look past its end.
        if (runEnd - pos == 1 && runEnd < norm.size() && isIn(norm[runEnd], U" .、)")) {
            std::size_t lineStart = pos;
            if (lineStart > 0 && norm[lineStart - 1] == U'(')
                --lineStart;
            std::size_t text = runEnd + 1;
            while (text < norm.size() && isBlank(norm[text]))
                ++text;
            if ((lineStart == 0 || norm[lineStart - 1] == U'\n') && text < norm.size() && !isDigit(norm[text]) &&
                norm[text] != U'\n') {
                pos = runEnd;
                continue;
            }
        }
        // "1,087" or "108,750" standing alone (a count column): no winning
        // number is written with thousands groups.
        if (groupedEnd > runEnd && runEnd - pos <= 3) {
            pos = groupedEnd;
            continue;
        }
        // "42/11/73": numbers split by slashes, unless it reads as a date.
        if (const std::vector<NumberToken> chain = slashList(segment, pos, end); !chain.empty()) {
            for (const NumberToken& number : chain)
                scan.numbers.push_back(number);
            pos = chain.back().end;
            continue;
        }
        const char32_t before = pos > 0 ? segment[pos - 1] : U' ';
        // What follows may lie past the grade's text ("2026年用、引き換えは…").
        const char32_t after = groupedEnd < norm.size() ? norm[groupedEnd] : U' ';
        const char32_t afterNext = groupedEnd + 1 < norm.size() ? norm[groupedEnd + 1] : U' ';
        const char32_t beforePrevious = pos > 1 ? segment[pos - 2] : U' ';
        const bool partOfText = isUnit(after) || isAsciiLetter(after) || isAsciiLetter(before) ||
                                isIn(before, U"#$¥￥第") || (isIn(before, U"-/:.") && isDigit(beforePrevious)) ||
                                (before == U'の' && beforePrevious == U'分') ||
                                (isIn(after, U"-/:.") && isDigit(afterNext));
        if (partOfText) {
            pos = groupedEnd;
            continue;
        }
        // Not a count: "73,44,84" style lists split at the commas.
        for (std::size_t at = pos; at < runEnd;) {
            std::size_t stop = at;
            while (stop < runEnd && isDigit(segment[stop]))
                ++stop;
            scan.numbers.push_back({at, stop, std::u32string(segment.substr(at, stop - at))});
            at = stop + 1;
        }
        pos = runEnd;
    }
    for (const NumberToken& number : scan.numbers)
        consume(number.begin, number.end);
    return scan;
}

// Digits spaced out ("4 5 5 7 5 6") are one number; with a length hint, groups
// shorter than it that add up to it are one number too ("45 57 56").
std::size_t hintFor(const std::vector<Hint>& hints, std::size_t pos);

std::vector<NumberToken> joinSpacedDigits(std::u32string_view norm, const std::vector<NumberToken>& tokens,
                                          const std::vector<Hint>& hints)
{
    std::vector<NumberToken> joined;
    for (std::size_t i = 0; i < tokens.size();) {
        std::size_t last = i;
        while (last + 1 < tokens.size()) {
            const std::u32string_view gap =
                norm.substr(tokens[last].end, tokens[last + 1].begin - tokens[last].end);
            if (gap.empty() || !std::all_of(gap.begin(), gap.end(), [](char32_t c) { return c == U' '; }) ||
                gap.size() > 2)
                break;
            ++last;
        }
        const std::size_t hint = hintFor(hints, tokens[i].begin);
        std::size_t total = 0;
        bool allShort = true;
        bool allSingle = true;
        for (std::size_t k = i; k <= last; ++k) {
            total += tokens[k].digits.size();
            allShort = allShort && hint > 0 && tokens[k].digits.size() < hint;
            allSingle = allSingle && tokens[k].digits.size() == 1;
        }
        if (last > i && hint > 0 && allShort && total % hint == 0) {
            // Chunks of the hint's length, each from the tokens that make it up.
            std::u32string digits;
            std::size_t chunkBegin = tokens[i].begin;
            for (std::size_t k = i; k <= last; ++k) {
                for (const char32_t d : tokens[k].digits) {
                    if (digits.empty())
                        chunkBegin = tokens[k].begin;
                    digits += d;
                    if (digits.size() == hint) {
                        joined.push_back({chunkBegin, tokens[k].end, digits});
                        digits.clear();
                    }
                }
            }
        } else if (last > i && allSingle) {
            // "4 2  1 1  7 3": the wider gaps part the numbers.
            auto gapAfter = [&](std::size_t k) { return tokens[k + 1].begin - tokens[k].end; };
            std::size_t narrowest = gapAfter(i);
            for (std::size_t k = i; k < last; ++k)
                narrowest = std::min(narrowest, gapAfter(k));
            std::u32string digits;
            std::size_t numberBegin = tokens[i].begin;
            for (std::size_t k = i; k <= last; ++k) {
                digits += tokens[k].digits;
                if (k == last || gapAfter(k) > narrowest) {
                    joined.push_back({numberBegin, tokens[k].end, digits});
                    digits.clear();
                    if (k < last)
                        numberBegin = tokens[k + 1].begin;
                }
            }
        } else {
            for (std::size_t k = i; k <= last; ++k)
                joined.push_back(tokens[k]);
        }
        i = last + 1;
    }
    return joined;
}

// The hint that checks a number at pos: the last one before it, else the first after.
std::size_t hintFor(const std::vector<Hint>& hints, std::size_t pos)
{
    std::size_t found = 0;
    for (const Hint& hint : hints)
        if (hint.pos < pos)
            found = hint.length;
    if (found == 0 && !hints.empty())
        found = hints.front().length;
    return found;
}

// ---- prize text ------------------------------------------------------------------------

bool isJunkLine(std::u32string_view line)
{
    static constexpr std::u32string_view kJunk[] = {
        U"は", U"が", U"で", U"と", U"の", U"番", U"です", U"でした", U"下", U"賞品", U"当せん番号", U"当選番号",
        U"本数", U"当せん本数", U"当選本数", U"番号", U"けた", U"桁", U"等級", U"賞品名", U"は下", U"が下",
        U"となります", U"となりました", U"は以下の通り", U"は次の通り", U"です", U"に当せん", U"に当選",
        U"あり", U"があり", U"番号の", U"番号は", U"番号が", U"当せん番号は", U"当選番号は", U"の当せん番号",
        U"の当選番号",
    };
    std::u32string meaningful;
    for (const char32_t c : line)
        if (!isPunctuation(normalized(c)) && !isBlank(normalized(c)))
            meaningful += c;
    if (meaningful.empty())
        return true;
    // A sentence of the news ("…に決まった"), not an item.
    if (meaningful.back() == U'た')
        return true;
    // A date or a time standing alone: "2026年1月18日 17時05分".
    if (std::all_of(meaningful.begin(), meaningful.end(),
                    [](char32_t c) { return isDigit(normalized(c)) || isIn(c, U"年月日時分秒曜火水木金土祝"); }))
        return true;
    // "3種類", "3つ": how many numbers the grade has.
    std::u32string_view rest = meaningful;
    while (!rest.empty() && (isDigit(rest.front()) || isIn(rest.front(), U"の計全")))
        rest.remove_prefix(1);
    if (rest.size() < meaningful.size() && (rest == U"種類" || rest == U"つ" || rest == U"種類で" || rest == U"つで"))
        return true;
    for (const std::u32string_view junk : kJunk)
        if (meaningful == junk)
            return true;
    // Counts standing alone: "1,087本", "100万本に1本".
    return std::all_of(meaningful.begin(), meaningful.end(),
                       [](char32_t c) { return isDigit(c) || isIn(c, U"万本に約各"); }) &&
           meaningful.find(U'本') != std::u32string::npos;
}

std::u32string trimPrizeLine(std::u32string_view line)
{
    line = trimmed(line);
    // What was left after a number in brackets: "」で", "」が".
    if (!line.empty() && isIn(line.front(), U"」』")) {
        line.remove_prefix(1);
        for (const std::u32string_view particle : {U"です", U"で、", U"が、", U"は、", U"で", U"が", U"は", U"と", U"の"}) {
            if (line.starts_with(particle)) {
                line.remove_prefix(particle.size());
                break;
            }
        }
    }
    // "現金30万円などで、当選確率は…": the odds are no prize.
    if (const std::size_t odds = line.find(U"確率"); odds != std::u32string_view::npos) {
        const std::size_t comma = line.substr(0, odds).find_last_of(U"、,");
        line = comma == std::u32string_view::npos ? std::u32string_view() : line.substr(0, comma);
        if (line.ends_with(U"で"))
            line.remove_suffix(1);
    }
    // "の3種類で、お年玉切手シート": how many numbers there are is no prize.
    {
        std::u32string_view rest = line;
        if (rest.starts_with(U"の"))
            rest.remove_prefix(1);
        const std::size_t digits = std::min(rest.find_first_not_of(U"0123456789０１２３４５６７８９"), rest.size());
        rest.remove_prefix(digits);
        bool counted = false;
        for (const std::u32string_view counter : {U"種類", U"つ"}) {
            if (digits > 0 && !counted && rest.starts_with(counter)) {
                rest.remove_prefix(counter.size());
                counted = true;
            }
        }
        if (counted && !rest.empty() && isIn(rest.front(), U"でがの"))
            rest.remove_prefix(1);
        if (counted && rest.starts_with(U"、"))
            line = rest.substr(1);
    }
    static constexpr std::u32string_view kLeading = U":：、,・;=→-※";
    static constexpr std::u32string_view kTrailing = U":：、,;。.=";
    // Pictographs and arrows a blog puts before an item ("👉 ").
    auto pictograph = [](char32_t c) {
        return c >= 0x1F000 || (c >= 0x2190 && c <= 0x2BFF) || c == 0xFE0F || c == 0x20E3;
    };
    for (bool changed = true; changed;) {
        changed = false;
        line = trimmed(line);
        while (!line.empty() && pictograph(line.front())) {
            line.remove_prefix(1);
            changed = true;
        }
        while (!line.empty() && pictograph(line.back())) {
            line.remove_suffix(1);
            changed = true;
        }
        if (!line.empty() && isIn(line.front(), kLeading)) {
            line.remove_prefix(1);
            changed = true;
        }
        if (!line.empty() && isIn(line.back(), kTrailing)) {
            line.remove_suffix(1);
            changed = true;
        }
        for (const std::u32string_view prefix : {U"の賞品は", U"賞品は", U"賞品：", U"賞品:", U"賞品 ", U"賞品\u3000",
                                                 U"は、", U"で、", U"は「", U"は『"}) {
            if (line.starts_with(prefix) && line.size() > prefix.size()) {
                // A bracket opened by the prefix stays with the text.
                line.remove_prefix(prefix.back() == U'「' || prefix.back() == U'『' ? 1 : prefix.size());
                changed = true;
                break;
            }
        }
    }
    // Brackets left empty where a hint or count was taken out.
    static constexpr std::u32string_view kOpening = U"(（[【「";
    static constexpr std::u32string_view kClosing = U")）]】」";
    std::u32string out;
    for (const char32_t c : line) {
        const std::size_t closing = kClosing.find(c);
        if (closing != std::u32string_view::npos && !out.empty() && out.back() == kOpening[closing])
            out.pop_back();
        else
            out += c;
    }
    std::u32string_view tidy = trimmed(out);
    // "賞品カタログギフトです": the sentence's end is not part of the prize; a
    // note ("…のみが対象です") keeps its words.
    for (const std::u32string_view ending : {U"となります", U"です"}) {
        if (tidy.size() > ending.size() + 1 && tidy.ends_with(ending) && tidy.find(U"対象") == std::u32string_view::npos) {
            tidy.remove_suffix(ending.size());
            break;
        }
    }
    // A bracket whose other half is on another line.
    auto count = [&](std::u32string_view signs) {
        return std::count_if(tidy.begin(), tidy.end(), [&](char32_t c) { return isIn(c, signs); });
    };
    if (!tidy.empty() && isIn(tidy.back(), U")）") && count(U"(（") < count(U")）"))
        tidy = trimmed(tidy.substr(0, tidy.size() - 1));
    if (!tidy.empty() && isIn(tidy.front(), U"(（") && count(U"(（") > count(U")）"))
        tidy = trimmed(tidy.substr(1));
    // "(現金30万円など)は" from a news sentence: the bracket and the particle go.
    if (tidy.size() > 1 && isIn(tidy.back(), U"はが") && isIn(tidy[tidy.size() - 2], U")）"))
        tidy.remove_suffix(1);
    if (tidy.size() > 2) {
        const std::size_t opening = kOpening.find(tidy.front());
        if (opening != std::u32string_view::npos && opening < 2 && isIn(tidy.back(), U")）")) {
            int depth = 0;
            bool enclosing = true;
            for (std::size_t i = 0; i < tidy.size() && enclosing; ++i) {
                depth += isIn(tidy[i], U"(（") ? 1 : isIn(tidy[i], U")）") ? -1 : 0;
                enclosing = depth > 0 || i + 1 == tidy.size();
            }
            if (enclosing)
                tidy = trimmed(tidy.substr(1, tidy.size() - 2));
        }
    }
    return std::u32string(tidy);
}

constexpr std::u32string_view kExchangeWords[] = {U"引換", U"引き換え", U"交換期間", U"問い合わせ", U"問合せ",
                                                  U"引き替え", U"引替"};

bool mentionsExchange(std::u32string_view text)
{
    for (const std::u32string_view word : kExchangeWords)
        if (text.find(word) != std::u32string_view::npos)
            return true;
    return false;
}

bool exchangeWordAt(std::u32string_view text, std::size_t pos)
{
    for (const std::u32string_view word : kExchangeWords)
        if (startsWith(text, pos, word))
            return true;
    return false;
}

bool pageFurnitureAt(std::u32string_view norm, std::size_t pos)
{
    static constexpr std::u32string_view kWords[] = {
        U"Copyright", U"COPYRIGHT", U"©", U"ページの先頭", U"ページトップ", U"先頭へ戻る", U"関連リンク",
        U"関連記事", U"関連情報", U"このページ", U"前の記事", U"次の記事", U"一覧へ戻る", U"一覧に戻る",
    };
    for (const std::u32string_view word : kWords)
        if (startsWith(norm, pos, word))
            return true;
    return false;
}

std::vector<std::u32string> prizeLines(std::u32string_view text)
{
    std::vector<std::u32string> lines;
    std::u32string current;
    auto finish = [&] {
        std::u32string line = trimPrizeLine(current);
        current.clear();
        if (line.empty() || isJunkLine(line) || mentionsExchange(line) || line.find(U"本数") != std::u32string::npos)
            return;
        lines.push_back(std::move(line));
    };
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char32_t c = text[pos];
        if (c == U'\n' || c == U'\t' || c == U'。' || c == U'|' || c == U'｜') {
            finish();
        } else if (startsWith(text, pos, U"または")) {
            finish();
            lines.push_back(U"または");
            pos += 2;
        } else if (startsWith(text, pos, U" or ") || startsWith(text, pos, U" OR ")) {
            finish();
            lines.push_back(U"または");
            pos += 3;
        } else {
            current += c;
        }
    }
    finish();
    // "または" only between two items.
    std::vector<std::u32string> tidy;
    for (std::u32string& line : lines) {
        if (line == U"または" && (tidy.empty() || tidy.back() == U"または"))
            continue;
        tidy.push_back(std::move(line));
    }
    while (!tidy.empty() && tidy.back() == U"または")
        tidy.pop_back();
    return tidy;
}

// ---- exchange period -----------------------------------------------------------------

struct DateExpression {
    std::size_t begin = 0, end = 0;
    int year = 0;  // 0 = not given, -1 = "同年"
    int month = 0, day = 0;
};

bool isKanjiNumber(char32_t c)
{
    return kanjiNumeral(c) > 0 || isIn(c, U"七八九十");
}

// "七", "十七", "二十一": a month, a day or an era's year set in kanji.
std::size_t readKanjiNumber(std::u32string_view norm, std::size_t pos, int& value)
{
    auto digit = [](char32_t c) {
        constexpr std::u32string_view kDigits = U"〇一二三四五六七八九";
        const std::size_t found = kDigits.find(c);
        return found == std::u32string_view::npos ? -1 : static_cast<int>(found);
    };
    std::size_t at = pos;
    value = 0;
    if (at < norm.size() && digit(norm[at]) > 0 && at + 1 < norm.size() && norm[at + 1] == U'十')
        value = digit(norm[at++]) * 10;
    if (at < norm.size() && norm[at] == U'十') {
        value = value ? value : 10;
        ++at;
    }
    if (at < norm.size() && digit(norm[at]) > 0) {
        value += digit(norm[at]);
        ++at;
    }
    if (at == pos || (at < norm.size() && isKanjiNumber(norm[at])))
        return 0;
    return at;
}

std::size_t readDigits(std::u32string_view norm, std::size_t pos, int& value, std::size_t maxDigits)
{
    if (maxDigits <= 2 && pos < norm.size() && isKanjiNumber(norm[pos]))
        return pos > 0 && isKanjiNumber(norm[pos - 1]) ? 0 : readKanjiNumber(norm, pos, value);
    std::size_t at = pos;
    value = 0;
    while (at < norm.size() && isDigit(norm[at]) && at - pos < maxDigits)
        value = value * 10 + static_cast<int>(norm[at++] - U'0');
    if (at == pos || (at < norm.size() && isDigit(norm[at])))
        return 0;
    return at;
}

std::optional<DateExpression> dateAt(std::u32string_view norm, std::size_t pos)
{
    if (pos > 0 && isDigit(norm[pos - 1]))
        return std::nullopt;
    DateExpression date;
    date.begin = pos;
    std::size_t at = pos;
    int value = 0;
    if (startsWith(norm, at, U"同年")) {
        date.year = -1;
        at += 2;
    } else if (startsWith(norm, at, U"令和")) {
        at += 2;
        if (startsWith(norm, at, U"元")) {
            value = 1;
            ++at;
        } else if (const std::size_t next = readDigits(norm, at, value, 2)) {
            at = next;
        } else {
            return std::nullopt;
        }
        if (!startsWith(norm, at, U"年"))
            return std::nullopt;
        date.year = 2018 + value;
        ++at;
    } else if (const std::size_t next = readDigits(norm, at, value, 4); next && next - at == 4) {
        if (startsWith(norm, next, U"年")) {
            date.year = value;
            at = next + 1;
        } else if (startsWith(norm, next, U"/") || startsWith(norm, next, U".")) {
            // "2026/7/21", "2026.7.21"
            const char32_t separator = norm[next];
            date.year = value;
            at = next + 1;
            const std::size_t monthEnd = readDigits(norm, at, date.month, 2);
            if (!monthEnd || monthEnd >= norm.size() || norm[monthEnd] != separator)
                return std::nullopt;
            const std::size_t dayEnd = readDigits(norm, monthEnd + 1, date.day, 2);
            if (!dayEnd || (dayEnd < norm.size() && norm[dayEnd] == separator))
                return std::nullopt;
            date.end = dayEnd;
            return date;
        } else {
            return std::nullopt;
        }
    }
    while (at < norm.size() && norm[at] == U' ')
        ++at;
    // "2026年(令和8年)7月21日": the other era's year in brackets.
    if (date.year != 0 && at < norm.size() && norm[at] == U'(') {
        const std::size_t close = norm.find(U')', at);
        if (close != std::u32string_view::npos && close - at <= 8 && norm[close - 1] == U'年')
            at = close + 1;
        while (at < norm.size() && norm[at] == U' ')
            ++at;
    }
    const std::size_t monthEnd = readDigits(norm, at, date.month, 2);
    if (monthEnd && date.year == 0 && startsWith(norm, monthEnd, U"/")) {
        // "7/22": only ever read as one end of a period.
        const std::size_t dayEnd = readDigits(norm, monthEnd + 1, date.day, 2);
        if (!dayEnd || startsWith(norm, dayEnd, U"/"))
            return std::nullopt;
        date.end = dayEnd;
        return date;
    }
    if (!monthEnd || !startsWith(norm, monthEnd, U"月"))
        return std::nullopt;
    std::size_t dayBegin = monthEnd + 1;
    while (dayBegin < norm.size() && norm[dayBegin] == U' ')
        ++dayBegin;
    const std::size_t dayEnd = readDigits(norm, dayBegin, date.day, 2);
    if (!dayEnd || !startsWith(norm, dayEnd, U"日"))
        return std::nullopt;
    date.end = dayEnd + 1;
    return date;
}

// Past blanks and a weekday in brackets: "(火)", "(火曜日)", "(祝)".
std::size_t skipWeekday(std::u32string_view norm, std::size_t pos)
{
    while (pos < norm.size() && norm[pos] == U' ')
        ++pos;
    if (pos < norm.size() && norm[pos] == U'(') {
        std::size_t close = pos + 1;
        while (close < norm.size() && close - pos <= 5 && norm[close] != U')')
            ++close;
        if (close < norm.size() && norm[close] == U')')
            pos = close + 1;
    } else if (pos + 1 < norm.size() && isIn(norm[pos], U"月火水木金土日") && norm[pos + 1] == U'曜') {
        // "火曜日" without brackets.
        pos += startsWith(norm, pos + 2, U"日") ? 3 : 2;
    }
    while (pos < norm.size() && norm[pos] == U' ')
        ++pos;
    return pos;
}

struct Period {
    DateExpression start;  // begin == end == 0 when only the end is given
    DateExpression end;
    bool range = false;
    bool nearKeyword = false;
};

std::vector<Period> findPeriods(std::u32string_view norm)
{
    std::vector<Period> periods;
    for (std::size_t pos = 0; pos < norm.size(); ++pos) {
        const std::optional<DateExpression> first = dateAt(norm, pos);
        if (!first)
            continue;
        std::size_t at = skipWeekday(norm, first->end);
        // A table copied cell by cell puts "~" and the end on lines of their own.
        while (at < norm.size() && (norm[at] == U'\n' || isBlank(norm[at])))
            ++at;
        Period period;
        period.end = *first;
        bool found = false;
        if (startsWith(norm, at, U"まで") || startsWith(norm, at, U"迄")) {
            found = true;
        } else {
            std::size_t after = at;
            for (const std::u32string_view separator : {U"から", U"より", U"~", U"-", U"ー", U"～"}) {
                if (startsWith(norm, at, separator)) {
                    after = at + separator.size();
                    break;
                }
            }
            while (after < norm.size() && (norm[after] == U'\n' || isBlank(norm[after])))
                ++after;
            if (after != at) {
                if (const std::optional<DateExpression> second = dateAt(norm, after)) {
                    period.start = *first;
                    period.end = *second;
                    period.range = true;
                    found = true;
                }
            }
        }
        // "引換期限：2026年7月21日" needs no "まで".
        const std::size_t near = first->begin > 12 ? first->begin - 12 : 0;
        if (!found && norm.substr(near, first->begin - near).find(U"期限") != std::u32string_view::npos)
            found = true;
        if (!found)
            continue;
        const std::size_t lookBack = first->begin > 40 ? first->begin - 40 : 0;
        const std::u32string_view before = norm.substr(lookBack, first->begin - lookBack);
        period.nearKeyword = mentionsExchange(before) || before.find(U"期間") != std::u32string_view::npos ||
                             before.find(U"期限") != std::u32string_view::npos;
        periods.push_back(period);
        pos = period.end.end > pos ? period.end.end - 1 : pos;
    }
    return periods;
}

// "令和8年用", "2026年用", "令和8年(2026年)用": the draw's year, 0 when the text names none.
int yearBeforeYou(std::u32string_view norm);

// The draw's year: "令和8年用", else "2025年のお年玉付き年賀はがき", else the
// year of a January date (the draw and the announcement are in January).
int drawYearInText(std::u32string_view norm)
{
    if (const int year = yearBeforeYou(norm))
        return year;
    // "2025年", "令和7年", "令和元年" at pos: the year and the end, else 0.
    auto yearAt = [&](std::size_t pos, std::size_t& end) {
        int value = 0;
        if (pos > 0 && isDigit(norm[pos - 1]))
            return 0;
        if (startsWith(norm, pos, U"令和元年")) {
            end = pos + 4;
            return 2019;
        }
        if (startsWith(norm, pos, U"令和")) {
            const std::size_t next = readDigits(norm, pos + 2, value, 2);
            if (!next || !startsWith(norm, next, U"年"))
                return 0;
            end = next + 1;
            return 2018 + value;
        }
        const std::size_t next = readDigits(norm, pos, value, 4);
        if (!next || next - pos != 4 || !startsWith(norm, next, U"年"))
            return 0;
        end = next + 1;
        return value;
    };
    int january = 0;
    for (std::size_t pos = 0; pos < norm.size(); ++pos) {
        std::size_t at = 0;
        const int year = yearAt(pos, at);
        if (year == 0)
            continue;
        if (startsWith(norm, at, U"(")) {
            const std::size_t close = norm.find(U')', at);
            if (close != std::u32string_view::npos && close - at <= 8)
                at = close + 1;
        }
        if (startsWith(norm, at, U"の") || startsWith(norm, at, U"度"))
            ++at;
        for (const std::u32string_view word : {U"お年玉", U"年賀", U"用"})
            if (startsWith(norm, at, word))
                return year;
        const std::optional<DateExpression> date = dateAt(norm, pos);
        if (date && date->month == 1 && january == 0)
            january = year;
    }
    return january;
}

int yearBeforeYou(std::u32string_view norm)
{
    for (std::size_t pos = 0; pos < norm.size(); ++pos) {
        if (norm[pos] != U'用' || pos < 3)
            continue;
        std::size_t at = pos;
        if (norm[at - 1] == U')') {
            std::size_t open = at - 1;
            while (open > 0 && at - open < 12 && norm[open] != U'(')
                --open;
            if (norm[open] != U'(')
                continue;
            at = open;
        }
        if (at == 0 || norm[at - 1] != U'年')
            continue;
        std::size_t digitsEnd = at - 1;
        std::size_t digitsBegin = digitsEnd;
        while (digitsBegin > 0 && isDigit(norm[digitsBegin - 1]) && digitsEnd - digitsBegin < 4)
            --digitsBegin;
        int value = 0;
        for (std::size_t i = digitsBegin; i < digitsEnd; ++i)
            value = value * 10 + static_cast<int>(norm[i] - U'0');
        if (digitsEnd - digitsBegin == 4)
            return value;
        if (digitsBegin >= 2 && norm.substr(digitsBegin - 2, 2) == U"令和" && digitsEnd > digitsBegin)
            return 2018 + value;
        if (digitsEnd >= 3 && norm.substr(digitsEnd - 3, 3) == U"令和元")
            return 2019;
        // "令和六年用"
        std::size_t kanjiBegin = digitsEnd;
        while (kanjiBegin > 0 && isKanjiNumber(norm[kanjiBegin - 1]) && digitsEnd - kanjiBegin < 3)
            --kanjiBegin;
        int era = 0;
        if (kanjiBegin >= 2 && norm.substr(kanjiBegin - 2, 2) == U"令和" &&
            readKanjiNumber(norm, kanjiBegin, era) == digitsEnd)
            return 2018 + era;
    }
    return 0;
}

bool validDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

// ---- grades ----------------------------------------------------------------------------

struct FoundGrade {
    int grade = 0;                 // N of "N等"; 0 for a named grade
    std::u32string name;
    std::vector<std::string> numbers;
    std::vector<std::string> prizeLines;
    std::vector<std::string> problems;
    bool none = false;             // "特別賞：なし": the draw has no such grade
};

std::string digitsText(std::u32string_view digits)
{
    return toUtf8(digits);
}

}  // namespace

AnnouncementImport parseAnnouncement(std::string_view text, int drawYear)
{
    AnnouncementImport result;

    // One line end, then grades-as-columns tables turned into blocks.
    std::u32string original = toCodePoints(text);
    std::u32string unified;
    unified.reserve(original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i] == U'\r') {
            unified += U'\n';
            if (i + 1 < original.size() && original[i + 1] == U'\n')
                ++i;
        } else if (original[i] != U'\0' && !isIn(original[i], U"\u200B\u200C\u200D\u2060\uFEFF")) {
            // Zero-width signs from web pages would split a number in two.
            unified += original[i];
        }
    }
    original = transposeGradeColumns(withoutCountColumns(unified));
    const std::u32string norm = normalizedText(original);

    const std::vector<Period> periods = findPeriods(norm);
    std::vector<FoundGrade> found;
    const std::vector<Marker> markers = findMarkers(norm, original);
    bool listing = false;
    for (std::size_t m = 0; m < markers.size(); ++m) {
        const Marker& marker = markers[m];
        const std::size_t begin = marker.end;
        std::size_t end = m + 1 < markers.size() ? markers[m + 1].begin : norm.size();
        // The exchange period and the notes after the grades belong to no grade.
        // From the start of its sentence, but never before a number of the grade.
        auto sentenceStart = [&](std::size_t pos) {
            while (pos > begin && norm[pos - 1] != U'\n' && norm[pos - 1] != U'。' && !isDigit(norm[pos - 1]))
                --pos;
            return pos;
        };
        for (const Period& period : periods) {
            const std::size_t first = period.range ? period.start.begin : period.end.begin;
            if (first >= begin && first < end)
                end = sentenceStart(first);
        }
        for (std::size_t pos = begin; pos < end; ++pos) {
            if (exchangeWordAt(norm, pos)) {
                end = sentenceStart(pos);
                break;
            }
            // A whole page copied: its links and footer follow the last grade.
            if (pageFurnitureAt(norm, pos)) {
                std::size_t line = pos;
                while (line > begin && norm[line - 1] != U'\n')
                    --line;
                end = line;
                break;
            }
        }

        const SegmentScan scan = scanSegment(norm, begin, end);
        // Grades named before the first one with a number ("今年の1等の賞品は…")
        // are the introduction, not the list.
        if (!listing && scan.numbers.empty() && !isLineStart(norm, marker.begin))
            continue;
        listing = listing || !scan.numbers.empty();
        if (marker.mention)
            continue;
        // "(参考)昨年の1等は176357": another draw's numbers.
        std::size_t sentence = marker.begin;
        while (sentence > 0 && !isIn(norm[sentence - 1], U"\n。"))
            --sentence;
        const std::u32string_view lead = std::u32string_view(norm).substr(sentence, marker.begin - sentence);
        bool otherDraw = false;
        for (const std::u32string_view word : {U"昨年", U"前年", U"去年", U"過去", U"前回", U"参考"})
            otherDraw = otherDraw || lead.find(word) != std::u32string_view::npos;
        if (otherDraw)
            continue;
        FoundGrade grade;
        grade.grade = marker.grade;
        grade.name = marker.name;
        {
            std::u32string_view rest = std::u32string_view(norm).substr(begin, end - begin);
            while (!rest.empty() && (isBlank(rest.front()) || rest.front() == U'\n' || isIn(rest.front(), U":は")))
                rest.remove_prefix(1);
            grade.none = scan.numbers.empty() && (rest.starts_with(U"なし") || rest.starts_with(U"無し") ||
                                                  rest.starts_with(U"該当なし") || rest.starts_with(U"-"));
        }
        const std::string label = toUtf8(marker.name);
        for (const NumberToken& number : joinSpacedDigits(norm, scan.numbers, scan.hints)) {
            const std::string digits = digitsText(number.digits);
            const std::size_t hint = hintFor(scan.hints, number.begin);
            if (number.digits == U"0") {
                grade.problems.push_back(label + "の「0」は当選番号として使えないため読み取りませんでした。");
                continue;
            }
            if (number.digits.size() > kMaxNumberLength) {
                grade.problems.push_back(label + "の「" + digits + "」は当選番号としては長すぎるため読み取りませんでした。");
                continue;
            }
            if (hint > 0 && number.digits.size() != hint)
                grade.problems.push_back(label + "の「" + digits + "」は" + std::to_string(hint) +
                                         "けたではありません。確かめてください。");
            grade.numbers.push_back(digits);
        }

        std::u32string prize;
        std::size_t prizeBegin = begin;
        // "特別賞は…": the particle belongs to the sentence, not to the prize.
        if (prizeBegin < end && isIn(norm[prizeBegin], U"はが") && !startsWith(norm, prizeBegin, U"はがき"))
            ++prizeBegin;
        // "…はがきが対象の特別賞": the words that lead into the next grade are not
        // this grade's prize.
        std::size_t prizeEnd = end;
        std::size_t last = end;
        while (last > prizeBegin && isBlank(norm[last - 1]))
            --last;
        const bool nextFollows = m + 1 < markers.size() && markers[m + 1].begin == end;
        if (last > prizeBegin && norm[last - 1] == U'の' && nextFollows) {
            while (last > prizeBegin && !isIn(norm[last - 1], U"\n。、") && !scan.consumed[last - 1 - begin])
                --last;
            prizeEnd = last;
        }
        if (nextFollows) {
            // "※万博特別賞は…", "[大阪・関西万博特別賞]": the words before the next
            // marker on its line lead into it.
            std::size_t lineStart = prizeEnd;
            while (lineStart > prizeBegin && !isIn(norm[lineStart - 1], U"\n。") && !scan.consumed[lineStart - 1 - begin])
                --lineStart;
            const bool leadIn = markers[m + 1].grade == 0 ||
                                (lineStart < prizeEnd && isIn(norm[lineStart], U"※*[(<「『"));
            if (leadIn && lineStart > prizeBegin && isIn(norm[lineStart - 1], U"\n。"))
                prizeEnd = lineStart;
            // Lines naming the postcards a named grade is for head that grade.
            while (markers[m + 1].grade == 0 && prizeEnd > prizeBegin) {
                std::size_t previous = prizeEnd - 1;
                while (previous > prizeBegin && norm[previous - 1] != U'\n')
                    --previous;
                const std::u32string_view line = std::u32string_view(norm).substr(previous, prizeEnd - previous);
                const bool consumed = std::any_of(scan.consumed.begin() + static_cast<std::ptrdiff_t>(previous - begin),
                                                  scan.consumed.begin() + static_cast<std::ptrdiff_t>(prizeEnd - begin),
                                                  [](bool c) { return c; });
                bool heading = false;
                for (const std::u32string_view word : {U"はがき", U"寄附金", U"寄付金", U"万博", U"対象"})
                    heading = heading || line.find(word) != std::u32string_view::npos;
                if (consumed || !heading)
                    break;
                prizeEnd = previous;
            }
        }
        for (std::size_t pos = prizeBegin; pos < prizeEnd; ++pos) {
            if (scan.consumed[pos - begin]) {
                if (prize.empty() || prize.back() != U'\n')
                    prize += U'\n';
                continue;
            }
            const char32_t c = original[pos];
            prize += (c >= U'０' && c <= U'９') ? static_cast<char32_t>(U'0' + (c - U'０')) : c;
        }
        for (const std::u32string& line : prizeLines(prize))
            grade.prizeLines.push_back(toUtf8(line));

        // The same grade named again (a paragraph that comes back to it) adds to it.
        auto same = std::find_if(found.begin(), found.end(), [&](const FoundGrade& other) {
            return grade.grade ? other.grade == grade.grade : (other.grade == 0 && other.name == grade.name);
        });
        if (same == found.end()) {
            // Far more grades than a set can hold: the rest is no announcement.
            if (grade.grade || found.size() < 4 * kMaxGrades)
                found.push_back(std::move(grade));
            continue;
        }
        for (std::string& number : grade.numbers)
            if (std::find(same->numbers.begin(), same->numbers.end(), number) == same->numbers.end())
                same->numbers.push_back(std::move(number));
        for (std::string& line : grade.prizeLines)
            same->prizeLines.push_back(std::move(line));
        for (std::string& problem : grade.problems)
            same->problems.push_back(std::move(problem));
        same->none = same->none || grade.none;
    }

    // "N等" in order of N, named grades after them in the order of the text.
    std::stable_sort(found.begin(), found.end(), [](const FoundGrade& a, const FoundGrade& b) {
        return (a.grade ? a.grade : kMaxGrades + 1) < (b.grade ? b.grade : kMaxGrades + 1);
    });
    int expected = 1;
    for (FoundGrade& grade : found) {
        const std::string label = toUtf8(grade.name);
        for (std::string& problem : grade.problems)
            result.problems.push_back(std::move(problem));
        if (grade.numbers.empty()) {
            if (!grade.none)
                result.problems.push_back(label + "の当選番号が見つかりません。");
            continue;
        }
        for (; grade.grade && expected < grade.grade; ++expected) {
            const bool named = std::any_of(found.begin(), found.end(), [&](const FoundGrade& other) {
                return other.grade == expected;
            });
            if (!named)
                result.problems.push_back(std::to_string(expected) + "等が見つかりません。");
        }
        expected = std::max(expected, grade.grade + 1);
        if (result.set.grades.size() == kMaxGrades) {
            result.problems.push_back(label + "は読み取りませんでした（等級は6つまでです）。");
            continue;
        }
        if (grade.numbers.size() > kMaxNumbersPerGrade) {
            std::string rest;
            for (std::size_t i = kMaxNumbersPerGrade; i < grade.numbers.size(); ++i)
                rest += (rest.empty() ? "「" : "、「") + grade.numbers[i] + "」";
            result.problems.push_back(label + "の当選番号は5つまでです。" + rest + "は読み取りませんでした。");
            grade.numbers.resize(kMaxNumbersPerGrade);
        }
        SetGrade entry;
        const int position = static_cast<int>(result.set.grades.size()) + 1;
        entry.name = label == gradeLabel(position) ? std::string() : label;
        entry.numbers = std::move(grade.numbers);
        entry.prizeLines = std::move(grade.prizeLines);
        result.set.grades.push_back(std::move(entry));
    }
    if (result.set.grades.empty())
        result.problems.push_back("当選番号の等級（1等など）が見つかりません。");

    // The deadline: the end of the exchange period.
    const Period* chosen = nullptr;
    for (const Period& period : periods)
        if (!chosen && period.nearKeyword)
            chosen = &period;
    for (const Period& period : periods)
        if (!chosen && period.range)
            chosen = &period;
    if (!chosen && !periods.empty())
        chosen = &periods.front();
    const int textYear = drawYearInText(norm);
    const int baseYear = textYear ? textYear : drawYear;
    result.drawYear = baseYear;
    if (!chosen) {
        result.problems.push_back("賞品の引換期限が見つかりません。");
    } else {
        int year = chosen->end.year;
        const int startYear = chosen->range ? chosen->start.year : 0;
        if (year <= 0)
            year = startYear > 0 ? startYear : baseYear;
        const std::string written = toUtf8(original.substr(chosen->end.begin, chosen->end.end - chosen->end.begin));
        if (year <= 0)
            result.problems.push_back("引換期限「" + written + "」の年がわかりません。");
        else if (!validDate(year, chosen->end.month, chosen->end.day))
            result.problems.push_back("引換期限「" + written + "」は日付として読めません。");
        else
            result.set.date = formatDeadline(year, chosen->end.month, chosen->end.day);
    }
    return result;
}

}  // namespace nuvelka
