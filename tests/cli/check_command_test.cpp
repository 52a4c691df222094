// Runs the real nuvelka-check executable, copied into a temporary program
// folder so that each test controls the sets and setting.ini beside it.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_encoding.h"
#ifdef _WIN32
#include "windows/system_error.h"
#endif

namespace fs = std::filesystem;

namespace {

// What one run of the command left. exitCode stays -1 where the process did not start, its code
// could not be read, or it ended by a signal.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary, so CR LF and CP932 bytes come back unchanged; a file that cannot be opened reads as an
// empty string.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Truncates, so a file written again holds only the new bytes, none of them translated.
void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A UTF-8 name as a path: a plain string would be read in the system code
// page on Windows.
fs::path u8(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path as the command prints it: UTF-8, and '/' on Windows too.
std::string shown(const fs::path& path)
{
#ifdef _WIN32
    // generic_u8string gives '/' separators and UTF-8 bytes whatever the code page.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
#else
    // Off Windows the native string already is the name's bytes.
    return path.string();
#endif
}

#ifdef _WIN32
// Sized for the worst case of one UTF-16 unit per UTF-8 byte, then cut to the count
// MultiByteToWideChar reports.
std::wstring widen(const std::string& utf8)
{
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                            out.data(), static_cast<int>(out.size()))));
    return out;
}

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& argument)
{
    // Arguments without space, tab or quote pass as they are; an empty one still gets quotes so
    // that it is seen at all.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows whether they stand before a quote.
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each held backslash doubles and one more escapes the quote: a\"b becomes
        // "a\\\"b", read back as a\"b; elsewhere they stay single, as in "C:\dir x".
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}
#endif

// Set files, lists and settings are stored as on Windows: CR LF line ends and CP932 bytes. The
// tests pass only text CP932 can encode, so value() is taken without a check.
std::string cp932(const std::string& utf8WithLf)
{
    std::string crlf;
    for (char c : utf8WithLf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return nuvelka::encodeText(crlf, nuvelka::TextEncoding::Cp932).value();
}

// Each test gets its own program folder holding a copy of the command and the portable marker;
// run() starts that copy and collects what it printed.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        const std::string process = std::to_string(GetCurrentProcessId());
#else
        const std::string process = std::to_string(::getpid());
#endif
        // Process id and test name keep the folders of parallel runs and of different tests apart;
        // remove_all clears one left by a run that stopped before TearDown.
        folder_ = fs::temp_directory_path() /
                  ("nuvelka-check-" + process + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The copy keeps the built command's file name.
        exe_ = folder_ / fs::path(NUVELKA_CHECK_EXE).filename();
        // copy_file refuses an existing target, which the remove_all above rules out.
        fs::copy_file(NUVELKA_CHECK_EXE, exe_);
        // owner_all so the copy can be run and later removed, whatever mode the built file had.
        fs::permissions(exe_, fs::perms::owner_all);
#ifdef _WIN32
        // The run-time DLLs go along.
        for (const auto& entry : fs::directory_iterator(fs::path(NUVELKA_CHECK_EXE).parent_path()))
            if (entry.path().extension() == ".dll")
                fs::copy_file(entry.path(), folder_ / entry.path().filename());
#endif
        // Portable, as the build folder is; the tests of an installed copy remove it.
        writeAll(folder_ / "portable", "");
    }
    // Removes the folder with every set and result written into it; the output files beside it are
    // removed by run() itself.
    void TearDown() override { fs::remove_all(folder_); }

    // A set is NAME.dat in the program folder; its body is given as UTF-8 with LF and stored
    // through cp932().
    void writeSet(const std::string& name, const std::string& utf8Body)
    {
        writeAll(folder_ / (name + ".dat"), cp932(utf8Body));
    }

    // Environment variables set for the command, and whether it runs as a
    // user who cannot write the program folder (as after a system install).
    struct RunAs {
        // Each pair is set with setenv in the child only, replacing any inherited value; the
        // Windows branch of run() does not read this.
        std::vector<std::pair<std::string, std::string>> environment;
        // Acts only when the tests run as root: the child then drops its groups, group and user
        // before execv, and exits 126 if any step fails.
        bool readOnlyProgramFolder = false;
        bool fullStandardOutput = false;  // standard output on /dev/full (not on Windows)
    };

    // No extra environment, the current user, standard output to a file.
    Outcome run(const std::vector<std::string>& arguments) const { return run(arguments, RunAs{}); }

    Outcome run(const std::vector<std::string>& arguments, const RunAs& as) const
    {
        // Beside the program folder, which may be read-only.
        const fs::path outPath = folder_.string() + "-stdout.txt";
        // Outside folder_, so the listing that some tests compare before and after is not changed
        // by these files.
        const fs::path errPath = folder_.string() + "-stderr.txt";
        Outcome outcome;
#ifdef _WIN32
        // CreateProcessW takes one command line, which the child's runtime splits again, so the
        // executable's path is quoted like any argument.
        std::wstring commandLine = quoted(exe_.wstring());
        for (const std::string& argument : arguments)
            commandLine += L" " + quoted(widen(argument));
        // bInheritHandle TRUE, together with the TRUE passed to CreateProcessW, lets the child get
        // the two file handles.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // STARTF_USESTDHANDLES makes the child take hStdOutput and hStdError; hStdInput is left
        // zero.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        // The program folder must not depend on the working folder.
        if (CreateProcessW(exe_.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, L"C:\\", &startup,
                           &process)) {
            // Waits without a limit: a command that hangs hangs the test.
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code))
                outcome.exitCode = static_cast<int>(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        // The parent's handles are closed before the files are read and removed.
        CloseHandle(out);
        CloseHandle(err);
#else
        const pid_t pid = ::fork();
        // Only in the child: everything up to execv changes the child's state, never the test
        // process.
        if (pid == 0) {
            // Opened after fork, so the parent holds no descriptor to these files.
            const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(as.fullStandardOutput ? ::open("/dev/full", O_WRONLY) : outFd, 1);
            ::dup2(errFd, 2);
            ::chdir("/");  // the program folder must not depend on the working folder
            // After chdir and before execv, so the command starts with these values.
            for (const auto& [name, value] : as.environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            // Root writes everywhere: drop to nobody, who does not own the folder.
            if (as.readOnlyProgramFolder && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(126);
            // execv needs a null-ended array of char*; the const_casts only fit its signature, the
            // strings are not changed.
            std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(exe_.c_str(), argv.data());
            ::_exit(127);
        }
        // An execv that fails shows up as exit code 127, a failed drop of rights as 126.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A run killed by a signal gives -1, which no test expects.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        // Read once the child has ended, then removed so that the next run starts from empty
        // files.
        outcome.out = readAll(outPath);
        outcome.err = readAll(errPath);
        fs::remove(outPath);
        fs::remove(errPath);
        return outcome;
    }

    // The test's program folder; exe_ is the command's copy in it.
    fs::path folder_;
    fs::path exe_;
};

// Grades 1 to 6, one number each except grade 3 with two; a card is judged by its last digits
// against these numbers.
constexpr const char* kSixGrades =
    "[1]\n1=123456\n[2]\n1=7890\n[3]\n1=56\n2=12\n[4]\n1=333\n[5]\n1=4444\n[6]\n1=555555\n";

// 56 ends both 123456 and a grade-3 number, and the expected line reports grade 1 as possible with
// 1 in the third column rather than the grade-3 win; 004444 keeps its zeros as typed.
TEST_F(CheckCommand, JudgesEachNumberWithGradeNeedMoreAndVerdict)
{
    writeSet("draw", kSixGrades);
    const Outcome outcome = run({"56", "12", "123456", "34", "004444", "100555555"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "56\t1\t1\t1等の可能性あり\n"
              "12\t3\t0\t3等に当選\n"
              "123456\t1\t0\t1等に当選\n"
              "34\t0\t0\tはずれ\n"
              "004444\t5\t0\t年賀オリジナル賞に当選\n"
              "100555555\t6\t1\t6等の可能性あり\n");
}

// As typed with a Japanese input method still on; shown as given.
TEST_F(CheckCommand, FullWidthDigitsAreJudgedAsDigits)
{
    writeSet("draw", kSixGrades);
    // 1２ mixes a half-width and a full-width digit and is judged as 12.
    const Outcome outcome = run({"１２", "１２３４５６", "５６", "1２"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "１２\t3\t0\t3等に当選\n"
              "１２３４５６\t1\t0\t1等に当選\n"
              "５６\t1\t1\t1等の可能性あり\n"
              "1２\t3\t0\t3等に当選\n");
}

TEST_F(CheckCommand, DefaultSetFollowsSettingIniThenTheFirstListedAndNeverWritesIt)
{
    writeSet("alpha", "[1]\n1=111111\n");
    writeSet("beta", "[1]\n1=222222\n");
    // No setting.ini, so alpha, listed first, is the set, and 222222 loses.
    EXPECT_EQ(run({"222222"}).out, "222222\t0\t0\tはずれ\n") << "first listed set is alpha";
    EXPECT_FALSE(fs::exists(folder_ / "setting.ini"));

    // BETA in upper case finds beta.dat: a set name matches in any letter case.
    const std::string settings = cp932("[Files]\nTousen=BETA\n");
    writeAll(folder_ / "setting.ini", settings);
    EXPECT_EQ(run({"222222"}).out, "222222\t1\t0\t1等に当選\n");
    // Compared byte for byte: the command leaves setting.ini as it found it.
    EXPECT_EQ(readAll(folder_ / "setting.ini"), settings);
}

TEST_F(CheckCommand, ExplicitSetByNameOrPath)
{
    writeSet("alpha", "[1]\n1=111111\n");
    fs::create_directories(folder_ / "elsewhere");
    writeAll(folder_ / "elsewhere" / "Other.DAT", cp932("[1]\n1=999999\n"));

    EXPECT_EQ(run({"--set", "alpha", "111111"}).out, "111111\t1\t0\t1等に当選\n");
    // A path, unlike a name, reaches a file outside the program folder, and the upper-case .DAT
    // extension is read as well.
    const std::string path = (folder_ / "elsewhere" / "Other.DAT").string();
    EXPECT_EQ(run({"--set", path, "999999"}).out, "999999\t1\t0\t1等に当選\n");

    // An unknown name exits 1, prints no verdict and names the set in the error.
    const Outcome missing = run({"--set", "no-such-set", "111111"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("no-such-set"), std::string::npos);
}

#ifndef _WIN32  // names that are not UTF-8: Windows names are UTF-16
// A set file named on Japanese Windows (CP932 bytes): remembered in
// setting.ini or named on the command line by its shown name.
TEST_F(CheckCommand, SetNamedInCp932IsFoundByItsShownName)
{
    writeSet("alpha", "[1]\n1=111111\n");
    // Written with raw bytes, not through cp932(), so the file name itself is not UTF-8.
    writeAll(folder_ / "2027\x94\x4E.dat", "[1]\r\n1=123456\r\n[3]\r\n1=56\r\n");
    // Named on the command line in UTF-8, yet the set is still found.
    EXPECT_EQ(run({"--set", "2027年", "56"}).out, "56\t1\t1\t1等の可能性あり\n");
    writeAll(folder_ / "setting.ini", cp932("[Files]\nTousen=2027年\n"));
    EXPECT_EQ(run({"56"}).out, "56\t1\t1\t1等の可能性あり\n");
}
#endif

TEST_F(CheckCommand, ListPrintsTheResultsTextAndWritesTheResultsFile)
{
    writeSet("draw", kSixGrades);
    // The last line has neither name nor number; with the losing 000000 it makes the two losses
    // counted below, and 003412 wins grade 3 by its last two digits.
    writeAll(folder_ / "list.csv", cp932("山田,003412\n佐藤,123456\n鈴木,000000\n,\n"));
    const std::string resultsPath = (folder_ / "results.txt").string();

    const Outcome outcome = run({"--list", (folder_ / "list.csv").string(), "--output", resultsPath});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Every indented line starts with U+3000, the ideographic space.
    const std::string expected =
        "・当選はがき枚数-------------------------\n"
        "\n"
        "\u30001等：  1枚\n"
        "\u30002等：  0枚\n"
        "\u30003等：  1枚\n"
        "\u30004等：  0枚\n"
        "\u3000年賀オリジナル賞：  0枚\n"
        "\u3000C組限定賞：  0枚\n"
        "\n"
        "\u3000当選：2枚 + はずれ：2枚 = 合計：4枚\n"
        "\n"
        "\n"
        "・当選詳細-------------------------------\n"
        "\n"
        "\u3000山田さんのはがきで3等に当選！\n"
        "\u3000佐藤さんのはがきで1等に当選！\n";
    EXPECT_EQ(outcome.out, expected);
    // The same text goes to standard output in UTF-8 and to the results file through cp932().
    EXPECT_EQ(readAll(resultsPath), cp932(expected));
}

// A terminal or a pipe gets strict UTF-8; the results file keeps the name's byte.
TEST_F(CheckCommand, ListNameWithAnUndecodableByteShowsAReplacementMark)
{
    writeSet("draw", kSixGrades);
    // The 0x80 after memo stands alone; standard output must show U+FFFD for it, the results file
    // the same byte.
    writeAll(folder_ / "list.csv", "memo\x80,123456\r\n" + cp932("山田,000000\r\n"));
    const std::string resultsPath = (folder_ / "results.txt").string();

    const Outcome outcome = run({"--list", (folder_ / "list.csv").string(), "--output", resultsPath});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(nuvelka::isValidUtf8(outcome.out));
    EXPECT_NE(outcome.out.find("\u3000memo\uFFFDさんのはがきで1等に当選！\n"), std::string::npos) << outcome.out;
    EXPECT_NE(readAll(resultsPath).find("memo\x80" + cp932("さんのはがきで1等に当選！")), std::string::npos);
}

TEST_F(CheckCommand, NamedGradesReplaceTheLabel)
{
    // Grade 4 holds two numbers and a Name line; 071632 ends both grade 3's 32 and grade 4's
    // 71632, and the expected line gives grade 3.
    writeSet("expo", "[1]\n1=176357\n[2]\n1=2832\n[3]\n1=32\n[4]\n1=71632\n2=56540\nName=特別賞\n");
    EXPECT_EQ(run({"071632", "056540", "40"}).out,
              "071632\t3\t0\t3等に当選\n"
              "056540\t4\t0\t特別賞に当選\n"
              "40\t4\t1\t特別賞の可能性あり\n");
    // 156540 ends in 56540, so the list counts one card under the grade's name.
    writeAll(folder_ / "list.csv", cp932("山田,156540\n"));
    const Outcome outcome = run({"--list", (folder_ / "list.csv").string()});
    EXPECT_NE(outcome.out.find("\n\u3000特別賞：  1枚\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\n\u3000山田さんのはがきで特別賞に当選！\n"), std::string::npos) << outcome.out;
}

#ifndef _WIN32  // used by the tests of a read-only program folder
// Not root: the folder's mode bits refuse writes to this user as they are.
class ReadOnlyForNonRoot {
public:
    explicit ReadOnlyForNonRoot(const fs::path& folder)
        : folder_(folder)
    {
        // For root the mode bits would not stop a write; run() drops to nobody through
        // readOnlyProgramFolder instead.
        if (::geteuid() != 0)
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Restored for any user, so that TearDown can remove the folder's contents.
    ~ReadOnlyForNonRoot() { fs::permissions(folder_, fs::perms::owner_all); }
    ReadOnlyForNonRoot(const ReadOnlyForNonRoot&) = delete;
    ReadOnlyForNonRoot& operator=(const ReadOnlyForNonRoot&) = delete;

private:
    fs::path folder_;
};

// Sorted file names, compared before and after runs to show that nothing was added or removed;
// changed contents go unseen.
std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
#endif

#ifndef _WIN32  // XDG folders and a user who cannot write the program folder
TEST_F(CheckCommand, InstalledProgramFolderUsesTheUsersSettingsAndSetsFirst)
{
    // Without the marker the program folder counts as installed, and the user's XDG folders take
    // part.
    fs::remove(folder_ / "portable");
    writeSet("alpha", "[1]\n1=111111\n");
    writeSet("beta", "[1]\n1=222222\n");
    writeAll(folder_ / "setting.ini", cp932("[Files]\nTousen=beta\n"));
    const fs::path home = folder_ / "home";
    fs::create_directories(home / "config/nuvelka");
    fs::create_directories(home / "data/nuvelka/sets");
    // The user's alpha holds 999999, not the shipped 111111, so a verdict shows which alpha was
    // read.
    writeAll(home / "data/nuvelka/sets/alpha.dat", cp932("[1]\n1=999999\n"));
    // Readable and usable by nobody; the program folder stays theirs to read only.
    fs::permissions(exe_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // fs::perms::all on home and each folder below it lets the dropped user use them when the test
    // runs as root.
    for (const fs::path& folder : {home, home / "config", home / "config/nuvelka", home / "data",
                                   home / "data/nuvelka", home / "data/nuvelka/sets"})
        fs::permissions(folder, fs::perms::all);
    const std::vector<std::string> before = entries(folder_);
    // The true is readOnlyProgramFolder; fullStandardOutput stays false.
    const RunAs user{{{"XDG_CONFIG_HOME", (home / "config").string()}, {"XDG_DATA_HOME", (home / "data").string()}},
                     true};
    // Held to the end of the test, so every case meets the locked folder and the destructor
    // unlocks it before TearDown.
    ReadOnlyForNonRoot locked(folder_);

    const struct {
        const char* name;
        const char* userSettings;  // nullptr: the user has none yet
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {"shipped settings pick beta", nullptr, {"222222"}, "222222\t1\t0\t1等に当選\n"},
        {"user's settings pick their alpha", "[Files]\nTousen=alpha\n", {"999999", "111111"},
         "999999\t1\t0\t1等に当選\n111111\t0\t0\tはずれ\n"},
        {"explicit name finds the user's set", nullptr, {"--set", "alpha", "999999"}, "999999\t1\t0\t1等に当選\n"},
        {"shipped set still found", nullptr, {"--set", "beta", "222222"}, "222222\t1\t0\t1等に当選\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so one case's user settings never carry into the next.
        fs::remove(home / "config/nuvelka/setting.ini");
        if (c.userSettings)
            writeAll(home / "config/nuvelka/setting.ini", cp932(c.userSettings));
        const Outcome outcome = run(c.arguments, user);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.expected);
    }
    // No case created or removed anything in the program folder.
    EXPECT_EQ(entries(folder_), before);
}
#endif

// Grade 3's 5 has a single digit and the exchange date no year; the import reports both on
// standard error.
constexpr const char* kAnnouncement =
    "令和9年用 お年玉付郵便はがき 当せん番号\n"
    "1等 123456 現金30万円 または 2026年発行特殊切手集＆現金20万円\n"
    "2等 下4けた 7890 ふるさと小包など\n"
    "3等 下2けた 12、34、5\n"
    "特別賞 下5けた 45678 記念品\n"
    "賞品の引換期間は1月18日から7月20日まで\n";

// The expected import: the first prize text split into comma-separated parts, 特別賞 kept as grade 4
// with its Name, the lone 5 dropped, the date given a year.
constexpr const char* kAnnouncedSet =
    "[1]\n1=123456\nText=現金30万円,または,2026年発行特殊切手集＆現金20万円\n"
    "[2]\n1=7890\nText=ふるさと小包など\n"
    "[3]\n1=12\n2=34\n"
    "[4]\n1=45678\nName=特別賞\nText=記念品\n"
    "[info]\ndate=2027年7月20日\n";

TEST_F(CheckCommand, ImportPrintsTheSetAsItsFileAndWhatItCouldNotRead)
{
    // Shift_JIS, UTF-8, and UTF-8 with a byte order mark and CR LF read alike.
    writeAll(folder_ / "sjis.txt", cp932(kAnnouncement));
    writeAll(folder_ / "utf8.txt", kAnnouncement);
    // Built by hand because cp932() would change the encoding as well as the line ends.
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : std::string(kAnnouncement))
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeAll(folder_ / "bom.txt", windows);
    for (const char* file : {"sjis.txt", "utf8.txt", "bom.txt"}) {
        const Outcome outcome = run({"--import", (folder_ / file).string()});
        EXPECT_EQ(outcome.exitCode, 0) << file;
        EXPECT_EQ(outcome.out, kAnnouncedSet) << file;
        EXPECT_EQ(outcome.err,
                  "3等の「5」は2けたではないため読み取りませんでした。\n"
                  "引換期限「7月20日」には年が書かれていないため、2027年として読みました。確かめてください。\n")
            << file;
    }
    // Without --save nothing is written; the set only goes to standard output.
    EXPECT_FALSE(fs::exists(folder_ / "sjis.dat"));
}

// Saved under a name, the set is for the draw its name gives, as in the set
// editor: a text without a year takes it, a text naming another year is
// saved as read but warned of first.
TEST_F(CheckCommand, ImportSaveReadsForTheDrawOfItsName)
{
    // Neither line names a year, so 2031 comes from the --save name.
    writeAll(folder_ / "yearless.txt", "1等 123456\n賞品の引換期間は7月20日まで\n");
    const Outcome yearless = run({"--import", (folder_ / "yearless.txt").string(), "--save", "2031年の当選番号"});
    EXPECT_EQ(yearless.exitCode, 0) << yearless.err;
    EXPECT_NE(yearless.out.find("date=2031年7月20日\n"), std::string::npos) << yearless.out;

    writeAll(folder_ / "news.txt", kAnnouncement);
    const Outcome other = run({"--import", (folder_ / "news.txt").string(), "--save", "2028年(令和10年)"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    // rfind with position 0 checks that the warning is what standard error starts with.
    EXPECT_EQ(other.err.rfind("注意: この発表は2027年用です（作成中の当選番号は2028年用）。\n", 0), 0u) << other.err;
    // The set keeps the text's own 2027 though saved under a 2028 name.
    EXPECT_NE(other.out.find("date=2027年7月20日\n"), std::string::npos) << other.out;
}

TEST_F(CheckCommand, ImportSaveWritesTheSetWhereTheEditorSaves)
{
    writeAll(folder_ / "news.txt", kAnnouncement);
    const std::string name = "2027年(令和9年)";
    const Outcome saved = run({"--import", (folder_ / "news.txt").string(), "--save", name});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // u8() so the Japanese name gives the same file on Windows as the one the command created.
    const fs::path file = folder_ / u8(name + ".dat");
    // After the set the saved file's path is printed, in the form shown() gives.
    EXPECT_EQ(saved.out, std::string(kAnnouncedSet) + shown(file) + "\n");
    EXPECT_EQ(readAll(file), cp932(kAnnouncedSet));
    // The saved name works with --set at once: 045678 ends in 45678, and 071632 matches no number
    // of this set.
    EXPECT_EQ(run({"--set", name, "045678", "071632"}).out,
              "045678\t4\t0\t特別賞に当選\n071632\t0\t0\tはずれ\n");

    // An existing set is never replaced.
    writeAll(folder_ / "other.txt", "1等 111111\n");
    const Outcome again = run({"--import", (folder_ / "other.txt").string(), "--save", name});
    // The second save fails with exit 1, and the first file keeps its bytes.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("すでにあります"), std::string::npos) << again.err;
    EXPECT_EQ(readAll(file), cp932(kAnnouncedSet));

    // A name in other letter case would be looked up as the existing set.
    writeAll(folder_ / "test.dat", "[1]\r\n1=455756\r\n");
    for (const char* other : {"TEST", "Test"}) {
        const Outcome clash = run({"--import", (folder_ / "other.txt").string(), "--save", other});
        EXPECT_EQ(clash.exitCode, 1) << other;
        EXPECT_NE(clash.err.find("大文字・小文字だけが違います"), std::string::npos) << clash.err;
        // By the names listed: on a file system that ignores case the old
        // file would pass for a new one.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            EXPECT_NE(entry.path().filename().string(), std::string(other) + ".dat") << other;
    }
    // The lower-case name still finds test.dat, which the refused saves left unchanged.
    EXPECT_EQ(run({"--set", "test", "455756"}).out, "455756\t1\t0\t1等に当選\n");
}

#ifndef _WIN32  // XDG folders and a user who cannot write the program folder
// Without the marker nothing is written beside the program, also where the
// user could (root in a system folder).
TEST_F(CheckCommand, ImportSaveGoesToTheUsersFolderWithoutThePortableMarker)
{
    fs::remove(folder_ / "portable");
    writeAll(folder_ / "news.txt", kAnnouncement);
    // Readable by others, so the dropped user can import it.
    fs::permissions(folder_ / "news.txt", fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
    fs::permissions(exe_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Mixed case, so the SHIPPED save below clashes with it only through letter case.
    writeAll(folder_ / "Shipped.dat", "[1]\r\n1=111111\r\n");
    const std::vector<std::string> before = entries(folder_);
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only program folder" : "writable program folder");
        // Outside folder_, so the listing compared below stays unchanged and a locked program
        // folder does not stop their creation.
        const fs::path home = folder_.string() + (readOnly ? "-home-locked" : "-home-open");
        fs::remove_all(home);
        fs::create_directories(home);
        fs::permissions(home, fs::perms::all);
        const RunAs user{
            {{"XDG_CONFIG_HOME", (home / "config").string()}, {"XDG_DATA_HOME", (home / "data").string()}}, readOnly};
        Outcome outcome;
        Outcome shadowing;
        {
            // optional so the lock is taken only in the read-only pass and is released at the
            // block's end, before the checks and the next pass.
            std::optional<ReadOnlyForNonRoot> locked;
            if (readOnly)
                locked.emplace(folder_);
            outcome = run({"--import", (folder_ / "news.txt").string(), "--save", "next"}, user);
            // The shipped sets count as well, in any letter case.
            shadowing = run({"--import", (folder_ / "news.txt").string(), "--save", "SHIPPED"}, user);
        }
        EXPECT_EQ(shadowing.exitCode, 1);
        EXPECT_NE(shadowing.err.find("大文字・小文字だけが違います"), std::string::npos) << shadowing.err;
        // The refused name leaves no file in the user's set folder either.
        EXPECT_FALSE(fs::exists(home / "data/nuvelka/sets/SHIPPED.dat"));
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        const fs::path file = home / "data/nuvelka/sets/next.dat";
        // The set goes under XDG_DATA_HOME; off Windows file.string() is the form the command
        // prints.
        EXPECT_EQ(outcome.out, std::string(kAnnouncedSet) + file.string() + "\n");
        EXPECT_EQ(readAll(file), cp932(kAnnouncedSet));
        // Neither pass wrote beside the program, writable or not.
        EXPECT_EQ(entries(folder_), before);
        fs::remove_all(home);
    }
}
#endif

// The official page as a browser saves it: every digit in an element of its own.
constexpr const char* kOfficialPage =
    "<html lang=\"ja\">\n<head><meta charset=\"%s\"><title>令和9年用 当せん番号</title></head>\n<body>\n"
    "<table>\n<tr><th>等級</th><th>賞品名</th><th>当せん割合（当せん本数）</th><th>当せん番号</th></tr>\n"
    "<tr><th>1等</th><td>現金30万円</td><td>（750本）</td><td><p>6けた</p>\n"
    "  <span>1</span>\n  <span>2</span>\n  <span>3</span>\n  <span>4</span>\n  <span>5</span>\n  <span>6</span>\n"
    "</td></tr>\n"
    "<tr><th>2等</th><td>ふるさと小包など</td><td>（75,000本）</td><td><p>下4けた</p>"
    "<span>7</span> <span>8</span> <span>9</span> <span>0</span></td></tr>\n"
    "<tr><th>3等</th><td>切手シート</td><td>（2,250,000本）</td><td><p>下2けた</p>"
    "<span><span>1</span><span>2</span></span><span><span>3</span><span>4</span></span>"
    "<span><span>5</span><span>6</span></span></td></tr>\n"
    "</table>\n<table><tr><th>お年玉賞品の引換期間</th><td>2027年1月18日（月）から同年7月20日（火）まで</td></tr>\n"
    "<tr><th>発行枚数</th><td>700,000,000枚</td></tr></table>\n</body>\n</html>\n";

// Grade 3's three numbers come from nested spans, each inner span one digit and each outer span
// one number.
constexpr const char* kPageSet =
    "[1]\n1=123456\nText=現金30万円\n"
    "[2]\n1=7890\nText=ふるさと小包など\n"
    "[3]\n1=12\n2=34\n3=56\nText=切手シート\n"
    "[info]\ndate=2027年7月20日\n";

// Fills in the meta charset; an empty argument leaves charset="", a page that names none.
std::string officialPage(const char* charset)
{
    std::string page(kOfficialPage);
    page.replace(page.find("%s"), 2, charset);
    return page;
}

TEST_F(CheckCommand, ImportReadsASavedWebPageByItsStart)
{
    const struct {
        const char* file;
        std::string bytes;
    } pages[] = {
        {"page.html", "<!DOCTYPE html>\n" + officialPage("UTF-8")},
        // HTML by its start, whatever the name says.
        {"page.txt", "\xEF\xBB\xBF \r\n" + officialPage("utf-8")},
        {"page-sjis.htm", cp932("<!doctype html>\n" + officialPage("Shift_JIS"))},
        // No charset named, and not UTF-8: Shift_JIS.
        {"page-unnamed", cp932(officialPage(""))},
    };
    for (const auto& page : pages) {
        writeAll(folder_ / page.file, page.bytes);
        const Outcome outcome = run({"--import", (folder_ / page.file).string()});
        EXPECT_EQ(outcome.exitCode, 0) << page.file << ": " << outcome.err;
        EXPECT_EQ(outcome.out, kPageSet) << page.file;
        // No warnings: this page's date has a year and every number is read.
        EXPECT_EQ(outcome.err, "") << page.file;
    }
}

TEST_F(CheckCommand, ImportErrors)
{
    writeAll(folder_ / "plain.txt", "今年も年賀状をありがとう。123456\n");
    writeAll(folder_ / "news.txt", kAnnouncement);
    // UTF-16 as Windows' Notepad saves it (little-endian with a byte order
    // mark), and big-endian without one.
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian;
    // Bytes from 0x80 up are skipped, so each file holds only the ASCII characters of the line.
    for (const char c : std::string("1等 123456\n")) {
        if (static_cast<unsigned char>(c) >= 0x80)
            continue;  // the ASCII part is enough to show the encoding
        // Each ASCII byte with a zero after it, little-endian, or before it, big-endian.
        littleEndian += std::string{c, '\0'};
        bigEndian += std::string{'\0', c};
    }
    writeAll(folder_ / "utf16le.txt", littleEndian);
    writeAll(folder_ / "utf16be.txt", bigEndian);
    const std::string plain = (folder_ / "plain.txt").string();
    const std::string news = (folder_ / "news.txt").string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* inError;
    } rows[] = {
        {{"--import", plain}, 1, "等級（1等など）が見つかりません"},
        {{"--import", plain, "--save", "x"}, 1, "等級（1等など）が見つかりません"},
        {{"--import", (folder_ / "gone.txt").string()}, 1, "は開けません"},
        {{"--import", (folder_ / "utf16le.txt").string()}, 1, "utf16le.txt\" の文字コードを読み取れません"},
        {{"--import", (folder_ / "utf16be.txt").string()}, 1, "utf16be.txt\" の文字コードを読み取れません"},
        {{"--import"}, 2, "--import FILE [--save NAME]"},
        {{"--save", "x"}, 2, "--import FILE [--save NAME]"},
        {{"--import", news, "--list", news}, 2, "--import FILE [--save NAME]"},
        {{"--import", news, "123456"}, 2, "--import FILE [--save NAME]"},
        {{"--import", news, "--save", "a/x"}, 2, "「/」"},
        {{"--import", news, "--save", ".x"}, 2, "「.」"},
    };
    // Exit 1 is a failure with the input, 2 a misuse of the command line; a failing run prints
    // nothing to standard output.
    for (const auto& row : rows) {
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << testing::PrintToString(row.arguments);
        EXPECT_TRUE(row.exitCode == 0 || outcome.out.empty()) << outcome.out;
        EXPECT_NE(outcome.err.find(row.inError), std::string::npos) << outcome.err;
    }
    // Neither failed save under the name x left x.dat behind.
    EXPECT_FALSE(fs::exists(folder_ / "x.dat"));
}

// A set without any grade would call every postcard a loss: an error instead.
TEST_F(CheckCommand, SetWithoutAnyGradeIsAnError)
{
    struct Row {
        const char* name;
        std::string setBytes;  // written as "folder/bad.dat"; nothing when empty name
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::string badSet = (folder_ / "bad.dat").string();
    const std::string results = (folder_ / "results.txt").string();
    writeAll(folder_ / "list.csv", cp932("山田,123456\n"));
    // Each row first rewrites bad.dat; as the only set in the folder it is also the default.
    const std::vector<Row> rows = {
        {"empty_file", "", {"--set", badSet, "123456"}, "bad.dat"},
        {"name_list_by_mistake", cp932("山田,123456\n佐藤,654321\n"), {"--set", badSet, "123456"}, "bad.dat"},
        {"binary_behind_a_nul", std::string("\0[1]\r\n1=123456\r\n", 17), {"--set", badSet, "123456"}, "bad.dat"},
        {"only_the_date", cp932("[info]\ndate=2026年7月21日\n"), {"--set", "bad", "123456"}, "\"bad\""},
        {"default_set_without_grades", "", {"123456"}, "\"bad\""},
        {"list_and_output", "", {"--set", "bad", "--list", (folder_ / "list.csv").string(), "--output", results},
         "\"bad\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeAll(badSet, row.setBytes);
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, "");
        // Named by path the error shows the file name; named by name, the name in quotes.
        EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
        // Even with --output given, no results file is made.
        EXPECT_FALSE(fs::exists(results));
    }

    fs::remove(badSet);
    // With no .dat file left, a card number alone fails, and the error mentions .dat.
    const Outcome noSet = run({"123456"});
    EXPECT_EQ(noSet.exitCode, 1) << "no set beside the program";
    EXPECT_EQ(noSet.out, "");
    EXPECT_NE(noSet.err.find(".dat"), std::string::npos) << noSet.err;
}

#ifndef _WIN32  // symbolic and hard links
// The results file must never replace the list it was made from.
TEST_F(CheckCommand, OutputThatIsTheListItselfIsRefusedBeforeAnythingIsWritten)
{
    writeSet("draw", kSixGrades);
    const fs::path list = folder_ / "list.csv";
    const std::string listBytes = cp932("山田,123456\n");
    writeAll(list, listBytes);
    fs::create_directories(folder_ / "sub");
    fs::create_symlink(list, folder_ / "symlink.txt");
    fs::create_hard_link(list, folder_ / "hardlink.txt");
    // Same bytes but another file, so writing the results over it is allowed.
    fs::copy_file(list, folder_ / "copy.csv");

    struct Row {
        const char* name;
        std::string output;
        int exitCode;
    };
    // Another spelling, a symbolic link and a hard link all lead to the list's own file and are
    // refused with exit 2.
    const std::vector<Row> rows = {
        {"same_path", list.string(), 2},
        {"other_spelling", (folder_ / "sub" / ".." / "list.csv").string(), 2},
        {"symbolic_link", (folder_ / "symlink.txt").string(), 2},
        {"hard_link", (folder_ / "hardlink.txt").string(), 2},
        {"a_copy_is_another_file", (folder_ / "copy.csv").string(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run({"--list", list.string(), "--output", row.output});
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
        // The list keeps its bytes in every case.
        EXPECT_EQ(readAll(list), listBytes);
        if (row.exitCode == 2) {
            EXPECT_EQ(outcome.out, "") << "refused before the results are printed";
            EXPECT_NE(outcome.err.find(row.output), std::string::npos) << outcome.err;
        }
    }
    // The results replaced the copy's bytes.
    EXPECT_NE(readAll(folder_ / "copy.csv"), listBytes) << "the copy took the results";
}
#endif

TEST_F(CheckCommand, ErrorsAndUsage)
{
    writeSet("draw", kSixGrades);
    const std::string missingList = (folder_ / "gone.csv").string();
    const Outcome cannotOpen = run({"--list", missingList});
    EXPECT_EQ(cannotOpen.exitCode, 1);
#ifdef _WIN32
    const std::string reason = nuvelka::systemErrorText(ERROR_FILE_NOT_FOUND);
#else
    const std::string reason = std::strerror(ENOENT);
#endif
    // The expected text holds the system's own message for a missing file, so it follows the
    // platform.
    EXPECT_EQ(cannotOpen.err, "ファイル \"" + missingList + "\". " + reason + " は開けません.\n");

    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Rows with exit 2 print the usage to standard error; --help prints it to standard output and
    // exits 0, even after other options.
    const std::vector<Row> rows = {
        {{}, 2},
        {{"--bogus", "12"}, 2},
        {{"-set", "draw", "12"}, 2},  // a mistyped option is no card
        {{"--list"}, 2},
        {{"--list", "a.csv", "12"}, 2},
        {{"--output", "r.txt", "12"}, 2},
        {{"--help"}, 0},
        {{"--set", "draw", "--help"}, 0},
    };
    for (const Row& row : rows) {
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << testing::PrintToString(row.arguments);
        const std::string& usage = row.exitCode == 0 ? outcome.out : outcome.err;
        EXPECT_NE(usage.find("nuvelka-check [--set SET] --list FILE"), std::string::npos)
            << testing::PrintToString(row.arguments);
    }

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // NUVELKA_VERSION is joined to the literal at compile time, so it must itself be a string
    // literal.
    EXPECT_EQ(version.out, "nuvelka-check " NUVELKA_VERSION "\n");
    EXPECT_TRUE(version.err.empty());

#ifndef _WIN32
    // Verdicts that never reached the script are a failure, not a success.
    RunAs full;
    // /dev/full fails every write with ENOSPC.
    full.fullStandardOutput = true;
    // --help too writes only to standard output, so it must fail the same way.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--set", "draw", "123456"},
                                                      std::vector<std::string>{"--help"}}) {
        const Outcome outcome = run(arguments, full);
        EXPECT_EQ(outcome.exitCode, 1) << testing::PrintToString(arguments);
        EXPECT_EQ(outcome.err, "標準出力に書き込めません.\n") << testing::PrintToString(arguments);
    }
#endif
}

}  // namespace
