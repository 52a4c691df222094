#include "text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvelka {
namespace {

using namespace std::string_literals;

const std::string kYamada = "\x8E\x52\x93\x63";           // 山田 in CP932
const std::string kEscape81 = "\xED\xB2\x81";             // the escape of byte 0x81
const std::string kEscapeFF = "\xED\xB3\xBF";             // the escape of byte 0xFF

struct DecodeCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string expected;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesToUtf8WithEscapesForUndecodableBytes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeText(c.bytes, c.encoding), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    ::testing::Values(
        DecodeCase{"Cp932Kanji", kYamada + "\x91\xBE", TextEncoding::Cp932, "山田太"},
        DecodeCase{"Cp932HalfWidthKana", "\xB1", TextEncoding::Cp932, "ｱ"},
        // 0x5C as second byte must not be taken for a backslash.
        DecodeCase{"Cp932TrailByteBackslash", "\x83\x5C\x95\x5C", TextEncoding::Cp932, "ソ表"},
        DecodeCase{"Cp932NulKept", "a\0b"s, TextEncoding::Cp932, "a\0b"s},
        DecodeCase{"Cp932LeadByteAtEnd", "a\x81", TextEncoding::Cp932, "a" + kEscape81},
        DecodeCase{"Cp932LeadByteBeforeCr", "\x81\r\n", TextEncoding::Cp932, kEscape81 + "\r\n"},
        DecodeCase{"Cp932UnassignedSingleBytes", "\x80\xA0\xFF", TextEncoding::Cp932,
                   "\xED\xB2\x80\xED\xB2\xA0" + kEscapeFF},
        DecodeCase{"Utf8Valid", "山田", TextEncoding::Utf8, "山田"},
        DecodeCase{"Utf8Overlong", "\xC0\x80", TextEncoding::Utf8, "\xED\xB3\x80\xED\xB2\x80"},
        DecodeCase{"Utf8Truncated", "\xE5\xB1", TextEncoding::Utf8, "\xED\xB3\xA5\xED\xB2\xB1"},
        // A surrogate in the file is no escape of ours: it is three bytes to escape.
        DecodeCase{"Utf8SurrogateInFile", "\xED\xB2\x81", TextEncoding::Utf8,
                   "\xED\xB3\xAD\xED\xB2\xB2" + kEscape81}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectEncodingTest, ValidUtf8IsUtf8AndAnythingElseCp932)
{
    EXPECT_EQ(detectEncoding(""), TextEncoding::Utf8);
    EXPECT_EQ(detectEncoding("abc,123"), TextEncoding::Utf8);
    EXPECT_EQ(detectEncoding("山田,123"), TextEncoding::Utf8);
    EXPECT_EQ(detectEncoding(kYamada + ",123"), TextEncoding::Cp932);
    EXPECT_EQ(detectEncoding("\xED\xA0\x80"), TextEncoding::Cp932);  // encoded surrogate
    EXPECT_EQ(detectEncoding("\xF4\x90\x80\x80"), TextEncoding::Cp932);  // above U+10FFFF
    EXPECT_EQ(decodeDetected(kYamada), "山田");
    EXPECT_EQ(decodeDetected("山田"), "山田");
}

TEST(EncodeTest, Cp932RepresentableTextBecomesItsBytes)
{
    EXPECT_EQ(encodeText("山田,123", TextEncoding::Cp932), kYamada + ",123");
    EXPECT_EQ(encodeText("ｱ①髙", TextEncoding::Cp932), "\xB1\x87\x40\xFB\xFC");
    EXPECT_EQ(encodeText("山田", TextEncoding::Utf8), "山田");
}

TEST(EncodeTest, Cp932RefusesWhatItCannotHoldInsteadOfReplacing)
{
    for (const char* text : {"€", "山田😀", "한국", "a\xC2\xA9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encodeText(text, TextEncoding::Cp932), std::nullopt);
        EXPECT_EQ(chooseWriteEncoding(text), TextEncoding::Utf8);
    }
    EXPECT_EQ(chooseWriteEncoding("山田"), TextEncoding::Cp932);
    EXPECT_EQ(chooseWriteEncoding(""), TextEncoding::Cp932);
}

TEST(EncodeTest, EscapesTurnBackIntoTheirBytesInBothEncodings)
{
    EXPECT_EQ(encodeText("a" + kEscape81 + "b", TextEncoding::Cp932), "a\x81" "b");
    EXPECT_EQ(encodeText(kEscapeFF + "山", TextEncoding::Utf8), "\xFF山");
}

// Bytes that neither encoding can decode must come back unchanged after a
// decode and encode in the encoding that detection picks.
TEST(RoundTripTest, ArbitraryBytesSurviveDecodeAndEncode)
{
    const std::string samples[] = {
        kYamada + "\x81",                   // CP932 text ending in a lone lead byte
        "\x80\xA0\xFD\xFE\xFF" + kYamada,   // bytes CP932 does not assign
        "\x85\x40\xEB\x40",                 // unassigned double-byte codes
        "\x81\x0D\x0A\x81",                 // lead bytes before line ends
        "山田\xC0",                          // UTF-8 with one stray byte: CP932 by detection
        "\0\x01\x7F"s,
    };
    for (const std::string& bytes : samples) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const TextEncoding encoding = detectEncoding(bytes);
        EXPECT_EQ(encodeText(decodeText(bytes, encoding), encoding), bytes);
    }
}

TEST(RoundTripTest, EveryByteAloneSurvivesBothEncodings)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
            SCOPED_TRACE(b);
            EXPECT_EQ(encodeText(decodeText(byte, encoding), encoding), byte);
        }
    }
}

}  // namespace
}  // namespace nuvelka
