/*
 * Converts between UTF-8 that carries undecodable bytes as three-byte escapes and QString, where
 * each escape becomes the lone surrogate U+DC00 plus the byte. fromCoreText copies plain runs in
 * bulk and splices in each escape. toCoreText re-encodes unit by unit, so an escape turns back
 * into the same three bytes.
 */
#include "core_text.h"

namespace {

// The byte that an escape at `text[i]` stands for, or -1.
int escapedByte(std::string_view text, std::size_t i)
{
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED)
        return -1;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if ((second != 0xB2 && second != 0xB3) || third < 0x80 || third > 0xBF)
        return -1;
    // For example, ED B2 80 gives ((0xB2 & 0x3F) << 6) | 0 = 0xC80; adding 0xD000 gives 0xDC80,
    // and subtracting 0xDC00 gives byte 0x80. ED B3 BF gives 0xFF.
    return static_cast<int>((((second & 0x3Fu) << 6) | (third & 0x3Fu)) + 0xD000u - 0xDC00u);
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

QString fromCoreText(std::string_view text)
{
    QString out;
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        if (end > start)
            out += QString::fromUtf8(text.data() + start, static_cast<qsizetype>(end - start));
    };
    // Only 0xED can start an escape; any other 0xED sequence is ordinary UTF-8 and stays in the
    // current run.
    for (std::size_t i = text.find('\xED'); i != std::string_view::npos; i = text.find('\xED', i + 1)) {
        const int byte = escapedByte(text, i);
        if (byte < 0)
            continue;
        flush(i);
        out += QChar(static_cast<char16_t>(0xDC00 + byte));
        start = i + 3;
        // Together with the loop's own increment, this skips past the escape's last byte.
        i += 2;
    }
    flush(text.size());
    return out;
}

std::string toCoreText(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit) && !(unit >= 0xDC80 && unit <= 0xDCFF)) {
            appendUtf8(out, 0xFFFD);  // a lone surrogate that is no escape of ours
        } else {
            appendUtf8(out, unit);  // escapes encode as their three bytes
        }
    }
    return out;
}
