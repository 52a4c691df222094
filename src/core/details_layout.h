#pragma once
// The prize-description drawing of the details window as pure geometry.
#include <string>
#include <string_view>
#include <vector>

namespace nuvelka {

class IniFile;

// Comma text rules: blanks (bytes 1..32) and commas separate lines outside
// double quotes; "" inside quotes is one quote.
std::vector<std::string> splitCommaText(std::string_view value);

// The comma text that splitCommaText reads back as these lines: items with
// blanks, commas or quotes, and empty ones, are quoted. Line ends and NUL
// inside an item become spaces, as a value holds one line.
std::string joinCommaText(const std::vector<std::string>& lines);

struct DetailsLayout {
    struct Band { int y; std::string label; };   // rounded band (1,y)-(w-1,y+20); label at y+4
    struct Line { int y; std::string text; };    // text at (10, y)
    std::vector<Band> bands;
    std::vector<Line> lines;
    int imageHeight = 0;
    int outerHeight = 0;  // imageHeight + 75, frame and title bar included
};

// Geometry for a set file (an empty IniFile for a missing file).
DetailsLayout layoutDetails(const IniFile& setFile);

}  // namespace nuvelka
