#include "text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstddef>
#include <mutex>

namespace nuvelka {

namespace {

// Length of the well-formed UTF-8 sequence at p, or 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b == 0xE0)
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED)
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// An undecodable byte travels as U+DC00 + byte (only bytes 0x80..0xFF need it).
void appendEscape(std::string& out, unsigned char byte)
{
    const unsigned cp = 0xDC00u + byte;
    const char escape[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(escape, sizeof escape);
}

// The byte that an escape at p stands for, or -1 when p holds no escape.
int escapedByte(const unsigned char* p, std::size_t left)
{
    if (left < 3 || p[0] != 0xED || (p[1] != 0xB2 && p[1] != 0xB3) || p[2] < 0x80 || p[2] > 0xBF)
        return -1;
    const unsigned cp = 0xD000u | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return static_cast<int>(cp - 0xDC00u);
}

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

// One converter per direction and thread: opening one costs far more than a
// short conversion, and list rows and INI values are converted one by one.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

const Converter& cp932ToUtf8()
{
    thread_local const Converter converter("UTF-8", "CP932");
    return converter;
}

const Converter& utf8ToCp932()
{
    thread_local const Converter converter("CP932", "UTF-8");
    return converter;
}

// Valid sequences are copied; so are escapes, which a UTF-8 file that this
// program wrote carries as their own three bytes (see encodeUtf8). Any other
// malformed byte becomes an escape.
std::string decodeUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len == 0 && escapedByte(p + i, n - i) >= 0)
            len = 3;
        if (len == 0) {
            appendEscape(out, p[i]);
            ++i;
        } else {
            out.append(bytes.data() + i, len);
            i += len;
        }
    }
    return out;
}

std::string decodeCp932(std::string_view bytes)
{
    const Converter& converter = cp932ToUtf8();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[16384];
    converter.reset();
    while (inLeft > 0) {
        if (!converter.valid()) {
            // Without a converter every non-ASCII byte still survives as an escape.
            for (; inLeft > 0; ++in, --inLeft) {
                const auto c = static_cast<unsigned char>(*in);
                if (c < 0x80)
                    out.push_back(static_cast<char>(c));
                else
                    appendEscape(out, c);
            }
            break;
        }
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ or EINVAL: the byte at `in` starts no CP932 character.
        const auto c = static_cast<unsigned char>(*in);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            appendEscape(out, c);
        ++in;
        --inLeft;
        converter.reset();
    }
    return out;
}

// A UTF-8 file keeps an escape as its three bytes rather than the raw byte
// it stands for: a raw byte would make the whole file invalid UTF-8, and the
// next load would then read every other text as CP932. The three bytes encode
// a lone surrogate, which no character uses, so decodeUtf8 restores the escape
// unambiguously. Stray malformed bytes in the text are carried the same way.
std::string encodeUtf8(std::string_view utf8)
{
    return decodeUtf8(utf8);
}

std::optional<std::string> encodeCp932(std::string_view utf8)
{
    const Converter& converter = utf8ToCp932();
    if (!converter.valid())
        return std::nullopt;
    // CP932 never needs more bytes than UTF-8 for the same text.
    std::string out(utf8.size() + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    converter.reset();
    while (inLeft > 0) {
        if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(in);
        std::size_t skip = 1;
        const int raw = escapedByte(p, inLeft);
        if (raw >= 0) {
            skip = 3;
            *outPtr++ = static_cast<char>(raw);
        } else if (utf8SequenceLength(p, inLeft) == 0) {
            // Not UTF-8 at all: keep the byte rather than lose it.
            *outPtr++ = static_cast<char>(*p);
        } else {
            return std::nullopt;  // a real character that CP932 lacks
        }
        --outLeft;
        in += skip;
        inLeft -= skip;
        converter.reset();
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

// What a UTF-8 reading of the bytes finds: whether it is well-formed (escapes
// in their three-byte form allowed) and whether it holds a character of three
// or more bytes (escapes count: they are three bytes too).
struct Utf8Reading {
    bool valid = true;
    bool longCharacter = false;
};

Utf8Reading readAsUtf8(std::string_view bytes)
{
    Utf8Reading reading;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len == 0 && escapedByte(p + i, n - i) >= 0)
            len = 3;
        if (len == 0) {
            reading.valid = false;
            return reading;
        }
        if (len >= 3)
            reading.longCharacter = true;
        i += len;
    }
    return reading;
}

// True when every byte belongs to a CP932 character.
bool decodesAsCp932(std::string_view bytes)
{
    const Converter& converter = cp932ToUtf8();
    if (!converter.valid())
        return false;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[4096];
    converter.reset();
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) &&
            errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool isCp932Pair(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFC || (lead >= 0xA0 && lead <= 0xDF) || trail < 0x40 || trail > 0xFC)
        return false;  // no lead byte (0xA0-0xDF: half-width katakana), or no trail byte
    // Each lead byte's row is built from the converter itself, so that it
    // agrees with decoding, when that byte first leads: reading a short file
    // at start-up asks the converter a few hundred times, not 22,000.
    static std::array<std::once_flag, 256> built;
    static std::array<std::bitset<256>, 256> rows;
    std::call_once(built[lead], [lead] {
        for (unsigned next = 0x40; next <= 0xFC; ++next) {
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(next)};
            rows[lead][next] = decodesAsCp932(std::string_view(bytes, 2));
        }
    });
    return rows[lead][trail];
}

bool isUtf8WithEscapes(std::string_view bytes)
{
    return readAsUtf8(bytes).valid;
}

TextEncoding detectEncoding(std::string_view bytes)
{
    const Utf8Reading reading = readAsUtf8(bytes);
    if (!reading.valid)
        return TextEncoding::Cp932;
    // Japanese text in UTF-8 always has characters of three bytes. Bytes that
    // read as UTF-8 with two-byte characters only, and are CP932 too, are
    // half-width katakana (C2..DF followed by A1..BF) far more often than they
    // are accented letters: a CP932 file must read back as it was written.
    if (reading.longCharacter || isAscii(bytes) || !decodesAsCp932(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

std::string decodeText(std::string_view bytes, TextEncoding encoding)
{
    if (isAscii(bytes))
        return std::string(bytes);
    return encoding == TextEncoding::Utf8 ? decodeUtf8(bytes) : decodeCp932(bytes);
}

std::string decodeDetected(std::string_view bytes)
{
    return decodeText(bytes, detectEncoding(bytes));
}

std::optional<std::string> encodeText(std::string_view utf8, TextEncoding encoding)
{
    if (isAscii(utf8))
        return std::string(utf8);
    if (encoding == TextEncoding::Utf8)
        return encodeUtf8(utf8);
    return encodeCp932(utf8);
}

std::string decodeFileName(std::string_view bytes)
{
    return decodeText(bytes, isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp932);
}

TextEncoding chooseWriteEncoding(std::string_view utf8)
{
    return encodeText(utf8, TextEncoding::Cp932) ? TextEncoding::Cp932 : TextEncoding::Utf8;
}

bool looksLikeUtf16(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    const std::string_view sample = bytes.substr(0, 64 * 1024);
    const auto nuls = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\0'));
    return nuls >= 2 && nuls * 8 >= sample.size();
}

}  // namespace nuvelka
