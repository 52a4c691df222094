// The CP932 conversion against the table of tests/fixtures/cp932-table.txt
// (made from glibc's iconv by tests/tools/cp932_table.cpp): every platform's
// converter must read and write each character with the same bytes.
#include "text_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nuvelka {
namespace {

const std::string kNoCharacter = "\xEF\xBF\xBD";  // U+FFFD marks a byte sequence that is no character

// Handles code points up to U+FFFF only, in one to three bytes; every caller in this file stays in
// that range.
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

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone, with no check of the continuation bytes, so
        // the text must be well-formed UTF-8.
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// Bytes print as upper-case hex pairs, so failures show bytes rather than raw characters; each
// pair needs three buffer bytes with the terminator.
std::string hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        out += buffer;
    }
    return out;
}

// sources keeps every byte form of a character in table order, since several sequences may decode
// to the same character; encodingExceptions names the bytes encoding must give instead.
struct Cp932Table {
    std::map<std::string, std::string> decoded;                  // bytes -> character
    std::map<std::string, std::vector<std::string>> sources;     // character -> bytes
    std::map<std::string, std::string> encodingExceptions;       // character -> bytes
};

// Parsed once on first use; the static's initialiser runs a single time however many tests call
// this.
const Cp932Table& table()
{
    static const Cp932Table loaded = [] {
        Cp932Table t;
        std::ifstream in(NUVELKA_FIXTURES "/cp932-table.txt", std::ios::binary);
        std::string line;
        // Each line starts with a kind. An "E" line gives a code point and the hex bytes encoding
        // must give. Any other line lists characters for consecutive bytes.
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == "E") {
                std::string cp;
                std::string bytesHex;
                fields >> cp >> bytesHex;
                std::string bytes;
                // Two hex digits make a byte; an odd last digit is dropped.
                for (std::size_t i = 0; i + 1 < bytesHex.size(); i += 2)
                    bytes += static_cast<char>(std::stoul(bytesHex.substr(i, 2), nullptr, 16));
                t.encodingExceptions[utf8(static_cast<unsigned>(std::stoul(cp, nullptr, 16)))] = bytes;
                continue;
            }
            // Without a lead, a line's characters are the single bytes from 0x80. A "B" line's
            // characters follow the given lead byte, with trail bytes from 0x40.
            std::string prefix;
            unsigned first = 0x80;
            if (kind == "B") {
                std::string lead;
                fields >> lead;
                prefix = std::string(1, static_cast<char>(std::stoul(lead, nullptr, 16)));
                first = 0x40;
            }
            std::string text;
            fields >> text;
            unsigned byte = first;
            for (const std::string& character : characters(text)) {
                const std::string bytes = prefix + static_cast<char>(byte++);
                // U+FFFD still takes its place in the run, since byte was already advanced, so the
                // characters after it keep their bytes.
                if (character != kNoCharacter) {
                    t.decoded[bytes] = character;
                    t.sources[character].push_back(bytes);
                }
            }
        }
        return t;
    }();
    return loaded;
}

TEST(Cp932TableTest, FixtureHoldsTheWholeTable)
{
    // The 7,915 characters of JIS X 0208 and Microsoft's extensions, with
    // their duplicates, and the user-defined area: far more than a cut-off
    // file would hold.
    EXPECT_GT(table().decoded.size(), 9000u);
    // One two-byte and one single-byte entry confirm that the lead and trail offsets line up.
    EXPECT_EQ(table().decoded.at("\x82\xA0"), "あ");
    EXPECT_EQ(table().decoded.at("\xB1"), "ｱ");
}

TEST(Cp932TableTest, EveryByteSequenceDecodesAsInTheTable)
{
    // Every lead byte from 0x80 to 0xFF with every trail from 0x40 to 0xFC: isCp932Pair must be
    // true for just the pairs the table lists.
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const std::string single(1, static_cast<char>(lead));
        const auto found = table().decoded.find(single);
        if (found != table().decoded.end())
            EXPECT_EQ(decodeText(single, TextEncoding::Cp932), found->second) << hex(single);
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const auto character = table().decoded.find(pair);
            const bool isPair = character != table().decoded.end();
            EXPECT_EQ(isCp932Pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)), isPair)
                << hex(pair);
            if (isPair)
                EXPECT_EQ(decodeText(pair, TextEncoding::Cp932), character->second) << hex(pair);
        }
    }
}

TEST(Cp932TableTest, UnassignedSingleBytesBecomeEscapes)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        // Skipped are bytes the table maps and the lead ranges 0x81–0x9F and from 0xE0. Each
        // remaining byte must decode to a four-byte escape and encode back, and the trailing "A"
        // shows the next byte is not swallowed.
        if (table().decoded.count(single) || (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0)
            continue;  // characters and lead bytes
        std::string escape = decodeText(single + "A", TextEncoding::Cp932);
        EXPECT_EQ(escape.size(), 4u) << hex(single);
        EXPECT_EQ(encodeText(escape, TextEncoding::Cp932), single + "A") << hex(single);
    }
}

TEST(Cp932TableTest, EveryCharacterEncodesAsInTheTable)
{
    // Surrogate code points are no characters and have no form to test.
    for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string character = utf8(cp);
        std::optional<std::string> expected;
        // An exception counts only when its bytes decode back to the same character; otherwise
        // expected stays empty and the character must not encode at all. Without an exception, the
        // first byte form in table order is expected.
        if (const auto exception = table().encodingExceptions.find(character);
            exception != table().encodingExceptions.end()) {
            // Bytes that read back as another character (〜 as ～, ¥ as \)
            // are no CP932 form of it.
            const auto read = table().decoded.find(exception->second);
            if (read != table().decoded.end() && read->second == character)
                expected = exception->second;
        }
        else if (const auto source = table().sources.find(character); source != table().sources.end())
            expected = source->second.front();
        // encodeText gives no value for a character CP932 cannot hold, so presence is compared
        // before the bytes.
        const std::optional<std::string> encoded = encodeText(character, TextEncoding::Cp932);
        EXPECT_EQ(encoded.has_value(), expected.has_value()) << std::hex << "U+" << cp;
        if (encoded && expected)
            EXPECT_EQ(hex(*encoded), hex(*expected)) << std::hex << "U+" << cp;
    }
}

TEST(Cp932TableTest, MixedTextRoundTrips)
{
    const std::string text = "山田太郎=123456,ｶﾀｶﾅ①Ⅹ㈱\xEE\x80\x80";  // U+E000: the user-defined area
    const std::optional<std::string> bytes = encodeText(text, TextEncoding::Cp932);
    ASSERT_TRUE(bytes.has_value());
    // The hex is split into groups that follow the pieces of the text, so a mismatch is easy to
    // place.
    EXPECT_EQ(hex(*bytes), "8E52936391BE9859" "3D3132333435362C" "B6C0B6C5" "8740" "875D" "878A" "F040");
    EXPECT_EQ(decodeText(*bytes, TextEncoding::Cp932), text);
}

}  // namespace
}  // namespace nuvelka
