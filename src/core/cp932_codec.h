#pragma once
// The platform's CP932 converter behind text_encoding: iconv where there is
// one, the system's code page 932 on Windows. Both give glibc's CP932 table
// exactly, so that files come out byte for byte the same everywhere.
#include <optional>
#include <string>
#include <string_view>

namespace nuvelka::cp932 {

// CP932 bytes to UTF-8; a byte that starts no CP932 character becomes an
// escape and the byte after it is read on its own.
std::string decode(std::string_view bytes);

// UTF-8 to CP932; an escape becomes its byte, and so does a byte that is not
// UTF-8 at all. nullopt when a character has no CP932 form.
std::optional<std::string> encode(std::string_view utf8);

// True when every byte belongs to a CP932 character.
bool decodesCompletely(std::string_view bytes);

}  // namespace nuvelka::cp932
