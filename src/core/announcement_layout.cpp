#include "announcement_layout.h"

#include <algorithm>

#include "announcement_text.h"

namespace nuvelka {

namespace {

std::vector<TextRange> splitCells(std::u32string_view norm, std::size_t begin, std::size_t end, bool& corner)
{
    std::size_t first = begin;
    while (first < end && isBlank(norm[first]))
        ++first;
    const bool markdown = first < end && norm[first] == U'|';
    // "1等 | 455756 | 176357": a post's table without the outer bars; one bar
    // alone is a title's ("当せん番号 | 日本郵便").
    const std::u32string_view text = norm.substr(first, end - first);
    const bool barred = markdown || std::count(text.begin(), text.end(), U'|') >= 2;
    // "1等,455756,現金30万円", "等級,番号,賞品": a spreadsheet's lines saved
    // as CSV, the first comma right after a word (not inside "73,44,84");
    // commas within double quotes stay in their cell. A header's empty
    // corner cell (",2026年,2025年") opens the line with a comma.
    const std::size_t comma = text.find(U',');
    const bool csvCorner = comma == 0 && text.find(U',', 1) != std::u32string_view::npos;
    const bool csv = !barred && comma != std::u32string_view::npos && comma <= 4 &&
                     (csvCorner || (comma > 0 && !isAsciiDigit(text[comma - 1]))) &&
                     text.find(U'\t') == std::u32string_view::npos;
    bool quoted = false;
    std::vector<TextRange> cells;
    std::size_t start = markdown ? first + 1 : first;
    // "\t2026年\t2025年": a sheet's header whose corner cell is empty keeps
    // that cell, so each year stays above its own column.
    // A header that names the grades' column first ("\t等級\t…") has no such corner.
    corner = !markdown && first < end && std::find(norm.begin() + begin, norm.begin() + first, U'\t') != norm.begin() + first &&
             !norm.substr(first, end - first).starts_with(U"等級");
    if (corner)
        cells.push_back({first, first});
    auto close = [&](std::size_t stop) {
        std::size_t b = start, e = stop;
        while (b < e && isBlank(norm[b]))
            ++b;
        while (e > b && isBlank(norm[e - 1]))
            --e;
        cells.push_back({b, e});
    };
    for (std::size_t pos = start; pos < end;) {
        const char32_t c = norm[pos];
        quoted = csv && c == U'"' ? !quoted : quoted;
        if (c == U'\t' || (barred && c == U'|') || (csv && c == U',' && !quoted)) {
            close(pos);
            start = ++pos;
        } else if (c == U' ' && pos + 1 < end && norm[pos + 1] == U' ') {
            std::size_t stop = pos;
            while (stop < end && isBlank(norm[stop]))
                ++stop;
            if (stop < end && norm[stop] != U'|' && pos > start) {
                close(pos);
                start = stop;
            }
            pos = stop;
        } else {
            ++pos;
        }
    }
    close(end);
    corner = corner || (csv && csvCorner);
    // A markdown row's last "|" closes a cell without opening another.
    if (barred && cells.size() > 1 && cells.back().begin == cells.back().end)
        cells.pop_back();
    return cells;
}

bool contains(std::u32string_view text, std::u32string_view word)
{
    return text.find(word) != std::u32string_view::npos;
}

bool isRuleRow(std::u32string_view norm, const TextLine& line)
{
    for (std::size_t pos = line.begin; pos < line.end; ++pos)
        if (!isIn(norm[pos], U"|-: \t"))
            return false;
    return true;
}

}  // namespace

std::size_t TextLayout::lineAt(std::size_t pos) const
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
                                        [](std::size_t p, const TextLine& line) { return p < line.begin; });
    return after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin() - 1);
}

int TextLayout::cellAt(const TextLine& line, std::size_t pos)
{
    const auto after = std::upper_bound(line.cells.begin(), line.cells.end(), pos,
                                        [](std::size_t p, const TextRange& cell) { return p < cell.begin; });
    if (after == line.cells.begin())
        return -1;
    const TextRange& cell = *(after - 1);
    return pos < std::max(cell.end, cell.begin + 1) ? static_cast<int>(after - line.cells.begin() - 1) : -1;
}

std::size_t sentenceEnd(std::u32string_view norm, std::size_t pos)
{
    while (pos < norm.size() && norm[pos] != U'\n' && norm[pos] != U'。')
        ++pos;
    return pos;
}

std::size_t sentenceStart(std::u32string_view norm, std::size_t pos)
{
    while (pos > 0 && norm[pos - 1] != U'\n' && norm[pos - 1] != U'。')
        --pos;
    return pos;
}

TextLayout readLayout(std::u32string_view norm, const std::vector<Token>& tokens)
{
    TextLayout layout;
    for (std::size_t start = 0;;) {
        std::size_t end = start;
        while (end < norm.size() && norm[end] != U'\n')
            ++end;
        TextLine line;
        line.begin = start;
        line.end = end;
        line.cells = splitCells(norm, start, end, line.corner);
        layout.lines.push_back(std::move(line));
        if (end >= norm.size())
            break;
        start = end + 1;
    }
    // Per line: its tokens, found by one walk over both.
    std::vector<std::size_t> numbers(layout.lines.size()), marks(layout.lines.size());
    std::vector<std::vector<std::size_t>> markCells(layout.lines.size());
    for (const Token& token : tokens) {
        const std::size_t line = layout.lineAt(token.begin);
        if (token.kind == TokenKind::Number)
            ++numbers[line];
        if (token.kind == TokenKind::GradeMark) {
            ++marks[line];
            const int cell = TextLayout::cellAt(layout.lines[line], token.begin);
            if (cell >= 0) {
                // A cell that is the mark and nothing else ("1等", "[2等]").
                const TextRange& range = layout.lines[line].cells[static_cast<std::size_t>(cell)];
                std::size_t b = range.begin, e = range.end;
                if (e - b >= 2 && isIn(norm[b], U"[(") && isIn(norm[e - 1], U"])"))
                    ++b, --e;
                if (b == token.begin && e == token.end)
                    markCells[line].push_back(static_cast<std::size_t>(cell));
            }
        }
    }
    for (std::size_t i = 0; i < layout.lines.size();) {
        auto isRow = [&](std::size_t l) { return layout.lines[l].cells.size() >= 2 || isRuleRow(norm, layout.lines[l]); };
        if (!isRow(i) || layout.lines[i].begin == layout.lines[i].end) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < layout.lines.size() && isRow(last + 1) && layout.lines[last + 1].begin != layout.lines[last + 1].end)
            ++last;
        if (last == i) {
            ++i;
            continue;
        }
        TextTable table;
        table.firstLine = i;
        table.lastLine = last;
        for (std::size_t l = i; l <= last && table.headerLine < 0; ++l) {
            const TextLine& line = layout.lines[l];
            if (line.cells.size() >= 3 && markCells[l].size() + 1 >= line.cells.size() && markCells[l].size() >= 2) {
                table.headerLine = static_cast<int>(l);
                table.gradesAsColumns = true;
                break;
            }
            if (numbers[l] > 0 || marks[l] > 0)
                continue;
            std::vector<ColumnRole> roles;
            bool named = false;
            // "\t2026年\t2025年": short cells naming years head their columns
            // when an empty corner cell sets them above the columns; years set
            // by blanks alone cannot be told to stand above one column or another.
            std::size_t years = 0;
            for (const TextRange& cell : line.cells) {
                const std::u32string_view text = norm.substr(cell.begin, cell.end - cell.begin);
                years += text.size() <= 12 && contains(text, U"年") ? 1 : 0;
                ColumnRole role = ColumnRole::Unknown;
                if (contains(text, U"本数") || contains(text, U"割合") || contains(text, U"確率") ||
                    contains(text, U"枚数") || contains(text, U"倍率"))
                    role = ColumnRole::Count;
                else if (contains(text, U"番号"))
                    role = ColumnRole::Number;
                named = named || role != ColumnRole::Unknown || contains(text, U"等級") || contains(text, U"賞品");
                roles.push_back(role);
            }
            if (named || (years >= 2 && line.cells.front().begin == line.cells.front().end)) {
                table.headerLine = static_cast<int>(l);
                table.columns = std::move(roles);
            }
        }
        // An empty corner cell keeps a header's years above their columns;
        // rows indented by a tab under a header that is not (or under none)
        // lose that cell, so their columns stay those of the header.
        const bool headerCorner = table.headerLine >= 0 && layout.lines[static_cast<std::size_t>(table.headerLine)].corner;
        for (std::size_t l = i; l <= last; ++l) {
            TextLine& line = layout.lines[l];
            if (line.corner && !headerCorner && static_cast<int>(l) != table.headerLine && line.cells.size() > 1) {
                line.cells.erase(line.cells.begin());
                line.corner = false;
            }
        }
        for (std::size_t l = i; l <= last; ++l)
            layout.lines[l].table = static_cast<int>(layout.tables.size());
        layout.tables.push_back(std::move(table));
        i = last + 1;
    }
    return layout;
}

}  // namespace nuvelka
