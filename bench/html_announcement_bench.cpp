// A saved page of 1, 4 and 16 times 300 KB: the time to its text (and to the
// set read from it) must grow in proportion.
#include <benchmark/benchmark.h>

#include <string>

#include "announcement_parser.h"
#include "html_announcement.h"

namespace {

// One official-style table: every digit in an element of its own.
std::string officialTable()
{
    // A header row and three grade rows, with each digit in its own span on a new line. For 3等,
    // pairs of digits are also wrapped in an outer span of class g. Digits 0 and 1, 2 and 3, and 4
    // and 5 are grouped, so "734484" becomes three groups.
    std::string table = "<table><tr><th>等級</th><th>賞品名</th><th>当せん割合（当せん本数）</th><th>当せん番号※2</th></tr>";
    const char* const rows[][3] = {{"1等", "6けた", "455756"}, {"2等", "下4けた", "5037"}, {"3等", "下2けた", "734484"}};
    for (const auto& row : rows) {
        table += std::string("<tr><th>") + row[0] + "</th><td>現金30万円<br>または<br>切手集</td><td>（750本）</td><td><p>"
                 + row[1] + "</p>";
        const std::string digits = row[2];
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const bool groups = row[0] == std::string("3等");
            if (groups && i % 2 == 0)
                table += "<span class=\"g\">";
            table += std::string("\n  <span>") + digits[i] + "</span>";
            if (groups && i % 2 == 1)
                table += "</span>";
        }
        table += "</td></tr>\n";
    }
    return table + "</table>\n";
}

std::string page(int factor)
{
    const std::string table = officialTable();
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>令和8年用</title></head><body>\n";
    // Whole tables are appended until the size reaches factor × 300 KiB. The page is at least that
    // long and at most one table longer.
    while (html.size() < static_cast<std::size_t>(factor) * 300 * 1024)
        html += table;
    return html + "</body></html>\n";
}

// Times only the HTML-to-text step. BM_HtmlImport adds the parse, and both count HTML bytes so
// their rates compare.
void BM_HtmlToText(benchmark::State& state)
{
    const std::string html = page(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nuvelka::announcementTextFromHtml(html));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlToText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_HtmlImport(benchmark::State& state)
{
    const std::string html = page(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nuvelka::parseAnnouncement(nuvelka::announcementTextFromHtml(html), 2026));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlImport)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
