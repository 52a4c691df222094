#include "set_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "temp_folder.h"
#include "text_encoding.h"

namespace nuvelka {
namespace {

using testing::readAll;
using testing::TempFolder;

struct RowsCase {
    const char* name;
    std::vector<GradeRowText> rows;
    SetDraft draft;        // expected when problem is empty
    std::string problem;   // expected text, "" when the rows save
};

class SetDraftFromRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(SetDraftFromRowsTest, GivesTheDraftOrTheProblem)
{
    const RowsCase& c = GetParam();
    const SetFormResult result = setDraftFromRows(c.rows, "2027年7月20日");
    EXPECT_EQ(result.problem, c.problem);
    if (c.problem.empty()) {
        SetDraft expected = c.draft;
        expected.date = "2027年7月20日";
        EXPECT_EQ(result.draft, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetDraftFromRowsTest,
    ::testing::Values(
        RowsCase{"three_grades_blank_rows_after_them_ignored",
                 {{"", "455756", "現金30万円\nまたは\n\n"}, {"", "5037", ""}, {"", "73 44,84", "切手シート"},
                  {"", "", ""}, {" ", "", "\u3000"}, {}},
                 {"", {{"", {"455756"}, {"現金30万円", "または"}}, {"", {"5037"}, {}},
                       {"", {"73", "44", "84"}, {"切手シート"}}}},
                 ""},
        RowsCase{"named_grade_and_full_width_digits",
                 {{"", "１７６３５７", ""}, {"特別賞", "71632、56540　20161", "ペアチケット\r\n寄付金付のみ"}},
                 {"", {{"", {"176357"}, {}}, {"特別賞", {"71632", "56540", "20161"}, {"ペアチケット", "寄付金付のみ"}}}},
                 ""},
        RowsCase{"blank_name_is_the_fixed_label", {{"\u3000", "12", ""}}, {"", {{"", {"12"}, {}}}}, ""},
        RowsCase{"nothing_at_all", {{}, {}}, {}, "1等の当選番号を入力してください。"},
        RowsCase{"grade_one_without_numbers", {{"", "", "現金"}, {"", "12", ""}}, {},
                 "1等の当選番号を入力してください。"},
        RowsCase{"grade_one_blank_before_a_used_row", {{}, {"", "12", ""}}, {}, "1等の当選番号を入力してください。"},
        RowsCase{"gap_before_a_used_row", {{"", "123456", ""}, {}, {"", "12", ""}}, {},
                 "2等が空いています。等級は上から順に、間を空けずに入力してください。"},
        RowsCase{"later_grade_without_numbers_named_by_its_name", {{"", "123456", ""}, {"特別賞", "", "券"}}, {},
                 "特別賞の当選番号を入力してください。"},
        RowsCase{"letters_in_numbers", {{"", "12a", ""}}, {},
                 "1等の当選番号は、数字を空白か「,」で区切って入力してください。"},
        RowsCase{"six_numbers", {{"", "1 2 3 4 5 6", ""}}, {}, "1等の当選番号は5つまでです。"},
        RowsCase{"seven_digits", {{"", "1234567", ""}}, {}, "1等の当選番号「1234567」は長すぎます（6けたまで）。"},
        RowsCase{"zero_reads_as_absent", {{"", "0", ""}}, {}, "1番目の等級の当選番号「0」は使えません。"}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST(SetFormTest, RowsOfADraftGiveTheDraftBack)
{
    const SetDraft draft{"2026年7月21日",
                         {{"", {"455756"}, {"現金30万円", "または"}}, {"特別賞", {"71632", "56540"}, {"券"}}}};
    const std::vector<GradeRowText> rows = rowsFromSetDraft(draft);
    EXPECT_EQ(rows[1], (GradeRowText{"特別賞", "71632 56540", "券"}));
    EXPECT_EQ(setDraftFromRows(rows, draft.date).draft, draft);
}

TEST(SetFormTest, DrawYearComesFromTheNamesLeadingYear)
{
    EXPECT_EQ(drawYearOfName("2027年(令和9年)", 1), 2027);
    EXPECT_EQ(drawYearOfName("2027年", 1), 2027);
    EXPECT_EQ(drawYearOfName("令和9年", 1), 2027);
    EXPECT_EQ(drawYearOfName("令和10年用", 1), 2028);
    EXPECT_EQ(drawYearOfName("令和元年", 1), 2019);
    EXPECT_EQ(drawYearOfName("令和0年", 1), 1);
    EXPECT_EQ(drawYearOfName("令和", 1), 1);
    EXPECT_EQ(drawYearOfName("平成31年", 1), 1);
    EXPECT_EQ(drawYearOfName("20270年", 1), 1);
    EXPECT_EQ(drawYearOfName("2027", 1), 1);
    EXPECT_EQ(drawYearOfName("", 1), 1);
}

TEST(SetFormTest, UserCopyOfAShippedSetKeepsTheShippedLinesItDoesNotOwn)
{
    const TempFolder shipped;
    const TempFolder user;
    const std::string original = *encodeText("; 付属\r\n[1]\r\n1=111111\r\nText=旧\r\n[info]\r\ndate=2025年7月22日\r\n"
                                             "memo=残す\r\n",
                                             TextEncoding::Cp932);
    const std::string source = shipped.write("s.dat", original);
    const std::string target = user / "sub/s.dat";  // the folder is made on the way
    std::string error;
    ASSERT_TRUE(saveSetDraftAs(target, source, readSetDraft(source), {"2025年7月23日", {{"", {"222222"}, {"新"}}}},
                               &error))
        << error;

    EXPECT_EQ(readAll(source), original);
    EXPECT_EQ(readAll(target), *encodeText("; 付属\r\n[1]\r\n1=222222\r\nText=新\r\n[info]\r\ndate=2025年7月23日\r\n"
                                           "memo=残す\r\n",
                                           TextEncoding::Cp932));

    // Once the copy exists, the editor shows it and it is the base of later saves.
    ASSERT_TRUE(saveSetDraftAs(target, target, readSetDraft(target), {"", {{"", {"333333"}, {}}}}, &error)) << error;
    EXPECT_EQ(readSetDraft(target), (SetDraft{"", {{"", {"333333"}, {}}}}));
    EXPECT_NE(readAll(target).find("memo="), std::string::npos);
}

// --- hand-written sets through the editor ----------------------------------

// A change the user makes in the editor, and how the file's text (before
// encoding) must change: `from` replaced by `to`, nothing else.
struct SetEdit {
    const char* name;
    std::function<void(SetDraft&)> change;
    std::string from;
    std::string to;
    std::string appended = {};  // a new section goes at the end of the file
};

struct HandWrittenCase {
    const char* name;
    TextEncoding encoding;
    const char* lineEnd;
    std::string text;  // UTF-8 with "\n"
    std::vector<SetEdit> edits;
    friend void PrintTo(const HandWrittenCase& c, std::ostream* os) { *os << c.name; }
};

std::string fileBytes(const HandWrittenCase& c, std::string text)
{
    std::string lines;
    for (char ch : text)
        lines += ch == '\n' ? std::string(c.lineEnd) : std::string(1, ch);
    return *encodeText(lines, c.encoding);
}

// What the editor shows of a file: its rows and date, read back as the save
// reads them.
SetDraft shownInEditor(const std::string& bytes)
{
    const SetDraft read = setDraftFromBytes(bytes);
    return setDraftFromRows(rowsFromSetDraft(read), read.date).draft;
}

// The set of the report: a gap inside grade 3, no grade 4, a grade 5 beyond
// it, a prize with a trailing comma and a date with leading zeros.
const std::string kGappedSet =
    "[1]\n1=123456\n[2]\n1=7890\n[3]\n1=12\n2=34\n3=\n4=56\nText=切手シート,\n[5]\n1=99\nName=おまけ賞\n"
    "[info]\ndate=2027年07月20日\n";

std::vector<SetEdit> gappedSetEdits()
{
    return {
        {"number", [](SetDraft& d) { d.grades[0].numbers[0] = "111111"; }, "1=123456\n", "1=111111\n"},
        {"date", [](SetDraft& d) { d.date = "2027年7月21日"; }, "date=2027年07月20日\n", "date=2027年7月21日\n"},
        {"removed_number", [](SetDraft& d) { d.grades[2].numbers.pop_back(); }, "2=34\n3=\n", "3=\n"},
        // The number fills the gap; the key behind it would be read next, so it goes.
        {"added_number", [](SetDraft& d) { d.grades[2].numbers.push_back("77"); }, "3=\n4=56\n", "3=77\n"},
        {"prize", [](SetDraft& d) { d.grades[2].prizeLines = {"切手シート", "ほか"}; }, "Text=切手シート,\n",
         "Text=切手シート,ほか\n"},
        {"removed_prize", [](SetDraft& d) { d.grades[2].prizeLines.clear(); }, "Text=切手シート,\n", ""},
        // Grade 4 fills the gap between the grades; grade 5 behind it would be read next.
        {"added_grade", [](SetDraft& d) { d.grades.push_back({"", {"4444"}, {}}); }, "[5]\n1=99\n", "[5]\n",
         "[4]\n1=4444\n"},
        {"removed_grade", [](SetDraft& d) { d.grades.pop_back(); },
         "[3]\n1=12\n2=34\n3=\n4=56\nText=切手シート,\n", "[3]\n3=\n4=56\n"},
    };
}

const std::string kCommentedSet =
    "; 手書きの当選番号\n"
    "[1]\n1 = 654321\ntext=\"現金 1万円\" , ほか\n"
    "[メモ]\n自由=書いたまま\n"
    "[2]\n1=0456\n2=0789\nname=特別賞\nNote=次の版で読む\n"
    "[6]\n1=11\n"
    "[INFO]\ndate = 7月下旬まで\nurl=https://example.invalid/\n";

std::vector<SetEdit> commentedSetEdits()
{
    return {
        {"name", [](SetDraft& d) { d.grades[1].name = "お楽しみ賞"; }, "name=特別賞\n", "name=お楽しみ賞\n"},
        {"removed_name", [](SetDraft& d) { d.grades[1].name.clear(); }, "name=特別賞\n", ""},
        {"date", [](SetDraft& d) { d.date = "2027年7月20日"; }, "date = 7月下旬まで\n", "date=2027年7月20日\n"},
        {"removed_date", [](SetDraft& d) { d.date.clear(); }, "date = 7月下旬まで\n", ""},
        // After the section's last key, as any new key.
        {"added_number", [](SetDraft& d) { d.grades[1].numbers.push_back("0123"); }, "Note=次の版で読む\n",
         "Note=次の版で読む\n3=0123\n"},
    };
}

class HandWrittenSetTest : public ::testing::TestWithParam<HandWrittenCase> {};

TEST_P(HandWrittenSetTest, SavingWithoutAChangeKeepsEveryByte)
{
    const HandWrittenCase& c = GetParam();
    const std::string original = fileBytes(c, c.text);
    const SetDraft shown = shownInEditor(original);
    EXPECT_EQ(editedSetFileBytes(original, shown, shown), original);
    EXPECT_EQ(setDraftFileBytes(setDraftFromBytes(original), original), original);

    const TempFolder folder;
    const std::string path = folder.write("s.dat", original);
    std::string error;
    ASSERT_TRUE(saveSetDraftAs(path, path, shown, shown, &error)) << error;
    EXPECT_EQ(readAll(path), original);
    // Saved under another name, the whole file goes along.
    ASSERT_TRUE(saveSetDraftAs(folder / "renamed.dat", path, shown, shown, &error)) << error;
    EXPECT_EQ(readAll(folder / "renamed.dat"), original);
}

TEST_P(HandWrittenSetTest, OneChangeRewritesOnlyItsKey)
{
    const HandWrittenCase& c = GetParam();
    const std::string original = fileBytes(c, c.text);
    const SetDraft shown = shownInEditor(original);
    for (const SetEdit& edit : c.edits) {
        SCOPED_TRACE(edit.name);
        SetDraft edited = shown;
        edit.change(edited);
        std::string expected = c.text;
        const std::size_t at = expected.find(edit.from);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, edit.from.size(), edit.to);
        expected += edit.appended;
        const std::string saved = editedSetFileBytes(original, shown, edited);
        EXPECT_EQ(saved, fileBytes(c, expected));
        EXPECT_EQ(shownInEditor(saved).grades, edited.grades);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HandWrittenSetTest,
    ::testing::Values(HandWrittenCase{"gapped_cp932_crlf", TextEncoding::Cp932, "\r\n", kGappedSet, gappedSetEdits()},
                      HandWrittenCase{"gapped_utf8_lf", TextEncoding::Utf8, "\n", kGappedSet, gappedSetEdits()},
                      HandWrittenCase{"commented_cp932_lf", TextEncoding::Cp932, "\n", kCommentedSet,
                                      commentedSetEdits()},
                      HandWrittenCase{"commented_utf8_crlf", TextEncoding::Utf8, "\r\n", kCommentedSet,
                                      commentedSetEdits()}),
    [](const ::testing::TestParamInfo<HandWrittenCase>& info) { return std::string(info.param.name); });

TEST(SetFormTest, SaveIntoAFolderThatCannotBeMadeReportsIt)
{
    const TempFolder folder;
    folder.write("file", "x");
    std::string error;
    EXPECT_FALSE(saveSetDraftAs(folder / "file/s.dat", "", {}, {"", {{"", {"1"}, {}}}}, &error));
    EXPECT_NE(error.find(folder / "file"), std::string::npos) << error;
}

TEST(SetFormTest, ImportSummaryListsWhatWasReadAndWhatWasNot)
{
    AnnouncementImport result;
    result.set = {"2026年7月21日", {{"", {"455756"}, {}}, {"特別賞", {"71632", "56540"}, {}}}};
    result.problems = {"2等の番号「12345」は4けたではありません"};
    EXPECT_EQ(importSummary(result),
              "読み取った内容:\n  1等 455756\n  特別賞 71632 56540\n  引換期限 2026年7月21日\n"
              "読み取れなかったもの:\n  2等の番号「12345」は4けたではありません\n");
    EXPECT_EQ(importSummary({}), "当選番号が見つかりませんでした。\n");
}

// The year the text names heads what was read; a year other than the set's
// comes first, before any number, so that last year's page is not taken
// for this year's unnoticed.
TEST(SetFormTest, ImportSummaryNamesTheDrawAndWarnsOfAnotherYear)
{
    AnnouncementImport result;
    result.set = {"", {{"", {"455756"}, {}}}};
    result.drawYear = 2026;
    const std::string read = "  1等 455756\n  引換期限 （なし）\n";
    struct Case {
        bool fromText;
        int expected;
        std::string summary;
    };
    const Case cases[] = {
        {true, 2026, "読み取った内容（2026年用）:\n" + read},
        {true, 0, "読み取った内容（2026年用）:\n" + read},
        {true, 2027, "注意: この発表は2026年用です（作成中の当選番号は2027年用）。\n読み取った内容（2026年用）:\n" + read},
        // A year the text does not name is only the reader's assumption.
        {false, 2027, "読み取った内容:\n" + read},
    };
    for (const Case& c : cases) {
        result.drawYearFromText = c.fromText;
        EXPECT_EQ(importSummary(result, c.expected), c.summary) << c.fromText << " " << c.expected;
    }
}

// A set filled from another draw's announcement takes that draw's name, so
// saving it never puts one year's numbers under another year's name.
TEST(SetFormTest, ImportOfAnotherDrawRenamesOnlyAYearNamedSet)
{
    struct Case {
        const char* name;
        bool fromText;
        bool found;
        std::optional<std::string> renamed;
    };
    const Case cases[] = {
        {"2026年(令和8年)", true, true, "2027年(令和9年)"},
        {"2023年のメモ", true, true, "2027年(令和9年)"},
        {"2027年(令和9年)", true, true, std::nullopt},
        {"2026年(令和8年)", false, true, std::nullopt},  // the year is only assumed
        {"うちの当選番号", true, true, std::nullopt},      // the user's own name stays
        {"2026年(令和8年)", true, false, std::nullopt},  // nothing to take
    };
    for (const Case& c : cases) {
        AnnouncementImport result;
        if (c.found)
            result.set = {"", {{"", {"310524"}, {}}}};
        result.drawYear = 2027;
        result.drawYearFromText = c.fromText;
        EXPECT_EQ(nameForImportedDraw(c.name, result), c.renamed) << c.name << " " << c.fromText << c.found;
    }
}

// The summary lists the reader's problems; the reasons of refused pieces
// (counts, years) belong to the pieces themselves.
TEST(SetFormTest, ImportSummaryListsTheProblemsNotEachPiece)
{
    AnnouncementImport result;
    result.set = {"", {{"", {"455756"}, {}}}};
    result.problems = {"2025年用の番号は取り込みません: 1等 176357"};
    result.evidence = {{3, 9, true, 1, ""},
                       {20, 26, false, 0, "2025年用の番号は取り込みません: 1等 176357"},
                       {30, 31, false, 0, "数量や本数です"}};
    EXPECT_EQ(importSummary(result),
              "読み取った内容:\n  1等 455756\n  引換期限 （なし）\n"
              "読み取れなかったもの:\n  2025年用の番号は取り込みません: 1等 176357\n");
}

}  // namespace
}  // namespace nuvelka
