// Writes tests/fixtures/cp932-table.txt from glibc's iconv, the converter the
// Linux build uses, so that another platform's converter can be held to it:
//   g++ tests/tools/cp932_table.cpp -o /tmp/cp932_table && /tmp/cp932_table > tests/fixtures/cp932-table.txt
// Lines "B <lead>" hold the characters that the lead byte's pairs with the trail
// bytes 40..FC decode to (U+FFFD where a pair is no character); the line "S"
// the single bytes 80..FF. Lines "E <code point> <bytes>" list every character
// whose encoding is not simply the one byte sequence that decodes to it.
#include <iconv.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

bool convert(iconv_t cd, const std::string& in, std::string& out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

std::string utf8(unsigned cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

int main()
{
    iconv_t decoder = iconv_open("UTF-8", "CP932");
    iconv_t encoder = iconv_open("CP932", "UTF-8");
    std::map<std::string, std::vector<std::string>> sources;  // UTF-8 -> byte sequences
    std::string out;
    std::printf("S ");
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const std::string in(1, static_cast<char>(b));
        const bool ok = convert(decoder, in, out);
        if (ok)
            sources[out].push_back(in);
        std::printf("%s", ok ? out.c_str() : "\xEF\xBF\xBD");
    }
    std::printf("\n");
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        std::printf("B %02X ", lead);
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
            const bool ok = convert(decoder, in, out);
            if (ok)
                sources[out].push_back(in);
            std::printf("%s", ok ? out.c_str() : "\xEF\xBF\xBD");
        }
        std::printf("\n");
    }
    for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string text = utf8(cp);
        if (!convert(encoder, text, out))
            continue;
        const auto found = sources.find(text);
        if (found != sources.end() && found->second.size() == 1 && found->second.front() == out)
            continue;
        std::printf("E %04X ", cp);
        for (unsigned char c : out)
            std::printf("%02X", c);
        std::printf("\n");
    }
}
