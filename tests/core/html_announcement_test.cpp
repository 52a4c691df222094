/*
 * Tests the HTML import route: isHtmlDocument judges from a file's start whether it is a page,
 * decodeHtmlDocument turns its bytes into UTF-8, announcementTextFromHtml renders the markup as
 * plain text lines with tabs between table cells, and parseAnnouncement reads numbers, prizes and
 * the date from that text. The parameterised cases pin the rendering rules one by one. Saved pages
 * from the fixtures folder check whole documents. Further tests cover refused tables, time on
 * large pages, and the choice of charset.
 */
#include "html_announcement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "announcement_parser.h"
#include "file_io.h"

namespace nuvelka {
namespace {

using namespace std::string_literals;

// One rendering case: markup in, exact text out; PrintTo makes gtest show the case's name.
struct HtmlCase {
    const char* name;
    std::string html;
    std::string expected;
    friend void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }
};

class HtmlTextTest : public ::testing::TestWithParam<HtmlCase> {};

// The markup goes in directly, with no decoding step, so these cases hold UTF-8 already.
TEST_P(HtmlTextTest, GivesTheTextThePlainReaderReads)
{
    EXPECT_EQ(announcementTextFromHtml(GetParam().html), GetParam().expected);
}

// Digits that the markup sets one per element or image are joined into numbers, and a blank, a
// break or a separator between runs parts them, with the numbers listed with 、. A cell ends in a
// tab and a row or block ends a line. Breaks inside a cell become spaces, and hidden, script,
// style and ruby text is dropped.
INSTANTIATE_TEST_SUITE_P(
    Markup, HtmlTextTest,
    ::testing::Values(
        HtmlCase{"DigitsInOwnElementsAcrossLinesFormOneNumber",
                 "<table><tr><th>1等</th><td>6けた\n <span>4</span>\n <span>5</span> <span>5</span>\r\n"
                 "<span>7</span><span>5</span>\t<span>6</span>\n</td></tr></table>",
                 "1等\t6けた 455756\n"},
        HtmlCase{"EachGroupWrapperIsOneNumber",
                 "<table><tr><td>3等</td><td>下2けた<br><span><span>7</span><span>3</span></span>"
                 "<span><span>4</span> <span>4</span></span>\n<span><span>8</span><span>4</span></span></td></tr></table>",
                 "3等\t下2けた 73、44、84\n"},
        // White space between digit elements parts them as the page shows
        // them, where no lone digit is left (above, every digit stands apart).
        HtmlCase{"WhiteSpaceBetweenRunsOfDigitElementsPartsThem",
                 "<table><tr><td>3等</td><td>下2けた<span>7</span><span>3</span>\n<span>4</span><span>4</span>\n"
                 "<span>8</span><span>4</span></td></tr></table>",
                 "3等\t下2けた 73、44、84\n"},
        HtmlCase{"BlankBetweenRunsOfDigitImagesPartsThem",
                 "<p>3等 下2けた <img src=0.gif alt=\"0\"><img src=9.gif alt=\"9\"> <img src=8.gif alt=\"8\">"
                 "<img src=1.gif alt=\"1\"></p>",
                 "3等 下2けた 09、81\n"},
        // Groups of a length no winning number has are one number grouped
        // for the eye.
        HtmlCase{"DigitImagesGroupedByThreeMakeOneNumber",
                 "<p>1等 <img src=4.gif alt=\"4\"><img src=5.gif alt=\"5\"><img src=5.gif alt=\"5\"> "
                 "<img src=7.gif alt=\"7\"><img src=5.gif alt=\"5\"><img src=6.gif alt=\"6\"></p>",
                 "1等 455756\n"},
        HtmlCase{"LineBreakBetweenDigitGroupsSeparatesThem",
                 "<table><tr><td>3等</td><td><p>下2けた</p><span>7</span><span>3</span><br>"
                 "<span>4</span><span>4</span></td></tr></table>",
                 "3等\t下2けた 73、44\n"},
        HtmlCase{"VisibleSeparatorStays",
                 "<p>3等 <span>7</span><span>3</span>／<span>4</span><span>4</span></p>", "3等 73／44\n"},
        HtmlCase{"LabelRunIntoTheDigitsIsSetApart",
                 "<table><tr><td>2等</td><td><b>下4けた</b><span>5</span><span>0</span><span>3</span>"
                 "<span>7</span></td></tr></table>",
                 "2等\t下4けた 5037\n"},
        // Only digits the markup sets one by one are joined; longer pieces
        // stay as the page shows them, for the reader to judge.
        HtmlCase{"PiecesOfSeveralDigitsAreNotJoined", "<p>1等 <span>455</span> <span>756</span></p>",
                 "1等 455 756\n"},
        HtmlCase{"FullWidthDigitsAndImagesWithAltText",
                 "<p>1等 <span>４</span><span>５</span><img src=5.png alt=\"5\"><img src=7.png alt=\"7\"></p>",
                 "1等 ４５57\n"},
        HtmlCase{"StarsBeforeTheDraw",
                 "<table><tr><td>1等</td><td><span>*</span><span>*</span><span>*</span></td></tr></table>",
                 "1等\t***\n"},
        HtmlCase{"ScriptsStylesCommentsAndHiddenElementsLeftOut",
                 "<html><head><title>令和8年用</title><style>p{}</style><script>var n = 123456;</script></head>"
                 "<body><!-- 1等 111111 --><p hidden>1等 222222</p><div style=\"DISPLAY: none\">333333</div>"
                 "<noscript>444444</noscript><select><option>2025年</option></select><p>1等 455756</p></body></html>",
                 "令和8年用\n1等 455756\n"},
        HtmlCase{"BlocksListsAndBreaksAreLines",
                 "<h2>当せん番号</h2><ul><li>1等：455756</li><li>2等：5037</li></ul><p>引換期間<br>7月21日まで</p>"
                 "<dl><dt>3等</dt><dd>73</dd></dl>",
                 "当せん番号\n1等：455756\n2等：5037\n引換期間\n7月21日まで\n3等\n73\n"},
        HtmlCase{"BreaksInACellKeepTheRowOnOneLine",
                 "<table><tr><td>1等</td><td>現金30万円<br>または<br>電子マネー</td><td><p>100万本に1本</p>"
                 "<p>（750本）</p></td></tr></table>",
                 "1等\t現金30万円 または 電子マネー\t100万本に1本 （750本）\n"},
        HtmlCase{"EmptyCellsKeepTheirColumnAndEmptyRowsGo",
                 "<table><tr><td></td><td>455756</td></tr><tr><td> </td><td></td></tr><tr><td>1等</td><td></td>"
                 "<td>x</td></tr></table>",
                 "\t455756\n1等\t\tx\n"},
        HtmlCase{"TextBeforeATableIsALineOfItsOwn",
                 "<h3>当せん番号</h3>\n<table><caption>令和8年用</caption><tr><td>1等</td><td>455756</td></tr></table>後",
                 "当せん番号\n令和8年用\n1等\t455756\n後\n"},
        // A page laid out by a table: its inner table's rows are still rows.
        HtmlCase{"LayoutTableAroundTheData",
                 "<table><tr><td>メニュー</td><td><p>結果</p><table><tr><td>1等</td><td>455756</td></tr>"
                 "<tr><td>2等</td><td>5037</td></tr></table></td></tr></table>",
                 "メニュー\n結果\n1等\t455756\n2等\t5037\n"},
        HtmlCase{"ClipboardFragment",
                 "<meta charset='utf-8'><table style=\"color: rgb(0, 0, 0);\"><tbody><tr><th>1等</th><td>455756</td>"
                 "</tr></tbody></table>",
                 "1等\t455756\n"},
        HtmlCase{"EntitiesAndNoBreakSpaces", "<p>2等&nbsp;下4けた&#x3000;5037 &amp; 3等</p>",
                 "2等 下4けた 5037 & 3等\n"},
        HtmlCase{"PreformattedTextKeepsItsLinesAndColumns", "<pre>\n1等    455756  1,087本\n2等\t5037</pre>",
                 "1等    455756  1,087本\n2等\t5037\n"},
        // A superscript digit is a note's mark, never part of a number.
        HtmlCase{"SuperscriptDigitsAreFootnoteMarks",
                 "<table><tr><th>当せん番号<sup>2</sup></th></tr><tr><td><span>4</span><span>5</span><sup>1</sup>"
                 "</td></tr></table><p>1等 455756<sup>※1</sup> m<sup>２</sup></p>",
                 "当せん番号※2\n45※1\n1等 455756※1 m※２\n"},
        HtmlCase{"RubyReadingsLeftOut", "<p><ruby>当<rp>(</rp><rt>とう</rt><rp>)</rp></ruby>せん</p>", "当せん\n"},
        // The bytes are read as UTF-8 whatever the markup declares, and a bad
        // byte does not turn the rest of the page into Latin-1.
        HtmlCase{"DeclaredCharsetIgnoredAndBadBytesReplaced",
                 "<meta charset=\"Shift_JIS\"><p>\xFF\xED\xB2\x81 1等 455756</p><p>a\0b</p>"s,
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD 1等 455756\na b\n"},
        HtmlCase{"NothingToRead", " \n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads a saved page from the fixtures folder set at build time. A failed read records a test
// failure with the system's reason but still returns an empty string, so the calling test runs on
// and fails on its comparisons.
std::string fixture(const std::string& name)
{
    std::string reason;
    const std::optional<std::string> bytes = readFileBytes(NUVELKA_FIXTURES "/html/" + name, &reason);
    EXPECT_TRUE(bytes.has_value()) << name << ": " << reason;
    return bytes.value_or("");
}

// One saved page and the full text expected from it.
struct PageCase {
    const char* name;
    std::string file;
    std::string expectedText;
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class HtmlPageTest : public ::testing::TestWithParam<PageCase> {};

// Runs the whole route a saved file takes: detection, decoding and rendering.
TEST_P(HtmlPageTest, SavedPageGivesItsTablesAsRows)
{
    const std::string bytes = fixture(GetParam().file);
    EXPECT_TRUE(isHtmlDocument(bytes));
    EXPECT_EQ(announcementTextFromHtml(decodeHtmlDocument(bytes)), GetParam().expectedText);
}

// The expected texts keep every visible line, menus, notes and footers included, not only the
// table rows.
INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPageTest,
    ::testing::Values(
        PageCase{"OfficialTable", "official-2026.html",
                 "お年玉付郵便はがき等の当せん番号 - 令和8年用\n"
                 "トップ\n"
                 "お知らせ\n"
                 "お年玉付郵便はがき等の当せん番号のお知らせ\n"
                 "令和8年用お年玉付郵便はがき等の当せん番号が決定しました。\n"
                 "令和8年用 当せん番号\n"
                 "等級\t賞品名\t当せん割合 （当せん本数）\t当せん番号※2\n"
                 "1等\t現金30万円 または 選べる電子マネーギフト31万円分 または 2025年発行特殊切手集＆現金20万円\t"
                 "100万本に1本 （750本）\t6けた 455756\n"
                 "2等\t賞品カタログギフト（専用カタログ掲載の67点から1点）\t1万本に1本 （75,000本）\t下4けた 5037\n"
                 "3等\tお年玉切手シート（85円切手と110円切手のシール式切手シート）\t100本に3本 （2,250,000本）\t"
                 "下2けた 73、44、84\n"
                 "※1 当せん番号は各組共通です。\n"
                 "※2 番号は右から読みます。\n"
                 "お年玉賞品の引換期間\t2026年1月20日（火）から同年7月21日（火）まで\n"
                 "発行枚数\t785,047,000枚\n"
                 "© 2026 郵便事業\n"},
        PageCase{"OfficialTableBeforeTheDraw", "official-before-draw.html",
                 "令和8年用 当せん番号\n"
                 "等級\t賞品名\t当せん割合（当せん本数）\t当せん番号※2\n"
                 "1等\t現金30万円\t（750本）\t6けた ******\n"
                 "2等\t賞品カタログギフト\t（75,000本）\t下4けた ****\n"
                 "3等\tお年玉切手シート\t（2,250,000本）\t下2けた **、**、**\n"},
        PageCase{"NewsParagraphs", "news.html",
                 "年賀はがきの当せん番号が決定 1等は「455756」 | 毎朝ニュース\n"
                 "年賀はがきの当せん番号が決定\n"
                 "2026年1月19日 15時02分\n"
                 "抽せん会の様子\n"
                 "抽せん会の様子（写真 3 枚）\n"
                 "令和8年用のお年玉付き年賀はがきの当せん番号が19日、決まりました。\n"
                 "1等は「455756」で、現金30万円などが当たります。\n"
                 "2等は下4けたが「5037」、3等は下2けたが「73」「44」「84」です。\n"
                 "賞品の引換期間は2026年1月20日から7月21日までです。\n"
                 "関連記事\n"
                 "去年の当せん番号\n"},
        PageCase{"ShiftJisBlogTable", "blog-shift-jis.html",
                 "2026年 お年玉くじ\n"
                 "今年も当せん番号をまとめました！\n"
                 "等級\t当せん番号\t賞品\n"
                 "1等\t455756\t現金30万円など\n"
                 "2等\t下4けた 5037\tカタログギフト\n"
                 "3等\t下2けた 73、44、84\t切手シート\n"
                 "引換期間：2026年1月20日～2026年7月21日\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the reader makes of the derived text: every number whole, never a
// digit of one.
TEST(HtmlImportTest, OfficialPageGivesWholeNumbers)
{
    // The year 2026 goes to the parser. The expected date is the end of the exchange period,
    // written out in full although the page says 同年 for its year.
    const AnnouncementImport result =
        parseAnnouncement(announcementTextFromHtml(decodeHtmlDocument(fixture("official-2026.html"))), 2026);
    // ASSERT stops the test before grades[2] is read if fewer than three grades were found.
    ASSERT_GE(result.set.grades.size(), 3u);
    EXPECT_EQ(result.set.grades[0].numbers, std::vector<std::string>{"455756"});
    EXPECT_EQ(result.set.grades[1].numbers, std::vector<std::string>{"5037"});
    const std::vector<std::string>& third = result.set.grades[2].numbers;
    EXPECT_EQ(third, (std::vector<std::string>{"73", "44", "84"}));
    EXPECT_EQ(result.set.date, "2026年7月21日");
}

// Before the draw the page shows stars where digits go: every grade must come out without numbers,
// and at least one problem must be reported.
TEST(HtmlImportTest, PageBeforeTheDrawGivesNoNumber)
{
    const AnnouncementImport result =
        parseAnnouncement(announcementTextFromHtml(decodeHtmlDocument(fixture("official-before-draw.html"))), 2026);
    for (const SetGrade& grade : result.set.grades)
        EXPECT_TRUE(grade.numbers.empty());
    EXPECT_FALSE(result.problems.empty());
}

TEST(HtmlImportTest, ShiftJisPageGivesTheSet)
{
    const AnnouncementImport result =
        parseAnnouncement(announcementTextFromHtml(decodeHtmlDocument(fixture("blog-shift-jis.html"))), 2026);
    // Each expected grade has an empty first field, then its numbers and its prize text; the date
    // is the end of the page's exchange period.
    const SetDraft expected{"2026年7月21日",
                            {{"", {"455756"}, {"現金30万円など"}},
                             {"", {"5037"}, {"カタログギフト"}},
                             {"", {"73", "44", "84"}, {"切手シート"}}}};
    EXPECT_EQ(result.set, expected);
}

// A page's heading over a table with a header row (<th>) tells whose numbers
// the rows are: a forecast's or another lottery's are never this draw's.
TEST(HtmlImportTest, HeadingAboveAHeaderRowTableKeepsItsRowsOut)
{
    // Each case pairs a page with the problem text the parser must report; the rows' numbers
    // appear in that text, never in the set.
    const struct {
        const char* html;
        const char* refused;
    } cases[] = {
        {"<title>当選番号予想</title><h1>2027年お年玉くじ 当選番号予想</h1><p>過去のデータから当たりそうな番号を予想しました。</p>"
         "<table><tr><th>等級</th><th>当せん番号</th></tr><tr><td>1等</td><td>531426</td></tr>"
         "<tr><td>2等</td><td>7702</td></tr><tr><td>3等</td><td>18 52 90</td></tr></table>",
         "予想の番号は取り込みません: 1等 531426、2等 7702、3等 18 52 90"},
        {"<title>かもめ〜る 当せん番号</title><h1>かもめ〜る 当せん番号</h1>"
         "<p>2026年用 夏のおたより郵便葉書（かもめ〜る）の抽せん結果をお知らせします。</p>"
         "<table><tr><th>等級</th><th>当せん番号</th><th>賞品</th></tr><tr><td>1等</td><td>129384</td><td>現金3万円</td></tr>"
         "<tr><td>2等</td><td>下4けた 7712</td><td>ふるさと小包</td></tr></table>"
         "<p>賞品の引換期間：2026年9月2日～2027年3月2日</p>",
         "ほかのくじの番号は取り込みません: 1等 129384、2等 7712"},
    };
    // No grade may take a number and no date may be taken, although the second page does give an
    // exchange period.
    for (const auto& c : cases) {
        const AnnouncementImport result = parseAnnouncement(announcementTextFromHtml(c.html), 2026);
        for (const SetGrade& grade : result.set.grades)
            EXPECT_TRUE(grade.numbers.empty()) << c.html;
        EXPECT_EQ(result.set.date, "") << c.html;
        EXPECT_NE(std::find(result.problems.begin(), result.problems.end(), c.refused), result.problems.end()) << c.html;
    }
}

// Pages many times the official one take time in proportion.
TEST(HtmlImportTest, LargePageConvertsInLinearTime)
{
    const std::string page = fixture("official-2026.html");
    const std::size_t tableBegin = page.find("<table class=\"lottery\">");
    // 8 is the length of "</table>", so the slice ends just after the closing tag.
    const std::size_t tableEnd = page.find("</table>", tableBegin) + 8;
    const std::string table = page.substr(tableBegin, tableEnd - tableBegin);
    // Pads a page with copies of the table until it reaches the given size and measures CPU time
    // of the conversion alone. Finding the 1等 row shows that the conversion really produced text.
    const auto cpuSecondsFor = [&](std::size_t bytes) {
        std::string html = "<html><body>";
        while (html.size() < bytes)
            html += table;
        const std::clock_t start = std::clock();
        const std::string text = announcementTextFromHtml(html);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_NE(text.find("\t6けた 455756\n"), std::string::npos);
        return seconds;
    };
    // Pages of 1 MiB and 5 MiB: the larger must finish within 5 seconds and within ten times the
    // smaller's time. The smaller's time is floored at 0.01 s, so that a zero clock reading cannot
    // fail the test.
    const double small = cpuSecondsFor(1u << 20);
    const double large = cpuSecondsFor(5u << 20);
    EXPECT_LT(large, 5.0);
    EXPECT_LT(large, 10 * std::max(small, 0.01));
}

// A file's first bytes and whether they must count as a page.
struct StartCase {
    const char* name;
    std::string bytes;
    bool html;
};

TEST(HtmlDocumentTest, IsHtmlByItsStartWhateverItsName)
{
    // Only a doctype or an html tag counts, after an optional BOM, blanks and complete comments. A
    // tag that merely starts with html, a fragment, text before the tag, or an unclosed comment
    // does not count.
    const StartCase cases[] = {
        {"Doctype", "<!DOCTYPE html>\n<html>", true},
        {"LowerCaseDoctype", "<!doctype html>", true},
        {"BomSpaceAndHtml", "\xEF\xBB\xBF \r\n\t<HTML lang=\"ja\">", true},
        {"BareHtmlTag", "<html>", true},
        {"SavedFromComment", "<!-- saved from url=(0029)https://example.jp/ -->\n<html>", true},
        {"TagStartingWithHtml", "<htmlx>", false},
        {"Fragment", "<table><tr><td>1等</td></tr></table>", false},
        {"PlainTextMentioningHtml", "1等 455756 <html>", false},
        {"UnclosedComment", "<!-- <html>", false},
        {"Empty", "", false},
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(isHtmlDocument(c.bytes), c.html) << c.name;
}

// A meta charset of Shift_JIS or windows-31j makes the bytes read as CP932 and keeps the meta
// element itself. Without one, bytes that are not valid UTF-8 are also read as CP932. A UTF-8 BOM
// is removed, and other valid UTF-8 passes through unchanged. announcementTextFromHtml ignores any
// declared charset, so this is the only step that acts on it.
TEST(HtmlDocumentTest, CharsetFromMetaElseByValidity)
{
    const std::string sjisTitle = "\x93\x96\x82\xB9\x82\xF1";  // 当せん in CP932
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"MetaShiftJis", "<meta charset=\"Shift_JIS\"><p>" + sjisTitle, "<meta charset=\"Shift_JIS\"><p>当せん"},
        {"HttpEquivWindows31j", "<META CONTENT='text/html; charset = windows-31j'>" + sjisTitle,
         "<META CONTENT='text/html; charset = windows-31j'>当せん"},
        {"NoMetaInvalidUtf8", "<p>" + sjisTitle, "<p>当せん"},
        {"Utf8WithBom", "\xEF\xBB\xBF<meta charset=utf-8><p>当せん", "<meta charset=utf-8><p>当せん"},
        {"Utf8WithoutMeta", "<p>当せん", "<p>当せん"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeHtmlDocument(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace nuvelka
