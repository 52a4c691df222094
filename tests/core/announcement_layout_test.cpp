/*
 * Checks readLayout, which splits normalised text into lines and cells and groups neighbouring
 * cell rows into tables whose columns get roles. read() runs normalise, tokenize and readLayout in
 * that order. cells() turns one line's cell ranges back into UTF-8 for comparison.
 */
#include "announcement_layout.h"

#include <gtest/gtest.h>

#include "announcement_text.h"

namespace nuvelka {
namespace {

struct Read {
    MappedText text;
    std::vector<Token> tokens;
    TextLayout layout;
};

Read read(const std::string& input)
{
    // Tokens and layout are filled afterwards because each needs the normalised text first.
    Read r{normaliseAnnouncement(input), {}, {}};
    r.tokens = tokenize(r.text.text);
    r.layout = readLayout(r.text.text, r.tokens);
    return r;
}

std::vector<std::string> cells(const Read& r, std::size_t line)
{
    std::vector<std::string> out;
    // Cell ranges are offsets into the normalised UTF-32 text, so the substring is cut there
    // before converting.
    for (const TextRange& cell : r.layout.lines.at(line).cells)
        out.push_back(toUtf8(std::u32string_view(r.text.text).substr(cell.begin, cell.end - cell.begin)));
    return out;
}

using Cells = std::vector<std::string>;

TEST(ReadLayoutTest, CellsBetweenTabsWideGapsAndBars)
{
    // A doubled tab keeps an empty middle cell. Two or more spaces split but one does not, so the
    // last case stays one cell. Full-width spaces count like ASCII ones after normalisation. Edge
    // bars of a Markdown row add no empty cells, and a lone bar in prose does not split.
    const std::pair<std::string, Cells> cases[] = {
        {"1等\t455756\t\t現金", {"1等", "455756", "", "現金"}},
        {"\t2026年\t2025年", {"", "2026年", "2025年"}},
        {",2026年,2025年", {"", "2026年", "2025年"}},
        {"\t等級\t2026年", {"等級", "2026年"}},
        {"  1等  455756   1087 ", {"1等", "455756", "1087"}},
        {"3等　４ ２　　１ １", {"3等 4 2", "1 1"}},
        {"| 1等 | 455756 | 現金 |", {"1等", "455756", "現金"}},
        {"1等 | 455756 | 176357", {"1等", "455756", "176357"}},
        {"3等|73 44 84|", {"3等", "73 44 84"}},
        {"当せん番号 | 日本郵便", {"当せん番号 | 日本郵便"}},
        {"1等 455756 現金30万円", {"1等 455756 現金30万円"}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(cells(read(input), 0), expected) << input;
}

TEST(ReadLayoutTest, TablesAndTheRolesOfTheirColumns)
{
    const Read r = read("令和8年用\n等級\t賞品\t当せん割合（当せん本数）\t当せん番号※2\n1等\t現金\t100万本に1本\t455756\n"
                        "2等\tカタログ\t1万本に1本\t5037\n\n| 当選番号 | 等級 | 本数 |\n|---|---|---|\n| 455756 | 1等 | 750 |\n"
                        "| 5037 | 2等 | 75000 |\n");
    ASSERT_EQ(r.layout.tables.size(), 2u);
    const TextTable& official = r.layout.tables[0];
    EXPECT_EQ(official.firstLine, 1u);
    EXPECT_EQ(official.lastLine, 3u);
    EXPECT_EQ(official.headerLine, 1);
    EXPECT_EQ(official.columns,
              (std::vector<ColumnRole>{ColumnRole::Unknown, ColumnRole::Unknown, ColumnRole::Count, ColumnRole::Number}));
    // -1 marks a line outside every table, here the era heading.
    EXPECT_EQ(r.layout.lines[0].table, -1);
    const TextTable& markdown = r.layout.tables[1];
    EXPECT_EQ(markdown.headerLine, 5);
    EXPECT_EQ(markdown.columns, (std::vector<ColumnRole>{ColumnRole::Number, ColumnRole::Unknown, ColumnRole::Count}));
}

// A header row of grade markers sets gradesAsColumns. Rows split only by wide gaps still form a
// table, with headerLine -1 since no header words appear.
TEST(ReadLayoutTest, GradesAsColumnsAndATableWithoutHeader)
{
    const Read columns = read("等級\t1等\t2等\t3等\n当せん番号\t455756\t5037\t73 44 84\n");
    ASSERT_EQ(columns.layout.tables.size(), 1u);
    EXPECT_TRUE(columns.layout.tables[0].gradesAsColumns);
    EXPECT_EQ(columns.layout.tables[0].headerLine, 0);

    const Read plain = read("1等  455756  1087\n2等  5037  108750\n");
    ASSERT_EQ(plain.layout.tables.size(), 1u);
    EXPECT_EQ(plain.layout.tables[0].headerLine, -1);
    EXPECT_FALSE(plain.layout.tables[0].gradesAsColumns);
}

TEST(ReadLayoutTest, LineAndCellOfAPosition)
{
    const Read r = read("ab\n1等\t455756\n");
    EXPECT_EQ(r.layout.lineAt(0), 0u);
    EXPECT_EQ(r.layout.lineAt(3), 1u);
    const TextLine& line = r.layout.lines[1];
    EXPECT_EQ(TextLayout::cellAt(line, line.begin), 0);
    EXPECT_EQ(TextLayout::cellAt(line, line.begin + 2), -1);  // the tab
    // 1等 takes the line's offsets 0 and 1, so offset 2 is the tab and offset 4 lies inside 455756.
    EXPECT_EQ(TextLayout::cellAt(line, line.begin + 4), 1);
}

}  // namespace
}  // namespace nuvelka
