/*
 * Turns text that arrives in one piece into what a single-card box does with it, working on the
 * UTF-8 bytes without decoding them. trimBlanks cuts ASCII blanks and U+3000 from both ends,
 * asciiDigits maps half-width and full-width digits to ASCII, and readCardPaste then accepts a
 * whole six-digit number, accepts an insertion that fits the box, or refuses.
 */
#include "card_number_input.h"

namespace nuvelka {

namespace {

constexpr std::size_t kWholeNumberLength = 6;

// U+FF10 … U+FF19 in UTF-8: EF BC 90 … EF BC 99.
bool isFullWidthDigitAt(std::string_view text, std::size_t i)
{
    // The range check needs all three bytes before any is read; the third byte minus 0x90 is the
    // digit, so EF BC 93 gives '3'.
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF
           && static_cast<unsigned char>(text[i + 1]) == 0xBC && static_cast<unsigned char>(text[i + 2]) >= 0x90
           && static_cast<unsigned char>(text[i + 2]) <= 0x99;
}

// Blank characters around a copied number: ASCII blanks and line ends, and
// the ideographic space U+3000 (E3 80 80).
std::size_t blankLengthAt(std::string_view text, std::size_t i)
{
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return 1;
    if (text.substr(i, 3) == "\xE3\x80\x80")
        return 3;
    return 0;
}

std::string_view trimBlanks(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t blank = blankLengthAt(text, start);
        if (blank == 0)
            break;
        start += blank;
    }
    text.remove_prefix(start);
    // From the end: a blank is one byte, or the three bytes of U+3000.
    while (!text.empty()) {
        // The last byte is tried alone first; a three-byte U+3000 is recognised only by looking at
        // its first byte, three from the end.
        if (blankLengthAt(text, text.size() - 1) == 1)
            text.remove_suffix(1);
        else if (text.size() >= 3 && blankLengthAt(text, text.size() - 3) == 3)
            text.remove_suffix(3);
        else
            break;
    }
    return text;
}

}  // namespace

std::optional<std::string> asciiDigits(std::string_view text)
{
    std::string digits;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            i += 1;
        } else if (isFullWidthDigitAt(text, i)) {
            // "１2" (EF BC 91, '2') becomes "12".
            digits += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 3;
        } else {
            // Any other byte refuses the whole text, including a lone EF or a full-width letter.
            return std::nullopt;
        }
    }
    return digits;
}

CardPaste readCardPaste(CardBox box, std::string_view pasted, int boxLength, int selectionLength,
                        std::string_view lowerDigits)
{
    const std::optional<std::string> digits = asciiDigits(trimBlanks(pasted));
    // A paste that is blank, or blank once trimmed, is refused like one with non-digits.
    if (!digits || digits->empty())
        return {};
    if (digits->size() == kWholeNumberLength) {
        // substr(4) is the last two digits: "123456" ends in the lower pair "56".
        const bool endsInLowerPair = lowerDigits.size() == 2 && digits->substr(4) == lowerDigits;
        if (box == CardBox::Lower || endsInLowerPair)
            return {CardPaste::Kind::WholeNumber, *digits};
        return {};
    }
    const int maxLength = box == CardBox::Lower ? 2 : 4;
    // Digits that stay once the selection is replaced: an upper box holding "123" with one
    // selected keeps 2, so "45" makes 4 and is inserted, while "456" makes 5 and is refused.
    const int kept = boxLength - selectionLength;
    if (kept + static_cast<int>(digits->size()) > maxLength)
        return {};
    return {CardPaste::Kind::Insert, *digits};
}

}  // namespace nuvelka
