// Runs the real nuvelka-check executable, copied into a temporary program
// folder so that each test controls the sets and setting.ini beside it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_encoding.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("nuvelka-check-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        exe_ = folder_ / "nuvelka-check";
        fs::copy_file(NUVELKA_CHECK_EXE, exe_);
        fs::permissions(exe_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void writeSet(const std::string& name, const std::string& utf8Body)
    {
        writeAll(folder_ / (name + ".dat"), cp932(utf8Body));
    }

    Outcome run(const std::vector<std::string>& arguments) const
    {
        const fs::path outPath = folder_ / "stdout.txt";
        const fs::path errPath = folder_ / "stderr.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            ::chdir("/");  // the program folder must not depend on the working folder
            std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(exe_.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = readAll(outPath);
        outcome.err = readAll(errPath);
        fs::remove(outPath);
        fs::remove(errPath);
        return outcome;
    }

    fs::path folder_;
    fs::path exe_;
};

constexpr const char* kSixGrades =
    "[1]\n1=123456\n[2]\n1=7890\n[3]\n1=56\n2=12\n[4]\n1=333\n[5]\n1=4444\n[6]\n1=555555\n";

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

TEST_F(CheckCommand, DefaultSetFollowsSettingIniThenTheFirstListedAndNeverWritesIt)
{
    writeSet("alpha", "[1]\n1=111111\n");
    writeSet("beta", "[1]\n1=222222\n");
    EXPECT_EQ(run({"222222"}).out, "222222\t0\t0\tはずれ\n") << "first listed set is alpha";
    EXPECT_FALSE(fs::exists(folder_ / "setting.ini"));

    const std::string settings = cp932("[Files]\nTousen=BETA\n");
    writeAll(folder_ / "setting.ini", settings);
    EXPECT_EQ(run({"222222"}).out, "222222\t1\t0\t1等に当選\n");
    EXPECT_EQ(readAll(folder_ / "setting.ini"), settings);
}

TEST_F(CheckCommand, ExplicitSetByNameOrPath)
{
    writeSet("alpha", "[1]\n1=111111\n");
    fs::create_directories(folder_ / "elsewhere");
    writeAll(folder_ / "elsewhere" / "Other.DAT", cp932("[1]\n1=999999\n"));

    EXPECT_EQ(run({"--set", "alpha", "111111"}).out, "111111\t1\t0\t1等に当選\n");
    const std::string path = (folder_ / "elsewhere" / "Other.DAT").string();
    EXPECT_EQ(run({"--set", path, "999999"}).out, "999999\t1\t0\t1等に当選\n");

    const Outcome missing = run({"--set", "no-such-set", "111111"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("no-such-set"), std::string::npos);
}

// A set file named on Japanese Windows (CP932 bytes): remembered in
// setting.ini or named on the command line by its shown name.
TEST_F(CheckCommand, SetNamedInCp932IsFoundByItsShownName)
{
    writeSet("alpha", "[1]\n1=111111\n");
    writeAll(folder_ / "2027\x94\x4E.dat", "[1]\r\n1=123456\r\n[3]\r\n1=56\r\n");
    EXPECT_EQ(run({"--set", "2027年", "56"}).out, "56\t1\t1\t1等の可能性あり\n");
    writeAll(folder_ / "setting.ini", cp932("[Files]\nTousen=2027年\n"));
    EXPECT_EQ(run({"56"}).out, "56\t1\t1\t1等の可能性あり\n");
}

TEST_F(CheckCommand, ListPrintsTheResultsTextAndWritesTheResultsFile)
{
    writeSet("draw", kSixGrades);
    writeAll(folder_ / "list.csv", cp932("山田,003412\n佐藤,123456\n鈴木,000000\n,\n"));
    const std::string resultsPath = (folder_ / "results.txt").string();

    const Outcome outcome = run({"--list", (folder_ / "list.csv").string(), "--output", resultsPath});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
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
    EXPECT_EQ(readAll(resultsPath), cp932(expected));
}

TEST_F(CheckCommand, ErrorsAndUsage)
{
    const std::string missingList = (folder_ / "gone.csv").string();
    const Outcome cannotOpen = run({"--list", missingList});
    EXPECT_EQ(cannotOpen.exitCode, 1);
    EXPECT_EQ(cannotOpen.err, "ファイル \"" + missingList + "\". " + std::strerror(ENOENT) + " は開けません.\n");

    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const std::vector<Row> rows = {
        {{}, 2},
        {{"--bogus", "12"}, 2},
        {{"--list"}, 2},
        {{"--list", "a.csv", "12"}, 2},
        {{"--output", "r.txt", "12"}, 2},
        {{"--help"}, 0},
    };
    for (const Row& row : rows) {
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << testing::PrintToString(row.arguments);
        const std::string& usage = row.exitCode == 0 ? outcome.out : outcome.err;
        EXPECT_NE(usage.find("nuvelka-check [--set SET] --list FILE"), std::string::npos)
            << testing::PrintToString(row.arguments);
    }
}

}  // namespace
