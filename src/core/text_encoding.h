#pragma once
// Byte <-> text conversion for the files the program reads and writes.
// Inside the program every text is UTF-8. Files are CP932 unless they are valid
// UTF-8 (reading) or hold a character that CP932 cannot represent (writing).
// Decoding is lossless: a byte that is valid in neither encoding is carried as
// an escape (U+DC80 + byte, encoded like UTF-8) and turned back into that very
// byte when the text is encoded again, so unknown bytes survive a load and save.
#include <optional>
#include <string>
#include <string_view>

namespace nuvelka {

enum class TextEncoding { Cp932, Utf8 };

bool isValidUtf8(std::string_view bytes);

// Utf8 when the bytes are valid UTF-8 (pure ASCII included), else Cp932.
TextEncoding detectEncoding(std::string_view bytes);

// Bytes of the given encoding to UTF-8; invalid bytes become escapes.
std::string decodeText(std::string_view bytes, TextEncoding encoding);

// Shorthand: detectEncoding + decodeText.
std::string decodeDetected(std::string_view bytes);

// UTF-8 (possibly with escapes) to the given encoding; escapes become their bytes.
// nullopt when a character cannot be represented in CP932.
std::optional<std::string> encodeText(std::string_view utf8, TextEncoding encoding);

// CP932 when every text can be encoded in it, else UTF-8.
TextEncoding chooseWriteEncoding(std::string_view utf8);

}  // namespace nuvelka
