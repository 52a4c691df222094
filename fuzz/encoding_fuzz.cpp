// Decoding is lossless: the decoded text can always be encoded again in the
// detected encoding, valid UTF-8 comes back byte for byte, and text without
// escaped bytes decodes to itself after encoding. (An escaped lead byte next
// to a re-encoded character may pair up with it, so texts with escapes are
// only required to encode.)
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
    return 0;
}
