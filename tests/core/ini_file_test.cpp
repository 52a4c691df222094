/*
 * Tests the INI reader and writer through its public calls. parseProfileInt turns text into an
 * integer or gives the default. IniFile::fromBytes or load builds an object that readString,
 * readInteger, readBool and hasKey query, while writeString, writeInteger and writeBool change it
 * in memory until toBytes or save produce the file. Most cases compare toBytes with exact expected
 * bytes, so any byte changed outside the edited line fails a test. Encoding cases reread the
 * written bytes with fromBytes to check that each value comes back as written.
 */
#include "ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "failure_reason.h"
#include "temp_folder.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;
using testing::readAll;
using testing::TempFolder;

// One row of the parseProfileInt table; PrintTo prints only the name, so failure output shows the
// case's label instead of the raw struct.
struct IntCase {
    const char* name;
    const char* text;
    std::int32_t expected;  // with default -7
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }
};

class ParseProfileIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseProfileIntTest, ConvertsWholeTextOrGivesDefault)
{
    // Every rejected case expects -7, the default passed here, so no accepted case may parse to -7
    // or the two would be indistinguishable.
    EXPECT_EQ(parseProfileInt(GetParam().text, -7), GetParam().expected);
}

// Accepted forms are optional leading blanks, one sign, then decimal digits or hex after 0x, 0X, $
// or a bare x. Anything left over gives the default, including a trailing blank, a value outside
// the 32-bit signed range, a bare prefix, or digits that are not ASCII. The lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseProfileIntTest,
    ::testing::Values(IntCase{"Decimal", "200", 200}, IntCase{"Negative", "-8", -8}, IntCase{"Plus", "+5", 5},
                      IntCase{"LeadingBlanks", " \t42", 42}, IntCase{"LeadingZeros", "012345", 12345},
                      IntCase{"DoubleZero", "00", 0}, IntCase{"HexZeroX", "0x10", 16}, IntCase{"HexUpperX", "0X1f", 31},
                      IntCase{"HexDollar", "$FF", 255}, IntCase{"HexBareX", "x10", 16},
                      IntCase{"NegativeHex", "-0x10", -16}, IntCase{"Max", "2147483647", 2147483647},
                      IntCase{"Min", "-2147483648", INT32_MIN}, IntCase{"HexMax", "0x7FFFFFFF", 2147483647},
                      IntCase{"Empty", "", -7}, IntCase{"Letters", "abc", -7}, IntCase{"TrailingLetters", "12ab", -7},
                      IntCase{"TrailingBlank", "12 ", -7}, IntCase{"Word", "false", -7},
                      IntCase{"PrefixOnly", "0x", -7}, IntCase{"DollarOnly", "$", -7}, IntCase{"SignOnly", "-", -7},
                      IntCase{"AboveMax", "2147483648", -7}, IntCase{"BelowMin", "-2147483649", -7},
                      IntCase{"HexAboveMax", "0x80000000", -7}, IntCase{"Huge", "99999999999999999999", -7},
                      IntCase{"HexDigitInDecimal", "1f", -7}, IntCase{"FullWidthDigits", "１２", -7}),
    [](const auto& info) { return std::string(info.param.name); });

// One file exercising the reading rules; lines end in CR LF, LF and a lone CR.
const std::string kSample =
    "; comment\r\n"
    "[Files]\r\n"
    "  Tousen  =  2026年  \r\n"
    "List=\n"
    "Quoted=\"  a b  \"\r"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "tousen=second key of the same name\r\n"
    "[ files ]\r\n"
    "Other=in the second section of the same name\r\n"
    "[Window]\r\n"
    "Left=-8\r\n"
    "Nul=a\0b\r\n"s
    "Last=no line end";

TEST(IniReadTest, PrivateProfileRules)
{
    // kSample has a NUL inside the Nul value, which is why it is built with the s suffix; a plain
    // literal would end at the NUL.
    const IniFile ini = IniFile::fromBytes(kSample);
    // The text (default) marks "not found", so the same row also drives the hasKey check below.
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"files", "TOUSEN", "2026年"},     // names ignore case; blanks around value go; first key counts
        {"Files", "List", ""},              // present but empty is not the default
        {"Files", "Quoted", "  a b  "},     // one pair of quotes removed, inner blanks kept
        {"Files", "Single", "x"},
        {"Files", "Half", "\"open"},        // no matching pair: kept
        {"Files", "Other", "(default)"},    // only the first section of a name counts
        {"Files", "Left", "(default)"},     // keys of other sections do not leak
        {"Window", "Left", "-8"},
        {"Window", "Last", "no line end"},
        {"Missing", "Left", "(default)"},
        {"", "", "(default)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.readString(c.section, c.key, "(default)"), c.expected);
        // hasKey must agree with readString: a key is present exactly when the read did not fall
        // back to the default, so List, present but empty, counts as present.
        EXPECT_EQ(ini.hasKey(c.section, c.key), std::string(c.expected) != "(default)");
    }
    // The byte after the NUL is kept, so a NUL inside a line ends neither the value nor the line.
    EXPECT_EQ(ini.readString("Window", "Nul", ""), "a\0b"s);
    // Names match regardless of case here too, and -8 parses as in the Negative case of the
    // integer table.
    EXPECT_EQ(ini.readInteger("window", "left", 200), -8);
    // An empty value is present but is not a number, so readInteger gives the default rather than
    // 0.
    EXPECT_EQ(ini.readInteger("Files", "List", 200), 200);
    // Reading changes nothing: toBytes returns the original bytes, mixed line ends, quotes and NUL
    // included.
    EXPECT_EQ(ini.toBytes(), kSample);
}

TEST(IniReadTest, BooleansReadAsIntegers)
{
    const IniFile ini = IniFile::fromBytes("[S]\r\nZero=0\r\nOne=1\r\nFive=5\r\nMinus=-1\r\nWord=false\r\nEmpty=\r\n");
    // Only a value that parses to 0 reads as false.
    EXPECT_FALSE(ini.readBool("S", "Zero", true));
    for (const char* key : {"One", "Five", "Minus"}) {
        EXPECT_TRUE(ini.readBool("S", key, false)) << key;
    }
    // Non-numeric values, empty values and missing keys give back the default, shown by asking
    // once with each default.
    for (const char* key : {"Word", "Empty", "Missing"}) {
        EXPECT_TRUE(ini.readBool("S", key, true)) << key;
        EXPECT_FALSE(ini.readBool("S", key, false)) << key;
    }
}

TEST(IniReadTest, Cp932FileIsDecodedAndItsBracketBytesAreNoBrackets)
{
    // [ゾ] is 5B 83 5D 5D: the first 0x5D is the second byte of ゾ.
    const IniFile ini = IniFile::fromBytes("[\x83\x5D]\r\nname=\x8E\x52\x93\x63\r\n");
    // The section only matches if bracket bytes inside a two-byte character are not taken as
    // brackets; the value comes back decoded.
    EXPECT_EQ(ini.readString("ゾ", "name", ""), "山田");
    // ア is 83 41 and ヂ 83 61: second bytes are no letters, so no case folds them.
    const IniFile katakana = IniFile::fromBytes("[\x83\x41]\r\nk=1\r\n");
    // Case folding leaves second bytes alone even where they equal an ASCII letter, so these two
    // sections stay apart.
    EXPECT_EQ(katakana.readString("ア", "K", "-"), "1");
    EXPECT_EQ(katakana.readString("ヂ", "k", "-"), "-");
}

TEST(IniReadTest, Utf8ByteOrderMarkDoesNotHideTheFirstSection)
{
    // The mark's three bytes must not join the first line, or [Files] would not start a line and
    // its section would be lost.
    IniFile ini = IniFile::fromBytes("\xEF\xBB\xBF[Files]\r\nTousen=a\r\n");
    EXPECT_EQ(ini.readString("Files", "Tousen", ""), "a");
    ini.writeString("Files", "Tousen", "山田");
    // toBytes keeps the mark and writes the new value as UTF-8.
    EXPECT_EQ(ini.toBytes(), "\xEF\xBB\xBF[Files]\r\nTousen=山田\r\n");
}

TEST(IniReadTest, ReadIsCutAt2047FileBytes)
{
    // 3000 bytes runs past the cut, so the limit shows.
    const std::string longAscii(3000, 'a');
    // 1023 double-byte characters and a half: byte 2047 is a lead byte.
    std::string longCp932;
    // 1500 pairs make 3000 bytes; the first 2047 of them are 1023 whole pairs (2046 bytes) plus
    // one lead byte.
    for (int i = 0; i < 1500; ++i)
        longCp932 += "\x8E\x52";
    const IniFile ini = IniFile::fromBytes("[1]\r\nText=" + longAscii + "\r\nJa=" + longCp932 + "\r\n");
    // The limit counts file bytes before decoding, not decoded characters.
    EXPECT_EQ(ini.readString("1", "Text", ""), std::string(2047, 'a'));
    std::string expected;
    // The cut splits the 1024th character, so its lead byte stands alone and cannot be decoded.
    for (int i = 0; i < 1023; ++i)
        expected += "山";
    expected += "\xED\xB2\x8E";  // the lone lead byte 0x8E
    EXPECT_EQ(ini.readString("1", "Ja", ""), expected);
}

TEST(IniReadTest, MissingFileAndFolderReadAsEmpty)
{
    TempFolder dir;
    // A folder with the file's name makes load meet something that is not a regular file.
    std::filesystem::create_directory(dir / "folder.ini");
    // An empty path is a third way to get nothing; all three must act as an empty file rather than
    // fail.
    for (const std::string& path : {dir / "missing.ini", dir / "folder.ini", std::string()}) {
        const IniFile ini = IniFile::load(path);
        EXPECT_EQ(ini.readString("Files", "Tousen", "d"), "d");
        // An empty toBytes shows nothing was kept from the failed load.
        EXPECT_EQ(ini.toBytes(), "");
    }
}

TEST(IniReadTest, GarbageAndHugeLinesNeverCrashAndStayByteForByte)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string garbage(200'000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random() % 256);
    // A section follows the 10 MiB line, to check that reading past a long line still finds later
    // sections.
    const std::string huge = "[1]\r\n1=" + std::string(10 * 1024 * 1024, '7') + "\r\n[2]\r\n1=5\r\n";
    // The cast gives the initializer list one element type: &garbage alone is a non-const pointer
    // and &huge a const one.
    for (const std::string* bytes : {static_cast<const std::string*>(&garbage), &huge}) {
        const IniFile ini = IniFile::fromBytes(*bytes);
        // Results are ignored here; only that reading finishes and leaves the bytes unchanged is
        // checked.
        ini.readString("1", "1", "");
        ini.readInteger("2", "1", 0);
        EXPECT_EQ(ini.toBytes(), *bytes);
    }
    const IniFile ini = IniFile::fromBytes(huge);
    // The long value is cut at 2047 bytes, as in ReadIsCutAt2047FileBytes.
    EXPECT_EQ(ini.readString("1", "1", "").size(), 2047u);
    EXPECT_EQ(ini.readInteger("2", "1", 0), 5);
}

TEST(IniWriteTest, ReplacesInPlaceAndKeepsEveryOtherByte)
{
    // Line ends are mixed: LF, CR LF, and a lone CR after the tousen line.
    const std::string before =
        "; user notes\n"
        "[Files]\r\n"
        "  tousen = old  \r"
        "Extra=kept \"as is\"\r\n"
        "\r\n"
        "[Mine]\n"
        "x=1";
    IniFile ini = IniFile::fromBytes(before);
    // The section is found regardless of case and the existing line is rewritten as key=value: the
    // key keeps its case from the file, the blanks go, and the lone CR end stays.
    ini.writeString("FILES", "Tousen", "new");
    EXPECT_EQ(ini.toBytes(),
              "; user notes\n"
              "[Files]\r\n"
              "tousen=new\r"
              "Extra=kept \"as is\"\r\n"
              "\r\n"
              "[Mine]\n"
              "x=1");
}

TEST(IniWriteTest, AddsKeyAfterLastKeyOfSectionAndSectionAtEnd)
{
    // The blank line and comment after Tousen come before [Mine], so where List lands shows
    // whether it follows the last key or the section's end; x=1 has no line end.
    IniFile ini = IniFile::fromBytes("[Files]\r\nTousen=a\r\n\r\n; end of files\r\n[Mine]\r\nx=1");
    ini.writeString("Files", "List", "/l.csv");
    ini.writeString("Mine", "y", "2");
    ini.writeInteger("Window", "Left", -8);
    // New lines end in CR LF; the unterminated x=1 gains one before y is added, and the missing
    // Window section is appended at the end.
    EXPECT_EQ(ini.toBytes(),
              "[Files]\r\nTousen=a\r\nList=/l.csv\r\n\r\n; end of files\r\n"
              "[Mine]\r\nx=1\r\ny=2\r\n"
              "[Window]\r\nLeft=-8\r\n");
    EXPECT_EQ(ini.readInteger("Window", "Left", 0), -8);
}

TEST(IniWriteTest, ValuesReadBackAsWritten)
{
    // An IniFile made without bytes starts empty.
    IniFile ini;
    // Reading trims blanks at either end and removes a matching pair of quotes, so the writer must
    // store such values in a form that reads back unchanged.
    const std::string values[] = {"", " lead", "trail\t", "\"quoted\"", "'single'", "\"half", "a=b", "[x]"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // The same key is overwritten on each pass, so each check sees only the latest value.
        ini.writeString("S", "K", value);
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).readString("S", "K", "(default)"), value);
    }
    // Since readBool gives false only for a value parsing to 0, false must be written as such a
    // value.
    ini.writeBool("S", "B", false);
    EXPECT_FALSE(IniFile::fromBytes(ini.toBytes()).readBool("S", "B", true));
}

TEST(IniWriteTest, LineBreakInValueCannotForgeKeys)
{
    IniFile ini;
    // The value holds CR LF and text shaped like a section and a key.
    ini.writeString("Files", "List", "/tmp/a\r\n[Window]\r\nLeft=999");
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    // On reread the value ends at its first line break and no Window key exists, so the rest never
    // became lines of their own.
    EXPECT_EQ(reread.readString("Files", "List", ""), "/tmp/a");
    EXPECT_FALSE(reread.hasKey("Window", "Left"));
}

TEST(IniEncodingTest, WrittenFileKeepsOrChoosesItsEncoding)
{
    const std::string yamadaCp932 = "\x8E\x52\x93\x63";
    // before is the file, value is written to S/K, and after is the exact file wanted; A, where
    // present, is an existing key whose reading must not change.
    const struct {
        const char* name;
        std::string before;
        const char* value;
        std::string after;
    } cases[] = {
        {"NewFileIsCp932", "", "山田", "[S]\r\nK=" + yamadaCp932 + "\r\n"},
        {"AsciiFileBecomesCp932", "[S]\r\nK=x\r\n", "山田", "[S]\r\nK=" + yamadaCp932 + "\r\n"},
        {"Cp932StaysCp932", "[S]\r\nA=" + yamadaCp932 + "\r\n", "山田",
         "[S]\r\nA=" + yamadaCp932 + "\r\nK=" + yamadaCp932 + "\r\n"},
        {"Utf8StaysUtf8", "[S]\r\nA=田\r\n", "山田", "[S]\r\nA=田\r\nK=山田\r\n"},
        // Only the whole file can switch; the undecodable 0xFF keeps its escape.
        {"Cp932SwitchesWholeFileForEuro", "[S]\r\nA=" + yamadaCp932 + "\xFF\r\n", "€",
         "[S]\r\nA=山田\xED\xB3\xBF\r\nK=€\r\n"},
        // Half-width katakana alone stay CP932 and read back as written.
        {"HalfWidthKatakanaStayCp932", "", "/home/a/ﾃｽ.csv", "[S]\r\nK=/home/a/\xC3\xBD.csv\r\n"},
        // Accented letters alone would read as half-width katakana: the mark says UTF-8.
        {"TwoByteUtf8GetsTheMark", "", "/home/josé/a.csv", "\xEF\xBB\xBF[S]\r\nK=/home/josé/a.csv\r\n"},
        {"Utf8FileWithMarkStaysUtf8", "\xEF\xBB\xBF[S]\r\nA=é\r\n", "ü", "\xEF\xBB\xBF[S]\r\nA=é\r\nK=ü\r\n"},
        {"NewFileForEuroIsUtf8", "", "€", "[S]\r\nK=€\r\n"},
        // CP932 would read the wave dash back as a full-width tilde: another path.
        {"WaveDashSwitchesToUtf8", "[S]\r\nA=" + yamadaCp932 + "\r\n", "/tmp/年賀〜2026.csv",
         "[S]\r\nA=山田\r\nK=/tmp/年賀〜2026.csv\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::fromBytes(c.before);
        ini.writeString("S", "K", c.value);
        // The exact bytes show which encoding the writer chose.
        EXPECT_EQ(ini.toBytes(), c.after);
        const IniFile reread = IniFile::fromBytes(ini.toBytes());
        // Whatever encoding was chosen, the written text reads back unchanged.
        EXPECT_EQ(reread.readString("S", "K", ""), c.value);
        // An existing key reads the same before and after the write, also when the whole file
        // switched to UTF-8.
        EXPECT_EQ(reread.readString("S", "A", ""), IniFile::fromBytes(c.before).readString("S", "A", ""));
    }
}

// A file that switches to UTF-8 keeps its sections and keys: a lead byte
// before a byte it forms no character with is read on its own in CP932 too,
// as decoding reads it (0xEC starts no CP932 character, so "]" closes).
TEST(IniEncodingTest, SwitchToUtf8KeepsEverySectionAndKey)
{
    // Each header puts a high byte next to a ], where the byte can be read as part of a character
    // or not.
    for (const std::string header : {"[inf\xEC]", "[info]\xBB]", "[\x83\x5D]"}) {
        SCOPED_TRACE(header);
        // The 0xFF value cannot be decoded, so its escape must survive the switch.
        const IniFile original = IniFile::fromBytes(header + "\r\ndate=x\r\n[1]\r\n1=\xFF\r\n");
        // written is a copy, so original keeps the readings from before the write.
        IniFile written = original;
        // This character is outside CP932, so the write forces the file to UTF-8.
        written.writeString("Files", "List", "/home/u/𠮷田.csv");
        const IniFile reread = IniFile::fromBytes(written.toBytes());
        EXPECT_EQ(reread.readString("Files", "List", ""), "/home/u/𠮷田.csv");
        // Sections are asked for under each name a header could yield, so a section renamed by the
        // switch shows as a difference.
        for (const char* section : {"info", "inf\xED\xB3\xAC", "1"})
            for (const char* key : {"date", "1"})
                EXPECT_EQ(reread.readString(section, key, "-"), original.readString(section, key, "-"));
    }
}

TEST(IniSaveTest, SavesAtomicallyAndLoadReadsBack)
{
    TempFolder dir;
    // Loading a file that does not exist yet gives an empty IniFile to write into.
    IniFile ini = IniFile::load(dir / "setting.ini");
    ini.writeString("Files", "Tousen", "2026年(令和8年)");
    std::string error;
    // save gives its reason through the string, and the assertion prints it.
    ASSERT_TRUE(ini.save(dir / "setting.ini", &error)) << error;
    EXPECT_EQ(IniFile::load(dir / "setting.ini").readString("Files", "Tousen", ""), "2026年(令和8年)");

    // A missing folder is not created; save fails with the reason text testing::reasonFor gives.
    EXPECT_FALSE(ini.save(dir / "no/such/folder.ini", &error));
    EXPECT_EQ(error, testing::reasonFor(testing::Failure::MissingFolder));
}

}  // namespace
}  // namespace nuvelka
