#pragma once
// Byte offsets into UTF-8 text as positions in the same text held as UTF-16,
// as text widgets count: one unit per character, two beyond U+FFFF.
#include <cstddef>
#include <string_view>
#include <vector>

namespace nuvelka {

// The UTF-16 position of each byte offset, in the order given, in one pass
// over the text. An offset inside a character gives that character's
// position; one past the end gives the text's length.
std::vector<std::size_t> utf16Positions(std::string_view utf8, const std::vector<std::size_t>& byteOffsets);

}  // namespace nuvelka
