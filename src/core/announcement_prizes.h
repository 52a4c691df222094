#pragma once
// The prize text of one grade: what is left of its part of the announcement
// once its numbers, length labels and counts are taken out, one item a line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelka {

// text: the grade's text as written, with "\n" where a number or a label was
// taken out. "または" stands only between two items.
std::vector<std::u32string> prizeLines(std::u32string_view text);

// A line cut from a sentence that is no prize on its own: it begins with a
// particle ("の割合"), ends in the middle of a clause ("組番号に関係なく"), or
// goes on past a bracket the sentence opened ("（現金30万円など）は…").
bool isProseFragment(std::u32string_view line);

// A chat export's "12:34<TAB>母<TAB>" or "12:34 母 " at the start of line:
// where the message starts, 0 when there is none.
std::size_t chatPrefixEnd(std::u32string_view line);

// Words that end a grade's text: the exchange period, contact lines.
bool exchangeWordAt(std::u32string_view text, std::size_t pos);
// A whole page copied: its links and footer ("Copyright", "ページの先頭へ").
bool pageFurnitureAt(std::u32string_view norm, std::size_t pos);

}  // namespace nuvelka
