/*
 * Tests the card number input rules. asciiDigits turns half- and full-width digits into ASCII
 * digits, or gives nothing when any other character appears. readCardPaste decides what pasted
 * text means for the Lower or Upper box, judging from the box's length, the length of its
 * selection and, for the upper box, the digits already in the lower box. A paste is inserted,
 * taken as a whole number, or refused.
 */
#include "card_number_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nuvelka {
namespace {

// expected is std::nullopt where a single character that is not a digit rejects the whole text;
// empty text gives an empty string, not nothing.
struct DigitsCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
    friend void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }
};

class AsciiDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(AsciiDigitsTest, TakesHalfAndFullWidthDigitsOnly)
{
    EXPECT_EQ(asciiDigits(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AsciiDigitsTest,
    ::testing::Values(DigitsCase{"empty", "", ""},
                      DigitsCase{"ascii", "0123456789", "0123456789"},
                      DigitsCase{"full_width_ends_of_range", "０９", "09"},
                      DigitsCase{"mixed_widths", "1２3４", "1234"},
                      DigitsCase{"ascii_letter", "12a", std::nullopt},
                      DigitsCase{"full_width_slash_below_range", "１／", std::nullopt},   // U+FF0F
                      DigitsCase{"full_width_colon_above_range", "１：", std::nullopt},   // U+FF1A
                      DigitsCase{"full_width_letter", "ａ", std::nullopt},
                      DigitsCase{"cut_multibyte_sequence", "1\xEF\xBC", std::nullopt},
                      DigitsCase{"minus_sign", "-1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// boxLength and selectionLength describe the box before the paste, and lowerDigits is the lower
// box's content; digits is compared only when the kind is not Refused.
struct PasteCase {
    const char* name;
    CardBox box;
    std::string pasted;
    int boxLength;
    int selectionLength;
    std::string lowerDigits;
    CardPaste::Kind kind;
    std::string digits;
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }
};

class CardPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(CardPasteTest, ReadsWhatThePasteStandsFor)
{
    const PasteCase& c = GetParam();
    const CardPaste paste = readCardPaste(c.box, c.pasted, c.boxLength, c.selectionLength, c.lowerDigits);
    EXPECT_EQ(paste.kind, c.kind);
    // A refused paste must carry empty digits, whatever the case lists.
    EXPECT_EQ(paste.digits, c.kind == CardPaste::Kind::Refused ? std::string() : c.digits);
}

using K = CardPaste::Kind;
// Short names keep each case on one line.
constexpr CardBox L = CardBox::Lower;
constexpr CardBox U = CardBox::Upper;

// The lower box holds two digits: "78" fits an empty box or replaces a selected pair, but is
// refused with one or two digits there and nothing selected. Six digits are a whole number even
// over a full box. In the upper box a whole number counts only when it ends in the lower box's
// digits, so "123478" is refused beside "56". Blanks around a paste are trimmed, while a blank
// inside refuses it.
INSTANTIATE_TEST_SUITE_P(
    Pastes, CardPasteTest,
    ::testing::Values(
        PasteCase{"lower_pair", L, "12", 0, 0, "", K::Insert, "12"},
        PasteCase{"lower_full_width_pair", L, "１２", 0, 0, "", K::Insert, "12"},
        PasteCase{"lower_pair_over_selected_pair", L, "78", 2, 2, "", K::Insert, "78"},
        PasteCase{"lower_digit_beside_digit", L, "2", 1, 0, "", K::Insert, "2"},
        PasteCase{"lower_whole_number", L, "123456", 0, 0, "", K::WholeNumber, "123456"},
        PasteCase{"lower_whole_number_over_full_box", L, "123456", 2, 0, "", K::WholeNumber, "123456"},
        PasteCase{"lower_full_width_whole_number_with_line_break", L, "１２３４５６\r\n", 0, 0, "", K::WholeNumber,
                  "123456"},
        PasteCase{"lower_ideographic_spaces_around", L, "\u3000５６\u3000", 0, 0, "", K::Insert, "56"},
        PasteCase{"lower_pair_into_full_box", L, "78", 2, 0, "", K::Refused, ""},
        PasteCase{"lower_pair_beside_digit", L, "78", 1, 0, "", K::Refused, ""},
        PasteCase{"lower_three_digits", L, "123", 0, 0, "", K::Refused, ""},
        PasteCase{"lower_four_digits", L, "3456", 0, 0, "", K::Refused, ""},
        PasteCase{"lower_seven_digits", L, "1234567", 0, 0, "", K::Refused, ""},
        PasteCase{"lower_blank_inside_number", L, "12 3456", 0, 0, "", K::Refused, ""},
        PasteCase{"lower_letters", L, "ab", 0, 0, "", K::Refused, ""},
        PasteCase{"lower_blanks_only", L, " \n", 0, 0, "", K::Refused, ""},
        PasteCase{"upper_four_digits", U, "1234", 0, 0, "56", K::Insert, "1234"},
        PasteCase{"upper_pair_beside_pair", U, "34", 2, 0, "56", K::Insert, "34"},
        PasteCase{"upper_three_beside_pair", U, "345", 2, 0, "56", K::Refused, ""},
        PasteCase{"upper_whole_number_ending_in_the_pair", U, "123456", 0, 0, "56", K::WholeNumber, "123456"},
        PasteCase{"upper_whole_number_of_another_card", U, "123478", 0, 0, "56", K::Refused, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelka
