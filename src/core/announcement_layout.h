#pragma once
// The third stage of reading an announcement: lines, their cells and the
// tables they form, so a number is tied to its row and column rather than to
// whatever word stands near it.
#include <cstddef>
#include <string_view>
#include <vector>

#include "announcement_tokens.h"

namespace nuvelka {

struct TextRange {
    std::size_t begin = 0, end = 0;  // code points of the normalised text
};

struct TextLine {
    std::size_t begin = 0, end = 0;  // without the line end
    std::vector<TextRange> cells;    // split at tabs, "|" of a markdown row, runs of two or more blanks
    bool corner = false;             // opens with an empty cell (a leading tab or comma)
    int table = -1;                  // index into TextLayout::tables
};

enum class ColumnRole { Unknown, Number, Count };

struct TextTable {
    std::size_t firstLine = 0, lastLine = 0;  // inclusive
    int headerLine = -1;                      // the row naming the columns ("等級", "当せん番号", "本数")
    std::vector<ColumnRole> columns;          // by the header's cells; empty without a header
    bool gradesAsColumns = false;             // the header's cells are grades ("等級 | 1等 | 2等")
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<TextTable> tables;
    // The line holding code point pos.
    std::size_t lineAt(std::size_t pos) const;
    // The cell of line holding pos, -1 when pos lies in no cell.
    static int cellAt(const TextLine& line, std::size_t pos);
};

TextLayout readLayout(std::u32string_view norm, const std::vector<Token>& tokens);

// The end of the sentence holding pos ("。" or a line end), and its start.
std::size_t sentenceEnd(std::u32string_view norm, std::size_t pos);
std::size_t sentenceStart(std::u32string_view norm, std::size_t pos);

}  // namespace nuvelka
