/*
 * Reads and writes the comma text that set files keep per grade, and turns a set file into the
 * details drawing's geometry. layoutDetails reads each grade's Name and Text keys, stacks a band
 * and then one line per split item, and stops after a grade whose next section has key "1" zero or
 * missing; the heights come from the running y. joinCommaText quotes items so that splitCommaText
 * gives them back.
 */
#include "details_layout.h"

#include <algorithm>

#include "ini_file.h"
#include "winning_set.h"

namespace nuvelka {

namespace {

constexpr int kBandHeight = 25;     // band of 20 and the gap below it
constexpr int kLineHeight = 18;
constexpr int kGradeGap = 10;
constexpr int kMaxGrades = 6;
constexpr int kFrameHeight = 75;    // frame, title bar and the close button's strip

bool isBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Control bytes and space; byte 0 is left out because the value is already cut at the first
    // NUL.
    return b >= 1 && b <= 32;
}

// Length of the UTF-8 character that ends at `end` (1 for a stray byte).
std::size_t lastCharacterLength(std::string_view text)
{
    // Steps back over at most three continuation bytes (10xxxxxx); when the byte reached is a lead
    // byte (11xxxxxx) the whole sequence counts, so "é" (C3 A9) gives 2, and anything else gives
    // 1.
    std::size_t length = 1;
    while (length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80)
        ++length;
    const auto lead = static_cast<unsigned char>(text[text.size() - length]);
    return (lead & 0xC0) == 0xC0 ? length : 1;
}

}  // namespace

std::vector<std::string> splitCommaText(std::string_view value)
{
    // The value ends at a NUL byte, as a C string would.
    value = value.substr(0, std::min(value.size(), value.find('\0')));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < value.size() && isBlank(value[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < value.size()) {
        std::string line;
        // A quoted item runs to its closing quote; text right after that quote starts the next
        // item, so "a"b gives a and b.
        if (value[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < value.size()) {
                if (value[pos] == '"') {
                    if (pos + 1 < value.size() && value[pos + 1] == '"') {
                        line += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                line += value[pos++];
            }
            // An unclosed quote loses its last whole character: "abc with no closing quote gives
            // ab.
            if (!closed && !line.empty())
                line.resize(line.size() - lastCharacterLength(line));
        } else {
            const std::size_t start = pos;
            while (pos < value.size() && !isBlank(value[pos]) && value[pos] != ',')
                ++pos;
            line.assign(value.substr(start, pos - start));
        }
        lines.push_back(std::move(line));
        skipBlanks();
        // A comma that is the value's last byte adds an empty last item, so "a," gives a and an
        // empty item; a leading comma gives an empty first item through the unquoted branch.
        if (pos < value.size() && value[pos] == ',') {
            if (pos + 1 == value.size())
                lines.emplace_back();
            ++pos;
            skipBlanks();
        }
    }
    return lines;
}

std::string joinCommaText(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& original : lines) {
        std::string line = original;
        // A NUL would end the value when split, and line ends cannot stay in a one-line value; the
        // spaces this leaves make the item quoted.
        for (char& c : line)
            if (c == '\r' || c == '\n' || c == '\0')
                c = ' ';
        // Empty items are quoted as "" so that splitting yields them rather than skipping them.
        const bool quoted = line.empty() || std::any_of(line.begin(), line.end(), [](char c) {
            return isBlank(c) || c == ',' || c == '"';
        });
        if (!joined.empty() || &original != &lines.front())
            joined += ',';
        if (!quoted) {
            joined += line;
            continue;
        }
        joined += '"';
        for (char c : line) {
            if (c == '"')
                joined += '"';
            joined += c;
        }
        joined += '"';
    }
    return joined;
}

DetailsLayout layoutDetails(const IniFile& setFile)
{
    DetailsLayout layout;
    // Example: grade 1 with two text lines puts its band at 1 and lines at 26 and 44, and grade
    // 2's band at 72.
    int y = 1;
    for (int grade = 1; grade <= kMaxGrades; ++grade) {
        // An empty Name falls back to gradeLabel.
        const std::string name = setFile.readString(std::to_string(grade), "Name", "");
        layout.bands.push_back({y, name.empty() ? gradeLabel(grade) : name});
        y += kBandHeight;
        for (std::string& text : splitCommaText(setFile.readString(std::to_string(grade), "Text", ""))) {
            layout.lines.push_back({y, std::move(text)});
            y += kLineHeight;
        }
        y += kGradeGap;
        // Grade 1 is always laid out; the next grade follows only when its section's key "1" is
        // nonzero, up to six grades.
        if (setFile.readInteger(std::to_string(grade + 1), "1", 0) == 0)
            break;
    }
    // One grade without text lines gives 1 + 25 + 10 = 36, and an outer height of 111.
    layout.imageHeight = y;
    layout.outerHeight = y + kFrameHeight;
    return layout;
}

}  // namespace nuvelka
