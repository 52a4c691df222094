#pragma once
// The fourth stage of reading an announcement: each grade's numbers, taken
// only where the text ties them to the grade (its table row or column, its own
// sentence or block) and only with the grade's length; everything refused
// keeps its reason.
#include <cstddef>
#include <string>
#include <vector>

#include "announcement_draw.h"
#include "announcement_layout.h"
#include "announcement_text.h"
#include "announcement_tokens.h"

namespace nuvelka {

// One piece of digits the reader looked at as a possible number.
struct NumberPiece {
    std::size_t begin = 0, end = 0;  // code points of the normalised text
    int reading = -1;                // the GradeReading it was taken for, -1 when refused
    std::string reason;              // why it was refused (user-facing)
};

struct GradeReading {
    int grade = 0;                         // N of "N等", 0 for a named grade
    std::string label;                     // "1等", "特別賞"
    std::vector<std::string> numbers;
    std::vector<std::vector<std::size_t>> numberPieces;  // per number: its pieces
    std::vector<std::string> prizeLines;
    bool none = false;                     // "特別賞：なし"
    bool pictured = false;                 // its number is only in a picture ("画像参照")
    bool leftOut = false;                  // some of its numbers were refused (reported already)
    bool refused = false;                  // its numbers were found and all refused (reported already)
};

struct GradesRead {
    std::vector<GradeReading> grades;      // one per grade, in the order of the text
    std::vector<NumberPiece> pieces;       // in text order
    std::vector<std::string> problems;
};

// The lengths a grade's numbers have had when the text gives none: 1等 six
// digits (five in 2014 and earlier), 2等 four, 3等 and 4等 two. Empty when unknown.
std::vector<std::size_t> usualLengths(int grade, int year);

GradesRead readGrades(const MappedText& text, const std::vector<Token>& tokens, const TextLayout& layout,
                      const DrawContext& draw);

}  // namespace nuvelka
