#pragma once
// The UTF-8 pieces that the text conversion and its platform converters share:
// sequence lengths and the escapes that carry undecodable bytes (U+DC00 +
// byte, in the three-byte form of UTF-8).
#include <cstddef>
#include <string>

namespace nuvelka {

// Length of the well-formed UTF-8 sequence at p, or 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
inline std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left)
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
inline void appendEscape(std::string& out, unsigned char byte)
{
    const unsigned cp = 0xDC00u + byte;
    const char escape[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(escape, sizeof escape);
}

// The byte that an escape at p stands for, or -1 when p holds no escape.
inline int escapedByte(const unsigned char* p, std::size_t left)
{
    if (left < 3 || p[0] != 0xED || (p[1] != 0xB2 && p[1] != 0xB3) || p[2] < 0x80 || p[2] > 0xBF)
        return -1;
    const unsigned cp = 0xD000u | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return static_cast<int>(cp - 0xDC00u);
}

}  // namespace nuvelka
