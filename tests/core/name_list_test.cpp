#include "name_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "failure_reason.h"
#include "temp_folder.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;
using testing::readAll;
using testing::TempFolder;

using Texts = std::vector<std::string>;

// CP932 bytes of the names used below.
const std::string kYamadaTaro = "\x8E\x52\x93\x63\x91\xBE\x98\x59";  // 山田太郎
const std::string kYamada = "\x8E\x52\x93\x63";                      // 山田
const std::string kSato = "\x8D\xB2\x93\xA1";                        // 佐藤

Texts textsOf(const NameList& list)
{
    Texts texts;
    for (const ListEntry& entry : list.entries)
        texts.push_back(entry.text);
    return texts;
}

struct ParseCase {
    const char* name;
    std::string bytes;
    Texts texts;
    TextEncoding encoding;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseNameListTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNameListTest, SplitsLinesAndTurnsCommasIntoEquals)
{
    const NameList list = parseNameList(GetParam().bytes);
    EXPECT_EQ(textsOf(list), GetParam().texts);
    EXPECT_EQ(list.encoding, GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseNameListTest,
    ::testing::Values(
        ParseCase{"Cp932LineWithCrLf", kYamadaTaro + ",123456\r\n", {"山田太郎=123456"}, TextEncoding::Cp932},
        ParseCase{"EveryCommaBecomesEquals", kYamada + ",\x91\xBE\x98\x59,123456", {"山田=太郎=123456"},
                  TextEncoding::Cp932},
        ParseCase{"BlankLineIsAnEntry", "a,1\r\n\r\nb,2\r\n", {"a=1", "", "b=2"}, TextEncoding::Cp932},
        ParseCase{"LoneLf", "a,1\nb,2", {"a=1", "b=2"}, TextEncoding::Cp932},
        ParseCase{"LoneCr", "a,1\rb,2\r", {"a=1", "b=2"}, TextEncoding::Cp932},
        ParseCase{"TwoLineEndsAtEnd", "a,1\r\n\r\n", {"a=1", ""}, TextEncoding::Cp932},
        ParseCase{"LfThenCr", "a\n\rb", {"a", "", "b"}, TextEncoding::Cp932},
        ParseCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}, TextEncoding::Cp932},
        ParseCase{"EmptyFile", "", {}, TextEncoding::Cp932},
        ParseCase{"NulEndsEverything", "a,1\r\n\0b,2\r\n"s, {"a=1"}, TextEncoding::Cp932},
        // Detection looks only at the bytes before the NUL.
        ParseCase{"Utf8BeforeNul", "山田,1\r\n\0\x8E\x52"s, {"山田=1"}, TextEncoding::Utf8},
        ParseCase{"Utf8File", "山田,1\r\n", {"山田=1"}, TextEncoding::Utf8},
        ParseCase{"ByteOrderMarkIsPartOfName", "\xEF\xBB\xBF" "a,1", {"\xEF\xBB\xBF" "a=1"}, TextEncoding::Utf8},
        ParseCase{"UndecodableBytesBecomeEscapes", "\x80,\x81\r\n", {"\xED\xB2\x80=\xED\xB2\x81"},
                  TextEncoding::Cp932}),
    [](const auto& info) { return std::string(info.param.name); });

// Long files are decoded in blocks; no line may be lost, doubled or shifted
// where a block ends, whatever mix of line ends the file uses.
TEST(ParseNameListLongTest, EveryLineSurvivesAcrossDecodeBlocks)
{
    const char* endings[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    std::string bytes;
    Texts expected;
    for (int i = 0; i < 30000; ++i) {
        bytes += kYamada + "," + std::to_string(i) + endings[i % 4];
        expected.push_back("山田=" + std::to_string(i));
        if (i % 4 == 3)
            expected.push_back("");
    }
    const NameList list = parseNameList(bytes);
    EXPECT_EQ(textsOf(list), expected);
    ASSERT_EQ(list.entries.size(), expected.size());
    EXPECT_EQ(list.entries[expected.size() - 2].raw, kYamada + "=29999");
}

TEST(EntryPartsTest, NameBeforeFirstEqualsNumberAfterOrWholeText)
{
    const struct {
        const char *text, *name, *number;
    } cases[] = {
        {"山田太郎=123456", "山田太郎", "123456"},
        {"A=B=123456", "A", "B=123456"},
        {"123456", "", "123456"},  // the whole text: no byte is dropped
        {"=", "", ""},
        {"", "", ""},
        {" a = 1 ", " a ", " 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(entryName(c.text), c.name);
        EXPECT_EQ(entryNumber(c.text), c.number);
        if (std::string_view(c.text).find('=') != std::string_view::npos)
            EXPECT_EQ(makeEntryText(c.name, c.number), c.text);
    }
}

ListEntry edited(const std::string& name, const std::string& number)
{
    return ListEntry{makeEntryText(name, number), std::nullopt};
}

TEST(SerializeNameListTest, EditedRowsAreCp932LinesWithCrLf)
{
    EXPECT_EQ(serializeNameList({edited("山田", "111111"), edited("佐藤", "222222")}, TextEncoding::Cp932),
              kYamada + ",111111\r\n" + kSato + ",222222\r\n");
    EXPECT_EQ(serializeNameList({ListEntry{"123456", std::nullopt}}, TextEncoding::Cp932), ",123456\r\n");
}

TEST(SerializeNameListTest, NoRowsWriteOneCommaLineThatLoadsAsOneEmptyEntry)
{
    const std::string bytes = serializeNameList({}, TextEncoding::Cp932);
    EXPECT_EQ(bytes, ",\r\n");
    const NameList list = parseNameList(bytes);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(entryName(list.entries[0].text), "");
    EXPECT_EQ(entryNumber(list.entries[0].text), "");
}

// Rows that were not edited go back out with their own bytes, also where a
// decode and encode would change them: undecodable bytes and the second of
// two CP932 codes for one character (0xED40 and 0xFA5C are both 纊).
TEST(SerializeNameListTest, UneditedRowsKeepTheirBytes)
{
    const std::string file = kYamada + "\xED\x40,111111\r\n\x81\xFF,2\r\nabc,3,4\rcommaless\n";
    const NameList list = parseNameList(file);
    EXPECT_EQ(serializeNameList(list.entries, list.encoding),
              kYamada + "\xED\x40,111111\r\n\x81\xFF,2\r\nabc,3=4\r\n,commaless\r\n");
}

// UTF-8 lists and ASCII lines read back as their own bytes, with or without
// edited rows beside them.
TEST(SerializeNameListTest, UneditedUtf8AndAsciiRowsKeepTheirBytes)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<ListEntry> added;
        std::string saved;
    } cases[] = {
        {"Utf8", "a=b,c\r\n山田,1,2\n\xEF\xBB\xBFx\r", {},
         "a,b=c\r\n山田,1=2\r\n,\xEF\xBB\xBFx\r\n"},
        {"Utf8WithEdit", "a=b,c\r\n", {edited("€", "1")}, "a,b=c\r\n€,1\r\n"},
        {"Ascii", "back\\slash,~1\r\nno comma\n", {}, "back\\slash,~1\r\n,no comma\r\n"},
        {"AsciiBesideCp932", "a=b,c\r\n" + kYamada + "\xED\x40,1\r\n", {edited("佐藤", "2")},
         "a,b=c\r\n" + kYamada + "\xED\x40,1\r\n" + kSato + ",2\r\n"},
        {"AsciiTurnedUtf8", "a=b,c\r\n\x81\xFF,2\r\n", {edited("€", "3")},
         "a,b=c\r\n\xED\xB2\x81\xED\xB3\xBF,2\r\n€,3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NameList list = parseNameList(c.file);
        list.entries.insert(list.entries.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(serializeNameList(list.entries, list.encoding), c.saved);
    }
}

TEST(SerializeNameListTest, TextCp932CannotHoldMakesTheWholeFileUtf8)
{
    NameList list = parseNameList(kYamada + ",1\r\n\x81\xFF,2\r\n");
    list.entries.push_back(edited("€uro", "3"));
    // The undecodable 0x81 0xFF go out as their escapes, so the file stays UTF-8.
    const std::string saved = serializeNameList(list.entries, list.encoding);
    EXPECT_EQ(saved, "山田,1\r\n\xED\xB2\x81\xED\xB3\xBF,2\r\n€uro,3\r\n");
    EXPECT_EQ(textsOf(parseNameList(saved)), textsOf(list));
}

// The CP932 list 山田 / 佐藤 / memo + 0x80, with 𠮷田 added in the editor.
TEST(SerializeNameListTest, AddingATextCp932LacksKeepsEveryOtherName)
{
    NameList list = parseNameList(kYamada + ",111111\r\n" + kSato + ",222222\r\nmemo\x80,333333\r\n");
    ASSERT_EQ(list.encoding, TextEncoding::Cp932);
    list.entries.push_back(edited("𠮷田", "444444"));
    const std::string saved = serializeNameList(list.entries, list.encoding);
    EXPECT_EQ(nameListProblem(list.entries, saved), "");
    const NameList reread = parseNameList(saved);
    EXPECT_EQ(reread.encoding, TextEncoding::Utf8);
    EXPECT_EQ(textsOf(reread), (Texts{"山田=111111", "佐藤=222222", "memo\xED\xB2\x80=333333", "𠮷田=444444"}));
    // Saved again unchanged, the file keeps its bytes, and memo's byte is 0x80 in CP932 again.
    EXPECT_EQ(serializeNameList(reread.entries, reread.encoding), saved);
    EXPECT_EQ(encodeText(reread.entries[2].text, TextEncoding::Cp932), "memo\x80=333333");
}

// Half-width katakana names in a new list are written in CP932 and read back.
TEST(SerializeNameListTest, HalfWidthKatakanaNamesReadBackAsWritten)
{
    const std::vector<ListEntry> rows = {edited("ﾃｽ", "123456")};
    const std::string saved = serializeNameList(rows, TextEncoding::Cp932);
    EXPECT_EQ(saved, "\xC3\xBD,123456\r\n");
    EXPECT_EQ(textsOf(parseNameList(saved)), Texts{"ﾃｽ=123456"});
    for (const char* name : {"ﾕｷ", "ﾐｶ", "ﾅｶ", "ｱｲｳ"}) {
        SCOPED_TRACE(name);
        const std::vector<ListEntry> one = {edited(name, "1")};
        const std::string bytes = serializeNameList(one, TextEncoding::Cp932);
        EXPECT_EQ(bytes, *encodeText(std::string(name) + ",1\r\n", TextEncoding::Cp932));
        EXPECT_EQ(nameListProblem(one, bytes), "");
    }
}

// UTF-8 of accented letters alone is valid CP932 half-width katakana too:
// such a list goes out with a byte-order mark, which then reads as no text.
TEST(SerializeNameListTest, TwoByteUtf8OnlyGetsTheMark)
{
    const std::vector<ListEntry> rows = {edited("José", "1"), edited("Zoë", "2")};
    const std::string saved = serializeNameList(rows, TextEncoding::Cp932);
    EXPECT_EQ(saved, "\xEF\xBB\xBFJosé,1\r\nZoë,2\r\n");
    const NameList reread = parseNameList(saved);
    EXPECT_EQ(textsOf(reread), (Texts{"José=1", "Zoë=2"}));
    EXPECT_EQ(serializeNameList(reread.entries, reread.encoding), saved);
    EXPECT_EQ(nameListProblem(rows, saved), "");
    // Where the rest tells UTF-8 by itself, a mark stays part of the first name.
    EXPECT_EQ(textsOf(parseNameList("\xEF\xBB\xBFJosé,1\r\n山田,2\r\n")), (Texts{"\xEF\xBB\xBFJosé=1", "山田=2"}));
}

// What would load as other entries is named, and saveList writes nothing.
TEST(SaveListTest, RefusesRowsThatWouldReadBackDifferently)
{
    const struct {
        const char* name;
        std::vector<ListEntry> rows;
        std::string reason;
    } cases[] = {
        {"LineFeedInName", {edited("a", "1"), edited("鈴木\n一郎", "2")}, "2行目の名前に改行や「,」は使えません"},
        {"CarriageReturnInName", {edited("鈴木\r一郎", "2")}, "1行目の名前に改行や「,」は使えません"},
        {"NulInName", {edited("a\0b"s, "2")}, "1行目の名前に改行や「,」は使えません"},
        {"CommaInName", {edited("a,b", "2")}, "1行目の名前に改行や「,」は使えません"},
        {"LineFeedInNumber", {edited("a", "123456\n")}, "1行目のお年玉番号に改行は使えません"},
    };
    TempFolder dir;
    const std::string path = dir.write("list.csv", "old,1\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(saveList(path, c.rows, TextEncoding::Cp932, &error));
        EXPECT_EQ(error, "ファイル \"" + path + "\". " + c.reason + " を作成できません");
        EXPECT_EQ(readAll(path), "old,1\r\n");
    }
    // Commas in a number read back as "=", as they always have; that is no error.
    std::string error;
    EXPECT_TRUE(saveList(path, {edited("a", "1,2"), edited("José 山田", "3")}, TextEncoding::Cp932, &error)) << error;
}

TEST(SerializeNameListTest, Utf8ListStaysUtf8)
{
    NameList list = parseNameList("山田,1\r\n");
    list.entries.push_back(edited("佐藤", "2"));
    EXPECT_EQ(serializeNameList(list.entries, list.encoding), "山田,1\r\n佐藤,2\r\n");
}

TEST(LoadListTest, ReadsFileWithoutChangingIt)
{
    TempFolder dir;
    const std::string bytes = kYamadaTaro + ",123456\r\n" + std::string(10 * 1024 * 1024, '9') + "\r\n";
    const std::string path = dir.write("list.csv", bytes);
    std::string error;
    const auto list = loadList(path, &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 2u);
    EXPECT_EQ(list->entries[0].text, "山田太郎=123456");
    EXPECT_EQ(entryNumber(list->entries[1].text).size(), 10u * 1024 * 1024);
    EXPECT_EQ(readAll(path), bytes);
}

TEST(LoadListTest, ZeroFilledTailEndsTheList)
{
    // What a crash or a preallocating tool leaves: the entries, then NULs.
    TempFolder dir;
    const std::string path = dir.write("list.csv", kYamadaTaro + ",123456\r\nb,73\r\n" + std::string(512, '\0'));
    std::string error;
    const auto list = loadList(path, &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 2u);
    EXPECT_EQ(list->entries[1].text, "b=73");
}

TEST(LoadListTest, UnreadableFileGivesOpenErrorWithPathAndReason)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder.csv");
    // UTF-16 (as spreadsheets save "Unicode text") would read as one entry of
    // noise, and a save from the editor would keep only that.
    const std::string utf16 = "UTF-16 で書かれたテキスト (UTF-8 か Shift_JIS で保存してください)";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {{dir / "gone.csv", testing::reasonFor(testing::Failure::MissingFile)},
                 {dir / "folder.csv", testing::reasonFor(testing::Failure::Folder)},
                 {dir.write("le.csv", "\xFF\xFE\x71\x5C\x30\x75,\x00" "4\x00" "5\x00\r\x00\n\x00"s), utf16},
                 {dir.write("be.csv", "\xFE\xFF\x5C\x71\x75\x30\x00,\x00" "4\x00" "5\x00\r\x00\n"s), utf16},
                 {dir.write("no-mark.csv", "a\x00,\x00" "4\x00" "5\x00" "5\x00" "7\x00" "5\x00" "6\x00"s), utf16}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(loadList(c.path, &error), std::nullopt);
        EXPECT_EQ(error, "ファイル \"" + c.path + "\". " + c.reason + " は開けません");
    }
}

TEST(SaveListTest, ReplacesLongerFileCompletely)
{
    TempFolder dir;
    const std::string path = dir.write("list.csv", std::string(5000, 'x'));
    std::string error;
    ASSERT_TRUE(saveList(path, {edited("a", "1")}, TextEncoding::Cp932, &error)) << error;
    EXPECT_EQ(readAll(path), "a,1\r\n");
}

TEST(SaveListTest, FailureGivesCreateErrorWithPathAndReason)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder.csv");
    const std::string missing = dir / "no/list.csv";
    std::string error;
    EXPECT_FALSE(saveList(missing, {edited("a", "1")}, TextEncoding::Cp932, &error));
    EXPECT_EQ(error, "ファイル \"" + missing + "\". " + testing::reasonFor(testing::Failure::MissingFolder) + " を作成できません");
    EXPECT_FALSE(saveList(dir / "folder.csv", {edited("a", "1")}, TextEncoding::Cp932, &error));
    EXPECT_EQ(error, "ファイル \"" + (dir / "folder.csv") + "\". " + testing::reasonFor(testing::Failure::Folder)
                         + " を作成できません");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.csv"));
}

}  // namespace
}  // namespace nuvelka
