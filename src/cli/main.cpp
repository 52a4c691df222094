// nuvelka-check: the checks of the main window from a terminal.
//   nuvelka-check [--set SET] NUMBER...
//   nuvelka-check [--set SET] --list FILE [--output RESULTS]
//   nuvelka-check --import FILE [--save NAME]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "announcement_parser.h"
#include "batch_tally.h"
#include "card_number_input.h"
#include "command_environment.h"
#include "file_io.h"
#include "html_announcement.h"
#include "installation_paths.h"
#include "messages.h"
#include "results_text.h"
#include "set_draft.h"
#include "set_form.h"
#include "settings.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace {

// Printed to standard output for --help, and to standard error on a rejected command line or a
// rejected --save name.
constexpr std::string_view kUsage =
    "使い方: nuvelka-check [--set SET] NUMBER...\n"
    "        nuvelka-check [--set SET] --list FILE [--output RESULTS]\n"
    "        nuvelka-check --import FILE [--save NAME]\n"
    "\n"
    "Usage:  nuvelka-check [--set SET] NUMBER...\n"
    "        nuvelka-check [--set SET] --list FILE [--output RESULTS]\n"
    "        nuvelka-check --import FILE [--save NAME]\n"
    "\n"
    "NUMBER          お年玉番号 (postcard number, or its last digits)\n"
    "--set SET       当選番号 (a .dat file, or the name of a set: the user's sets\n"
    "                first, then those beside the program);\n"
    "                default: the set the main window selects at start-up\n"
    "--list FILE     名簿リスト (name list) to check as a whole\n"
    "--output FILE   also write the results file\n"
    "--import FILE   発表文 (the announcement text, UTF-8 or Shift_JIS, or a saved web\n"
    "                page; - for standard input): print the set it gives as the\n"
    "                set file's text; what could not be read goes to standard error\n"
    "--save NAME     also save that set as NAME.dat where the set editor saves,\n"
    "                and print the file's path; an existing set is not replaced\n"
    "--help          show this help\n"
    "--version       show the version\n"
    "\n"
    "Output for NUMBER: number<TAB>grade<TAB>need-more<TAB>verdict\n"
    "Exit status: 0 done, 1 a file could not be read or written, the set holds no\n"
    "winning number or no grade was found in the announcement, 2 bad command line.\n";

// Each optional value option may be given at most once; a second occurrence makes the command line
// malformed.
struct Options {
    std::optional<std::string> set;
    std::optional<std::string> list;
    std::optional<std::string> output;
    std::optional<std::string> importFile;
    std::optional<std::string> saveName;
    std::vector<std::string> numbers;
    bool help = false;
    bool version = false;
};

// nullopt on a malformed command line.
std::optional<Options> parseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    bool onlyNumbers = false;
    const std::size_t argc = arguments.size();
    // Starts at 1 to skip the program name.
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string_view argument = arguments[i];
        // Fails when the option was already given or is the last argument with no value. Otherwise
        // it advances i past the value, so the value is never read as an option or a number.
        auto takeValue = [&](std::optional<std::string>& target) {
            if (target || i + 1 >= argc)
                return false;
            target = arguments[++i];
            return true;
        };
        // After "--", every argument is a number, even one that starts with "-".
        if (onlyNumbers) {
            options.numbers.emplace_back(argument);
        } else if (argument == "--") {
            onlyNumbers = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--set") {
            if (!takeValue(options.set))
                return std::nullopt;
        } else if (argument == "--list") {
            if (!takeValue(options.list))
                return std::nullopt;
        } else if (argument == "--output") {
            if (!takeValue(options.output))
                return std::nullopt;
        } else if (argument == "--import") {
            if (!takeValue(options.importFile))
                return std::nullopt;
        } else if (argument == "--save") {
            if (!takeValue(options.saveName))
                return std::nullopt;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A mistyped option ("-set") would otherwise be judged as a card.
            return std::nullopt;
        } else {
            // A lone "-" also lands here, because only options longer than one character are
            // rejected above.
            options.numbers.emplace_back(argument);
        }
    }
    // --help and --version take effect whatever else is on the line, even an invalid combination.
    if (options.help || options.version)
        return options;
    // Import mode: --save without --import is rejected, and so is --import mixed with --set,
    // --list, --output or numbers.
    if (options.importFile || options.saveName) {
        const bool alone = options.importFile && !options.set && !options.list && !options.output &&
                           options.numbers.empty();
        return alone ? std::optional(options) : std::nullopt;
    }
    const bool batch = options.list.has_value();
    // Exactly one of --list or numbers is required, and --output goes only with --list. With no
    // arguments, batch is false and no numbers is also false; the two sides are equal, so the line
    // is rejected. Giving both a list and numbers is rejected the same way.
    if (batch == !options.numbers.empty() || (options.output && !batch))
        return std::nullopt;
    return options;
}

// Compares only the last four bytes, lowercased for ASCII letters alone, so "SET.DAT" matches.
// Names shorter than four bytes never match.
bool endsWithDat(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return ending == ".dat";
}

// The set file to read ("" reads as an empty set). An explicit SET must
// exist, so that a typo never reads as "every postcard lost".
std::optional<std::string> locateSet(const std::optional<std::string>& set, const nuvelka::InstallationPaths& paths)
{
    // Without --set the result is never nullopt: it is "" when selectSet finds no set (a negative
    // index), or else the selected set's file.
    if (!set) {
        const std::vector<std::string> names = nuvelka::discoverSetsInFolders(paths.setFolders);
        const nuvelka::Settings settings =
            nuvelka::readStartupSettings(paths.settingsFile, paths.initialSettingsFile);
        const int index = nuvelka::selectSet(names, settings.tousen);
        return index < 0 ? std::string() : nuvelka::findSetFile(paths.setFolders, names[static_cast<std::size_t>(index)]);
    }
    // A path is accepted as given only when it ends in .dat and the file exists.
    if (endsWithDat(*set) && nuvelka::fileExists(*set))
        return *set;
    // Only a bare name, one with no "/", is looked up in the set folders.
    if (set->find('/') == std::string::npos) {
        std::string path = nuvelka::findSetFile(paths.setFolders, *set);
        if (nuvelka::fileExists(path))
            return path;
    }
    // A set whose file name is not UTF-8 (named on Japanese Windows) is found
    // by its name as the set selector shows it.
    if (set->find('/') == std::string::npos) {
        for (const std::string& name : nuvelka::discoverSetsInFolders(paths.setFolders)) {
            if (nuvelka::decodeFileName(name) != *set)
                continue;
            std::string path = nuvelka::findSetFile(paths.setFolders, name);
            if (nuvelka::fileExists(path))
                return path;
        }
    }
    // Reached only when SET was given, so nullopt always means an explicit SET that was not found.
    return std::nullopt;
}

// Grade 0 is a loss. NeedMore 1 means the digits given fit this grade but more are needed to
// decide.
std::string verdict(const nuvelka::CheckResult& result, const nuvelka::GradeNames& names)
{
    if (result.Grade == 0)
        return "はずれ";
    if (result.NeedMore == 1)
        return nuvelka::messages::possibleWinGrade(result.Grade, names) + "の可能性あり";
    return nuvelka::gradeLabel(result.Grade, names) + "に当選";
}

int checkNumbers(const nuvelka::LoadedSet& set, const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs) {
        // Full-width digits, as an input method types them, count as digits
        // here as in the window's boxes.
        const nuvelka::CheckResult result =
            nuvelka::checkTousen(set.numbers, nuvelka::asciiDigits(input).value_or(input));
        std::cout << input << '\t' << result.Grade << '\t' << result.NeedMore << '\t'
                  << verdict(result, set.gradeNames) << '\n';
    }
    // Always 0: a losing postcard is a verdict, not a failure.
    return 0;
}

// The results text (each line followed by CR LF) with LF line ends: every
// CR LF, also one inside a line, becomes LF. Written a block at a time.
void printWithLf(const std::vector<std::string>& lines)
{
    // Output is gathered into blocks of about 64 KiB. A block can exceed this by one line, because
    // the size is checked only after a whole line is appended.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    std::string block;
    block.reserve(kBlockBytes);
    for (const std::string& line : lines) {
        std::string_view rest = line;
        // Each CR LF ends a piece. For example, "a\r\nb" gives "a\n", then the rest "b" gives
        // "b\n".
        for (std::size_t cr; (cr = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(cr + 2))
            block.append(nuvelka::displayText(rest.substr(0, cr))).append("\n");
        block.append(nuvelka::displayText(rest)).append("\n");
        if (block.size() >= kBlockBytes) {
            std::cout << block;
            block.clear();
        }
    }
    std::cout << block;
    std::cout.flush();
}

int checkList(const nuvelka::LoadedSet& set, const std::string& listPath, const std::optional<std::string>& outputPath)
{
    const nuvelka::WinningNumbers& numbers = set.numbers;
    std::string error;
    // On failure, error holds the message, which is printed with a closing period.
    std::optional<nuvelka::BatchTally> tally = nuvelka::tallyListFile(numbers, listPath, &error, set.gradeNames);
    if (!tally) {
        std::cerr << error << ".\n";
        return 1;
    }
    nuvelka::ResultsContent content;
    // Takes the set's grade count, so a grade with no hits still gets its line.
    content.gradeLines = tally->gradeLines(static_cast<int>(numbers.grades.size()));
    content.winsLine = tally->winsLine();
    content.lossesLine = tally->lossesLine();
    content.totalLine = tally->totalLine();
    content.rows = tally->takeResultRows();

    // The results go to standard output before the file is written, so they are printed even when
    // saving then fails with status 1.
    printWithLf(nuvelka::buildResultsLines(content));

    if (outputPath && !nuvelka::saveResultsFile(*outputPath, content, &error)) {
        std::cerr << error << ".\n";
        return 1;
    }
    return 0;
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // If localtime returns null the year is 0, and that 0 is passed to the announcement parser.
    return local ? local->tm_year + 1900 : 0;
}

// The announcement as UTF-8, a web page (HTML by its start, whatever the
// file's name) as the text of its tables and paragraphs; nullopt (reported)
// when it cannot be read.
std::optional<std::string> readAnnouncement(const std::string& path)
{
    std::string bytes;
    // "-" reads all of standard input as bytes, through end of file.
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::string reason;
        std::optional<std::string> read = nuvelka::readFileBytes(path, &reason);
        if (!read) {
            std::cerr << nuvelka::messages::cannotOpen(path, reason) << ".\n";
            return std::nullopt;
        }
        bytes = std::move(*read);
    }
    // Read as UTF-8 or CP932, UTF-16 would give no grade at all: say why.
    if (nuvelka::looksLikeUtf16(bytes)) {
        std::cerr << (path == "-" ? std::string("標準入力") : "ファイル \"" + path + "\" ")
                  << "の文字コードを読み取れません。UTF-8 か Shift_JIS で保存してください.\n";
        return std::nullopt;
    }
    // HTML is recognised by the bytes themselves and takes its own decoding path, which keeps only
    // the text of tables and paragraphs.
    if (nuvelka::isHtmlDocument(bytes))
        return nuvelka::announcementTextFromHtml(nuvelka::decodeHtmlDocument(bytes));
    // A UTF-8 byte order mark is dropped before decoding so that it does not become part of the
    // text.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    return nuvelka::decodeDetected(bytes);
}

int importAnnouncement(const Options& options, const nuvelka::InstallationPaths& paths)
{
    // The name is checked before anything is read. A bad name exits with 2, as other command-line
    // errors do.
    if (options.saveName) {
        if (const auto problem = nuvelka::setNameProblem(*options.saveName)) {
            std::cerr << *problem << '\n' << kUsage;
            return 2;
        }
    }
    const std::optional<std::string> text = readAnnouncement(*options.importFile);
    if (!text)
        return 1;
    // Saved under a name, the set is for the draw its name gives, as in the
    // set editor: a deadline without a year takes that draw's year.
    const int namedYear = options.saveName ? nuvelka::drawYearOfName(*options.saveName, 0) : 0;
    const nuvelka::AnnouncementImport result =
        nuvelka::parseAnnouncement(*text, namedYear ? namedYear : currentYear());
    if (const std::string warning = nuvelka::otherDrawWarning(result, namedYear); !warning.empty())
        std::cerr << warning << '\n';
    for (const std::string& problem : result.problems)
        std::cerr << nuvelka::displayText(problem) << '\n';
    // No grade was read: only the problems above are printed, and nothing goes to standard output.
    if (result.set.grades.empty())
        return 1;
    // The set's text is printed before saving, so it appears even when the save fails.
    std::cout << nuvelka::displayText(nuvelka::setDraftText(result.set));
    if (options.saveName) {
        std::string error;
        const std::optional<std::string> saved =
            nuvelka::saveNewSet(paths.userSetFolder, paths.setFolders, *options.saveName, result.set, &error);
        if (!saved) {
            // Flushed first so the set's text comes before the error when both streams reach the
            // same terminal.
            std::cout.flush();
            std::cerr << error << '\n';
            return 1;
        }
        std::cout << *saved << '\n';
    }
    std::cout.flush();
    return 0;
}

int run(int argc, char** argv)
{
    // commandArguments is called first, as its header requires, because on Windows it also sets up
    // the standard streams.
    const std::optional<Options> options = parseArguments(nuvelka::commandArguments(argc, argv));
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "nuvelka-check " NUVELKA_VERSION "\n";
        return 0;
    }
    // Paths are looked up only after --help and --version have had their chance to answer.
    const nuvelka::InstallationPaths paths =
        nuvelka::installationPathsOfThisProcess(nuvelka::runningProgramFolder());
    if (options->importFile)
        return importAnnouncement(*options, paths);
    // The results would replace the list they were made from.
    if (options->list && options->output && nuvelka::isSameFile(*options->list, *options->output)) {
        std::cerr << nuvelka::messages::resultsOverList(*options->output, *options->list) << ".\n";
        return 2;
    }
    const std::optional<std::string> setFile = locateSet(options->set, paths);
    if (!setFile) {
        // locateSet returns nullopt only for an explicit SET, so options->set holds a value here.
        std::cerr << "当選番号 \"" << *options->set << "\" が見つかりません.\n";
        return 1;
    }
    // An empty path means no set file was found at all.
    if (setFile->empty()) {
        std::cerr << "当選番号のファイル (.dat) がありません.\n";
        return 1;
    }
    const nuvelka::LoadedSet set = nuvelka::loadSetFile(*setFile);
    // An empty file or one of another kind holds no grade; judging against it
    // would call every postcard a loss.
    if (set.numbers.grades.empty()) {
        // An explicit SET is shown as typed. Otherwise the file name is shown with its last four
        // bytes, the ".dat", removed.
        std::string shownName = options->set.value_or(nuvelka::fileNamePart(*setFile));
        if (!options->set)
            shownName.resize(shownName.size() - std::string_view(".dat").size());
        std::cerr << "当選番号 \"" << shownName << "\" に1等の当選番号がありません.\n";
        return 1;
    }
    // parseArguments lets through only one of --list or numbers, so exactly one branch applies.
    if (options->list)
        return checkList(set, *options->list, options->output);
    return checkNumbers(set, options->numbers);
}
}  // namespace

int main(int argc, char** argv)
{
    const int status = run(argc, argv);
    // A script must not take verdicts that never reached it (a full disk).
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "標準出力に書き込めません.\n";
        // A failed write turns success into 1 and leaves any nonzero status as it was.
        return status == 0 ? 1 : status;
    }
    return status;
}
