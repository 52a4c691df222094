#pragma once
// The results text file of the results window.
#include <array>
#include <string>
#include <vector>

namespace nuvelka {

struct ResultsContent {
    std::array<std::string, 6> gradeLines;  // Label1..Label6 ("" = no such grade)
    std::string winsLine, lossesLine, totalLine;  // Label7..Label9
    std::vector<std::string> rows;          // the list's rows
};

// The lines as built for the file (the two headings and one line carry their
// own "\r\n"); UTF-8.
std::vector<std::string> buildResultsLines(const ResultsContent& content);

// Lines joined with CR LF after each (UTF-8 with CR LF), for display or tests.
std::string resultsTextUtf8(const ResultsContent& content);

// The file's bytes: CP932, or UTF-8 when a text cannot be held in CP932.
std::string resultsFileBytes(const ResultsContent& content);

// Atomic write; false with errorMessage = "ファイル \"<path>\". <reason> を作成できません".
bool saveResultsFile(const std::string& path, const ResultsContent& content,
                     std::string* errorMessage);

}  // namespace nuvelka
