#include "announcement_grades.h"

#include <algorithm>
#include <map>
#include <set>

#include "announcement_deadline.h"
#include "announcement_prizes.h"

namespace nuvelka {

namespace {

constexpr std::size_t kMaxNumberLength = 6;

// The part of the text that belongs to one grade mark.
struct Span {
    std::size_t mark = 0;             // token index
    std::vector<TextRange> ranges;    // in text order
    bool table = false;               // a table's row or column
    bool numberFirst = false;         // its numbers come before it in its clause ("「455756」が1等")
    int rowLine = -1;                 // the mark's row when table
    std::vector<std::string> otherOf; // per range: the other draw its row names ("2024年用"), or ""
};

bool isLineStart(std::u32string_view norm, std::size_t pos)
{
    const std::size_t limit = pos > 8 ? pos - 8 : 0;
    while (pos > limit && (isBlank(norm[pos - 1]) || isIn(norm[pos - 1], U"[(<・●○◎■□◆◇▼▽▲△★☆#*|\"'「『")))
        --pos;
    return pos == 0 || norm[pos - 1] == U'\n';
}

std::string writtenText(const MappedText& text, std::size_t begin, std::size_t end)
{
    std::u32string out;
    for (std::size_t pos = begin; pos < end; ++pos) {
        const char32_t c = text.written[pos];
        if (c == U'\n' || c == U'\t') {
            if (!out.empty() && out.back() != U' ')
                out += U' ';
        } else {
            out += c;
        }
    }
    return toUtf8(out);
}

// Letters a text recognition reads for digits ("45S756", "5O37", "l23456"),
// beside a digit.
bool misreadFigures(std::u32string_view code)
{
    std::size_t digits = 0;
    for (const char32_t c : code) {
        if (isAsciiDigit(c))
            ++digits;
        else if (!isIn(c, U"OoDQIlSBZG"))
            return false;
    }
    return digits >= 1 && digits < code.size();
}

std::string lengthText(std::size_t length)
{
    return std::to_string(length) + "けた";
}

std::string joined(const std::vector<std::string>& items, const char* separator = "、")
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : separator) + item;
    return out;
}

class Reader {
public:
    Reader(const MappedText& text, const std::vector<Token>& tokens, const TextLayout& layout, const DrawContext& draw)
        : text_(text), norm_(text.text), tokens_(tokens), layout_(layout), draw_(draw)
    {
    }

    GradesRead read();

private:
    std::vector<Span> spans();
    std::size_t numberFirstClause(std::size_t mark) const;
    void readSpan(const Span& span, bool& listing);
    void refuseCorrected();
    void refuseContradicted();
    int tableNumberColumn(int table);
    // Per cell of a table's header: the other draw the column holds ("2025年用", "前年"), "" for this one's.
    const std::vector<std::string>& columnDraws(int table);
    std::size_t usualWidth(int table);
    // The cell holds one length label ("下6けた") and nothing else.
    bool onlyLengthLabel(const TextRange& cell) const;
    // The cell holds numbers and the blanks or marks between them, nothing else.
    bool onlyNumbers(const TextRange& cell) const;
    // Words stand between two numbers: more than blanks, separators, labels and marks.
    bool wordsBetween(std::size_t begin, std::size_t end) const;
    // The words after a number set it apart from the list before it ("、19も当たりかと", "、19はハズレ",
    // "(下2桁が56なら惜しい)").
    bool saidApart(const Token& number) const;
    std::size_t tokenFrom(std::size_t pos) const
    {
        return static_cast<std::size_t>(
            std::lower_bound(tokens_.begin(), tokens_.end(), pos, [](const Token& t, std::size_t p) { return t.begin < p; }) -
            tokens_.begin());
    }
    std::size_t refuse(std::size_t begin, std::size_t end, std::string reason)
    {
        out_.pieces.push_back({begin, end, -1, std::move(reason)});
        return out_.pieces.size() - 1;
    }
    // Another draw's numbers, one line per draw, grade by grade.
    void reportOther(const std::string& draw, const std::string& grade, const std::string& number)
    {
        if (!otherSeen_.insert(draw + "\n" + grade + "\n" + number).second)
            return;
        auto& items = others_[draw];
        if (!grade.empty() && !items.empty() && items.back().first == grade)
            items.back().second += " " + number;
        else
            items.emplace_back(grade, number);
    }
    std::vector<std::u32string> prizeLinesOf(const Span& span, const std::vector<bool>& consumed, std::size_t first,
                                              std::size_t nextMark);

    const MappedText& text_;
    std::u32string_view norm_;
    const std::vector<Token>& tokens_;
    const TextLayout& layout_;
    const DrawContext& draw_;
    GradesRead out_;
    std::vector<bool> inSpan_;  // per token
    std::map<int, int> numberColumns_;
    std::map<int, std::vector<std::string>> columnDraws_;
    std::map<int, std::size_t> widths_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> others_;
    std::map<std::string, bool> fromTable_;  // per grade key: where its numbers came from
    std::set<std::string> conflicted_;
    std::set<std::size_t> conflictedReadings_;  // readings left out for two different numbers
    // Per grade key: the numbers a digit off the grade's length, misread or
    // parted, that another naming of the grade gave instead of a number (a
    // second copy mistyped).
    struct Mistyped {
        std::string digits;
        int copy = 0;
        bool anyCopy = false;  // a digit off: contradicts also within its own copy
    };
    std::map<std::string, std::vector<Mistyped>> mistyped_;
    // The copy of the announcement a mark is in: the grades start again from a
    // lower one ("…3等 … 1等") in a text that gives them twice.
    int copy_ = 0;
    std::map<std::string, std::set<int>> takenCopies_;  // per grade key: the copies its numbers came from
    std::set<std::string> otherSeen_;
    std::map<std::string, std::size_t> gradeIndex_;                    // per grade key: its reading
    std::vector<std::map<std::string, std::size_t>> readingNumbers_;  // per reading: its numbers' places
    std::vector<std::set<std::string>> readingPrizes_;                // per reading: its prize lines
};

std::vector<Span> Reader::spans()
{
    std::vector<std::size_t> marks;
    for (std::size_t t = 0; t < tokens_.size(); ++t)
        if (tokens_[t].kind == TokenKind::GradeMark)
            marks.push_back(t);
    std::vector<std::size_t> clauses;
    for (const std::size_t mark : marks)
        clauses.push_back(numberFirstClause(mark));
    // "1等・2等の賞品は…": grades named together in a sentence head nothing;
    // "「455756」が1等、2等は…" ends 1等's clause at the "、".
    std::vector<bool> mention(marks.size(), false);
    for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
        if (clauses[m] != std::u32string_view::npos)
            continue;
        const std::u32string_view between =
            norm_.substr(tokens_[marks[m]].end, tokens_[marks[m + 1]].begin - tokens_[marks[m]].end);
        for (const std::u32string_view joint : {U"・", U"と", U"や", U"及び", U"および", U"、"})
            if (between == joint)
                mention[m] = mention[m + 1] = true;
    }
    std::map<std::size_t, std::size_t> marksPerLine;
    for (const std::size_t mark : marks)
        ++marksPerLine[layout_.lineAt(tokens_[mark].begin)];
    std::vector<Span> out;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const Token& mark = tokens_[marks[m]];
        std::size_t next = m + 1 < marks.size() ? tokens_[marks[m + 1]].begin : norm_.size();
        // The next grade's clause starts before its mark when its numbers come first.
        if (m + 1 < marks.size() && clauses[m + 1] != std::u32string_view::npos)
            next = std::max(mark.end, clauses[m + 1]);
        if (mention[m] || draw_.inExample(mark.begin))
            continue;
        Span span;
        span.mark = marks[m];
        if (clauses[m] != std::u32string_view::npos) {
            span.numberFirst = true;
            span.ranges.push_back({clauses[m], mark.begin});
            out.push_back(std::move(span));
            continue;
        }
        const std::size_t lineIndex = layout_.lineAt(mark.begin);
        const TextLine& line = layout_.lines[lineIndex];
        const TextTable* table = line.table >= 0 ? &layout_.tables[static_cast<std::size_t>(line.table)] : nullptr;
        const std::size_t marksOnLine = marksPerLine[lineIndex];
        if (table && table->gradesAsColumns && static_cast<int>(lineIndex) == table->headerLine) {
            // The grade's column in the rows below its heading.
            const int cell = TextLayout::cellAt(line, mark.begin);
            span.table = true;
            for (std::size_t l = lineIndex + 1; cell >= 0 && l <= table->lastLine; ++l) {
                const TextLine& row = layout_.lines[l];
                if (row.cells.size() != line.cells.size())
                    continue;
                span.ranges.push_back(row.cells[static_cast<std::size_t>(cell)]);
                // A table of the years ("2024年 | 394372 | 1879"): a row of another year.
                std::string other;
                for (std::size_t k = tokenFrom(row.begin); k < tokens_.size() && tokens_[k].begin < row.end; ++k)
                    if (tokens_[k].kind == TokenKind::Year && tokens_[k].value != draw_.drawYear() && other.empty())
                        other = std::to_string(tokens_[k].value) + "年用";
                span.otherOf.push_back(other);
            }
        } else {
            // A table's row, in any column order, runs on over the lines that
            // continue its cells (a prize or a number broken over lines); text
            // runs from the mark. Either ends at the next mark, the exchange
            // period, a page's footer, another draw or an example, or a blank
            // line after the grade's numbers.
            std::size_t start = mark.end;
            if (table && !table->gradesAsColumns && marksOnLine == 1) {
                span.table = true;
                span.rowLine = static_cast<int>(lineIndex);
                start = line.begin;
            }
            // A row with the next grade ends this one where its line starts
            // (the number column may come before the grade's).
            std::size_t end = next;
            if (next < norm_.size()) {
                const TextLine& nextLine = layout_.lines[layout_.lineAt(next)];
                if (nextLine.table >= 0 && nextLine.begin > start)
                    end = nextLine.begin;
                // The sentence that names the next grade is that grade's
                // ("2等は8642。下2けたが17の人は3等"), not this one's.
                // A mail wrapped at a fixed width may break a number over two
                // lines ("1等は455\n756、2等は"): that line end ends no sentence.
                // Digits that a blank parts from the rest of their line
                // ("1️⃣ 1等" of a list) start a line of their own.
                const std::size_t nextMark = tokens_[marks[m + 1]].begin;
                std::size_t nextSentence = nextMark;
                std::size_t wordFrom = nextMark;  // where the line's text after its first digits goes on
                while (nextSentence > start && norm_[nextSentence - 1] != U'。') {
                    if (norm_[nextSentence - 1] == U'\n') {
                        const bool wrapped = wordFrom < nextMark && nextSentence >= 2 &&
                                             isAsciiDigit(norm_[nextSentence]) && isAsciiDigit(norm_[nextSentence - 2]) &&
                                             !isBlank(norm_[wordFrom]);
                        if (!wrapped)
                            break;
                        wordFrom = nextMark;
                    } else if (!isAsciiDigit(norm_[nextSentence - 1])) {
                        wordFrom = nextSentence - 1;
                    }
                    --nextSentence;
                }
                if (nextSentence > start)
                    end = std::min(end, nextSentence);
            }
            auto sentenceFrom = [&](std::size_t pos) {
                while (pos > start && norm_[pos - 1] != U'\n' && norm_[pos - 1] != U'。')
                    --pos;
                return pos;
            };
            // A reader view sets every line apart by a blank one ("3等\n\n05\n\n61"):
            // where the grade's first number was set apart so, a line of
            // numbers alone after a blank one goes on with them.
            // Returns where that line starts, npos when none follows.
            auto numbersAloneFrom = [&](std::size_t pos) {
                while (pos < end && (norm_[pos] == U'\n' || isBlank(norm_[pos])))
                    ++pos;
                const std::size_t from = pos;
                bool digit = false;
                for (; pos < end && norm_[pos] != U'\n'; ++pos) {
                    if (!isAsciiDigit(norm_[pos]) && !isBlank(norm_[pos]) && !isIn(norm_[pos], U"、,・/"))
                        return std::u32string_view::npos;
                    digit = digit || isAsciiDigit(norm_[pos]);
                }
                return digit ? from : std::u32string_view::npos;
            };
            bool setApart = false;
            std::size_t aloneFrom = 0;  // the blank lines before it were looked at once
            std::size_t t = tokenFrom(start);
            std::size_t lastNumber = start;
            bool number = false;
            for (std::size_t pos = start; pos < end; ++pos) {
                for (; t < tokens_.size() && tokens_[t].begin <= pos; ++t) {
                    if (tokens_[t].kind == TokenKind::Number && tokens_[t].begin == pos) {
                        number = true;
                        lastNumber = tokens_[t].end;
                    }
                    // A period ("7月17日まで") is no prize of the grade before it.
                    if (tokens_[t].kind == TokenKind::Date && tokens_[t].begin == pos &&
                        datePartOfPeriod(norm_, tokens_[t])) {
                        end = std::max(sentenceFrom(pos), lastNumber);
                        break;
                    }
                }
                if (pos >= end)
                    break;
                const bool lineStart = pos > 0 && norm_[pos - 1] == U'\n';
                if (pos > start && (lineStart || norm_[pos - 1] == U'。') && draw_.startsOtherPart(pos)) {
                    end = pos;
                    break;
                }
                // "※2 末尾の4けたの番号です。" under the rows: the note of a
                // mark set earlier ("2等 1879 ※2") or one on the numbers'
                // lengths, not more of the grade above it. Another mark starts
                // a list item or an aside of that grade ("(1) 73", "※1 各組共通").
                if (lineStart && number) {
                    std::size_t from = pos;
                    while (from < end && isBlank(norm_[from]))
                        ++from;
                    const std::size_t note = tokenFrom(from);
                    if (note < tokens_.size() && tokens_[note].begin == from && tokens_[note].kind == TokenKind::Footnote) {
                        const std::u32string_view mark(norm_.data() + tokens_[note].begin,
                                                       tokens_[note].end - tokens_[note].begin);
                        std::size_t lineEnd = norm_.find(U'\n', from);
                        if (lineEnd == std::u32string_view::npos)
                            lineEnd = norm_.size();
                        const std::u32string_view noteText = norm_.substr(from, lineEnd - from);
                        if (norm_.substr(0, from).find(mark) != std::u32string_view::npos ||
                            noteText.find(U"けた") != std::u32string_view::npos ||
                            noteText.find(U"桁") != std::u32string_view::npos) {
                            end = pos;
                            break;
                        }
                    }
                }
                if (lineStart && norm_[pos] == U'\n' && !number && !span.table)
                    setApart = true;
                if (lineStart && norm_[pos] == U'\n' && number && pos >= aloneFrom) {
                    aloneFrom = setApart ? numbersAloneFrom(pos) : std::u32string_view::npos;
                    if (aloneFrom == std::u32string_view::npos) {
                        end = pos;
                        break;
                    }
                }
                if (exchangeWordAt(norm_, pos)) {
                    end = std::max(sentenceFrom(pos), lastNumber);
                    break;
                }
                if (pageFurnitureAt(norm_, pos)) {
                    std::size_t lineBegin = pos;
                    while (lineBegin > start && norm_[lineBegin - 1] != U'\n')
                        --lineBegin;
                    end = lineBegin;
                    break;
                }
            }
            span.ranges.push_back({start, std::max(start, end)});
        }
        out.push_back(std::move(span));
    }
    return out;
}

// "「455756」が1等", "下4けた「5037」が2等", "73、44、84が3等": where the
// mark's clause starts when its numbers come before it, tied to it by が or
// は; npos when they do not. A clause ends at "、" or "。", unless the "、"
// only parts the numbers of a list; never back past the grade before.
std::size_t Reader::numberFirstClause(std::size_t mark) const
{
    auto isClauseEnd = [](char32_t c) { return c == U'\n' || c == U'、' || c == U'。'; };
    // An item of the list: a number, perhaps with its label ("下2けた 17").
    auto isNumberItem = [&](std::size_t from, std::size_t to) {
        for (std::size_t t = tokenFrom(from); t < tokens_.size() && tokens_[t].begin < to; ++t)
            if (tokens_[t].kind == TokenKind::Number)
                return true;
        return false;
    };
    // "「123456」が1等なら…", "…は1等ではありません": no statement of the draw;
    // "「455750」は1等に近い": compared with the grade, not its number.
    for (const std::u32string_view word : {U"ではな", U"ではあり", U"じゃな", U"じゃあり", U"でな", U"なら", U"だったら",
                                           U"であれば", U"とは限", U"に近", U"に似", U"より"})
        if (startsWith(norm_, tokens_[mark].end, word))
            return std::u32string_view::npos;
    if (startsWith(norm_, tokens_[mark].end, U"と")) {
        const std::u32string_view after = norm_.substr(tokens_[mark].end, 10);
        for (const std::u32string_view word : {U"違", U"同じ", U"比べ", U"ちが"})
            if (after.substr(0, std::min(after.find_first_of(U"、。\n"), after.size())).find(word) != std::u32string_view::npos)
                return std::u32string_view::npos;
    }
    std::size_t pos = tokens_[mark].begin;
    while (pos > 0 && isBlank(norm_[pos - 1]))
        --pos;
    // "455756：1等", "73 44 84 → 3等": a line that gives the numbers and then
    // their grade, with nothing else on it.
    std::size_t arrow = pos;
    while (arrow > 0 && (isBlank(norm_[arrow - 1]) || isIn(norm_[arrow - 1], U":→⇒…=>-")))
        --arrow;
    bool joint = false;
    for (std::size_t at = arrow; at < pos; ++at)
        joint = joint || !isBlank(norm_[at]);
    const bool arrowed = joint && arrow > 0 && isAsciiDigit(norm_[arrow - 1]);
    if (pos == 0 || (!isIn(norm_[pos - 1], U"がは") && !arrowed))
        return std::u32string_view::npos;
    if (arrowed) {
        // "2026：2等 1037": numbers after the grade on its line are its own,
        // and what comes before is something else (not past the next grade,
        // which keeps the walk linear).
        for (std::size_t t = mark + 1, at = tokens_[mark].end;
             t < tokens_.size() && tokens_[t].kind != TokenKind::GradeMark; ++t) {
            while (at < tokens_[t].begin && norm_[at] != U'\n')
                ++at;
            if (at < tokens_[t].begin)
                break;
            if (tokens_[t].kind == TokenKind::Number)
                return std::u32string_view::npos;
        }
        // Not back past the grade before, which keeps the walk linear.
        std::size_t limit = 0;
        for (std::size_t t = mark; t > 0 && !limit; --t)
            if (tokens_[t - 1].kind == TokenKind::GradeMark)
                limit = tokens_[t - 1].end;
        std::size_t start = arrow;
        while (start > limit && norm_[start - 1] != U'\n')
            --start;
        if (start > 0 && norm_[start - 1] != U'\n')
            return std::u32string_view::npos;
        return wordsBetween(start, arrow) ? std::u32string_view::npos : start;
    }
    std::size_t numberEnd = pos - 1;
    while (numberEnd > 0 && (isBlank(norm_[numberEnd - 1]) || isIn(norm_[numberEnd - 1], U"」』)]番")))
        --numberEnd;
    if (numberEnd == 0 || !isAsciiDigit(norm_[numberEnd - 1]))
        return std::u32string_view::npos;
    const std::size_t after = tokenFrom(numberEnd);
    if (after == 0 || tokens_[after - 1].kind != TokenKind::Number || tokens_[after - 1].end != numberEnd)
        return std::u32string_view::npos;
    // Nothing before the previous grade belongs to this one, which keeps the
    // walk back linear over the text.
    std::size_t limit = 0;
    for (std::size_t t = mark; t > 0; --t) {
        if (tokens_[t - 1].kind == TokenKind::GradeMark) {
            limit = tokens_[t - 1].end;
            break;
        }
    }
    std::size_t start = numberEnd;
    while (start > limit && !isClauseEnd(norm_[start - 1]))
        --start;
    // Only numbers, their labels and words between the clause's start and the mark: no other grade.
    if (start == limit && limit > 0)
        return std::u32string_view::npos;
    while (start > limit && norm_[start - 1] == U'、') {
        std::size_t item = start - 1;
        while (item > limit && !isClauseEnd(norm_[item - 1]))
            --item;
        if ((item == limit && limit > 0) || !isNumberItem(item, start - 1))
            break;
        start = item;
    }
    return start;
}

bool Reader::onlyLengthLabel(const TextRange& cell) const
{
    int labels = 0;
    std::size_t covered = 0;
    for (std::size_t t = tokenFrom(cell.begin); t < tokens_.size() && tokens_[t].begin < cell.end; ++t) {
        if (tokens_[t].kind != TokenKind::LengthHint)
            return false;
        ++labels;
        covered += tokens_[t].end - tokens_[t].begin;
    }
    std::size_t blanks = 0;
    for (std::size_t i = cell.begin; i < cell.end; ++i)
        blanks += isBlank(norm_[i]) ? 1 : 0;
    return labels == 1 && covered + blanks == cell.end - cell.begin;
}

bool Reader::onlyNumbers(const TextRange& cell) const
{
    bool number = false;
    for (std::size_t t = tokenFrom(cell.begin); t < tokens_.size() && tokens_[t].begin < cell.end; ++t) {
        if (tokens_[t].kind != TokenKind::Number)
            return false;
        number = true;
    }
    for (std::size_t i = cell.begin; i < cell.end; ++i)
        if (!isAsciiDigit(norm_[i]) && !isBlank(norm_[i]) && !isIn(norm_[i], U"、/・"))
            return false;
    return number;
}

bool Reader::wordsBetween(std::size_t begin, std::size_t end) const
{
    std::size_t pos = begin;
    for (std::size_t t = tokenFrom(begin); pos < end; ++t) {
        const std::size_t next = t < tokens_.size() ? std::min(tokens_[t].begin, end) : end;
        while (pos < next) {
            bool joint = false;
            // "73, 44 and 84", "73 or 44" of an English summary or a post.
            for (const std::u32string_view word :
                 {U"および", U"及び", U"ならびに", U"並びに", U"そして", U"または", U"か", U"や", U"and", U"or"})
                if (startsWith(norm_, pos, word) && pos + word.size() <= next) {
                    pos += word.size();
                    joint = true;
                    break;
                }
            if (joint)
                continue;
            if (!isBlank(norm_[pos]) && !isIn(norm_[pos], U"\n、,.・/|「」『』()[]番と*-&;"))
                return true;
            ++pos;
        }
        if (pos >= end)
            break;
        const Token& token = tokens_[t];
        if (token.kind != TokenKind::LengthHint && token.kind != TokenKind::Footnote && token.kind != TokenKind::Number)
            return true;
        pos = token.end;
        // "下2けたが「44」": the label's particle.
        if (token.kind == TokenKind::LengthHint && pos < end && isIn(norm_[pos], U"がは:"))
            ++pos;
    }
    return false;
}

bool Reader::saidApart(const Token& number) const
{
    std::size_t pos = number.end;
    while (pos < norm_.size() && (isBlank(norm_[pos]) || isIn(norm_[pos], U"」』\"")))
        ++pos;
    std::size_t end = pos;
    while (end < norm_.size() && !isIn(norm_[end], U"、。\n") && !isAsciiDigit(norm_[end]))
        ++end;
    const std::u32string_view rest = norm_.substr(pos, end - pos);
    // A wish or a doubt, not "84なら当たり" that states the grade's condition
    // nor "84も当せん" that ends the list.
    for (const std::u32string_view word :
         {U"違う", U"違った", U"違いま", U"ちがう", U"ちがった", U"ハズレ", U"はずれ", U"外れ", U"ではな", U"じゃな",
          U"惜し", U"嬉し", U"うれし", U"良かった", U"よかった", U"いいのに", U"ほしい", U"欲しい", U"かと", U"かな",
          U"かも", U"思った", U"思って", U"?"})
        if (rest.find(word) != rest.npos)
            return true;
    return false;
}

const std::vector<std::string>& Reader::columnDraws(int table)
{
    if (const auto found = columnDraws_.find(table); found != columnDraws_.end())
        return found->second;
    std::vector<std::string>& draws = columnDraws_[table];
    const TextTable& t = layout_.tables[static_cast<std::size_t>(table)];
    if (t.headerLine < 0 || t.gradesAsColumns)
        return draws;
    const TextLine& header = layout_.lines[static_cast<std::size_t>(t.headerLine)];
    for (const TextRange& cell : header.cells) {
        std::string other = DrawContext::earlierDraw(norm_.substr(cell.begin, cell.end - cell.begin));
        for (std::size_t k = tokenFrom(cell.begin); k < tokens_.size() && tokens_[k].begin < cell.end && other.empty(); ++k)
            if (tokens_[k].kind == TokenKind::Year && tokens_[k].value != draw_.drawYear())
                other = std::to_string(tokens_[k].value) + "年用";
        draws.push_back(other);
    }
    return draws;
}

// A table without a header naming its columns: the number column is the one
// whose cells have the lengths of their rows' grades.
int Reader::tableNumberColumn(int table)
{
    if (const auto found = numberColumns_.find(table); found != numberColumns_.end())
        return found->second;
    const TextTable& t = layout_.tables[static_cast<std::size_t>(table)];
    const std::vector<std::string>& draws = columnDraws(table);
    std::map<int, int> fits;
    for (std::size_t l = t.firstLine; l <= t.lastLine; ++l) {
        const TextLine& line = layout_.lines[l];
        int grade = -1;
        int markCell = -1;
        for (std::size_t k = tokenFrom(line.begin); k < tokens_.size() && tokens_[k].begin < line.end; ++k) {
            if (tokens_[k].kind == TokenKind::GradeMark) {
                grade = tokens_[k].value;
                markCell = TextLayout::cellAt(line, tokens_[k].begin);
            }
        }
        if (grade < 0)
            continue;
        const std::vector<std::size_t> usual = usualLengths(grade, draw_.drawYear());
        for (std::size_t k = tokenFrom(line.begin); k < tokens_.size() && tokens_[k].begin < line.end; ++k) {
            const int cell = TextLayout::cellAt(line, tokens_[k].begin);
            if (cell >= 0 && static_cast<std::size_t>(cell) < draws.size() && !draws[static_cast<std::size_t>(cell)].empty())
                continue;
            if (tokens_[k].kind == TokenKind::LengthHint && cell != markCell)
                fits[cell] += 2;
            if (tokens_[k].kind == TokenKind::Number && cell != markCell &&
                std::find(usual.begin(), usual.end(), tokens_[k].digits.size()) != usual.end())
                ++fits[cell];
        }
    }
    // Two columns that fit as well ("1等 | 176357 | 455756" under two years
    // the header does not name): which is this draw's cannot be told.
    int best = -1;
    bool tied = false;
    for (const auto& [cell, count] : fits) {
        if (count <= 1)
            continue;
        if (best >= 0 && count == fits[best])
            tied = true;
        if (best < 0 || count > fits[best]) {
            best = cell;
            tied = false;
        }
    }
    if (tied)
        best = -1;
    numberColumns_[table] = best;
    return best;
}

// The cell count of most rows of a table: a column index means the same only in them.
std::size_t Reader::usualWidth(int table)
{
    if (const auto found = widths_.find(table); found != widths_.end())
        return found->second;
    const TextTable& t = layout_.tables[static_cast<std::size_t>(table)];
    std::map<std::size_t, int> counts;
    for (std::size_t l = t.firstLine; l <= t.lastLine; ++l)
        ++counts[layout_.lines[l].cells.size()];
    std::size_t width = 0;
    for (const auto& [cells, count] : counts)
        if (width == 0 || count > counts[width])
            width = cells;
    widths_[table] = width;
    return width;
}

// Figures parted by commas, hyphens or points and nothing else ("455,756",
// "50-37", "455.756").
bool partedFigures(std::u32string_view norm, const Token& token)
{
    const std::u32string_view text = norm.substr(token.begin, token.end - token.begin);
    return text.find_first_of(U",-.") != text.npos &&
           std::all_of(text.begin(), text.end(), [](char32_t c) { return isAsciiDigit(c) || isIn(c, U",-."); });
}

std::vector<std::size_t> lengthsFor(int grade, int year)
{
    return usualLengths(grade, year);
}

void Reader::readSpan(const Span& span, bool& listing)
{
    const Token& mark = tokens_[span.mark];
    const std::string label = toUtf8(mark.label);
    const std::string other = draw_.otherDraw(mark.begin);

    // The span's tokens, sorted out.
    struct Candidate {
        std::size_t token;
        int hint;  // the length label that checks it, 0 when none
    };
    std::vector<Candidate> candidates;
    std::vector<std::size_t> parted;  // "455,756", "455-756": a number or a count, a code
    std::vector<std::size_t> misread;  // "45S756", "5O37": digits a text recognition mixed with letters
    std::vector<int> hints;  // the length labels that may check the numbers before them
    bool hintApart = false;
    std::size_t numberEnd = norm_.size();  // the end of the span's last number so far
    std::size_t apartFrom = norm_.size();  // where the search for words after it goes on
    bool apartSoFar = false;  // words found between it and apartFrom
    bool group = false;
    std::size_t first = norm_.size(), last = 0;
    std::vector<std::size_t> spanTokens;
    for (const TextRange& range : span.ranges) {
        first = std::min(first, range.begin);
        last = std::max(last, range.end);
        for (std::size_t t = tokenFrom(range.begin); t < tokens_.size() && tokens_[t].begin < range.end; ++t)
            if (t != span.mark && !inSpan_[t])
                spanTokens.push_back(t);
    }
    const TextLine* row = span.rowLine >= 0 ? &layout_.lines[static_cast<std::size_t>(span.rowLine)] : nullptr;
    const TextTable* table = row ? &layout_.tables[static_cast<std::size_t>(row->table)] : nullptr;
    int numberColumn = -1;
    std::vector<ColumnRole> roles;
    std::vector<std::string> otherColumns;  // per cell of the row, as its header names it
    // A PDF copy may split the number column into more cells than its header
    // has ("下6けた | 455756", "73 | 44 | 84"): the cells after it that hold
    // nothing but numbers belong to it, no more of them than the row has
    // cells beyond the header's named ones, so that a count column after them
    // stays out. Without a header, only the cell right after a length label.
    std::size_t extraCells = 0;
    if (table) {
        const TextLine& header =
            table->headerLine >= 0 ? layout_.lines[static_cast<std::size_t>(table->headerLine)] : *row;
        // A column of another year's numbers ("前年の番号", "2025年") is never this draw's.
        const std::vector<std::string>& draws = columnDraws(row->table);
        // The last column the header names for numbers, of this draw.
        auto numbersOf = [&](const std::vector<ColumnRole>& columns) {
            int found = -1;
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (columns[c] == ColumnRole::Number && (c >= draws.size() || draws[c].empty()))
                    found = static_cast<int>(c);
            return found;
        };
        if (table->headerLine >= 0 && header.cells.size() == row->cells.size()) {
            roles = table->columns;
            otherColumns = draws;
        }
        numberColumn = numbersOf(roles);
        if (table->headerLine >= 0) {
            std::size_t named = 0;
            for (const TextRange& cell : header.cells)
                named += cell.end > cell.begin ? 1 : 0;
            extraCells = row->cells.size() > named ? row->cells.size() - named : 0;
            if (numberColumn < 0 && row->cells.size() > header.cells.size())
                numberColumn = numbersOf(table->columns);
        }
        if (numberColumn < 0 && row->cells.size() == usualWidth(row->table)) {
            numberColumn = tableNumberColumn(row->table);
            extraCells = 1;
        }
    }
    const int markCell = row ? TextLayout::cellAt(*row, mark.begin) : -1;
    int numbersFrom = numberColumn, numbersTo = numberColumn;
    if (row && numberColumn >= 0 && static_cast<std::size_t>(numberColumn) < row->cells.size()) {
        const bool label = onlyLengthLabel(row->cells[static_cast<std::size_t>(numberColumn)]);
        if (label || table->headerLine >= 0) {
            numbersFrom = label ? numberColumn + 1 : numberColumn;
            numbersTo = numberColumn;
            while (static_cast<std::size_t>(numbersTo + 1) < row->cells.size() &&
                   static_cast<std::size_t>(numbersTo - numberColumn) < extraCells &&
                   onlyNumbers(row->cells[static_cast<std::size_t>(numbersTo + 1)]))
                ++numbersTo;
        }
    }
    const auto inNumberColumn = [&](int cell) {
        return cell == numberColumn || (cell >= numbersFrom && cell <= numbersTo);
    };
    int currentHint = 0;
    for (const std::size_t t : spanTokens) {
        inSpan_[t] = true;
        const Token& token = tokens_[t];
        const bool onRow = row && token.begin < row->end;
        const int cell = onRow ? TextLayout::cellAt(*row, token.begin) : -1;
        // "455756 ← 去年と同じ下2桁56": a label that words part from the
        // numbers before it labels only the number after it.
        if (token.kind == TokenKind::Number && hintApart && !hints.empty())
            hints.pop_back();
        hintApart = false;
        switch (token.kind) {
        case TokenKind::LengthHint:
            hints.push_back(token.value);
            currentHint = token.value;
            // Scanned on from the label before, so a run of labels stays linear.
            apartSoFar = apartSoFar || numberEnd == norm_.size() || wordsBetween(apartFrom, token.begin);
            apartFrom = token.begin;
            hintApart = apartSoFar;
            break;
        case TokenKind::Group:
            group = true;
            break;
        case TokenKind::Number:
            numberEnd = token.end;
            apartFrom = token.end;
            apartSoFar = false;
            if (onRow && cell >= 0 && static_cast<std::size_t>(cell) < otherColumns.size() &&
                !otherColumns[static_cast<std::size_t>(cell)].empty()) {
                const std::string& column = otherColumns[static_cast<std::size_t>(cell)];
                refuse(token.begin, token.end, column + "の番号は取り込みません");
                if (token.digits.size() >= 2 && token.digits.size() <= kMaxNumberLength)
                    reportOther(column, label, toUtf8(token.digits));
            } else if (onRow && cell >= 0 && static_cast<std::size_t>(cell) < roles.size() && roles[static_cast<std::size_t>(cell)] == ColumnRole::Count)
                refuse(token.begin, token.end, "本数の列の数字です");
            else if (onRow && numberColumn >= 0 && !inNumberColumn(cell) && cell != markCell)
                refuse(token.begin, token.end, "当せん番号の列の数字ではありません");
            else
                candidates.push_back({t, currentHint});
            break;
        case TokenKind::Quantity:
            refuse(token.begin, token.end, "数量や本数です");
            if (partedFigures(norm_, token))
                parted.push_back(t);
            break;
        case TokenKind::Date:
            refuse(token.begin, token.end, "日付です");
            break;
        case TokenKind::Year:
            refuse(token.begin, token.end, "年です");
            break;
        case TokenKind::Footnote:
            refuse(token.begin, token.end, "注の印です");
            break;
        case TokenKind::Code:
            refuse(token.begin, token.end, "番号ではない記号の一部です");
            if (partedFigures(norm_, token))
                parted.push_back(t);
            if (misreadFigures(norm_.substr(token.begin, token.end - token.begin)))
                misread.push_back(t);
            break;
        default:
            break;
        }
    }
    // "うちは3等 19 でした", "3等当たった！下2桁 19": the writer's own card,
    // not the draw's number.
    std::size_t before = mark.begin;
    while (before > 0 && isBlank(norm_[before - 1]))
        --before;
    std::size_t after = mark.end;
    while (after < norm_.size() && (isBlank(norm_[after]) || norm_[after] == U'が'))
        ++after;
    bool won = false;
    for (const std::u32string_view word : {U"当たった", U"当たりました", U"当たってた", U"当選した", U"当選しました"})
        won = won || startsWith(norm_, after, word);
    for (const std::u32string_view owner : {U"うちは", U"うちも", U"うちの", U"私は", U"私も", U"私の", U"わたしは",
                                            U"僕は", U"俺は", U"自分は", U"我が家は", U"うちでは", U""}) {
        if (candidates.empty() || (owner.empty() && !won) || before < owner.size() ||
            norm_.substr(before - owner.size(), owner.size()) != owner)
            continue;
        // "そのうちの1等は": among the draw's prizes, no one's card.
        const std::size_t start = before - owner.size();
        if (owner.starts_with(U"うち") && start > 0 && norm_[start - 1] >= U'\u3041' && norm_[start - 1] <= U'\u309F')
            continue;
        std::vector<std::string> written;
        for (const Candidate& candidate : candidates) {
            const Token& token = tokens_[candidate.token];
            refuse(token.begin, token.end, "書いた人のはがきの番号です");
            written.push_back(writtenText(text_, token.begin, token.end));
        }
        out_.problems.push_back(label + "の「" + joined(written, "」「") +
                                "」は書いた人のはがきの番号と読めるため読み取りませんでした。");
        return;
    }
    // A label after the number ("455756（下6桁）") checks the numbers before it.
    for (Candidate& candidate : candidates)
        if (candidate.hint == 0 && !hints.empty())
            candidate.hint = hints.front();

    // "特別賞：なし", "特別賞 -": the draw has no such grade.
    bool none = false, pictured = false;
    if (candidates.empty() && !span.ranges.empty()) {
        // A table's row from its mark on ("| 特別賞 | なし |").
        const std::size_t from = row ? std::max(mark.end, span.ranges.front().begin) : span.ranges.front().begin;
        std::u32string_view rest = norm_.substr(from, last > from ? last - from : 0);
        while (!rest.empty() && (isBlank(rest.front()) || isIn(rest.front(), U"\n:はが]|")))
            rest.remove_prefix(1);
        none = rest.starts_with(U"なし") || rest.starts_with(U"無し") || rest.starts_with(U"該当なし") ||
               rest.starts_with(U"-");
        // "1等 画像参照", "2等 [画像]": the number is in a picture the text lost.
        pictured = rest.find(U"画像") != std::u32string_view::npos;
    }
    // Grades named before the first one with a number ("今年の1等の賞品は…")
    // are the introduction, not the list.
    if (!listing && candidates.empty() && !isLineStart(norm_, mark.begin) && !none)
        return;
    listing = listing || !candidates.empty();

    // Another draw's numbers, an example's, a group's: reported, not taken.
    std::vector<Candidate> own;
    std::vector<TextRange> otherParts;
    for (const Candidate& candidate : candidates) {
        const Token& token = tokens_[candidate.token];
        const std::string digits = toUtf8(token.digits);
        std::string elsewhere = other.empty() ? draw_.otherDraw(token.begin) : other;
        for (std::size_t r = 0; elsewhere.empty() && r < span.otherOf.size(); ++r)
            if (token.begin >= span.ranges[r].begin && token.begin < span.ranges[r].end)
                elsewhere = span.otherOf[r];
        if (elsewhere.empty() && draw_.inExample(token.begin))
            elsewhere = "例";
        // "1等：2025年 176357 → 2026年 455756": the number of the year just before it.
        if (elsewhere.empty() && candidate.token > 0 && tokens_[candidate.token - 1].kind == TokenKind::Year &&
            tokens_[candidate.token - 1].value > 0 && tokens_[candidate.token - 1].value != draw_.drawYear()) {
            const Token& year = tokens_[candidate.token - 1];
            const std::u32string_view gap = norm_.substr(year.end, token.begin - year.end);
            if (std::all_of(gap.begin(), gap.end(), [](char32_t c) { return isBlank(c) || isIn(c, U":は「(["); }))
                elsewhere = std::to_string(year.value) + "年用";
        }
        if (!elsewhere.empty()) {
            refuse(token.begin, token.end, elsewhere + "の番号は取り込みません");
            reportOther(elsewhere, elsewhere == "例" ? "" : label, digits);
            // "（昨年 176357）": the words that name the other draw are no prize either.
            if (const std::size_t from = draw_.otherDrawFrom(token.begin); from != std::u32string_view::npos)
                otherParts.push_back({from, token.end});
        } else {
            own.push_back(candidate);
        }
    }
    if (!other.empty())
        return;
    if (!misread.empty()) {
        std::vector<std::string> written;
        for (const std::size_t t : misread)
            written.push_back(writtenText(text_, tokens_[t].begin, tokens_[t].end));
        out_.problems.push_back(label + "の「" + joined(written, "」「") +
                                "」は数字に文字が混じっているため読み取りませんでした。");
    }
    // 特等 (2020's, also written 特賞) wins only with its group, whether or not
    // the text names the group: a set without groups cannot hold it.
    group = group || label == "特等" || label == "特賞";
    // Once the grade has its numbers, a number that words part from them
    // ("3等は73、44、84。私のは45だった") is talk about them, not one more; a
    // table's cells and a clause before the grade are tied otherwise.
    // Below a table's row, only the text on a number's own line counts: a
    // line of the table continues the row's cells.
    std::size_t talkCut = norm_.size();
    if (!span.numberFirst && !group && (!span.table || row)) {
        // A grade's one number that a doubt follows right after it ("1等
        // 123456(かも)", "123456?") is as much talk as a later one would be;
        // words after a blank may speak of something else ("455756 当たった人いるかな").
        std::size_t firstTalk = 1;
        if (own.size() == 1 && !span.table) {
            std::size_t at = tokens_[own.front().token].end;
            while (at < norm_.size() && isIn(norm_[at], U"」』\"'"))
                ++at;
            if (at < norm_.size() && norm_[at] == U'(')
                ++at;
            for (const std::u32string_view doubt : {U"かも", U"かな", U"たぶん", U"多分", U"らしい", U"はず", U"?", U"違", U"ちが"})
                firstTalk = startsWith(norm_, at, doubt) ? 0 : firstTalk;
        }
        for (std::size_t k = firstTalk; k < own.size(); ++k) {
            const Token& previous = tokens_[own[k > 0 ? k - 1 : 0].token];
            const Token& token = tokens_[own[k].token];
            std::size_t from = k > 0 ? previous.end : token.begin;
            if (span.table) {
                const TextLine& line = layout_.lines[layout_.lineAt(token.begin)];
                if (token.begin < row->end || line.table == row->table)
                    continue;
                from = previous.end > line.begin ? previous.end : line.begin;
            }
            if (k > 0 && !wordsBetween(from, token.begin) && !saidApart(token))
                continue;
            std::vector<std::string> talk;
            for (std::size_t r = k; r < own.size(); ++r) {
                const Token& later = tokens_[own[r].token];
                refuse(later.begin, later.end, label + "の番号の後の文にある数字です");
                talk.push_back(writtenText(text_, later.begin, later.end));
            }
            if (k == 0)
                out_.problems.push_back(label + "の「" + talk.front() + "」は当選番号と言い切られていないため読み取りませんでした。");
            else
                out_.problems.push_back(label + "の番号に続く文の「" + joined(talk, "」「") + "」は" + label +
                                        "の番号とは書かれていないため読み取りませんでした。");
            // The talk's sentence, but not back past the numbers before it.
            talkCut = token.begin;
            while (talkCut > std::max(from, previous.end) && norm_[talkCut - 1] != U'\n' && norm_[talkCut - 1] != U'。')
                --talkCut;
            own.resize(k);
            break;
        }
    }

    // The length: the text's label, else the grade's usual lengths as its
    // numbers agree, else the one length most of its numbers have.
    const std::vector<std::size_t> usual = mark.value > 0 ? lengthsFor(mark.value, draw_.drawYear()) : std::vector<std::size_t>{};
    // A length the grade has had in a year the text does not name says which year it assumed.
    const std::string assumedYear = draw_.yearFromText() || usual.empty() || draw_.drawYear() <= 0
                                        ? std::string()
                                        : "（" + std::to_string(draw_.drawYear()) + "年用として読みました）";
    // Since 2014 each grade has had one length: a label of another length
    // heads the next grade's numbers ("2等 8642 下2けた 17…が3等").
    if (draw_.drawYear() >= 2014 && usual.size() == 1) {
        std::vector<std::string> strays;
        int strayHint = 0;
        std::erase_if(own, [&](const Candidate& candidate) {
            if (candidate.hint <= 0 || static_cast<std::size_t>(candidate.hint) == usual.front())
                return false;
            const Token& token = tokens_[candidate.token];
            refuse(token.begin, token.end, label + "の番号のけた数ではありません");
            strays.push_back(toUtf8(token.digits));
            strayHint = candidate.hint;
            return true;
        });
        if (!strays.empty())
            out_.problems.push_back(label + "の「" + joined(strays, "」「") + "」は下" + std::to_string(strayHint) +
                                    "けたとされていて" + label + "のけた数（" + lengthText(usual.front()) +
                                    "）と違うため読み取りませんでした" + assumedYear + "。");
    }
    std::map<std::size_t, int> lengthCount;
    for (const Candidate& candidate : own)
        if (tokens_[candidate.token].digits.size() >= 2)
            ++lengthCount[tokens_[candidate.token].digits.size()];
    std::size_t fallback = 0;
    if (group) {
        // Only for the report: a group-bound number is a whole postcard number.
        fallback = kMaxNumberLength;
    } else if (!usual.empty()) {
        fallback = usual.front();
        for (const std::size_t length : usual)
            if (lengthCount[length] > lengthCount[fallback])
                fallback = length;
    } else {
        int most = 0;
        for (const auto& [length, count] : lengthCount) {
            if (count > most) {
                most = count;
                fallback = length;
            } else if (count == most) {
                fallback = 0;
            }
        }
        if (fallback > kMaxNumberLength)
            fallback = 0;
    }

    // Pieces next to each other with only blanks between ("455 756", a cell
    // broken over two lines) are one number when they add up to the length.
    std::vector<std::string> numbers;
    std::vector<std::vector<std::size_t>> numberPieces;
    std::map<std::string, std::size_t> numberIndex;
    std::vector<std::string> groupNumbers;
    auto take = [&](std::size_t from, std::size_t to) {  // candidates [from, to)
        std::string digits;
        std::vector<std::size_t> pieces;
        for (std::size_t k = from; k < to; ++k) {
            const Token& token = tokens_[own[k].token];
            digits += toUtf8(token.digits);
            pieces.push_back(refuse(token.begin, token.end, group ? "組と合わせて当たる番号です" : ""));
        }
        if (group) {
            if (std::find(groupNumbers.begin(), groupNumbers.end(), digits) == groupNumbers.end())
                groupNumbers.push_back(digits);
            return;
        }
        const auto [found, fresh] = numberIndex.emplace(digits, numbers.size());
        if (fresh) {
            numbers.push_back(digits);
            numberPieces.push_back(pieces);
        } else {
            auto& existing = numberPieces[found->second];
            existing.insert(existing.end(), pieces.begin(), pieces.end());
        }
    };
    bool leftOut = !misread.empty();  // a number of the grade was refused and reported
    std::vector<Mistyped> mistypedHere;  // refused numbers a digit off the grade's length, or misread or parted
    auto reject = [&](std::size_t from, std::size_t to, std::size_t length) {
        leftOut = leftOut || !group;
        if (!group && length > 0) {
            std::string digits;
            for (std::size_t k = from; k < to; ++k)
                digits += toUtf8(tokens_[own[k].token].digits);
            if (digits.size() + 1 == length || digits.size() == length + 1)
                mistypedHere.push_back({digits, copy_, true});
        }
        if (group) {
            // The group's own figures ("*1組", "下1けたが1") are no number to report.
            for (std::size_t k = from; k < to; ++k)
                refuse(tokens_[own[k].token].begin, tokens_[own[k].token].end, "組と合わせて当たる番号です");
            return;
        }
        const Token& a = tokens_[own[from].token];
        const Token& b = tokens_[own[to - 1].token];
        const std::string written = writtenText(text_, a.begin, b.end);
        std::size_t digits = 0;
        for (std::size_t k = from; k < to; ++k)
            digits += tokens_[own[k].token].digits.size();
        std::string reason;
        if (digits > kMaxNumberLength && to - from == 1)
            reason = label + "の「" + written + "」は当選番号としては長すぎるため読み取りませんでした。";
        else if (length == 0)
            reason = label + "の「" + written + "」はけた数がわからないため読み取りませんでした。";
        else if (to - from > 1)
            reason = label + "の「" + written + "」はつなげても" + lengthText(length) + "にならないため読み取りませんでした" +
                     (own[from].hint > 0 ? "" : assumedYear) + "。";
        else
            reason = label + "の「" + written + "」は" + lengthText(length) + "ではないため読み取りませんでした" +
                     (own[from].hint > 0 ? "" : assumedYear) + "。";
        for (std::size_t k = from; k < to; ++k)
            refuse(tokens_[own[k].token].begin, tokens_[own[k].token].end, reason);
        out_.problems.push_back(reason);
    };
    auto adjacent = [&](std::size_t k) {
        const std::u32string_view gap =
            norm_.substr(tokens_[own[k].token].end, tokens_[own[k + 1].token].begin - tokens_[own[k].token].end);
        // Digits a cell each ("1等<TAB>4<TAB>5<TAB>5...", a sheet's copy) are spaced too.
        const bool digitCells = tokens_[own[k].token].digits.size() == 1 && tokens_[own[k + 1].token].digits.size() == 1;
        std::size_t lineEnds = 0;
        bool blank = true;
        for (const char32_t c : gap) {
            if (c == U'\n')
                ++lineEnds;
            else if (c != U' ' && !(c == U'\t' && digitCells))
                blank = false;
        }
        if (blank && !gap.empty() && lineEnds <= 1)
            return true;
        // A table's cell broken over lines: the row's last piece and the
        // first on the line below it.
        return row && lineEnds == 1 && tokens_[own[k].token].begin < row->end &&
               tokens_[own[k + 1].token].begin > row->end;
    };
    for (std::size_t k = 0; k < own.size();) {
        std::size_t runEnd = k + 1;
        while (runEnd < own.size() && adjacent(runEnd - 1) && own[runEnd].hint == own[k].hint)
            ++runEnd;
        // A group-bound grade's one-digit label is the group's ("組番号の下1けた").
        const std::size_t length = own[k].hint > (group ? 1 : 0) ? static_cast<std::size_t>(own[k].hint) : fallback;
        struct Part {
            std::size_t from, to;
            bool taken;
        };
        std::vector<Part> parts;
        std::size_t from = k, sum = 0, firstShort = runEnd, shortCount = 0;
        bool shortLeft = false;  // a piece too short that no neighbour makes whole
        for (std::size_t i = k; i < runEnd; ++i) {
            const std::size_t size = tokens_[own[i].token].digits.size();
            if (length == 0 || size >= length) {
                if (from < i) {
                    parts.push_back({from, i, false});
                    shortLeft = true;
                }
                parts.push_back({i, i + 1, length > 0 && size == length});
                from = i + 1;
                sum = 0;
                continue;
            }
            firstShort = std::min(firstShort, i);
            ++shortCount;
            sum += size;
            if (sum == length) {
                parts.push_back({from, i + 1, true});
                from = i + 1;
                sum = 0;
            } else if (sum > length) {
                parts.push_back({from, i + 1, false});
                shortLeft = true;
                from = i + 1;
                sum = 0;
            }
        }
        if (from < runEnd) {
            parts.push_back({from, runEnd, false});
            shortLeft = true;
        }
        // Short pieces that do not add up ("7 34 4 84", an OCR's stray blanks)
        // put every number from the first short one on in doubt: "34" may be
        // the end of one number and the start of the next. One short piece
        // among whole ones ("71632 5654 20161") is a number of its own.
        bool doubtful = false;
        for (const Part& part : parts)
            doubtful = doubtful || (shortLeft && shortCount >= 2 && part.taken && part.to > firstShort);
        for (const Part& part : parts) {
            if (doubtful && part.to > firstShort)
                break;
            if (part.taken)
                take(part.from, part.to);
            else
                reject(part.from, part.to, length);
        }
        if (doubtful) {
            const std::string written =
                writtenText(text_, tokens_[own[firstShort].token].begin, tokens_[own[runEnd - 1].token].end);
            const std::string reason = label + "の「" + written + "」は数字の区切り方がはっきりしないため読み取りませんでした。";
            for (std::size_t i = firstShort; i < runEnd; ++i)
                refuse(tokens_[own[i].token].begin, tokens_[own[i].token].end, reason);
            out_.problems.push_back(reason);
            leftOut = true;
        }
        k = runEnd;
    }
    if (group)
        out_.problems.push_back(groupNumbers.empty() ? label + "は組と合わせて当たる番号のため取り込みません"
                                                     : label + "の番号は組と合わせて当たるため取り込みません: " +
                                                           joined(groupNumbers));

    // The prize: what is left of the span.
    std::vector<bool> consumed(last > first ? last - first : 0, false);
    auto consume = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = std::max(from, first); i < to && i < last; ++i)
            consumed[i - first] = true;
    };
    consume(mark.begin, mark.end);
    consume(talkCut, last);
    for (const TextRange& part : otherParts)
        consume(part.begin, part.end);
    for (const std::size_t t : misread)
        consume(tokens_[t].begin, tokens_[t].end);
    for (const std::size_t t : spanTokens)
        if (tokens_[t].kind == TokenKind::Number ||
            tokens_[t].kind == TokenKind::LengthHint || tokens_[t].kind == TokenKind::Footnote ||
            tokens_[t].kind == TokenKind::Group || tokens_[t].kind == TokenKind::Section)
            consume(tokens_[t].begin, tokens_[t].end);
    // "100万本に1本", "750本": counts, no prize text.
    for (const std::size_t t : spanTokens) {
        const Token& token = tokens_[t];
        if (token.kind != TokenKind::Quantity || norm_[token.end - 1] != U'本')
            continue;
        std::size_t from = token.begin;
        while (from > first && (isAsciiDigit(norm_[from - 1]) || isIn(norm_[from - 1], U",万千億約各計")))
            --from;
        consume(from, token.end + (startsWith(norm_, token.end, U"に") ? 1 : 0));
    }
    // "(1,087本)", "(100万本に1本)", "(下6けた)": no prize text.
    for (std::size_t pos = first; pos < last; ++pos) {
        if (norm_[pos] != U'(')
            continue;
        std::size_t close = pos + 1;
        while (close < last && close - pos < 40 && norm_[close] != U')' && norm_[close] != U'\n')
            ++close;
        if (close >= last || norm_[close] != U')')
            continue;
        const std::u32string_view content = norm_.substr(pos + 1, close - pos - 1);
        bool hint = false, digit = false;
        for (std::size_t i = pos + 1; i < close; ++i) {
            hint = hint || (first + consumed.size() > i && consumed[i - first] && !isAsciiDigit(norm_[i]));
            digit = digit || isAsciiDigit(norm_[i]);
        }
        const bool count = digit && (content.find(U'本') != std::u32string_view::npos ||
                                     content.find(U'枚') != std::u32string_view::npos);
        if (count || content.find(U"けた") != std::u32string_view::npos ||
            content.find(U"桁") != std::u32string_view::npos || content.find(U"ケタ") != std::u32string_view::npos)
            consume(pos, close + 1);
        pos = close;
    }
    if (row) {
        // A count column and the header's other columns hold no prize.
        for (std::size_t c = 0; c < row->cells.size() && c < roles.size(); ++c)
            if (roles[c] == ColumnRole::Count)
                consume(row->cells[c].begin, row->cells[c].end);
    }
    const std::size_t nextMark = [&] {
        for (std::size_t t = span.mark + 1; t < tokens_.size(); ++t)
            if (tokens_[t].kind == TokenKind::GradeMark)
                return tokens_[t].begin;
        return norm_.size();
    }();
    // A clause that gives the numbers before the grade names no prize; a
    // prize cut from a sentence is kept only when every piece of it is whole.
    std::vector<std::string> prizes;
    // A grade a clause ends in without numbers ("「999999」が1等なら嬉しい")
    // is spoken of, not announced.
    const bool mentioned = candidates.empty() && before > 0 && isIn(norm_[before - 1], U"がは");
    if (!span.numberFirst && !mentioned) {
        const std::vector<std::u32string> lines = prizeLinesOf(span, consumed, first, nextMark);
        bool prose = false;
        if (!span.table && !span.ranges.empty()) {
            const TextRange& range = span.ranges.front();
            const std::u32string_view text = norm_.substr(range.begin, range.end - range.begin);
            prose = text.find_first_of(U"、。") != std::u32string_view::npos || text.starts_with(U"は") ||
                    text.starts_with(U"が") || text.starts_with(U"の");
        }
        if (!prose || std::none_of(lines.begin(), lines.end(), [](const std::u32string& line) { return isProseFragment(line); }))
            for (const std::u32string& line : lines)
                prizes.push_back(toUtf8(line));
    }

    // The same grade named again adds to it; different numbers for it are
    // reported and none is taken.
    const std::string key = mark.value > 0 ? std::to_string(mark.value) : label;
    const auto [known, added] = gradeIndex_.emplace(key, out_.grades.size());
    if (added) {
        GradeReading fresh;
        fresh.grade = mark.value;
        fresh.label = label;
        out_.grades.push_back(std::move(fresh));
        readingNumbers_.emplace_back();
        readingPrizes_.emplace_back();
    }
    const std::size_t index = known->second;
    GradeReading* reading = &out_.grades[index];
    std::map<std::string, std::size_t>& readingIndex = readingNumbers_[index];
    reading->none = reading->none || none;
    reading->pictured = reading->pictured || pictured;
    reading->leftOut = reading->leftOut || leftOut;
    // A copy's number of the grade's length that was refused only for a
    // letter read for a digit ("6O8721") or a separator ("608-721"); within
    // one copy such a line is only left out ("1等 l23456" above "1等 455756").
    if (!group && fallback > 0) {
        for (const std::vector<std::size_t>* refusedHere : {&misread, &parted})
            for (const std::size_t t : *refusedHere) {
                std::string digits;
                for (std::size_t pos = tokens_[t].begin; pos < tokens_[t].end; ++pos) {
                    const char32_t c = norm_[pos];
                    const std::size_t letter = std::u32string_view(U"OoDQIlSBZG").find(c);
                    if (isAsciiDigit(c) || letter != std::u32string_view::npos)
                        digits += isAsciiDigit(c) ? static_cast<char>(c) : "0000115826"[letter];
                }
                if (digits.size() == fallback)
                    mistypedHere.push_back({digits, copy_, false});
            }
    }
    if (numbers.empty())
        mistyped_[key].insert(mistyped_[key].end(), mistypedHere.begin(), mistypedHere.end());
    // A grade named again with the same prize (a page that repeats itself) adds nothing.
    std::set<std::string>& seenPrizes = readingPrizes_[index];
    if (!std::all_of(prizes.begin(), prizes.end(), [&](const std::string& line) { return seenPrizes.count(line); })) {
        reading->prizeLines.insert(reading->prizeLines.end(), prizes.begin(), prizes.end());
        seenPrizes.insert(prizes.begin(), prizes.end());
    }
    if (numbers.empty()) {
        if (candidates.empty() && !parted.empty() && reading->numbers.empty() && !reading->refused) {
            std::vector<std::string> written;
            for (const std::size_t t : parted)
                written.push_back(writtenText(text_, tokens_[t].begin, tokens_[t].end));
            out_.problems.push_back(label + "の「" + joined(written, "」「") +
                                    "」は区切りの入った数字で、当選番号とは限らないため読み取りませんでした。");
        }
        reading->refused = reading->refused ||
                           ((!candidates.empty() || group || !parted.empty() || !misread.empty()) && reading->numbers.empty());
        return;
    }
    auto within = [](const std::vector<std::string>& a, const std::map<std::string, std::size_t>& b) {
        return std::all_of(a.begin(), a.end(), [&](const std::string& n) { return b.count(n) > 0; });
    };
    const auto conflictReason = label + "に二つの番号があるため読み取りませんでした";
    if (conflicted_.count(key)) {
        for (const auto& pieces : numberPieces)
            for (const std::size_t piece : pieces)
                out_.pieces[piece].reason = conflictReason;
        return;
    }
    if (!reading->numbers.empty() && !within(numbers, readingIndex) && !within(reading->numbers, numberIndex)) {
        out_.problems.push_back(label + "に二つの番号: " + (fromTable_[key] ? "表の " : "本文の ") +
                                joined(reading->numbers, " ") + " と" + (span.table ? "表の " : "本文の ") +
                                joined(numbers, " "));
        for (auto* list : {&reading->numberPieces, &numberPieces})
            for (const auto& pieces : *list)
                for (const std::size_t piece : pieces) {
                    out_.pieces[piece].reason = conflictReason;
                    out_.pieces[piece].reading = -1;
                }
        reading->numbers.clear();
        reading->numberPieces.clear();
        readingIndex.clear();
        reading->refused = true;
        conflicted_.insert(key);
        conflictedReadings_.insert(index);
        return;
    }
    if (reading->numbers.empty())
        fromTable_[key] = span.table;
    takenCopies_[key].insert(copy_);
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        for (const std::size_t piece : numberPieces[n])
            out_.pieces[piece].reading = static_cast<int>(index);
        const auto [found, fresh] = readingIndex.emplace(numbers[n], reading->numbers.size());
        if (fresh) {
            reading->numbers.push_back(numbers[n]);
            reading->numberPieces.push_back(numberPieces[n]);
        } else {
            auto& existing = reading->numberPieces[found->second];
            existing.insert(existing.end(), numberPieces[n].begin(), numberPieces[n].end());
        }
    }
}

std::vector<std::u32string> Reader::prizeLinesOf(const Span& span, const std::vector<bool>& consumed, std::size_t first,
                                                   std::size_t nextMark)
{
    auto isConsumed = [&](std::size_t pos) { return pos >= first && pos - first < consumed.size() && consumed[pos - first]; };
    std::u32string prize;
    auto add = [&](std::size_t from, std::size_t to) {
        for (std::size_t pos = from; pos < to; ++pos) {
            if (isConsumed(pos)) {
                if (prize.empty() || prize.back() != U'\n')
                    prize += U'\n';
                continue;
            }
            const char32_t c = text_.written[pos];
            // A PDF's Kangxi radicals ("現⾦", "お年⽟") are the ideographs they stand for.
            prize += (c >= U'０' && c <= U'９') ? static_cast<char32_t>(U'0' + (c - U'０'))
                     : (c >= 0x2F00 && c <= 0x2FDF) ? norm_[pos]
                                                    : c;
        }
    };
    if (span.ranges.size() != 1) {
        for (const TextRange& range : span.ranges) {
            add(range.begin, range.end);
            prize += U'\n';
        }
        return prizeLines(prize);
    }
    const std::size_t begin = span.ranges.front().begin;
    const std::size_t end = span.ranges.front().end;
    std::size_t prizeBegin = begin;
    // "特別賞は…": the particle belongs to the sentence, not to the prize.
    if (prizeBegin < end && isIn(norm_[prizeBegin], U"はが") && !startsWith(norm_, prizeBegin, U"はがき"))
        ++prizeBegin;
    // "…はがきが対象の特別賞": the words that lead into the next grade are not
    // this grade's prize.
    std::size_t prizeEnd = end;
    std::size_t last = end;
    while (last > prizeBegin && isBlank(norm_[last - 1]))
        --last;
    const bool nextFollows = nextMark == end;
    const Token* next = nullptr;
    if (nextFollows)
        for (std::size_t t = span.mark + 1; t < tokens_.size() && !next; ++t)
            if (tokens_[t].kind == TokenKind::GradeMark)
                next = &tokens_[t];
    if (last > prizeBegin && norm_[last - 1] == U'の' && nextFollows) {
        while (last > prizeBegin && !isIn(norm_[last - 1], U"\n。、") && !isConsumed(last - 1))
            --last;
        prizeEnd = last;
    }
    if (next) {
        // "※万博特別賞は…", "[大阪・関西万博特別賞]": the words before the next
        // mark on its line lead into it.
        std::size_t lineStart = prizeEnd;
        while (lineStart > prizeBegin && !isIn(norm_[lineStart - 1], U"\n。") && !isConsumed(lineStart - 1))
            --lineStart;
        const bool leadIn = next->value == 0 || (lineStart < prizeEnd && isIn(norm_[lineStart], U"※*[(<「『"));
        if (leadIn && lineStart > prizeBegin && isIn(norm_[lineStart - 1], U"\n。"))
            prizeEnd = lineStart;
        // Lines naming the postcards a named grade is for head that grade.
        while (next->value == 0 && prizeEnd > prizeBegin) {
            std::size_t previous = prizeEnd - 1;
            while (previous > prizeBegin && norm_[previous - 1] != U'\n')
                --previous;
            const std::u32string_view line = norm_.substr(previous, prizeEnd - previous);
            bool used = false;
            for (std::size_t pos = previous; pos < prizeEnd && !used; ++pos)
                used = isConsumed(pos);
            // The named grade's own table header ("等級 | 賞品名 | 当せん番号") leads in too.
            const TextLine& lineOf = layout_.lines[layout_.lineAt(previous)];
            bool heading = lineOf.table >= 0 &&
                           layout_.tables[static_cast<std::size_t>(lineOf.table)].headerLine ==
                               static_cast<int>(layout_.lineAt(previous));
            for (const std::u32string_view word : {U"はがき", U"寄附金", U"寄付金", U"万博", U"対象"})
                heading = heading || line.find(word) != std::u32string_view::npos;
            if (used || !heading)
                break;
            prizeEnd = previous;
        }
    }
    // In a chat export the grade's message carries its writer: another's
    // message after it is talk.
    std::size_t lineStart = prizeBegin;
    while (lineStart > 0 && norm_[lineStart - 1] != U'\n' && prizeBegin - lineStart < 64)
        --lineStart;
    if (const std::size_t prefix = chatPrefixEnd(std::u32string_view(text_.written).substr(lineStart, prizeBegin - lineStart));
        prefix && (lineStart == 0 || norm_[lineStart - 1] == U'\n')) {
        prize.assign(text_.written.begin() + static_cast<std::ptrdiff_t>(lineStart),
                     text_.written.begin() + static_cast<std::ptrdiff_t>(lineStart + prefix));
        prize += U'\n';
    }
    add(prizeBegin, prizeEnd);
    return prizeLines(prize);
}

// A sentence that corrects a number or takes one back ("※訂正: 2等は 1234
// ではなく 5037", "1234→5037", "「48」は誤りで", "2等の番号は間違いでした"):
// which number stands is the user's to check, also where the note gives none,
// so every grade it names, or whose number it names, is left out.
void Reader::refuseCorrected()
{
    // Only where they say a number was wrong: not "見間違いに注意",
    // "間違えないように" or "誤りのないよう".
    static constexpr std::u32string_view kWords[] = {
        U"訂正",       U"誤記",     U"誤植",     U"正しくは", U"誤りで",     U"誤りがあ",   U"誤り)",      U"誤り、",
        U"誤り。",     U"誤り\n",   U"間違いで", U"間違いがあ", U"間違い)",   U"間違い、",   U"間違い。",   U"間違い\n",
        U"間違ってい", U"間違えてい",
        U"間違えまし", U"間違えた"};
    static constexpr std::u32string_view kInstead[] = {U"ではなく", U"ではなくて", U"じゃなく", U"じゃなくて",
                                                       U"→", U"⇒", U"->", U"=>"};
    std::size_t t = 0;
    for (std::size_t begin = 0; begin < norm_.size();) {
        const std::size_t end = sentenceEnd(norm_, begin);
        // With its full stop or line end, which "誤り。" needs.
        const std::u32string_view sentence = norm_.substr(begin, std::min(end + 1, norm_.size()) - begin);
        const std::size_t first = t;
        while (t < tokens_.size() && tokens_[t].begin < end)
            ++t;
        bool corrects = std::any_of(std::begin(kWords), std::end(kWords),
                                    [&](std::u32string_view word) { return sentence.find(word) != sentence.npos; });
        for (std::size_t k = first; !corrects && k + 1 < t; ++k) {
            if (tokens_[k].kind != TokenKind::Number || tokens_[k + 1].kind != TokenKind::Number)
                continue;
            std::u32string_view between = norm_.substr(tokens_[k].end, tokens_[k + 1].begin - tokens_[k].end);
            static constexpr std::u32string_view kAround = U"\"'[]「」『』、,";
            while (!between.empty() && (isBlank(between.front()) || isIn(between.front(), kAround)))
                between.remove_prefix(1);
            while (!between.empty() && (isBlank(between.back()) || isIn(between.back(), kAround)))
                between.remove_suffix(1);
            corrects = std::find(std::begin(kInstead), std::end(kInstead), between) != std::end(kInstead);
        }
        if (corrects) {
            std::set<std::size_t> readings;
            for (std::size_t k = first; k < t; ++k) {
                const Token& token = tokens_[k];
                if (token.kind == TokenKind::GradeMark) {
                    const auto found = gradeIndex_.find(token.value > 0 ? std::to_string(token.value) : toUtf8(token.label));
                    if (found != gradeIndex_.end())
                        readings.insert(found->second);
                } else if (token.kind == TokenKind::Number) {
                    const std::string digits = toUtf8(token.digits);
                    for (std::size_t r = 0; r < readingNumbers_.size(); ++r)
                        if (readingNumbers_[r].count(digits))
                            readings.insert(r);
                }
            }
            for (const std::size_t r : readings) {
                GradeReading& reading = out_.grades[r];
                // "3等 73 44 48" and the note's "正しくは「73」「44」「84」": the two
                // numbers were already left out; the note says which is to be checked.
                if (reading.numbers.empty()) {
                    if (conflictedReadings_.erase(r) > 0)
                        out_.problems.push_back(reading.label +
                                                "の番号には訂正があるため読み取りませんでした。正しい番号を確かめてください。");
                    continue;
                }
                for (const auto& pieces : reading.numberPieces)
                    for (const std::size_t piece : pieces) {
                        out_.pieces[piece].reason = reading.label + "の番号には訂正があるため読み取りませんでした";
                        out_.pieces[piece].reading = -1;
                    }
                out_.problems.push_back(reading.label + "の番号には訂正があるため読み取りませんでした。正しい番号を確かめてください。");
                reading.numbers.clear();
                reading.numberPieces.clear();
                readingNumbers_[r].clear();
                reading.refused = true;
            }
        }
        begin = end + 1;
    }
}

// A second copy of the announcement whose number for a grade lost or gained
// a digit ("60971" beside "608712"), or was refused for a letter or a
// separator ("6O8721", "608-721"): where it is no copy of the number taken
// (with a digit more or less), the two disagree and neither is taken.
void Reader::refuseContradicted()
{
    // a's digits appear in b in their order.
    auto within = [](std::string_view a, std::string_view b) {
        std::size_t at = 0;
        for (const char c : b)
            at += at < a.size() && a[at] == c ? 1 : 0;
        return at == a.size();
    };
    for (const auto& [key, mistyped] : mistyped_) {
        const auto found = gradeIndex_.find(key);
        if (found == gradeIndex_.end())
            continue;
        GradeReading& reading = out_.grades[found->second];
        for (const auto& [digits, copy, anyCopy] : mistyped) {
            if (reading.numbers.empty())
                break;
            if (!anyCopy && takenCopies_[key].count(copy))
                continue;
            const std::string_view other = digits;  // clang before 16 cannot capture a structured binding
            if (std::any_of(reading.numbers.begin(), reading.numbers.end(), [&](const std::string& number) {
                    return within(other, number) || within(number, other);
                }))
                continue;
            out_.problems.push_back(reading.label + "の番号が「" + joined(reading.numbers, " ") + "」と「" + digits +
                                    "」の二通り書かれているため読み取りませんでした。正しい番号を確かめてください。");
            for (const auto& pieces : reading.numberPieces)
                for (const std::size_t piece : pieces) {
                    out_.pieces[piece].reason = reading.label + "に二つの番号があるため読み取りませんでした";
                    out_.pieces[piece].reading = -1;
                }
            reading.numbers.clear();
            reading.numberPieces.clear();
            readingNumbers_[found->second].clear();
            reading.refused = true;
        }
    }
}

GradesRead Reader::read()
{
    inSpan_.assign(tokens_.size(), false);
    bool listing = false;
    int previousGrade = 0;
    for (const Span& span : spans()) {
        const int grade = tokens_[span.mark].value;
        if (grade > 0) {
            copy_ += grade < previousGrade ? 1 : 0;
            previousGrade = grade;
        }
        readSpan(span, listing);
    }
    refuseCorrected();
    refuseContradicted();
    // Numbers that no grade claims: shown, and reported when they belong to
    // another draw or an example.
    std::size_t furnitureLine = layout_.lines.size(), furnitureAt = norm_.size();  // per line, computed once
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
        const Token& token = tokens_[t];
        if (token.kind != TokenKind::Number || inSpan_[t])
            continue;
        std::string elsewhere = draw_.inExample(token.begin) ? "例" : draw_.otherDraw(token.begin);
        // "Copyright © 2026": the page's footer speaks of no draw.
        const std::size_t lineIndex = layout_.lineAt(token.begin);
        if (!elsewhere.empty() && furnitureLine != lineIndex) {
            furnitureLine = lineIndex;
            furnitureAt = norm_.size();
            const TextLine& line = layout_.lines[lineIndex];
            for (std::size_t pos = line.begin; pos < line.end && furnitureAt == norm_.size(); ++pos)
                if (pageFurnitureAt(norm_, pos))
                    furnitureAt = pos;
        }
        if (!elsewhere.empty() && furnitureAt < token.begin)
            elsewhere.clear();
        if (elsewhere.empty()) {
            refuse(token.begin, token.end, "どの等級の番号か書かれていません");
        } else {
            refuse(token.begin, token.end, elsewhere + "の番号は取り込みません");
            // A later draw gives its numbers without grades; a forecast's or
            // another lottery's figures without one (its year, its hours) are noise.
            if (token.digits.size() >= 2 && token.digits.size() <= kMaxNumberLength &&
                (elsewhere == "ダブルチャンス" || !draw_.otherLottery(token.begin)))
                reportOther(elsewhere, "", toUtf8(token.digits));
        }
    }
    for (const auto& [draw, items] : others_) {
        std::vector<std::string> lines;
        for (const auto& [grade, numbers] : items)
            lines.push_back(grade.empty() ? numbers : grade + " " + numbers);
        out_.problems.push_back(draw + "の番号は取り込みません: " + joined(lines));
    }
    return std::move(out_);
}

}  // namespace

std::vector<std::size_t> usualLengths(int grade, int year)
{
    const bool older = year > 0 && year <= 2013;
    switch (grade) {
    case 1:
        return year == 2014 ? std::vector<std::size_t>{5} : older || year == 0 ? std::vector<std::size_t>{6, 5}
                                                                                 : std::vector<std::size_t>{6};
    case 2:
        return older ? std::vector<std::size_t>{4, 5, 6} : std::vector<std::size_t>{4};
    case 3:
        return older ? std::vector<std::size_t>{4, 3, 2} : std::vector<std::size_t>{2};
    case 4:
        return {2};
    default:
        return {};
    }
}

GradesRead readGrades(const MappedText& text, const std::vector<Token>& tokens, const TextLayout& layout,
                      const DrawContext& draw)
{
    return Reader(text, tokens, layout, draw).read();
}

}  // namespace nuvelka
