#include "cp932_codec.h"

#include <windows.h>

#include <cstddef>
#include <vector>

#include "utf8_escape.h"

namespace nuvelka::cp932 {

namespace {

constexpr UINT kCodePage = 932;

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What each byte sequence decodes to, 0 for none: index lead << 8 | trail for
// pairs, the byte itself for single bytes. Windows also reads 0x80, 0xA0 and
// 0xFD..0xFF (as U+0080 and private-use characters); glibc leaves them
// unassigned, and so does this table, so that both platforms read a file alike.
const std::vector<wchar_t>& decodeTable()
{
    static const std::vector<wchar_t> table = [] {
        std::vector<wchar_t> t(65536, 0);
        auto decodeOne = [](const char* bytes, int length) -> wchar_t {
            wchar_t out[2];
            return MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, length, out, 2) == 1 ? out[0] : 0;
        };
        for (unsigned b = 0xA1; b <= 0xDF; ++b) {
            const char single = static_cast<char>(b);
            t[b] = decodeOne(&single, 1);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
                t[lead << 8 | trail] = decodeOne(pair, 2);
            }
        }
        return t;
    }();
    return table;
}

// Appends the UTF-8 form of one UTF-16 unit (CP932 has no characters outside
// the Basic Multilingual Plane).
void appendUtf8(std::string& out, wchar_t unit)
{
    const auto cp = static_cast<unsigned>(unit);
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

unsigned decodeUtf8(const unsigned char* p, std::size_t length)
{
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3:
        return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    default:
        return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    }
}

// The CP932 bytes of one character, or false when it has none.
bool encodeCharacter(unsigned cp, std::string& out)
{
    if (cp > 0xFFFF)
        return false;
    const auto unit = static_cast<wchar_t>(cp);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                           nullptr, &usedDefault);
    if (length <= 0 || length > 2 || usedDefault)
        return false;
    // Only what reads back as the same character: this refuses the bytes that
    // the table leaves unassigned, and any replacement character.
    const unsigned index = length == 1 ? static_cast<unsigned char>(bytes[0])
                                       : static_cast<unsigned char>(bytes[0]) << 8 |
                                             static_cast<unsigned char>(bytes[1]);
    if (decodeTable()[index] != unit)
        return false;
    out.append(bytes, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

std::string decode(std::string_view bytes)
{
    const std::vector<wchar_t>& table = decodeTable();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n + n / 2);
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (isLeadByte(b) && i + 1 < n) {
            if (const wchar_t unit = table[static_cast<unsigned>(b) << 8 | p[i + 1]]) {
                appendUtf8(out, unit);
                i += 2;
                continue;
            }
        } else if (const wchar_t unit = isLeadByte(b) ? 0 : table[b]) {
            appendUtf8(out, unit);
            ++i;
            continue;
        }
        appendEscape(out, b);
        ++i;
    }
    return out;
}

std::optional<std::string> encode(std::string_view utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            out += static_cast<char>(p[i]);
            ++i;
            continue;
        }
        if (const int raw = escapedByte(p + i, n - i); raw >= 0) {
            out += static_cast<char>(raw);
            i += 3;
            continue;
        }
        const std::size_t length = utf8SequenceLength(p + i, n - i);
        if (length == 0) {
            // Not UTF-8 at all: keep the byte rather than lose it.
            out += static_cast<char>(p[i]);
            ++i;
            continue;
        }
        if (!encodeCharacter(decodeUtf8(p + i, length), out))
            return std::nullopt;
        i += length;
    }
    return out;
}

bool decodesCompletely(std::string_view bytes)
{
    const std::vector<wchar_t>& table = decodeTable();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (isLeadByte(b)) {
            if (i + 1 >= n || !table[static_cast<unsigned>(b) << 8 | p[i + 1]])
                return false;
            i += 2;
        } else if (table[b]) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace nuvelka::cp932
