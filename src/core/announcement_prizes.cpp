#include "announcement_prizes.h"

#include <algorithm>

#include "announcement_text.h"

namespace nuvelka {

namespace {

bool isDigit(char32_t c)
{
    return isAsciiDigit(c);
}

char32_t normalized(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    return c == U'\u3000' ? U' ' : c;
}

bool isPunctuation(char32_t c)
{
    return (c < 0x80 && !isDigit(c) && !isAsciiLetter(c)) || isIn(c, U"、。・「」『』【】〔〕《》〈〉※●○◎■□◆◇▼▽▲△★☆…‥｢｣｡､⁰¹²³⁴⁵⁶⁷⁸⁹");
}

std::u32string_view trimmed(std::u32string_view text)
{
    auto blank = [](char32_t c) { return isBlank(c) || c == U'\n' || c == U'\u3000'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}


// "12:34" at pos, a clock's time: its end, 0 when none.
std::size_t timeEnd(std::u32string_view text, std::size_t pos)
{
    std::size_t colon = pos;
    while (colon < text.size() && colon - pos < 3 && isDigit(normalized(text[colon])))
        ++colon;
    if (colon == pos || colon - pos > 2 || colon + 3 > text.size() || normalized(text[colon]) != U':' ||
        !isDigit(normalized(text[colon + 1])) || !isDigit(normalized(text[colon + 2])))
        return 0;
    const std::size_t end = colon + 3;
    return end < text.size() && isDigit(normalized(text[end])) ? 0 : end;
}

// A chat's line of who wrote when ("佐藤 花子  12:36", "父 — 2027/01/18 12:40"):
// a name, perhaps the day, and the time; no other figure.
bool isSpeakerLine(std::u32string_view line)
{
    if (line.size() > 32)
        return false;
    std::size_t time = line.size();
    while (time > 0 && (isDigit(normalized(line[time - 1])) || normalized(line[time - 1]) == U':'))
        --time;
    if (time == 0 || !isBlank(normalized(line[time - 1])) || timeEnd(line, time) != line.size())
        return false;
    std::size_t name = time;
    while (name > 0 && (isDigit(normalized(line[name - 1])) || isBlank(normalized(line[name - 1])) ||
                        isIn(normalized(line[name - 1]), U"/.-()年月日火水木金土曜")))
        --name;
    return name > 0 && std::none_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(name),
                                    [](char32_t c) { return isDigit(normalized(c)); });
}

bool isJunkLine(std::u32string_view line)
{
    if (isSpeakerLine(line))
        return true;
    static constexpr std::u32string_view kJunk[] = {
        U"は", U"が", U"で", U"と", U"の", U"番", U"and", U"or", U"です", U"でした", U"下", U"賞品", U"当せん番号", U"当選番号",
        U"本数", U"当せん本数", U"当選本数", U"番号", U"けた", U"桁", U"等級", U"賞品名", U"は下", U"が下",
        U"となります", U"となりました", U"は以下の通り", U"は次の通り", U"です", U"に当せん", U"に当選",
        U"あり", U"があり", U"番号の", U"番号は", U"番号が", U"当せん番号は", U"当選番号は", U"の当せん番号",
        U"の当選番号", U"各組共通", U"各組共通です", U"の当選番号は", U"の当せん番号は", U"の割合", U"の確率",
        U"当せん番号は各組共通", U"当選番号は各組共通", U"当せん番号は各組共通です", U"当選番号は各組共通です",
        U"endsin", U"endingin", U"Endsin", U"Endingin",  // an English summary's "2nd prize: ends in 1879"
    };
    // Someone's win is talk, never a prize ("3枚も当たった！嬉しい").
    for (const std::u32string_view won : {U"当たった", U"当たりました", U"当たってた", U"当選した", U"当選しました"})
        if (line.find(won) != std::u32string_view::npos)
            return true;
    // A question or a hashtag is talk about the draw ("みんな当たった？ #年賀状").
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = normalized(line[i]);
        if (c == U'?')
            return true;
        if (c == U'#' && i + 1 < line.size() && !isBlank(normalized(line[i + 1])) &&
            !isDigit(normalized(line[i + 1])) && normalized(line[i + 1]) != U'#')
            return true;
    }
    // "※見間違いに注意": a caution, never part of a prize's name.
    if (line.find(U"注意") != std::u32string_view::npos)
        return true;
    // "(84)なら当たり": the condition of a win, said after its number.
    for (const std::u32string_view word : {U"なら", U"だったら", U"であれば"})
        if (line.starts_with(word))
            return true;
    // "2等までは各組共通": a word on a range of grades, no prize.
    for (const std::u32string_view range : {U"等まで", U"等以上", U"等以下", U"等以外"})
        if (const std::size_t at = line.find(range);
            at != std::u32string_view::npos && at > 0 && (isDigit(normalized(line[at - 1])) || kanjiDigit(line[at - 1]) > 0))
            return true;
    std::u32string meaningful;
    for (const char32_t c : line)
        if (!isPunctuation(normalized(c)) && !isBlank(normalized(c)))
            meaningful += c;
    // Kana alone ("だよ～", "でした") is the end of a sentence; every prize
    // names a thing in kanji, katakana or figures.
    if (std::none_of(meaningful.begin(), meaningful.end(), [](char32_t c) {
            return (c >= 0x30A0 && c != U'\u30FC') || isDigit(normalized(c)) || isAsciiLetter(normalized(c));
        }))
        return true;
    // "A. 455756": the answer's mark of a question and answer; no prize is
    // named by one letter.
    if (meaningful.size() == 1 && isAsciiLetter(normalized(meaningful.front())))
        return true;
    // A sentence of the news ("…に決まった"), not an item.
    if (meaningful.back() == U'た')
        return true;
    // The topic of a remark before its number ("私のは 000044 だから3等だ！"),
    // a clause that goes on ("特別賞が設けられ、下5けたが…"); no prize ends so.
    for (const std::u32string_view ending : {U"のは", U"られ", U"され"})
        if (meaningful.ends_with(ending))
            return true;
    // A request to the reader ("公式サイトで確認してください"); no prize ends so.
    for (const std::u32string_view ending : {U"ください", U"下さい", U"ましょう"})
        if (meaningful.ends_with(ending))
            return true;
    // The exchange period: "交換期限：2027年7月20日（火）".
    if (meaningful.find(U'月') != std::u32string::npos && meaningful.find(U'日') != std::u32string::npos &&
        std::any_of(meaningful.begin(), meaningful.end(), [](char32_t c) { return isDigit(normalized(c)); }))
        for (const std::u32string_view word : {U"期限", U"期間", U"引換", U"引き換え", U"交換"})
            if (meaningful.find(word) != std::u32string::npos)
                return true;
    // A date or a time standing alone: "2026年1月18日 17時05分".
    if (std::all_of(meaningful.begin(), meaningful.end(),
                    [](char32_t c) { return isDigit(normalized(c)) || isIn(c, U"年月日時分秒曜火水木金土祝"); }))
        return true;
    // "3種類", "3つ": how many numbers the grade has.
    std::u32string_view rest = meaningful;
    while (!rest.empty() && (isDigit(rest.front()) || kanjiDigit(rest.front()) > 0 || isIn(rest.front(), U"の計全")))
        rest.remove_prefix(1);
    if (rest.size() < meaningful.size() && (rest == U"種類" || rest == U"つ" || rest == U"種類で" || rest == U"つで"))
        return true;
    for (const std::u32string_view junk : kJunk)
        if (meaningful == junk)
            return true;
    // A screen reader's place in a table ("列2", "行3列1") and its end ("表の終わり").
    if (std::all_of(meaningful.begin(), meaningful.end(), [](char32_t c) { return isDigit(normalized(c)) || isIn(c, U"行列"); }) ||
        meaningful == U"表の終わり" || meaningful == U"リストの終わり")
        return true;
    // Counts and odds standing alone: "1,087本", "100万本に1本", "100万分の1"; a
    // writer's count of cards ("3枚").
    return std::all_of(meaningful.begin(), meaningful.end(),
                       [](char32_t c) { return isDigit(c) || isIn(c, U"万本枚に約各分の"); }) &&
           (meaningful.find(U'本') != std::u32string::npos || meaningful.find(U'枚') != std::u32string::npos ||
            meaningful.find(U"分の") != std::u32string::npos);
}

std::u32string trimPrizeLine(std::u32string_view line)
{
    line = trimmed(line);
    // What was left after a number in brackets: "」で", "」が".
    if (!line.empty() && isIn(line.front(), U"」』")) {
        line.remove_prefix(1);
        for (const std::u32string_view particle : {U"です", U"で、", U"が、", U"は、", U"で", U"が", U"は", U"と", U"の"}) {
            if (line.starts_with(particle)) {
                line.remove_prefix(particle.size());
                break;
            }
        }
    }
    // "現金30万円などで、当選確率は…": the odds are no prize.
    if (const std::size_t odds = line.find(U"確率"); odds != std::u32string_view::npos) {
        const std::size_t comma = line.substr(0, odds).find_last_of(U"、,");
        line = comma == std::u32string_view::npos ? std::u32string_view() : line.substr(0, comma);
        if (line.ends_with(U"で"))
            line.remove_suffix(1);
    }
    // "の3種類で、お年玉切手シート": how many numbers there are is no prize.
    {
        std::u32string_view rest = line;
        if (rest.starts_with(U"の"))
            rest.remove_prefix(1);
        const std::size_t digits = std::min(rest.find_first_not_of(U"0123456789０１２３４５６７８９"), rest.size());
        rest.remove_prefix(digits);
        bool counted = false;
        for (const std::u32string_view counter : {U"種類", U"つ"}) {
            if (digits > 0 && !counted && rest.starts_with(counter)) {
                rest.remove_prefix(counter.size());
                counted = true;
            }
        }
        if (counted && !rest.empty() && isIn(rest.front(), U"でがの"))
            rest.remove_prefix(1);
        if (counted && rest.starts_with(U"、"))
            line = rest.substr(1);
    }
    static constexpr std::u32string_view kLeading = U":：、,・;=＝→-※\"";
    static constexpr std::u32string_view kTrailing = U":：、,;。.=＝\"";
    // A screen reader's place in a table around a cell's text ("列2 現金30万円など 列3").
    auto place = [](std::u32string_view word) {
        return word.size() >= 2 && isIn(word.front(), U"行列") &&
               std::all_of(word.begin() + 1, word.end(), [](char32_t c) { return isDigit(normalized(c)); });
    };
    // Pictographs and arrows a blog puts before an item ("👉 ").
    auto pictograph = [](char32_t c) {
        return c >= 0x1F000 || (c >= 0x2190 && c <= 0x2BFF) || c == 0xFE0F || c == 0x20E3;
    };
    for (bool changed = true; changed;) {
        changed = false;
        line = trimmed(line);
        while (!line.empty() && pictograph(line.front())) {
            line.remove_prefix(1);
            changed = true;
        }
        while (!line.empty() && pictograph(line.back())) {
            line.remove_suffix(1);
            changed = true;
        }
        if (!line.empty() && isIn(line.front(), kLeading)) {
            line.remove_prefix(1);
            changed = true;
        }
        if (!line.empty() && isIn(line.back(), kTrailing)) {
            line.remove_suffix(1);
            changed = true;
        }
        if (const std::size_t blank = line.find_first_of(U" \t\u3000");
            blank != std::u32string_view::npos && place(line.substr(0, blank))) {
            line.remove_prefix(blank);
            changed = true;
        }
        if (const std::size_t blank = line.find_last_of(U" \t\u3000");
            blank != std::u32string_view::npos && place(line.substr(blank + 1))) {
            line.remove_suffix(line.size() - blank);
            changed = true;
        }
        for (const std::u32string_view prefix : {U"の賞品は", U"賞品は", U"賞品：", U"賞品:", U"賞品 ", U"賞品\u3000",
                                                 U"は、", U"で、", U"は「", U"は『", U"番号に"}) {
            if (line.starts_with(prefix) && line.size() > prefix.size()) {
                // A bracket opened by the prefix stays with the text.
                line.remove_prefix(prefix.back() == U'「' || prefix.back() == U'『' ? 1 : prefix.size());
                changed = true;
                break;
            }
        }
    }
    // Brackets left empty where a hint or count was taken out.
    static constexpr std::u32string_view kOpening = U"(（[【「";
    static constexpr std::u32string_view kClosing = U")）]】」";
    std::u32string out;
    for (const char32_t c : line) {
        const std::size_t closing = kClosing.find(c);
        if (closing != std::u32string_view::npos && !out.empty() && out.back() == kOpening[closing])
            out.pop_back();
        else
            out += c;
    }
    std::u32string_view tidy = trimmed(out);
    // "賞品カタログギフトです": the sentence's end is not part of the prize; a
    // note ("…のみが対象です") keeps its words.
    for (const std::u32string_view ending : {U"となります", U"です", U"が当たる", U"が当たります", U"が贈られる",
                                             U"が贈られます", U"がもらえる", U"がもらえます"}) {
        if (tidy.size() > ending.size() + 1 && tidy.ends_with(ending) && tidy.find(U"対象") == std::u32string_view::npos) {
            tidy.remove_suffix(ending.size());
            break;
        }
    }
    // "…31万円分）は": the particle after a bracket that closes on this line
    // but opened on another leads on to the number.
    auto count = [&](std::u32string_view signs) {
        return std::count_if(tidy.begin(), tidy.end(), [&](char32_t c) { return isIn(c, signs); });
    };
    if (tidy.size() >= 2 && isIn(tidy.back(), U"はが") && isIn(tidy[tidy.size() - 2], U")）") &&
        count(U"(（") < count(U")）"))
        tidy.remove_suffix(1);
    // A bracket whose other half is on another line.
    if (!tidy.empty() && isIn(tidy.back(), U")）") && count(U"(（") < count(U")）"))
        tidy = trimmed(tidy.substr(0, tidy.size() - 1));
    if (!tidy.empty() && isIn(tidy.front(), U"(（") && count(U"(（") > count(U")）"))
        tidy = trimmed(tidy.substr(1));
    // "(現金30万円など)の当選番号は「": the words that lead to the number go.
    if (tidy.ends_with(U"「"))
        tidy = trimmed(tidy.substr(0, tidy.size() - 1));
    for (const std::u32string_view lead : {U"の当選番号は", U"の当せん番号は", U"の当選番号が", U"の当せん番号が"}) {
        if (tidy.size() > lead.size() && tidy.ends_with(lead)) {
            tidy.remove_suffix(lead.size());
            break;
        }
    }
    // "(現金30万円など)は組番号に関係なく": the bracket after the grade is its
    // prize; the sentence goes on about something else.
    if (!tidy.empty() && isIn(tidy.front(), U"(（")) {
        int depth = 0;
        for (std::size_t i = 0; i < tidy.size(); ++i) {
            depth += isIn(tidy[i], U"(（") ? 1 : isIn(tidy[i], U")）") ? -1 : 0;
            if (depth == 0) {
                if (i + 2 < tidy.size() && isIn(tidy[i + 1], U"はが"))
                    tidy = tidy.substr(0, i + 2);
                break;
            }
        }
    }
    // "(現金30万円など)は" from a news sentence: the bracket and the particle go.
    if (tidy.size() > 1 && isIn(tidy.back(), U"はが") && isIn(tidy[tidy.size() - 2], U")）"))
        tidy.remove_suffix(1);
    if (tidy.size() > 2) {
        const std::size_t opening = kOpening.find(tidy.front());
        if (opening != std::u32string_view::npos && opening < 2 && isIn(tidy.back(), U")）")) {
            int depth = 0;
            bool enclosing = true;
            for (std::size_t i = 0; i < tidy.size() && enclosing; ++i) {
                depth += isIn(tidy[i], U"(（") ? 1 : isIn(tidy[i], U")）") ? -1 : 0;
                enclosing = depth > 0 || i + 1 == tidy.size();
            }
            if (enclosing)
                tidy = trimmed(tidy.substr(1, tidy.size() - 2));
        }
    }
    return std::u32string(tidy);
}

constexpr std::u32string_view kExchangeWords[] = {U"引換", U"引き換え", U"交換期間", U"問い合わせ", U"問合せ",
                                                  U"引き替え", U"引替"};

bool mentionsExchange(std::u32string_view text)
{
    for (const std::u32string_view word : kExchangeWords)
        if (text.find(word) != std::u32string_view::npos)
            return true;
    return false;
}

}  // namespace

std::size_t chatPrefixEnd(std::u32string_view line)
{
    const std::size_t time = timeEnd(line, 0);
    if (!time || time >= line.size() || !(line[time] == U'\t' || isBlank(normalized(line[time]))))
        return 0;
    const char32_t parting = line[time];
    const std::size_t after = line.find(parting, time + 1);
    const std::size_t name = after == std::u32string_view::npos ? line.size() : after;
    if (name - time > 21)
        return 0;
    return std::min(name + 1, line.size());
}

bool isProseFragment(std::u32string_view line)
{
    if (line.empty() || line == U"または")
        return false;
    if (isIn(line.front(), U"のはがをにでとも") && !line.starts_with(U"はがき"))
        return true;
    if (isIn(line.back(), U"のはがをにでとて") || line.ends_with(U"なく"))
        return true;
    // A clause that ends inside the line, or words about who wins rather than what.
    for (const std::u32string_view joint : {U")は", U")が", U"）は", U"）が", U"で、", U"が、", U"は、", U"て、", U"と、",
                                            U"ば、", U"場合", U"人に", U"方に"})
        if (line.find(joint) != std::u32string_view::npos)
            return true;
    return false;
}

bool exchangeWordAt(std::u32string_view text, std::size_t pos)
{
    for (const std::u32string_view word : kExchangeWords)
        if (startsWith(text, pos, word))
            return true;
    return false;
}

bool pageFurnitureAt(std::u32string_view norm, std::size_t pos)
{
    static constexpr std::u32string_view kWords[] = {
        U"Copyright", U"COPYRIGHT", U"©", U"ページの先頭", U"ページトップ", U"先頭へ戻る", U"関連リンク",
        U"関連記事", U"関連情報", U"このページ", U"前の記事", U"次の記事", U"一覧へ戻る", U"一覧に戻る",
    };
    for (const std::u32string_view word : kWords)
        if (startsWith(norm, pos, word))
            return true;
    // A page's number on a line of its own, as a PDF's copy keeps it ("- 1 -", "－1－").
    if (pos < norm.size() && norm[pos] == U'-' && (pos == 0 || norm[pos - 1] == U'\n')) {
        std::size_t at = pos + 1;
        auto blanks = [&] {
            while (at < norm.size() && isBlank(norm[at]))
                ++at;
        };
        blanks();
        const std::size_t digits = at;
        while (at < norm.size() && isAsciiDigit(norm[at]) && at - digits < 3)
            ++at;
        if (at == digits)
            return false;
        blanks();
        if (at >= norm.size() || norm[at] != U'-')
            return false;
        ++at;
        blanks();
        return at >= norm.size() || norm[at] == U'\n';
    }
    return false;
}

std::vector<std::u32string> prizeLines(std::u32string_view text)
{
    std::vector<std::u32string> lines;
    std::u32string current;
    // The exchange's period, place or hours end the prizes: what follows
    // them ("窓口：9時～17時", "持ち物：…") is about the exchange too.
    bool exchange = false;
    std::u32string_view speaker;
    auto finish = [&] {
        std::u32string line = trimPrizeLine(current);
        current.clear();
        exchange = exchange || mentionsExchange(line) || line.find(U"交換期限") != std::u32string::npos;
        if (exchange || line.empty() || isJunkLine(line) || line.find(U"本数") != std::u32string::npos)
            return;
        lines.push_back(std::move(line));
    };
    for (std::size_t pos = 0; pos < text.size() && !exchange; ++pos) {
        if (pos == 0 || text[pos - 1] == U'\n') {
            std::size_t lineEnd = pos;
            while (lineEnd < text.size() && text[lineEnd] != U'\n')
                ++lineEnd;
            // A mail's signature follows its "-- " line; another's message
            // in a chat ("佐藤 花子  12:36", "12:40<TAB>父<TAB>…") is talk.
            const std::u32string_view whole = trimmed(text.substr(pos, lineEnd - pos));
            if (whole == U"--" || isSpeakerLine(whole))
                break;
            // A chat export's "12:34<TAB>母<TAB>" (or "12:34 母 ") before each message: who and when.
            if (const std::size_t prefix = chatPrefixEnd(text.substr(pos, lineEnd - pos))) {
                const std::size_t time = timeEnd(text, pos);
                std::size_t name = pos + prefix;
                while (name > time + 1 && (text[name - 1] == U'\t' || isBlank(normalized(text[name - 1]))))
                    --name;
                const std::u32string_view who = text.substr(time + 1, name - time - 1);
                if (!speaker.empty() && who != speaker)
                    break;
                speaker = who;
                pos += prefix;
            }
            if (pos >= text.size())
                break;
        }
        const char32_t c = text[pos];
        if (c == U'\n' || c == U'\t' || c == U'。' || c == U'|' || c == U'｜') {
            finish();
        } else if (startsWith(text, pos, U"または")) {
            finish();
            lines.push_back(U"または");
            pos += 2;
        } else if (startsWith(text, pos, U" or ") || startsWith(text, pos, U" OR ")) {
            finish();
            lines.push_back(U"または");
            pos += 3;
        } else {
            current += c;
        }
    }
    finish();
    // "または" only between two items.
    std::vector<std::u32string> tidy;
    for (std::u32string& line : lines) {
        if (line == U"または" && (tidy.empty() || tidy.back() == U"または"))
            continue;
        tidy.push_back(std::move(line));
    }
    while (!tidy.empty() && tidy.back() == U"または")
        tidy.pop_back();
    return tidy;
}

}  // namespace nuvelka
