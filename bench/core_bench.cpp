// Loading and checking a name list of a million postcards; reading a long
// announcement page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "announcement_page.h"
#include "announcement_parser.h"
#include "batch_tally.h"
#include "name_list.h"
#include "text_encoding.h"

namespace {

// The number of lines written to the list file, and the total that every tally must report.
constexpr int kEntries = 1'000'000;

// A CP932 list file in a temporary folder, made once for all runs.
class ListFile {
public:
    // mkdtemp replaces XXXXXX to make a fresh folder, and abort ends the benchmark if that fails.
    // The fixed seed gives the same names and numbers on every run. Each number is zero-padded to
    // six digits, so random() % 1'000'000 = 4321 is written as "004321". size_ holds the CP932
    // byte count used for throughput.
    ListFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvelka-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        path_ = folder_ + "/list.csv";

        const char* families[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村"};
        const char* givens[] = {"太郎", "花子", "一郎", "美咲", "健太", "由美"};
        std::mt19937 random(2026);
        std::string utf8;
        utf8.reserve(static_cast<std::size_t>(kEntries) * 24);
        for (int i = 0; i < kEntries; ++i) {
            utf8 += families[random() % 8];
            utf8 += givens[random() % 6];
            utf8 += ',';
            const std::string number = std::to_string(random() % 1'000'000);
            utf8.append(6 - number.size(), '0').append(number).append("\r\n");
        }
        const std::string bytes = *nuvelka::encodeText(utf8, nuvelka::TextEncoding::Cp932);
        std::ofstream(path_, std::ios::binary) << bytes;
        size_ = bytes.size();
    }
    // Removes the folder and the list file in it.
    ~ListFile() { std::filesystem::remove_all(folder_); }

    const std::string& path() const { return path_; }
    std::size_t size() const { return size_; }

private:
    std::string folder_;
    std::string path_;
    std::size_t size_ = 0;
};

// One file for every benchmark.
const ListFile& listFile()
{
    // A function-local static, built on the first call. That happens before the first timed loop,
    // so the million-line file is never timed. It is destroyed at exit, which deletes the folder.
    static const ListFile file;
    return file;
}

// Six grades; grade 3 has three numbers, and the numbers differ in length from grade to grade.
const nuvelka::WinningNumbers kSixGrades{
    {{"455756"}, {"5037"}, {"73", "44", "84"}, {"219"}, {"608112", "932145"}, {"701522"}}};

// Each iteration reads the whole list into memory and then tallies it, unlike BM_TallyListFile
// below. A failed load or a total other than kEntries stops the benchmark with an error.
// Throughput is counted in list-file bytes, so the two benchmarks compare directly.
void BM_LoadListAndRunBatch(benchmark::State& state)
{
    const ListFile& file = listFile();
    for (auto _ : state) {
        std::string error;
        const auto list = nuvelka::loadList(file.path(), &error);
        if (!list) {
            state.SkipWithError(error.c_str());
            break;
        }
        const nuvelka::BatchTally tally = nuvelka::runBatch(kSixGrades, *list);
        benchmark::DoNotOptimize(tally.winCount());
        if (tally.total() != kEntries) {
            state.SkipWithError("wrong entry count");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadListAndRunBatch)->Unit(benchmark::kMillisecond);

// What nuvelka-check does: the tally read straight from the file.
void BM_TallyListFile(benchmark::State& state)
{
    const ListFile& file = listFile();
    for (auto _ : state) {
        std::string error;
        const auto tally = nuvelka::tallyListFile(kSixGrades, file.path(), &error);
        if (!tally) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(tally->winCount());
        if (tally->total() != kEntries) {
            state.SkipWithError("wrong entry count");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_TallyListFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading a long announcement page, and that page 4 and 16 times over: the
// time must grow with the length, not with its square.
void BM_ReadAnnouncement(benchmark::State& state)
{
    // The page and its copies are built outside the timed loop. With Arg(4) the text is four pages
    // end to end, and linear reading should take about four times as long as Arg(1).
    const std::string page = longAnnouncementPage();
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += page;
    for (auto _ : state)
        benchmark::DoNotOptimize(nuvelka::parseAnnouncement(text, 2026));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadAnnouncement)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
