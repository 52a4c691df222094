#include "results_text.h"

#include <algorithm>

#include "file_io.h"
#include "messages.h"
#include "text_encoding.h"

namespace nuvelka {

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

std::string withoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string indented(std::string_view text)
{
    return std::string(kIdeographicSpace) + std::string(text);
}

}  // namespace

std::vector<std::string> buildResultsLines(const ResultsContent& content)
{
    std::vector<std::string> lines;
    lines.push_back("・当選はがき枚数" + std::string(25, '-') + "\r\n");
    for (const std::string& gradeLine : content.gradeLines)
        if (!gradeLine.empty())
            lines.push_back(indented(gradeLine));
    lines.emplace_back();
    lines.push_back(indented(withoutSpaces(content.winsLine) + " + " + withoutSpaces(content.lossesLine) +
                             " = " + withoutSpaces(content.totalLine)));
    lines.emplace_back("\r\n");
    lines.push_back("・当選詳細" + std::string(31, '-') + "\r\n");
    for (const std::string& row : content.rows)
        lines.push_back(indented(row));
    return lines;
}

std::string resultsTextUtf8(const ResultsContent& content)
{
    std::string text;
    for (const std::string& line : buildResultsLines(content))
        text += line + "\r\n";
    return text;
}

std::string resultsFileBytes(const ResultsContent& content)
{
    // Either form reads back as written: the CP932 headings start with 0x81,
    // never valid UTF-8, and the UTF-8 ones hold three-byte characters. In
    // UTF-8 an undecodable byte of a name keeps its escape, so that the file
    // as a whole stays UTF-8.
    const std::string text = resultsTextUtf8(content);
    if (auto cp932 = encodeText(text, TextEncoding::Cp932))
        return *cp932;
    return *encodeText(text, TextEncoding::Utf8);
}

bool saveResultsFile(const std::string& path, const ResultsContent& content, std::string* errorMessage)
{
    std::string reason;
    if (!writeFileAtomically(path, resultsFileBytes(content), &reason)) {
        if (errorMessage)
            *errorMessage = messages::cannotCreate(path, reason);
        return false;
    }
    return true;
}

}  // namespace nuvelka
