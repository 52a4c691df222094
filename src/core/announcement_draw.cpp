#include "announcement_draw.h"

#include <algorithm>

#include "announcement_text.h"

namespace nuvelka {

namespace {

std::string yearLabel(int year)
{
    return std::to_string(year) + "年用";
}

bool containsWord(std::u32string_view text, std::initializer_list<std::u32string_view> words, std::size_t* at = nullptr)
{
    std::size_t first = std::u32string_view::npos;
    for (const std::u32string_view word : words)
        first = std::min(first, text.find(word));
    if (at)
        *at = first;
    return first != std::u32string_view::npos;
}

constexpr std::initializer_list<std::u32string_view> kEarlier = {U"昨年", U"前年", U"去年", U"前回", U"過去", U"参考",
                                                                   U"一昨年", U"先年"};
// The words that name one earlier draw, "一昨年" before the "昨年" it holds.
constexpr std::initializer_list<std::u32string_view> kEarlierDraw = {U"一昨年", U"昨年", U"去年", U"前年", U"前回"};

// How the text names the earlier draw it speaks of.
std::string earlierLabel(std::u32string_view text)
{
    const std::string named = DrawContext::earlierDraw(text);
    return named.empty() ? "過去の年" : named;
}

constexpr std::u32string_view kHeadingSigns = U"[(<・●○◎■□◆◇▼▽▲△★☆#*|「『";
constexpr std::initializer_list<std::u32string_view> kLaterDraw = {U"ダブルチャンス"};
constexpr std::initializer_list<std::u32string_view> kExample = {U"例えば", U"たとえば", U"例:", U"例)", U"(例", U"[例",
                                                                   U"例として", U"記入例", U"見本", U"サンプル"};
// Other lotteries a page lists beside this one: the summer postcards', a
// lottery's, a charity draw; they lead away only where this one is not named
// as well ("年末ジャンボより年賀はがき"), a campaign of a shop or a town
// always ("お年玉キャンペーン"). A draw's event ("抽せん会") is this one's too,
// unless a shop street's or a town's ("商店街 歳末大抽選会", "新春抽選会"),
// also where it is called "お年玉" ("新春お年玉大抽選会").
constexpr std::initializer_list<std::u32string_view> kOtherLottery = {
    U"かもめ~る", U"かもめーる", U"夏のおたより", U"暑中見舞", U"ジャンボ", U"福引", U"チャリティ", U"宝くじ",
    U"ロト6", U"ロト7", U"ミニロト", U"ナンバーズ", U"ビンゴ", U"ガラポン"};
constexpr std::initializer_list<std::u32string_view> kLocalDraw = {
    U"商店街", U"町内会", U"自治会", U"歳末抽選", U"歳末抽せん", U"大抽選会", U"大抽せん会", U"新春抽選会", U"新春抽せん会"};
constexpr std::initializer_list<std::u32string_view> kThisLottery = {U"お年玉", U"年賀はがき", U"年賀葉書",
                                                                       U"年賀ハガキ", U"年賀状"};
constexpr std::initializer_list<std::u32string_view> kThesePostcards = {U"年賀はがき", U"年賀葉書", U"年賀ハガキ",
                                                                          U"郵便はがき"};

// Where text names another lottery than a campaign, npos when it does not.
std::size_t namedLotteryAt(std::u32string_view text)
{
    std::size_t at = std::u32string_view::npos, local = std::u32string_view::npos;
    if (containsWord(text, kLocalDraw, &local) && !containsWord(text, kThesePostcards))
        return local;
    return containsWord(text, kOtherLottery, &at) && !containsWord(text, kThisLottery) ? at : std::u32string_view::npos;
}

// Where text starts to speak of another lottery, npos when it does not.
std::size_t otherLotteryAt(std::u32string_view text)
{
    std::size_t at = std::u32string_view::npos;
    containsWord(text, {U"キャンペーン"}, &at);
    return std::min(at, namedLotteryAt(text));
}

// Where text starts to give numbers someone guesses ("当選番号予想",
// "当たりそうな番号"), npos when it does not; a guess that names no number
// ("予想は外れました") leads nowhere.
std::size_t forecastAt(std::u32string_view text)
{
    std::size_t at = std::u32string_view::npos, guess = std::u32string_view::npos;
    containsWord(text, {U"当たりそう", U"当りそう", U"占い", U"ラッキーナンバー", U"狙い目"}, &at);
    if (containsWord(text, {U"予想", U"予測"}, &guess) && text.find(U"番号") != std::u32string_view::npos)
        at = std::min(at, guess);
    return at;
}

// A line wholly in brackets: "（ロト6の当選番号はこちら）" is an aside.
bool isBracketed(std::u32string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text.size() >= 2 && isIn(text.front(), U"(（") && isIn(text.back(), U")）");
}

// A line that reads as a sentence, not a heading: it ends as one ("…発表されます。",
// "…当たります！") or holds one's end before more text.
bool isSentence(std::u32string_view text)
{
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    if (isIn(text.back(), U"。!?"))
        return true;
    const std::size_t stop = text.find(U'。');
    return stop != std::u32string_view::npos && stop + 1 < text.size();
}

constexpr std::string_view kForecast = "予想";
constexpr std::string_view kQuiz = "クイズ";
constexpr std::string_view kExampleLabel = "例";
constexpr std::string_view kOtherLotteryLabel = "ほかのくじ";

}  // namespace

DrawContext::DrawContext(std::u32string_view norm, const std::vector<Token>& tokens, const TextLayout& layout,
                         int fallbackYear)
{
    // The draw: the first year written with "用"; else the newest year that
    // heads numbers (a page may add this year's block above or below last
    // year's), where a date the page gives before its numbers counts as a
    // heading; else any year named for a draw; else a January date (the
    // announcement's own). The last year before the first grade heads the
    // text unless it is last year's ("昨年（2025年）の…").
    // A year written with "用" after the numbers names the draw only when
    // nothing before them did, and never when it is the postcards' sale
    // ("2028年用の年賀はがきは11月1日から販売").
    // A table's row that names two different years ("等級 | 2026年 | 2025年")
    // compares them: it names the draw of neither.
    std::vector<bool> comparing(layout.lines.size(), false);
    {
        std::vector<int> firstYear(layout.lines.size(), 0);
        for (const Token& token : tokens) {
            // "2023年発行特殊切手集" in a prize names no draw at all.
            const bool alone = token.end >= norm.size() || isBlank(norm[token.end]) || isIn(norm[token.end], U"\n|・、,/)]");
            if (token.kind != TokenKind::Year || !(token.forDraw || alone))
                continue;
            const std::size_t line = layout.lineAt(token.begin);
            if (layout.lines[line].cells.size() < 2)
                continue;
            if (firstYear[line] && firstYear[line] != token.value)
                comparing[line] = true;
            firstYear[line] = firstYear[line] ? firstYear[line] : token.value;
        }
    }
    // "2025年用 2026年用" over rows parted by single blanks ("1等 176357
    // 455756"): which number is whose cannot be told, so none is this draw's.
    {
        std::size_t t = 0;
        for (std::size_t l = 0; l < layout.lines.size(); ++l) {
            const TextLine& line = layout.lines[l];
            std::vector<int> years;
            bool other = false;
            std::size_t rest = 0;  // what the line holds besides its years and blanks ("等級")
            while (t < tokens.size() && tokens[t].begin < line.begin)
                ++t;
            for (std::size_t pos = line.begin; pos < line.end;) {
                if (t < tokens.size() && tokens[t].begin == pos) {
                    const Token& token = tokens[t++];
                    if (token.kind == TokenKind::Year && std::find(years.begin(), years.end(), token.value) == years.end())
                        years.push_back(token.value);
                    other = other || token.kind != TokenKind::Year;
                    pos = std::max(token.end, pos + 1);
                    continue;
                }
                rest += isBlank(norm[pos]) ? 0 : 1;
                ++pos;
            }
            while (t < tokens.size() && tokens[t].begin < line.end)
                ++t;
            if (line.cells.size() >= 2 || other || years.size() < 2 || rest > 4)
                continue;
            std::size_t last = l;
            for (std::size_t k = t; last + 1 < layout.lines.size(); ++last) {
                const TextLine& next = layout.lines[last + 1];
                while (k < tokens.size() && tokens[k].begin < next.begin)
                    ++k;
                if (next.cells.size() >= 2 || k >= tokens.size() || tokens[k].begin >= next.end ||
                    tokens[k].kind != TokenKind::GradeMark)
                    break;
            }
            if (last == l)
                continue;
            std::string names;
            for (const int year : years)
                names += (names.empty() ? "" : "と") + yearLabel(year);
            compared_.push_back({layout.lines[l + 1].begin, layout.lines[last].end, names});
            comparing[l] = true;
        }
    }
    // "2026年用 1等 455756" over "2等 5037": a block that starts with its
    // year, where no 1等 just before waits for its other grades (a year's
    // aside under this draw's 1等).
    std::vector<bool> leadsBlock(tokens.size(), false);
    {
        int lastGrade = 0;
        std::size_t lastLine = std::u32string_view::npos;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::size_t lineIndex = layout.lineAt(tokens[i].begin);
            const bool first = lineIndex != lastLine;
            lastLine = lineIndex;
            if (tokens[i].kind == TokenKind::GradeMark)
                lastGrade = tokens[i].value;
            if (!first || lastGrade == 1 || tokens[i].kind != TokenKind::Year || i + 1 >= tokens.size() ||
                tokens[i + 1].kind != TokenKind::GradeMark || tokens[i + 1].value != 1 || comparing[lineIndex])
                continue;
            const TextLine& line = layout.lines[lineIndex];
            std::size_t at = tokens[i].begin, gap = tokens[i].end;
            while (at > line.begin && (isBlank(norm[at - 1]) || isIn(norm[at - 1], kHeadingSigns) || norm[at - 1] == U'>'))
                --at;
            while (gap < tokens[i + 1].begin && (isBlank(norm[gap]) || isIn(norm[gap], U":|)")))
                ++gap;
            leadsBlock[i] = at == line.begin && gap == tokens[i + 1].begin;
        }
    }
    int named = 0, namedAfter = 0, heading = 0, later = 0, january = 0;
    bool graded = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (leadsBlock[i] && !graded && !(token.forDraw && !comparing[layout.lineAt(token.begin)]))
            heading = token.value;
        graded = graded || token.kind == TokenKind::GradeMark;
        if (token.kind == TokenKind::Year && token.forDraw && !comparing[layout.lineAt(token.begin)]) {
            std::size_t clauseEnd = token.end;
            while (clauseEnd < norm.size() && clauseEnd - token.end < 30 && !isIn(norm[clauseEnd], U"。\n"))
                ++clauseEnd;
            const bool sale = containsWord(norm.substr(token.end, clauseEnd - token.end), {U"販売", U"発売", U"予約", U"売り出"});
            if (!sale && norm[token.end - 1] == U'用') {
                if (!graded && !named)
                    named = token.value;
                if (graded && !namedAfter)
                    namedAfter = token.value;
            }
            const std::size_t from = token.begin > 8 ? token.begin - 8 : 0;
            const bool earlier = containsWord(norm.substr(from, token.begin - from), kEarlier);
            if (!graded && !earlier)
                heading = token.value;
            // "2025年の1等は…" after the numbers quotes a year; it names no draw.
            if (!later && !earlier && !token.ofGrade && !sale)
                later = token.value;
        }
        if (token.kind == TokenKind::Date && token.month == 1 && token.year > 0 && !january) {
            january = token.year;
            if (!graded)
                heading = std::max(heading, token.year);
        }
    }

    // Lines that head what follows: a year with no grade on its line, last
    // year's numbers ("昨年（2026年）の当選番号"), or a later draw's name.
    struct HeadingLine {
        std::size_t begin = 0;
        int year = 0;
        bool earlier = false, laterDraw = false, headsGrades = false;
        std::u32string_view text;
        std::string other;  // a forecast's, a quiz's, an example's or another lottery's block
        bool ownNumbers = false;  // the line lists numbers of its own
    };
    std::vector<HeadingLine> lines;
    std::size_t t = 0;
    const auto lineText = [&](std::size_t index) {
        return norm.substr(layout.lines[index].begin, layout.lines[index].end - layout.lines[index].begin);
    };
    // Whether line index holds a token of a kind that test accepts.
    const auto lineHolds = [&](std::size_t index, auto test) {
        for (auto token = std::lower_bound(tokens.begin(), tokens.end(), layout.lines[index].begin,
                                           [](const Token& k, std::size_t pos) { return k.begin < pos; });
             token != tokens.end() && token->begin < layout.lines[index].end; ++token)
            if (test(token->kind))
                return true;
        return false;
    };
    // A line that heads numbers: it names them, or the line after it names a
    // grade ("【かもめ〜る】" over its list), not a banner over this draw's
    // table ("年賀状キャンペーン実施中！").
    // A campaign's line above this draw's first grade names nothing else.
    const auto headsNumbers = [&](const TextLine& line, bool gradeSeen) {
        const std::u32string_view text = norm.substr(line.begin, line.end - line.begin);
        if (containsWord(text, {U"番号", U"当選", U"当せん", U"抽選", U"抽せん", U"結果"}))
            return true;
        if (!gradeSeen && namedLotteryAt(text) == std::u32string_view::npos)
            return false;
        // A heading's lead sentence ("年末ジャンボ宝くじ" over "抽せん会が31日開かれた。")
        // may stand between it and the grades, unless it names this lottery.
        std::size_t next = layout.lineAt(line.begin) + 1;
        for (int leads = isSentence(text) ? 2 : 0; next < layout.lines.size(); ++next) {
            const std::u32string_view nextText = lineText(next);
            if (std::all_of(nextText.begin(), nextText.end(), isBlank))
                continue;
            if (leads >= 2 || !isSentence(nextText) || containsWord(nextText, kThisLottery))
                break;
            ++leads;
        }
        return next < layout.lines.size() && lineHolds(next, [](TokenKind kind) { return kind == TokenKind::GradeMark; });
    };
    // The block a line heads when it is a forecast's, a quiz's, an example's
    // or another lottery's; "" otherwise. first: where its words start.
    const auto otherBlock = [&](std::u32string_view text, std::size_t first, const TextLine& line,
                                bool gradeSeen) -> std::string {
        constexpr std::size_t npos = std::u32string_view::npos;
        if (forecastAt(text) != npos)
            return std::string(kForecast);
        if (text.find(U"クイズ") != npos)
            return std::string(kQuiz);
        // "【見本】", "記入例": a short line over an example's numbers (one
        // that gives the example itself is a sentence of its own).
        if (text.size() - first <= 16 && containsWord(text, kExample) &&
            std::none_of(text.begin(), text.end(), isAsciiDigit))
            return std::string(kExampleLabel);
        if (otherLotteryAt(text) != npos && headsNumbers(line, gradeSeen))
            return std::string(kOtherLotteryLabel);
        return std::string();
    };
    bool gradeSeen = false;
    for (const TextLine& line : layout.lines) {
        HeadingLine entry{line.begin, 0, false, false, false, norm.substr(line.begin, line.end - line.begin), {}};
        bool grade = false;
        std::size_t numbers = 0;
        int announced = 0;  // "2025年1月15日発表分": the draw of that day
        const int leadingYear = t < tokens.size() && tokens[t].begin < line.end && leadsBlock[t] ? tokens[t].value : 0;
        for (; t < tokens.size() && tokens[t].begin < line.end; ++t) {
            if (tokens[t].kind == TokenKind::Year && tokens[t].forDraw && !entry.year && !comparing[layout.lineAt(line.begin)])
                entry.year = tokens[t].value;
            if (tokens[t].kind == TokenKind::Date && tokens[t].month == 1 && tokens[t].year > 0 && !announced &&
                containsWord(norm.substr(tokens[t].end, std::min<std::size_t>(line.end - tokens[t].end, 6)),
                             {U"発表", U"抽せん", U"抽選"}))
                announced = tokens[t].year;
            grade = grade || tokens[t].kind == TokenKind::GradeMark;
            numbers += tokens[t].kind == TokenKind::Number ? 1 : 0;
        }
        entry.ownNumbers = numbers >= 2;
        if (!entry.year)
            entry.year = announced;
        if (grade) {
            // "・ダブルチャンス 264783 327059 …" right above "・1等 803628": the
            // later draw's item gave its numbers on its own line; the grades
            // below it are this draw's again.
            bool afterItem = false;
            // Looked at once, for the first grade's line after the item.
            if (!lines.empty() && lines.back().laterDraw && lines.back().ownNumbers && !lines.back().headsGrades) {
                const std::size_t itemEnd = lines.back().begin + lines.back().text.size();
                afterItem = std::all_of(norm.begin() + itemEnd, norm.begin() + line.begin,
                                        [](char32_t c) { return c == U'\n' || isBlank(c); });
            }
            if (!lines.empty())
                lines.back().headsGrades = true;
            gradeSeen = true;
            if (afterItem && !leadingYear) {
                lines.push_back(entry);
                continue;
            }
            if (leadingYear) {
                entry.year = leadingYear;
                entry.headsGrades = true;
                lines.push_back(entry);
            }
            continue;
        }
        std::size_t earlierAt = 0, drawAt = 0;
        // "…当選番号まとめ！ダブルチャンスも": a title that names the later
        // draw besides this one heads no part of its own.
        std::size_t laterAt = 0, numbersAt = 0;
        entry.laterDraw = containsWord(entry.text, kLaterDraw, &laterAt) &&
                          !(containsWord(entry.text, {U"当選番号", U"当せん番号"}, &numbersAt) && numbersAt < laterAt) &&
                          entry.text.find(U"ダブルチャンスも") == std::u32string_view::npos;
        // "外れたはがきも、4月に行う「お年玉ダブルチャンス」の抽選で当たる。": a
        // sentence that tells of the later draw heads only the numbers on the
        // line right after it, not the exchange period below it.
        if (entry.laterDraw && numbers == 0 && isSentence(entry.text)) {
            std::size_t next = layout.lineAt(line.begin) + 1;
            for (; next < layout.lines.size(); ++next) {
                const std::u32string_view nextText = lineText(next);
                if (!std::all_of(nextText.begin(), nextText.end(), isBlank))
                    break;
            }
            entry.laterDraw = next < layout.lines.size() && lineHolds(next, [](TokenKind kind) {
                                  return kind == TokenKind::Number || kind == TokenKind::GradeMark;
                              });
        }
        entry.earlier = containsWord(entry.text, kEarlier, &earlierAt) &&
                        containsWord(entry.text, {U"当選番号", U"当せん番号", U"お年玉"}, &drawAt) && earlierAt < drawAt;
        // A short line that starts with the word: "【昨年】", "■去年の結果".
        std::size_t first = 0;
        while (first < entry.text.size() && (isBlank(entry.text[first]) || isIn(entry.text[first], kHeadingSigns)))
            ++first;
        for (const std::u32string_view word : kEarlier)
            entry.earlier = entry.earlier || (startsWith(entry.text, first, word) && entry.text.size() - first <= 16);
        // A short line that leads in to the lines below: "ちなみに去年（2026年）は",
        // "前回の結果:".
        std::u32string_view leadIn = entry.text.substr(first);
        while (!leadIn.empty() && (isBlank(leadIn.back()) || isIn(leadIn.back(), U"、,")))
            leadIn.remove_suffix(1);
        if (!leadIn.empty() && leadIn.size() <= 24 && isIn(leadIn.back(), U"は:"))
            entry.earlier = entry.earlier || containsWord(leadIn, kEarlierDraw);
        // "以下は去年のものです。"
        if (leadIn.size() <= 30 && containsWord(leadIn, {U"以下", U"下記"}))
            entry.earlier = entry.earlier || containsWord(leadIn, kEarlierDraw);
        // "1月の当選番号" right after the later draw's block heads this draw's
        // again (not "11月", and not after a heading of an earlier draw).
        std::size_t month = entry.text.find(U"1月");
        while (month != std::u32string_view::npos && month > 0 && isAsciiDigit(entry.text[month - 1]))
            month = entry.text.find(U"1月", month + 1);
        const bool januaryHeading = !entry.laterDraw && !entry.earlier && month != std::u32string_view::npos &&
                                    !lines.empty() && lines.back().laterDraw &&
                                    containsWord(entry.text, {U"当選番号", U"当せん番号"});
        // A table's header ("等級 | 予想 | 当選番号") names its columns, not a block.
        if (!entry.laterDraw && !entry.earlier && line.cells.size() < 2)
            entry.other = otherBlock(entry.text, first, line, gradeSeen);
        // After such a block, a line that names this lottery or the result
        // heads this draw's numbers again. A sentence between the block's
        // heading and its grades is the block's lead ("お年玉くじの当選番号は
        // このように発表されます。" under "【見本】"), and a table's header row
        // ("等級 | 当せん番号") is the block's own.
        const bool inOther = !lines.empty() && !lines.back().other.empty();
        // An aside that sends the reader to another article for another
        // lottery ("※年末ジャンボの当選番号は別記事で紹介しています。"), or one in
        // brackets, heads no block of its own (a bare "…はこちら" may well head
        // the table below it), and
        // a sentence that names these postcards outside a forecast or an
        // example ("日本郵便は19日、お年玉付郵便はがきの当選番号を発表した。") is
        // this draw's again.
        const bool aside = inOther && !lines.back().headsGrades && lines.back().other == kOtherLotteryLabel &&
                           (containsWord(lines.back().text, {U"別記事", U"別の記事", U"別ページ", U"関連記事"}) ||
                            isBracketed(lines.back().text));
        const bool namesThisDraw = inOther && lines.back().other != kExampleLabel &&
                                   containsWord(entry.text, {U"お年玉", U"年賀はがき", U"年賀葉書", U"年賀ハガキ"}) &&
                                   forecastAt(entry.text) == std::u32string_view::npos;
        const bool leadOfBlock =
            inOther && !lines.back().headsGrades && isSentence(entry.text) && !aside && !namesThisDraw;
        // "年賀はがきの当選番号は1月19日に発表されます。" in a forecast: the numbers
        // are yet to come, so what follows is no announcement of them.
        const bool yetToCome = containsWord(entry.text, {U"発表されます", U"発表予定", U"発表される予定"});
        const bool backHere = entry.other.empty() && !entry.earlier && inOther && (line.cells.size() < 2 || aside) &&
                              !leadOfBlock && !yetToCome &&
                              containsWord(entry.text, {U"お年玉", U"年賀", U"当選番号", U"当せん番号", U"発表", U"結果"});
        // "最新の当選番号", "【今年】": a short line that heads this draw's
        // numbers below an earlier draw's.
        const bool current = !entry.earlier && !entry.laterDraw && entry.other.empty() && line.cells.size() < 2 &&
                             leadIn.size() <= 24 && !leadOfBlock &&
                             containsWord(leadIn, {U"最新", U"今年", U"今回", U"本年"});
        // A lead sentence that names a year ("2026年の抽せん会が…") is the block's too.
        const bool yearHeading = entry.year && !leadOfBlock;
        if (entry.laterDraw || entry.earlier || yearHeading || januaryHeading || !entry.other.empty() || backHere ||
            current)
            lines.push_back(entry);
    }
    if (!named && heading) {
        for (const HeadingLine& line : lines)
            if (line.headsGrades && line.year && !line.earlier && !line.laterDraw && line.other.empty())
                heading = std::max(heading, line.year);
    }

    drawYear_ = named ? named : heading ? heading : namedAfter ? namedAfter : later ? later : january;
    yearFromText_ = drawYear_ != 0;
    if (!drawYear_)
        drawYear_ = fallbackYear;

    for (const HeadingLine& line : lines) {
        if (line.laterDraw)
            headings_.push_back({line.begin, "ダブルチャンス"});
        else if (!line.other.empty())
            headings_.push_back({line.begin, line.other});
        else if (line.earlier)
            headings_.push_back({line.begin, line.year && line.year != drawYear_ ? yearLabel(line.year)
                                                                                  : earlierLabel(line.text)});
        else
            headings_.push_back({line.begin, !line.year || line.year == drawYear_ ? std::string() : yearLabel(line.year)});
    }

    // Sentences that speak of another draw before they name a grade, or give an example.
    t = 0;
    // "（カッコ内は2025年用）", "( )内は前年": a legend that gives another
    // draw's numbers in brackets after this draw's on the lines below it.
    std::string bracketed;
    for (std::size_t begin = 0; begin <= norm.size();) {
        std::size_t end = sentenceEnd(norm, begin);
        // A mail wrapped at a fixed width breaks a sentence after a comma,
        // inside a number or before one ("昨年の1等は176357、⏎2等は2832",
        // "17⏎6357、", "2等は⏎2832、"): that line end ends no sentence.
        // Only a sentence that already gives a grade's number goes on so; a
        // line that ends in a comma before the list ("去年は外れたけど、⏎1等 …")
        // is a sentence of its own.
        bool listing = false;
        for (std::size_t k = t, grade = 0; k < tokens.size() && tokens[k].begin < end && !listing; ++k) {
            grade += tokens[k].kind == TokenKind::GradeMark ? 1 : 0;
            listing = grade > 0 && tokens[k].kind == TokenKind::Number;
        }
        while (listing && end < norm.size() && norm[end] == U'\n' && end > begin) {
            bool wrapped = isIn(norm[end - 1], U"、,");
            if (isAsciiDigit(norm[end - 1]) || isIn(norm[end - 1], U"はが")) {
                std::size_t digits = end + 1;
                while (digits < norm.size() && isAsciiDigit(norm[digits]))
                    ++digits;
                wrapped = digits > end + 1 && digits < norm.size() && isIn(norm[digits], U"、,。");
            }
            if (!wrapped)
                break;
            end = sentenceEnd(norm, end + 1);
        }
        Sentence sentence;
        sentence.begin = begin;
        const std::u32string_view text = norm.substr(begin, end - begin);
        sentence.example = containsWord(text, kExample);
        // "例）番号が 123456 の場合" over a list ("・2等 … 下4けた（3456）が一致"):
        // the list's items go on with the example.
        if (sentence.example && end < norm.size() && norm[end] == U'\n') {
            std::u32string_view lead = text;
            while (!lead.empty() && (isBlank(lead.back()) || isIn(lead.back(), U"、,")))
                lead.remove_suffix(1);
            if (lead.ends_with(U"場合") || lead.ends_with(U"なら") || lead.ends_with(U"と") || lead.ends_with(U":")) {
                while (end < norm.size()) {
                    std::size_t item = end + 1;
                    while (item < norm.size() && isBlank(norm[item]))
                        ++item;
                    if (item >= norm.size() || !isIn(norm[item], U"・●○◎■□◆◇▶▷→-*"))
                        break;
                    end = item;
                    while (end < norm.size() && norm[end] != U'\n')
                        ++end;
                }
            }
        }
        sentence.end = end;
        std::size_t at = std::u32string_view::npos;
        if (containsWord(text, kLaterDraw, &at)) {
            sentence.other = "ダブルチャンス";
            sentence.otherFrom = begin + at;
        } else if (containsWord(text, kEarlier, &at)) {
            sentence.otherFrom = begin + at;
            sentence.other = earlierLabel(text);
        } else if (at = forecastAt(text); at != std::u32string_view::npos) {
            sentence.otherFrom = begin + at;
            sentence.other = kForecast;
        } else if (at = text.find(U"クイズ"); at != std::u32string_view::npos) {
            // "クイズ！次のうち3等はどれ？ (a) 12 (b) 44": choices, no numbers.
            sentence.otherFrom = begin + at;
            sentence.other = kQuiz;
        } else if (at = otherLotteryAt(text); at != std::u32string_view::npos) {
            sentence.otherFrom = begin + at;
            sentence.other = kOtherLotteryLabel;
        }
        // "当店の年賀状キャンペーン、抽選番号を発表します。1等 482113、…": a
        // sentence of another lottery's or a forecast's that gives no grade
        // leads in to the grades after it on its line.
        if ((sentence.other == kOtherLotteryLabel || sentence.other == kForecast) && end < norm.size() &&
            norm[end] == U'。' &&
            containsWord(norm.substr(begin, end - begin), {U"発表", U"抽選", U"抽せん", U"当選番号", U"当せん番号"})) {
            auto next = std::lower_bound(tokens.begin() + static_cast<std::ptrdiff_t>(t), tokens.end(), end,
                                         [](const Token& token, std::size_t pos) { return token.begin < pos; });
            const bool graded = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(t), next,
                                            [](const Token& token) { return token.kind == TokenKind::GradeMark; });
            if (!graded && next != tokens.end() && next->kind == TokenKind::GradeMark &&
                std::all_of(norm.begin() + static_cast<std::ptrdiff_t>(end) + 1,
                            norm.begin() + static_cast<std::ptrdiff_t>(next->begin), isBlank)) {
                while (end < norm.size() && norm[end] != U'\n')
                    ++end;
                sentence.end = end;
            }
        }
        for (; t < tokens.size() && tokens[t].begin < end; ++t) {
            const Token& token = tokens[t];
            // "・2025年 1等 176357 / 2等 2832", "【2025年】1等 176357": a list's
            // item that starts with its year.
            bool leads = false;
            if (token.kind == TokenKind::Year && t + 1 < tokens.size() && tokens[t + 1].kind == TokenKind::GradeMark) {
                std::size_t at = token.begin;
                while (at > begin && (isBlank(norm[at - 1]) || isIn(norm[at - 1], kHeadingSigns)))
                    --at;
                std::size_t gap = token.end;
                while (gap < tokens[t + 1].begin && (isBlank(norm[gap]) || isIn(norm[gap], U":|)]")))
                    ++gap;
                leads = at == begin && gap == tokens[t + 1].begin;
            }
            if (token.kind == TokenKind::Year && (token.forDraw || leads) && token.value != drawYear_ &&
                (sentence.other.empty() || token.begin < sentence.otherFrom)) {
                sentence.other = yearLabel(token.value);
                sentence.otherFrom = token.begin;
            }
        }
        std::size_t legend = std::u32string_view::npos;
        for (const std::u32string_view word : {U"カッコ内", U"かっこ内", U"括弧内", U"()内", U"( )内"})
            legend = std::min(legend, text.find(word));
        if (legend != std::u32string_view::npos) {
            const std::u32string_view rest = text.substr(legend);
            std::string label = earlierDraw(rest);
            for (std::size_t k = t; label.empty() && k-- > 0 && tokens[k].begin >= begin + legend;)
                if (tokens[k].kind == TokenKind::Year && tokens[k].value > 0 && tokens[k].value != drawYear_)
                    label = yearLabel(tokens[k].value);
            if (!label.empty()) {
                bracketed = label;
                // The legend's own sentence speaks of that draw only from the legend on.
                if (sentence.other.empty() || sentence.otherFrom > begin + legend) {
                    sentence.other = label;
                    sentence.otherFrom = begin + legend;
                }
            }
        }
        if (sentence.example || !sentence.other.empty()) {
            sentences_.push_back(std::move(sentence));
        } else if (!bracketed.empty()) {
            // "1等 455756（176357）": a bracket of numbers alone under the legend.
            for (std::size_t pos = begin; pos < end; ++pos) {
                if (norm[pos] != U'(')
                    continue;
                std::size_t close = pos + 1;
                bool digit = false, only = true;
                for (; close < end && norm[close] != U')' && norm[close] != U'(' && only; ++close) {
                    digit = digit || isAsciiDigit(norm[close]);
                    only = isAsciiDigit(norm[close]) || isBlank(norm[close]) || isIn(norm[close], U"、,・/");
                }
                if (close < end && norm[close] == U')' && digit && only)
                    sentences_.push_back({pos, close + 1, false, pos, bracketed});
                pos = close - 1;
            }
        }
        if (end >= norm.size())
            break;
        begin = end + 1;
    }
}

bool DrawContext::otherLottery(std::size_t pos) const
{
    const std::string other = otherDraw(pos);
    return other == "ダブルチャンス" || other == kForecast || other == kQuiz || other == kExampleLabel ||
           other == kOtherLotteryLabel;
}

const DrawContext::Sentence* DrawContext::sentenceAt(std::size_t pos) const
{
    const auto after = std::upper_bound(sentences_.begin(), sentences_.end(), pos,
                                        [](std::size_t p, const Sentence& s) { return p < s.begin; });
    if (after == sentences_.begin())
        return nullptr;
    const Sentence& sentence = *(after - 1);
    return pos < sentence.end || (pos == sentence.end && pos == sentence.begin) ? &sentence : nullptr;
}

std::string DrawContext::otherDraw(std::size_t pos) const
{
    const auto rows = std::upper_bound(compared_.begin(), compared_.end(), pos,
                                       [](std::size_t p, const Compared& c) { return p < c.begin; });
    if (rows != compared_.begin() && pos < (rows - 1)->end)
        return (rows - 1)->years + "を並べた行";
    if (const Sentence* sentence = sentenceAt(pos); sentence && !sentence->other.empty() && pos >= sentence->otherFrom)
        return sentence->other;
    const auto after = std::upper_bound(headings_.begin(), headings_.end(), pos,
                                        [](std::size_t p, const Heading& h) { return p < h.begin; });
    return after == headings_.begin() ? std::string() : (after - 1)->other;
}

std::size_t DrawContext::otherDrawFrom(std::size_t pos) const
{
    const Sentence* sentence = sentenceAt(pos);
    return sentence && !sentence->other.empty() && pos >= sentence->otherFrom ? sentence->otherFrom
                                                                               : std::u32string_view::npos;
}

bool DrawContext::inExample(std::size_t pos) const
{
    const Sentence* sentence = sentenceAt(pos);
    return sentence && sentence->example;
}

std::string DrawContext::earlierDraw(std::u32string_view text)
{
    for (const std::u32string_view word : kEarlierDraw)
        if (text.find(word) != std::u32string_view::npos)
            return toUtf8(word);
    return std::string();
}

bool DrawContext::startsOtherPart(std::size_t pos) const
{
    if (const Sentence* sentence = sentenceAt(pos); sentence && (sentence->example || !sentence->other.empty()))
        return true;
    const auto heading = std::lower_bound(headings_.begin(), headings_.end(), pos,
                                          [](const Heading& h, std::size_t p) { return h.begin < p; });
    return heading != headings_.end() && heading->begin == pos && !heading->other.empty();
}

}  // namespace nuvelka
