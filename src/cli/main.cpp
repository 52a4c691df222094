// nuvelka-check: the checks of the main window from a terminal.
//   nuvelka-check [--set SET] NUMBER...
//   nuvelka-check [--set SET] --list FILE [--output RESULTS]
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_tally.h"
#include "file_io.h"
#include "results_text.h"
#include "settings.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace {

constexpr std::string_view kUsage =
    "使い方: nuvelka-check [--set SET] NUMBER...\n"
    "        nuvelka-check [--set SET] --list FILE [--output RESULTS]\n"
    "\n"
    "Usage:  nuvelka-check [--set SET] NUMBER...\n"
    "        nuvelka-check [--set SET] --list FILE [--output RESULTS]\n"
    "\n"
    "NUMBER          お年玉番号 (postcard number, or its last digits)\n"
    "--set SET       当選番号 (a .dat file, or the name of a set beside the program);\n"
    "                default: the set the main window selects at start-up\n"
    "--list FILE     名簿リスト (name list) to check as a whole\n"
    "--output FILE   also write the results file\n"
    "--help          show this help\n"
    "\n"
    "Output for NUMBER: number<TAB>grade<TAB>need-more<TAB>verdict\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad command line.\n";

struct Options {
    std::optional<std::string> set;
    std::optional<std::string> list;
    std::optional<std::string> output;
    std::vector<std::string> numbers;
    bool help = false;
};

// nullopt on a malformed command line.
std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    bool onlyNumbers = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        auto takeValue = [&](std::optional<std::string>& target) {
            if (target || i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };
        if (onlyNumbers) {
            options.numbers.emplace_back(argument);
        } else if (argument == "--") {
            onlyNumbers = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--set") {
            if (!takeValue(options.set))
                return std::nullopt;
        } else if (argument == "--list") {
            if (!takeValue(options.list))
                return std::nullopt;
        } else if (argument == "--output") {
            if (!takeValue(options.output))
                return std::nullopt;
        } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
            return std::nullopt;
        } else {
            options.numbers.emplace_back(argument);
        }
    }
    if (options.help)
        return options;
    const bool batch = options.list.has_value();
    if (batch == !options.numbers.empty() || (options.output && !batch))
        return std::nullopt;
    return options;
}

std::string programFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return "./";
    buffer.resize(static_cast<std::size_t>(length));
    return buffer.substr(0, buffer.rfind('/') + 1);
}

bool endsWithDat(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return ending == ".dat";
}

struct SetLocation {
    std::string folder;
    std::string name;
};

// An explicit SET must exist, so that a typo never reads as "every postcard lost".
std::optional<SetLocation> locateSet(const std::optional<std::string>& set, const std::string& folder)
{
    if (!set) {
        const std::vector<std::string> names = nuvelka::discoverSets(folder);
        const int index = nuvelka::selectSet(names, nuvelka::readSettings(folder).tousen);
        return SetLocation{folder, index < 0 ? std::string() : names[static_cast<std::size_t>(index)]};
    }
    if (endsWithDat(*set) && nuvelka::fileExists(*set)) {
        const std::size_t slash = set->rfind('/');
        const std::string setFolder = slash == std::string::npos ? "./" : set->substr(0, slash + 1);
        const std::string fileName = slash == std::string::npos ? *set : set->substr(slash + 1);
        return SetLocation{setFolder, fileName.substr(0, fileName.size() - 4)};
    }
    if (set->find('/') == std::string::npos && nuvelka::fileExists(nuvelka::setFilePath(folder, *set)))
        return SetLocation{folder, *set};
    // A set whose file name is not UTF-8 (named on Japanese Windows) is found
    // by its name as the set selector shows it.
    for (const std::string& name : nuvelka::discoverSets(folder))
        if (nuvelka::decodeFileName(name) == *set && nuvelka::fileExists(nuvelka::setFilePath(folder, name)))
            return SetLocation{folder, name};
    return std::nullopt;
}

std::string verdict(const nuvelka::CheckResult& result)
{
    if (result.Grade == 0)
        return "はずれ";
    if (result.NeedMore == 1)
        return std::to_string(result.Grade) + "等の可能性あり";
    return nuvelka::gradeLabel(result.Grade) + "に当選";
}

int checkNumbers(const nuvelka::WinningNumbers& numbers, const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs) {
        const nuvelka::CheckResult result = nuvelka::checkTousen(numbers, input);
        std::cout << input << '\t' << result.Grade << '\t' << result.NeedMore << '\t' << verdict(result)
                  << '\n';
    }
    return 0;
}

// The results text (each line followed by CR LF) with LF line ends: every
// CR LF, also one inside a line, becomes LF. Written a block at a time.
void printWithLf(const std::vector<std::string>& lines)
{
    constexpr std::size_t kBlockBytes = 64 * 1024;
    std::string block;
    block.reserve(kBlockBytes);
    for (const std::string& line : lines) {
        std::string_view rest = line;
        for (std::size_t cr; (cr = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(cr + 2))
            block.append(rest.substr(0, cr)).append("\n");
        block.append(rest).append("\n");
        if (block.size() >= kBlockBytes) {
            std::cout << block;
            block.clear();
        }
    }
    std::cout << block;
    std::cout.flush();
}

int checkList(const nuvelka::WinningNumbers& numbers, const std::string& listPath,
              const std::optional<std::string>& outputPath)
{
    std::string error;
    std::optional<nuvelka::BatchTally> tally = nuvelka::tallyListFile(numbers, listPath, &error);
    if (!tally) {
        std::cerr << error << ".\n";
        return 1;
    }
    nuvelka::ResultsContent content;
    content.gradeLines = tally->gradeLines(static_cast<int>(numbers.grades.size()));
    content.winsLine = tally->winsLine();
    content.lossesLine = tally->lossesLine();
    content.totalLine = tally->totalLine();
    content.rows = tally->takeResultRows();

    printWithLf(nuvelka::buildResultsLines(content));

    if (outputPath && !nuvelka::saveResultsFile(*outputPath, content, &error)) {
        std::cerr << error << ".\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    const std::string folder = programFolder();
    const std::optional<SetLocation> location = locateSet(options->set, folder);
    if (!location) {
        std::cerr << "当選番号 \"" << *options->set << "\" が見つかりません.\n";
        return 1;
    }
    const nuvelka::LoadedSet set = nuvelka::loadTousen(location->folder, location->name);
    if (options->list)
        return checkList(set.numbers, *options->list, options->output);
    return checkNumbers(set.numbers, options->numbers);
}
