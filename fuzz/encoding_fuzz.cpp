// Decoding is lossless: the decoded text can always be encoded again in the
// detected encoding, bytes detected as UTF-8 come back byte for byte, and text
// without escaped bytes decodes to itself after encoding. (An escaped lead
// byte next to a re-encoded character may pair up with it, so texts with
// escapes are only required to encode in CP932.) In UTF-8 every text, escapes
// included, encodes to bytes that stay UTF-8 and decode to that very text.
#include <cstdint>
#include <string>

#include "fuzz_require.h"
#include "text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const nuvelka::TextEncoding encoding = nuvelka::detectEncoding(bytes);
    const std::string text = nuvelka::decodeText(bytes, encoding);
    const auto encoded = nuvelka::encodeText(text, encoding);
    require(encoded.has_value());
    if (encoding == nuvelka::TextEncoding::Utf8)
        require(*encoded == bytes);
    const bool hasEscapes = text.find("\xED\xB2") != std::string::npos ||
                            text.find("\xED\xB3") != std::string::npos;
    if (!hasEscapes)
        require(nuvelka::decodeText(*encoded, encoding) == text);

    const auto utf8 = nuvelka::encodeText(text, nuvelka::TextEncoding::Utf8);
    require(utf8.has_value() && nuvelka::isUtf8WithEscapes(*utf8));
    require(nuvelka::decodeText(*utf8, nuvelka::TextEncoding::Utf8) == text);
    return 0;
}
