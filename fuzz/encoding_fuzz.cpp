// Decoding is lossless: encoding the decoded text in the detected encoding
// gives text that decodes the same, and valid UTF-8 comes back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text_encoding.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const nuvelka::TextEncoding encoding = nuvelka::detectEncoding(bytes);
    const std::string text = nuvelka::decodeText(bytes, encoding);
    const auto encoded = nuvelka::encodeText(text, encoding);
    require(encoded.has_value());
    if (encoding == nuvelka::TextEncoding::Utf8)
        require(*encoded == bytes);
    require(nuvelka::decodeText(*encoded, encoding) == text);

    const auto asCp932 = nuvelka::encodeText(text, nuvelka::TextEncoding::Cp932);
    if (asCp932)
        require(nuvelka::decodeText(*asCp932, nuvelka::TextEncoding::Cp932) == text ||
                encoding == nuvelka::TextEncoding::Utf8);
    return 0;
}
