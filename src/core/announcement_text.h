#pragma once
// The first stage of reading an announcement: one spelling for each sign, and
// a map from every code point back to the bytes it came from, so whatever the
// later stages find can be shown where the user pasted it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelka {

struct MappedText {
    std::u32string text;               // normalised: ASCII digits, letters and signs, "\n" line ends
    std::u32string written;            // the same code points as the user wrote them
    std::vector<std::size_t> offsets;  // byte offset of each code point; one more entry: the end
    std::size_t byteEnd(std::size_t end) const { return offsets[end]; }
};

// Full-width forms become ASCII, the ideographic space a blank, dashes "-",
// waves "~", lenticular brackets "[" "]", Kangxi radicals their ideographs;
// CR LF and CR become "\n"; a vertical page copied a character a line is
// joined again (digits a line each stay apart); zero-width
// signs, the soft hyphen, variation selectors, the keycap sign, the byte-order
// mark and NUL go; runs of two or more kanji digits ("三九四三七二", "〇〇") or
// circled digits ("⑦③") become ASCII digits, and so does a two-digit number
// said with "十" ("七十三") unless a unit or a date follows it.
// Invalid UTF-8 gives U+FFFD.
MappedText normaliseAnnouncement(std::string_view utf8);

std::string toUtf8(std::u32string_view text);

inline bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
inline bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
inline bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || (c < 0x20 && c != U'\n'); }
inline bool isIn(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }
inline bool startsWith(std::u32string_view text, std::size_t pos, std::u32string_view word)
{
    return pos <= text.size() && text.substr(pos, word.size()) == word;
}
// 1..9 for "一".."九", 0 for anything else.
int kanjiDigit(char32_t c);

}  // namespace nuvelka
