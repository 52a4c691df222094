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
        // The three bytes of an escape are how a UTF-8 file carries a stray byte.
        DecodeCase{"Utf8EscapeInFile", "a\xED\xB2\x81", TextEncoding::Utf8, "a" + kEscape81},
        // Other surrogates are no escape of ours: three bytes to escape.
        DecodeCase{"Utf8OtherSurrogateInFile", "\xED\xA0\x80", TextEncoding::Utf8,
                   "\xED\xB3\xAD\xED\xB2\xA0\xED\xB2\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectEncodingTest, ValidUtf8IsUtf8AndAnythingElseCp932)
{
    EXPECT_EQ(detectEncoding("\xC3\xBD,123456\r\n"), TextEncoding::Cp932);  // ﾃｽ, not ý
    EXPECT_EQ(detectEncoding("\xC3\xA0"), TextEncoding::Utf8);   // à: A0 is no CP932 character
    EXPECT_EQ(detectEncoding("Jos\xC3\xA9 \xE5\xB1\xB1"), TextEncoding::Utf8);  // é beside 山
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
    // 〜 (U+301C, what input methods type), ¥ and − have CP932 bytes in glibc
    // that read back as ～, \ and －.
    for (const char* text : {"€", "山田😀", "한국", "a\xC2\xA9", "年賀〜2026", "現金¥300,000", "−5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encodeText(text, TextEncoding::Cp932), std::nullopt);
        EXPECT_EQ(chooseWriteEncoding(text), TextEncoding::Utf8);
    }
    EXPECT_EQ(encodeText("～", TextEncoding::Cp932), "\x81\x60");
    EXPECT_EQ(chooseWriteEncoding("山田"), TextEncoding::Cp932);
    EXPECT_EQ(chooseWriteEncoding(""), TextEncoding::Cp932);
}

TEST(EncodeTest, EscapesTurnBackIntoTheirBytesInBothEncodings)
{
    EXPECT_EQ(encodeText("a" + kEscape81 + "b", TextEncoding::Cp932), "a\x81" "b");
    EXPECT_EQ(encodeText(kEscapeFF + "山", TextEncoding::Cp932), "\xFF\x8E\x52");
}

// A raw byte next to UTF-8 would make the file invalid UTF-8 and the next load
// would read it as CP932: in UTF-8 the escape keeps its three bytes.
TEST(EncodeTest, Utf8KeepsEscapesSoTheFileStaysUtf8)
{
    const std::string text = "memo" + kEscapeFF + ",𠮷田";
    const std::string bytes = encodeText(text, TextEncoding::Utf8).value();
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Utf8);
    EXPECT_EQ(decodeText(bytes, TextEncoding::Utf8), text);
    EXPECT_EQ(encodeText("a\xFF", TextEncoding::Utf8), "a" + kEscapeFF);  // a stray byte in a text
}

// Both directions: what the program writes in CP932 reads back as CP932,
// and UTF-8 from a text editor (no byte-order mark) still reads as UTF-8.
struct NameCase {
    const char* name;
    const char* text;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class DetectNamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DetectNamesTest, Cp932ListReadsAsCp932)
{
    const std::string line = std::string(GetParam().text) + ",123456\r\n";
    const std::string bytes = encodeText(line, TextEncoding::Cp932).value();
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Cp932);
    EXPECT_EQ(decodeDetected(bytes), line);
}

TEST_P(DetectNamesTest, Utf8ListReadsAsUtf8)
{
    const std::string line = std::string(GetParam().text) + ",123456\r\n";
    EXPECT_EQ(detectEncoding(line), TextEncoding::Utf8);
    EXPECT_EQ(decodeDetected(line), line);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DetectNamesTest,
    ::testing::Values(NameCase{"Tesu", "ﾃｽ"}, NameCase{"Yuki", "ﾕｷ"}, NameCase{"Mika", "ﾐｶ"},
                      NameCase{"Naka", "ﾅｶ"}, NameCase{"Aiu", "ｱｲｳ"}, NameCase{"YamadaTaro", "ﾔﾏﾀﾞ ﾀﾛｳ"},
                      NameCase{"Kanji", "山田太郎"}, NameCase{"Hiragana", "すずき"},
                      NameCase{"KanjiAndKana", "ﾃｽ山田"}, NameCase{"Fullwidth", "ＡＢＣ"}),
    [](const auto& info) { return std::string(info.param.name); });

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

// The INI reader's pair test must take two bytes together exactly when
// decoding does, for every pair of bytes, whichever lead byte is asked first.
TEST(Cp932PairTest, AgreesWithDecodingForEveryTwoBytes)
{
    auto characters = [](const std::string& text) {
        int count = 0;
        for (const unsigned char c : text)
            count += (c & 0xC0) != 0x80;
        return count;
    };
    int pairs = 0;
    for (int step = 0; step < 256; ++step) {
        const int lead = (0x98 + step * 7) % 256;  // every byte once, rows out of order
        for (int trail = 0; trail < 256; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const bool pair = isCp932Pair(lead, trail);
            pairs += pair;
            if (pair != (characters(decodeText(bytes, TextEncoding::Cp932)) == 1))
                ADD_FAILURE() << "pair " << std::hex << lead << ' ' << trail << " disagrees with decoding";
        }
    }
    EXPECT_GT(pairs, 7000);  // CP932 assigns some 7,900 double-byte characters
    EXPECT_TRUE(isCp932Pair(0x8E, 0x52));   // 山
    EXPECT_TRUE(isCp932Pair(0x83, 0x5D));   // ソ: its trail byte is ']'
    EXPECT_FALSE(isCp932Pair(0x81, 0x0D));  // a lead byte before a line end
}

TEST(FileNameTest, Utf8NamesStayAndOthersAreCp932)
{
    EXPECT_EQ(decodeFileName("2027\x94\x4E"), "2027年");
    EXPECT_EQ(decodeFileName("2027年"), "2027年");
    EXPECT_EQ(decodeFileName("\xC3\xBD"), "ý");  // valid UTF-8 names are UTF-8
    EXPECT_EQ(decodeFileName("memo\x80"), "memo\xED\xB2\x80");
}

TEST(RoundTripTest, EveryByteAloneSurvivesBothEncodings)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        SCOPED_TRACE(b);
        EXPECT_EQ(encodeText(decodeText(byte, TextEncoding::Cp932), TextEncoding::Cp932), byte);
        // UTF-8 keeps a stray byte as its escape, which reads back as the same text.
        const std::string text = decodeText(byte, TextEncoding::Utf8);
        EXPECT_EQ(decodeText(encodeText(text, TextEncoding::Utf8).value(), TextEncoding::Utf8), text);
        EXPECT_EQ(encodeText(text, TextEncoding::Cp932), byte);
    }
}

TEST(DisplayTextTest, EscapesShowAsReplacementMarksAndTextStays)
{
    EXPECT_EQ(displayText("山田,123"), "山田,123");
    EXPECT_EQ(displayText("a" + kEscape81 + "b"), "a\uFFFDb");
    EXPECT_EQ(displayText("a\x80" "b"), "a\uFFFDb");  // a stray byte, as raw input may carry
    EXPECT_TRUE(isValidUtf8(displayText(kEscapeFF + "山" + kEscape81)));
}

TEST(LooksLikeUtf16Test, ByteOrderMarkOrNulBesideManyCharacters)
{
    const struct {
        const char* name;
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"LittleEndianMark", "\xFF\xFE" "1\0", true},
        {"BigEndianMark", "\xFE\xFF", true},
        {"AsciiWithoutMark", "\0" "1\0" "2\0" "3\0\n"s, true},
        // Japanese in UTF-16 has NUL bytes only in its ASCII characters.
        {"JapaneseWithDigits", "1\0\x49\x7B\x42\x30\x44\x30\x46\x30\n\0"s, true},  // 1等あいう LF
        {"Utf8", "1等 455756\n", false},
        {"Cp932", "\x82\xA0\x82\xA2\r\n", false},
        {"OneStrayNul", "ab\0"s, false},
        // A list ends at its first NUL; a zero-filled tail is no UTF-16.
        {"ZeroFilledTail", "a,455756\r\n" + std::string(512, '\0'), false},
        {"ZeroFilledTailAtOddOffset", "a,45575\r\n" + std::string(512, '\0'), false},
        {"OnlyNuls", std::string(4096, '\0'), false},
        {"Utf8BomIsNotUtf16", "\xEF\xBB\xBF" "1", false},
        {"Empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeUtf16(c.bytes), c.utf16) << c.name;
}

}  // namespace
}  // namespace nuvelka
