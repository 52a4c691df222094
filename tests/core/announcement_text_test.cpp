#include "announcement_text.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

TEST(NormaliseAnnouncementTest, OneSpellingForEachSign)
{
    const std::pair<std::string, std::u32string> cases[] = {
        {"１等：４５５７５６", U"1等:455756"},
        {"ＡＢＣ　ｘ", U"ABC x"},
        {"2026年1月19日〜7月21日", U"2026年1月19日~7月21日"},
        {"0120\u201423\u22122886", U"0120-23-2886"},
        {"【1等】", U"[1等]"},
        {"455\u200B756\uFEFF", U"455756"},
        {"4\uFE0F\u20E35\u20E3 \u2B50\uFE0E", U"45 \u2B50"},
        {"a\r\nb\rc\n", U"a\nb\nc\n"},
        {"三九四三七二 〇〇", U"394372 00"},
        {"一等 下四けた 十七日", U"一等 下四けた 十七日"},  // a lone kanji stays a word
        // A kanji zero among figures is a figure; a lone one, or a circle beside one, is a mark.
        {"〇５４９ ５６５４〇 ２〇１６１ 〇９ 2〇26", U"0549 56540 20161 09 2026"},
        // At the figures' edge it is a bullet or a check mark: beside half-width
        // figures, before a grade, or where it would make a number too long.
        {"〇1等 〇１等 1等〇455756 455756〇 ４５５７５６〇 503〇 〇73 ２等 〇〇３７",
         U"〇1等 〇1等 1等〇455756 455756〇 455756〇 503〇 〇73 2等 〇〇37"},
        // Circles alone hold the place of a number not yet known.
        {"1等 〇〇〇〇〇〇 4等 〇〇", U"1等 〇〇〇〇〇〇 4等 〇〇"},
        {"〇 ○5 ５○ 〇印", U"〇 ○5 5○ 〇印"},
        {"455\u00AD756 7\uFE013 葛\U000E0100", U"455756 73 葛"},
        {"④⑤⑤⑦⑤⑥ ⑦③❹❹⑧⓪ ⑴⑵", U"455756 734480 12"},
        {"① 1等 ⑵ 2等", U"① 1等 ⑵ 2等"},  // a lone one marks an item
        // Readings in brackets after kanji or figures go; other brackets stay.
        {"当選(とうせん)番号（ばんごう） 1等(いっとう) 73(ななじゅうさん) 7月(がつ) 73(ななさん)44",
         U"当選番号 1等 73 7月 73 44"},
        {"73 (ななさん) 現金(または商品) 賞品(ギフト) (いっとう)", U"73 (ななさん) 現金(または商品) 賞品(ギフト) (いっとう)"},
        // A doubt in brackets is no reading.
        {"455756(かも) 455756番(たぶん) 84(なし?)", U"455756(かも) 455756番(たぶん) 84(なし?)"},
        // A post's decorated digits; a superscript beside a figure or alone is a footnote's mark.
        {"𝟒𝟓𝟓𝟕𝟓𝟔 𝟓𝟎𝟑𝟕 𝟳𝟯 𝟺𝟺 𝕖", U"455756 5037 73 44 𝕖"},
        // Superscripts make figures only on a line without plain numbers, when they make a long
        // number or more than one.
        {"⁴⁵⁵⁷⁵⁶\n3等 ₇₃ ⁴⁴ ⁸⁴ ²⁴8\n455756¹ 73² ※¹\n73 44 84 ¹²\n注¹ ⁷³\n²⁰²⁶年⁷月²¹日 ⁷月",
         U"455756\n3等 73 44 84 ²⁴8\n455756¹ 73² ※¹\n73 44 84 ¹²\n注¹ ⁷³\n2026年7月21日 7月"},
        // A table drawn in box-drawing characters.
        {"┏━━┳━━┓\n┃1等┃455756┃\n├──┼──┤", U"|--|--|\n|1等|455756|\n|--|--|"},
        // Direction marks inside a number and the narrow blanks between numbers.
        {"455‎756 7‏3  4⁦4⁩ 84", U"455756 73  44 84"},
        // A vertical page a character a line: joined, but digits a line each stay apart unless a unit follows;
        // digits alone are the official page's copy.
        {"2\n0\n2\n7\n年\n用\n\n1\n等\n6\n0\n八\n\n4\n5\n6\n7\n", U"2027年用\n\n1等6\n0\n8\n\n4\n5\n6\n7\n"},
        // Kangxi radicals, as a PDF's copy gives them, are the ideographs; the next code point is none.
        {"\u2F00等 \u2F06等 7\u2F4920\u2F47 令和9年\u2F64 \u2FD5\u2FD6", U"一等 二等 7月20日 令和9年用 龠\u2FD6"},
        {"下二桁は七十三、四十、十八。", U"下二桁は73、40、18。"},
        {"三十万円 七月二十一日 七十三種類 第十八回", U"三十万円 七月二十一日 七十三種類 第十八回"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normaliseAnnouncement(input).text, expected) << input;
}

TEST(NormaliseAnnouncementTest, EveryCodePointMapsBackToItsBytes)
{
    {
        // "七十三" reads "73": the "十" has no code point of its own.
        const std::string input = "は七十三、";
        const MappedText mapped = normaliseAnnouncement(input);
        ASSERT_EQ(mapped.text, U"は73、");
        ASSERT_EQ(mapped.offsets.size(), mapped.text.size() + 1);
        EXPECT_EQ(input.substr(mapped.offsets[1], mapped.offsets[2] - mapped.offsets[1]), "七十");
        EXPECT_EQ(input.substr(mapped.offsets[2], mapped.offsets[3] - mapped.offsets[2]), "三");
        EXPECT_EQ(mapped.offsets.back(), input.size());
    }
    const std::string input = "\xEF\xBB\xBF１等\r\n4\u200B5 \xFF五六";
    const MappedText mapped = normaliseAnnouncement(input);
    ASSERT_EQ(mapped.offsets.size(), mapped.text.size() + 1);
    ASSERT_EQ(mapped.written.size(), mapped.text.size());
    EXPECT_EQ(mapped.offsets.back(), input.size());
    const std::u32string expectedText = U"1等\n45 \uFFFD56";
    EXPECT_EQ(mapped.text, expectedText);
    // Each code point's bytes are what the user wrote there.
    // The zero-width space has no code point of its own: its bytes go with the
    // one before it, and a CR LF is one line end.
    const std::vector<std::string> written = {"１", "等", "\r\n", "4\u200B", "5", " ", "\xFF", "五", "六"};
    ASSERT_EQ(written.size(), mapped.text.size());
    for (std::size_t i = 0; i < mapped.text.size(); ++i) {
        const std::string piece = input.substr(mapped.offsets[i], mapped.offsets[i + 1] - mapped.offsets[i]);
        EXPECT_EQ(piece, written[i]) << i;
    }
}

}  // namespace
}  // namespace nuvelka
