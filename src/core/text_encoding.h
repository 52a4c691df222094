#pragma once
// Byte <-> text conversion for the files the program reads and writes.
// Inside the program every text is UTF-8. Files are CP932 unless they are valid
// UTF-8 (reading) or hold a character that CP932 cannot represent (writing).
// Decoding is lossless: a byte that is valid in neither encoding is carried as
// an escape (U+DC80 + byte, encoded like UTF-8) and turned back into that very
// byte when the text is encoded in CP932 again, so unknown bytes survive a load
// and save.
#include <optional>
#include <string>
#include <string_view>

namespace nuvelka {

enum class TextEncoding { Cp932, Utf8 };

bool isValidUtf8(std::string_view bytes);

// Valid UTF-8 where escapes in their three-byte form are allowed too: what a
// UTF-8 file written by this program always is.
bool isUtf8WithEscapes(std::string_view bytes);

// The encoding a file's bytes are read in. Utf8 when they are valid UTF-8
// (escapes in their three-byte form allowed; pure ASCII included), except
// that bytes which are valid CP932 too and hold no UTF-8 character of three or
// more bytes are Cp932: that is half-width katakana, never Japanese in UTF-8.
// Anything else is Cp932.
TextEncoding detectEncoding(std::string_view bytes);

// Bytes of the given encoding to UTF-8; invalid bytes become escapes.
std::string decodeText(std::string_view bytes, TextEncoding encoding);

// Shorthand: detectEncoding + decodeText.
std::string decodeDetected(std::string_view bytes);

// UTF-8 (possibly with escapes) to the given encoding. In CP932 an escape
// becomes its byte; in UTF-8 it keeps its three bytes, so that the file stays
// UTF-8 and decodeText(…, Utf8) restores it. nullopt when a character cannot
// be represented in CP932.
std::optional<std::string> encodeText(std::string_view utf8, TextEncoding encoding);

// True when the two bytes form one CP932 character; decodeText(…, Cp932)
// takes them together exactly then, and otherwise escapes the first byte and
// reads the second on its own.
bool isCp932Pair(unsigned char lead, unsigned char trail);

// A file name's bytes as text: UTF-8 when they are valid UTF-8, else CP932
// (names made on Japanese Windows), undecodable bytes as escapes.
std::string decodeFileName(std::string_view bytes);

// The text for a terminal or another program, which take strict UTF-8: each
// escape (and any stray byte) shows as U+FFFD. Never for a file, where the
// escape keeps its byte.
std::string displayText(std::string_view utf8);

// CP932 when every text can be encoded in it, else UTF-8.
TextEncoding chooseWriteEncoding(std::string_view utf8);

// True for text in UTF-16, which neither decoder reads: a UTF-16 byte order
// mark, or two-byte units holding one NUL on the same side (the high half of
// an ASCII character) making up an eighth or more of the first 64 KiB.
bool looksLikeUtf16(std::string_view bytes);

}  // namespace nuvelka
