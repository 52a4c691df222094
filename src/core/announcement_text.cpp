#include "announcement_text.h"

#include <algorithm>

namespace nuvelka {

namespace {

// The ideographs of the Kangxi radicals U+2F00..U+2FD5, which a PDF's copy
// gives for the common ones ("⼀等", "7⽉20⽇", "令和9年⽤").
constexpr std::u32string_view kRadicalIdeographs =
    U"一丨丶丿乙亅二亠人儿入八冂冖冫几凵刀力勹匕匚匸十卜卩厂厶又口囗土士夂夊夕大女子宀寸小尢尸屮山巛工己巾干幺广廴廾弋弓彐彡彳心戈戶手支攴文斗斤方无日曰月木欠止歹殳毋比毛氏气水火爪父爻爿片牙牛犬玄玉瓜瓦甘生用田疋疒癶白皮"
    U"皿目矛矢石示禸禾穴立竹米糸缶网羊羽老而耒耳聿肉臣自至臼舌舛舟艮色艸虍虫血行衣襾見角言谷豆豕豸貝赤走足身車辛辰辵邑酉釆里金長門阜隶隹雨靑非面革韋韭音頁風飛食首香馬骨高髟鬥鬯鬲鬼魚鳥鹵鹿麥麻黃黍黑黹黽鼎鼓鼠鼻齊齒龍龜龠";

char32_t normalisedChar(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    if (c >= 0x2F00 && c < 0x2F00 + kRadicalIdeographs.size())
        return kRadicalIdeographs[c - 0x2F00];
    // The bold, double-struck, sans-serif and monospace digits of a post's
    // decorated text ("𝟒𝟓𝟓𝟕𝟓𝟔").
    if (c >= 0x1D7CE && c <= 0x1D7FF)
        return U'0' + (c - 0x1D7CE) % 10;
    // A table drawn in box-drawing characters ("┃1等┃455756┃", "┣━━╋━━┫"):
    // its lines without a vertical stroke are rules, the others part cells.
    if (c >= 0x2500 && c <= 0x257F)
        return isIn(c, U"─━┄┅┈┉╌╍═╴╶╸╺╼╾") ? U'-' : U'|';
    // The narrow and fixed-width blanks of a typesetter or a phone.
    if ((c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F)
        return U' ';
    switch (c) {
    case U'\u3000':
    case U'\u00A0':
        return U' ';
    case U'\u301C':
    case U'\uFF5E':
        return U'~';
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
        return U'-';
    // The half-width corner brackets and signs of an older phone's text.
    case U'\uFF62':
        return U'「';
    case U'\uFF63':
        return U'」';
    case U'\uFF61':
        return U'。';
    case U'\uFF64':
        return U'、';
    case U'\u3010':
    case U'\u3016':
        return U'[';
    case U'\u3011':
    case U'\u3017':
        return U']';
    default:
        return c;
    }
}

// Besides the zero-width signs, the variation selectors, the keycap sign of
// a pictograph digit ("4\uFE0F\u20E3" is "4") and the direction marks a
// post or a chat puts anywhere, also inside a number ("455\u200E756").
bool isInvisible(char32_t c)
{
    return c == U'\0' || c == U'\u00AD' || c == U'\u200B' || c == U'\u200C' || c == U'\u200D' || c == U'\u2060' ||
           c == U'\uFEFF' || (c >= U'\uFE00' && c <= U'\uFE0F') || (c >= U'\U000E0100' && c <= U'\U000E01EF') ||
           c == U'\u20E3' || c == U'\u200E' || c == U'\u200F' || c == U'\u061C' || (c >= U'\u202A' && c <= U'\u202E') ||
           (c >= U'\u2066' && c <= U'\u2069');
}

// The digit a superscript or subscript stands for, -1 for any other sign.
int raisedDigit(char32_t c)
{
    switch (c) {
    case U'\u2070':
        return 0;
    case U'\u00B9':
        return 1;
    case U'\u00B2':
        return 2;
    case U'\u00B3':
        return 3;
    default:
        break;
    }
    if (c >= U'\u2074' && c <= U'\u2079')
        return static_cast<int>(c - U'\u2070');
    if (c >= U'\u2080' && c <= U'\u2089')
        return static_cast<int>(c - U'\u2080');
    return -1;
}

// The digit a circled, parenthesised or dotted sign stands for ("④", "❹",
// "⑷", "⒋"), -1 for any other sign.
int markedDigit(char32_t c)
{
    if (c == U'\u24EA' || c == U'\u24FF' || c == U'\U0001F10B' || c == U'\U0001F10C')
        return 0;
    for (const char32_t one : {U'\u2460', U'\u2474', U'\u2488', U'\u2776', U'\u2780', U'\u278A'})
        if (c >= one && c < one + 9)
            return static_cast<int>(c - one) + 1;
    return -1;
}

constexpr std::u32string_view kKanjiDigits = U"〇一二三四五六七八九";

// The kana that say figures ("ななじゅうさん", "よんごーごー", "ぜろ", "まる").
constexpr std::u32string_view kFigureKana = U"ぜろれいまるちにさんしよごーくなはきゅうじひゃせっぴびぱ";

// Words in brackets that doubt or wish rather than read: no reading to drop.
constexpr std::u32string_view kDoubts[] = {U"かも", U"かな", U"かと", U"たぶん", U"らしい", U"はず", U"だって", U"うそ",
                                           U"ちが",  U"ではな", U"じゃな", U"おし", U"うれし", U"よかった", U"ほしい"};

// Removes the code points marked; a removed sign's bytes go with the code point before it.
void dropMarked(MappedText& out, const std::vector<bool>& drop)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.text.size(); ++i) {
        if (drop[i])
            continue;
        out.text[kept] = out.text[i];
        out.written[kept] = out.written[i];
        out.offsets[kept] = out.offsets[i];
        ++kept;
    }
    out.offsets[kept] = out.offsets.back();
    out.text.resize(kept);
    out.written.resize(kept);
    out.offsets.resize(kept + 1);
}

bool isDigitSign(char32_t c)
{
    return isAsciiDigit(c) || kKanjiDigits.find(c) != std::u32string_view::npos;
}

// A vertical page copied one character a line ("令\n和\n9\n年\n用\n1\n等\n6\n0…"):
// a run of four or more such lines that holds a word's sign, not only digits,
// is joined again. Digits a line each stay apart, as the official page's copy
// sets them, unless a year or a date's unit follows them ("2\n0\n2\n7\n年");
// a kanji digit among them becomes its figure.
void joinVerticalLines(MappedText& out)
{
    std::u32string& text = out.text;
    struct Single {
        std::size_t at, begin, end;  // the character; the line without its end
    };
    std::vector<bool> drop(text.size(), false);
    bool any = false;
    std::vector<Single> run;
    auto finishRun = [&] {
        const bool words = std::any_of(run.begin(), run.end(), [&](const Single& s) { return text[s.at] >= 0x3000; }) &&
                           !std::all_of(run.begin(), run.end(), [&](const Single& s) { return isDigitSign(text[s.at]); });
        if (run.size() >= 4 && words) {
            // For each line, the first line after its run of digits.
            std::vector<std::size_t> digitsEnd(run.size() + 1, run.size());
            for (std::size_t i = run.size(); i-- > 0;)
                digitsEnd[i] = isDigitSign(text[run[i].at]) ? digitsEnd[i + 1] : i;
            for (std::size_t i = 0; i < run.size(); ++i) {
                for (std::size_t pos = run[i].begin; pos < run[i].end; ++pos)
                    drop[pos] = drop[pos] || pos != run[i].at;
                if (i + 1 == run.size())
                    break;
                bool apart = isDigitSign(text[run[i].at]) && isDigitSign(text[run[i + 1].at]);
                if (apart) {
                    const std::size_t next = digitsEnd[i];
                    apart = next == run.size() || !isIn(text[run[next].at], U"年月日");
                }
                if (!apart) {
                    drop[run[i].end] = true;  // the line end
                    any = true;
                }
            }
            for (std::size_t i = 0; i < run.size(); ++i) {
                const bool alone = (i > 0 && !drop[run[i - 1].end]) || (i + 1 < run.size() && !drop[run[i].end]);
                if (alone && kanjiDigit(text[run[i].at]) + (text[run[i].at] == U'〇' ? 1 : 0) > 0)
                    text[run[i].at] = static_cast<char32_t>(U'0' + kanjiDigit(text[run[i].at]));
            }
        }
        run.clear();
    };
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != U'\n')
            ++end;
        std::size_t signs = 0, at = begin;
        for (std::size_t pos = begin; pos < end && signs < 2; ++pos)
            if (!isBlank(text[pos])) {
                ++signs;
                at = pos;
            }
        if (signs == 1 && end < text.size())
            run.push_back({at, begin, end});
        else
            finishRun();
        begin = end + 1;
    }
    finishRun();
    if (any)
        dropMarked(out, drop);
}

}  // namespace

int kanjiDigit(char32_t c)
{
    const std::size_t found = kKanjiDigits.find(c);
    return found == std::u32string_view::npos ? 0 : static_cast<int>(found);
}

MappedText normaliseAnnouncement(std::string_view utf8)
{
    MappedText out;
    out.text.reserve(utf8.size());
    out.written.reserve(utf8.size());
    out.offsets.reserve(utf8.size() + 1);
    auto add = [&](char32_t written, std::size_t offset) {
        out.written += written;
        out.text += normalisedChar(written);
        out.offsets.push_back(offset);
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        const std::size_t length =
            lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = length > 0 && pos + length <= utf8.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(utf8[pos + i]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are as invalid as a broken sequence.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < kSmallest[length]) {
            add(U'\uFFFD', pos);
            ++pos;
            continue;
        }
        if (code == U'\r') {
            add(U'\n', pos);
            pos += pos + 1 < utf8.size() && utf8[pos + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (!isInvisible(code))
            add(code, pos);
        pos += length;
    }
    out.offsets.push_back(utf8.size());
    joinVerticalLines(out);
    // A zero set as the kanji among figures ("２〇１６１"), as a press release
    // typed in full-width figures may have it. At either end of the figures
    // the circle is also a bullet, a check mark or a mask ("〇1等", "〇455756",
    // "503〇", "〇〇３７"): there a single one is a zero only beside full-width
    // figures, where the whole makes a number of a grade's length ("〇５４９",
    // "５６５４〇"), and never before a grade's 等.
    const auto fullWidthFigure = [&](std::size_t i) {
        return isAsciiDigit(out.text[i]) && utf8.compare(out.offsets[i], 2, "\xEF\xBC") == 0;
    };
    for (std::size_t pos = 0; pos < out.text.size();) {
        std::size_t end = pos;
        bool zero = false, halfWidth = false;
        std::size_t figures = 0;
        for (; end < out.text.size() && (isAsciiDigit(out.text[end]) || out.text[end] == U'〇'); ++end) {
            if (out.text[end] == U'〇') {
                zero = true;
            } else {
                ++figures;
                halfWidth = halfWidth || !fullWidthFigure(end);
            }
        }
        if (figures > 0 && zero) {
            const std::size_t length = end - pos;
            const bool gradeLength = length == 2 || length == 4 || length == 5 || length == 6;
            const bool beforeGrade = end < out.text.size() && (out.text[end] == U'等' || out.text[end] == U'賞');
            const bool edgesToo = !halfWidth && gradeLength && !beforeGrade;
            for (std::size_t i = pos; i < end; ++i) {
                const bool interior = i > pos && i + 1 < end && isAsciiDigit(out.text[i - 1]) && isAsciiDigit(out.text[i + 1]);
                // One circle at the edge; more mask figures ("〇〇３７").
                const bool edge = (i == pos && i + 1 < end && isAsciiDigit(out.text[i + 1])) ||
                                  (i + 1 == end && i > pos && isAsciiDigit(out.text[i - 1]));
                if (out.text[i] == U'〇' && (interior || (edgesToo && edge)))
                    out.text[i] = U'0';
            }
        }
        pos = end > pos ? end : pos + 1;
    }
    // Numbers set in kanji as vertical print does; a lone kanji stays a word
    // ("一等", "下六けた"). Circles alone hold a place for a number not yet
    // known ("1等 〇〇〇〇〇〇", "4等 〇〇"): a pair is 00 only in a text that
    // sets its other numbers in kanji too ("七一 六九 〇〇").
    const auto kanjiRunAt = [&](std::size_t pos) {
        std::size_t end = pos;
        while (end < out.text.size() && kKanjiDigits.find(out.text[end]) != std::u32string_view::npos)
            ++end;
        return end;
    };
    bool kanjiNumbers = false;
    for (std::size_t pos = 0; pos < out.text.size() && !kanjiNumbers;) {
        const std::size_t end = kanjiRunAt(pos);
        kanjiNumbers = end - pos >= 2 && std::any_of(out.text.begin() + static_cast<std::ptrdiff_t>(pos),
                                                     out.text.begin() + static_cast<std::ptrdiff_t>(end),
                                                     [](char32_t c) { return c != U'〇'; });
        pos = end > pos ? end : pos + 1;
    }
    for (std::size_t pos = 0; pos < out.text.size();) {
        const std::size_t end = kanjiRunAt(pos);
        const bool circlesOnly = std::all_of(out.text.begin() + static_cast<std::ptrdiff_t>(pos),
                                             out.text.begin() + static_cast<std::ptrdiff_t>(end),
                                             [](char32_t c) { return c == U'〇'; });
        const bool placeholder = circlesOnly && (end - pos > 2 || !kanjiNumbers);
        if (end - pos >= 2 && !placeholder)
            for (std::size_t i = pos; i < end; ++i)
                out.text[i] = static_cast<char32_t>(U'0' + kanjiDigit(out.text[i]));
        pos = end > pos ? end : pos + 1;
    }
    // Two-digit numbers said as they are counted ("七十三", "四十", "十八"),
    // as a voice's transcription gives them, where they stand on their own;
    // a count, an amount or a date ("三十万円", "二十一日", "七十種類") keeps
    // its kanji for the stages that read them.
    {
        std::vector<bool> drop(out.text.size(), false);
        bool any = false;
        for (std::size_t pos = 0; pos < out.text.size(); ++pos) {
            if (out.text[pos] != U'十')
                continue;
            const bool tens = pos > 0 && kanjiDigit(out.text[pos - 1]) > 0;
            const bool ones = pos + 1 < out.text.size() && kanjiDigit(out.text[pos + 1]) > 0;
            const std::size_t begin = tens ? pos - 1 : pos;
            const std::size_t end = ones ? pos + 2 : pos + 1;
            if (!tens && !ones)
                continue;
            const char32_t before = begin > 0 ? out.text[begin - 1] : U' ';
            const char32_t after = end < out.text.size() ? out.text[end] : U' ';
            // Only a number standing on its own: "下二桁は七十三、四十四", "「七十三」番".
            if (!isIn(before, U" \t\n\u3000「『([:：、，,・/はがた桁等") ||
                !isIn(after, U" \t\n\u3000」』)]、，,。.・/!！?？番とで"))
                continue;
            if (tens)
                out.text[pos - 1] = static_cast<char32_t>(U'0' + kanjiDigit(out.text[pos - 1]));
            if (ones)
                out.text[pos + 1] = static_cast<char32_t>(U'0' + kanjiDigit(out.text[pos + 1]));
            if (tens && ones) {
                drop[pos] = true;
                any = true;
            } else {
                out.text[pos] = tens ? U'0' : U'1';
            }
            pos = end - 1;
        }
        if (any)
            dropMarked(out, drop);
    }
    // Numbers set one circled digit after another ("④⑤⑤⑦⑤⑥"); a lone one
    // marks an item of a list ("① 1等").
    for (std::size_t pos = 0; pos < out.text.size();) {
        std::size_t end = pos;
        while (end < out.text.size() && markedDigit(out.text[end]) >= 0)
            ++end;
        if (end - pos >= 2)
            for (std::size_t i = pos; i < end; ++i)
                out.text[i] = static_cast<char32_t>(U'0' + markedDigit(out.text[i]));
        pos = end > pos ? end : pos + 1;
    }
    // Readings a text for children or learners gives in brackets after the
    // kanji or the figures ("当選(とうせん)番号", "2026年(ねん)7月(がつ)",
    // "73(ななじゅうさん)") go, so the words and numbers meet again.
    {
        auto isKana = [](char32_t c) { return (c >= U'\u3041' && c <= U'\u3096') || c == U'\u30FC'; };
        auto isRead = [](char32_t c) { return (c >= U'\u4E00' && c <= U'\u9FFF') || c == U'々' || isAsciiDigit(c); };
        std::vector<bool> drop(out.text.size(), false);
        bool any = false;
        for (std::size_t pos = 1; pos < out.text.size(); ++pos) {
            if (out.text[pos] != U'(' || !isRead(out.text[pos - 1]))
                continue;
            std::size_t end = pos + 1;
            while (end < out.text.size() && end - pos <= 20 && isKana(out.text[end]))
                ++end;
            if (end == pos + 1 || end >= out.text.size() || out.text[end] != U')')
                continue;
            // A figure's reading is said in the kana of figures; "455756(かも)",
            // "455756番(たぶん)" doubt the number, and stay.
            const std::u32string_view inside(out.text.data() + pos + 1, end - pos - 1);
            if (isAsciiDigit(out.text[pos - 1]) &&
                !std::all_of(inside.begin(), inside.end(), [](char32_t k) { return isIn(k, kFigureKana); }))
                continue;
            if (std::any_of(std::begin(kDoubts), std::end(kDoubts),
                            [&](std::u32string_view word) { return inside.find(word) != inside.npos; }))
                continue;
            // Between two figures ("73(ななじゅうさん)44") the reading leaves a blank.
            const bool between = isAsciiDigit(out.text[pos - 1]) && end + 1 < out.text.size() &&
                                 isAsciiDigit(out.text[end + 1]);
            if (between)
                out.text[pos] = U' ';
            for (std::size_t i = between ? pos + 1 : pos; i <= end; ++i)
                drop[i] = true;
            any = true;
            pos = end;
        }
        if (any)
            dropMarked(out, drop);
    }
    // Numbers set in superscripts by a post's decorated text ("⁴⁵⁵⁷⁵⁶",
    // "3等 ⁷³ ⁴⁴ ⁸⁴"), on a line that gives no number in plain figures: one
    // right after a figure ("455756¹"), alone, or on a line of plain numbers
    // ("73 44 84 ¹²") is a footnote's mark.
    for (std::size_t begin = 0; begin < out.text.size();) {
        std::size_t lineEnd = begin;
        bool plainNumber = false;
        std::size_t runs = 0, longest = 0;
        for (std::size_t pos = begin; lineEnd < out.text.size() && out.text[lineEnd] != U'\n'; ++lineEnd) {
            plainNumber = plainNumber || (lineEnd > begin && isAsciiDigit(out.text[lineEnd]) &&
                                          isAsciiDigit(out.text[lineEnd - 1]));
            if (raisedDigit(out.text[lineEnd]) < 0) {
                pos = lineEnd + 1;
                continue;
            }
            if (lineEnd + 1 < out.text.size() && raisedDigit(out.text[lineEnd + 1]) >= 0)
                continue;
            const bool beside = (pos > 0 && isAsciiDigit(out.text[pos - 1])) ||
                                (lineEnd + 1 < out.text.size() && isAsciiDigit(out.text[lineEnd + 1]));
            if (lineEnd + 1 - pos >= 2 && !beside) {
                ++runs;
                longest = std::max(longest, lineEnd + 1 - pos);
            }
        }
        if (!plainNumber && (runs >= 2 || longest >= 4)) {
            for (std::size_t pos = begin; pos < lineEnd;) {
                std::size_t end = pos;
                while (end < lineEnd && raisedDigit(out.text[end]) >= 0)
                    ++end;
                const bool beside = (pos > 0 && isAsciiDigit(out.text[pos - 1])) ||
                                    (end < out.text.size() && isAsciiDigit(out.text[end]));
                // On such a line a lone one before a date's unit is a figure too ("⁷月²¹日").
                const bool dated = end < lineEnd && isIn(out.text[end], U"年月日");
                if ((end - pos >= 2 || dated) && !beside)
                    for (std::size_t i = pos; i < end; ++i)
                        out.text[i] = static_cast<char32_t>(U'0' + raisedDigit(out.text[i]));
                pos = end > pos ? end : pos + 1;
            }
        }
        begin = lineEnd + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace nuvelka
