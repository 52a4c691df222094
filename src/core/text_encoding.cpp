#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <mutex>

#include "cp932_codec.h"
#include "utf8_escape.h"

namespace nuvelka {

namespace {

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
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

// A UTF-8 file keeps an escape as its three bytes rather than the raw byte
// it stands for: a raw byte would make the whole file invalid UTF-8, and the
// next load would then read every other text as CP932. The three bytes encode
// a lone surrogate, which no character uses, so decodeUtf8 restores the escape
// unambiguously. Stray malformed bytes in the text are carried the same way.
std::string encodeUtf8(std::string_view utf8)
{
    return decodeUtf8(utf8);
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

// glibc writes a few characters (〜 U+301C, ¥, −) as bytes that read back as
// others (～, \, －); CP932 holds only what reads back the same. Escapes and
// stray bytes stand for their own bytes and are not characters to check.
bool charactersReadBackFromCp932(std::string_view utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const std::size_t start = i;
        bool ascii = true;
        for (std::size_t len; i < n && (len = utf8SequenceLength(p + i, n - i)) > 0; i += len)
            ascii = ascii && len == 1;
        const std::string_view characters = utf8.substr(start, i - start);
        if (!ascii) {
            const std::optional<std::string> bytes = cp932::encode(characters);
            if (bytes && cp932::decode(*bytes) != characters)
                return false;
        }
        if (i < n)
            i += escapedByte(p + i, n - i) >= 0 ? 3 : 1;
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
            rows[lead][next] = cp932::decodesCompletely(std::string_view(bytes, 2));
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
    if (reading.longCharacter || isAscii(bytes) || !cp932::decodesCompletely(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

std::string decodeText(std::string_view bytes, TextEncoding encoding)
{
    if (isAscii(bytes))
        return std::string(bytes);
    return encoding == TextEncoding::Utf8 ? decodeUtf8(bytes) : cp932::decode(bytes);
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
    if (!charactersReadBackFromCp932(utf8))
        return std::nullopt;
    return cp932::encode(utf8);
}

std::string displayText(std::string_view utf8)
{
    if (isValidUtf8(utf8))
        return std::string(utf8);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        const std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len > 0) {
            out.append(utf8.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            i += escapedByte(p + i, n - i) >= 0 ? 3 : 1;
        }
    }
    return out;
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
    // Count the two-byte units with exactly one NUL, on each side: a zero-filled
    // tail after a Shift_JIS or UTF-8 list has NULs on both sides of every unit.
    const std::string_view sample = bytes.substr(0, 64 * 1024);
    const std::size_t units = sample.size() / 2;
    std::size_t lowNul = 0;
    std::size_t highNul = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const bool first = sample[2 * i] == '\0';
        const bool second = sample[2 * i + 1] == '\0';
        lowNul += !first && second;
        highNul += first && !second;
    }
    const std::size_t asciiUnits = std::max(lowNul, highNul);
    return asciiUnits >= 2 && asciiUnits * 8 >= units;
}

}  // namespace nuvelka
