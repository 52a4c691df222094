// The outside world refuses: a read-only program folder at close, a name list
// that vanished after it was chosen, saves into folders and files that cannot
// be written or onto a full file system, and set and list files of absurd
// shape and size. The user must be told in the program's words, the windows
// must stay usable, and no file may be damaged.
//
// Tests run as root in CI, where permission bits stop nobody. They are made to
// count by dropping the two capabilities that bypass them, on this thread, for
// the length of a test; where that is not enough, an immutable flag or a
// read-only mount takes their place, and a case that cannot be produced here
// is skipped with the reason. Mounts are made only in a mount namespace of the
// test process's own, so that none outlives it.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app_windows.h"
#include "fake_services.h"
#include "honour_mode_bits.h"
#include "modal_helper.h"
#include "qstring_printer.h"

// File contents print as one escaped string, cut after 160 bytes.
QT_BEGIN_NAMESPACE
static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes.first(std::min<qsizetype>(bytes.size(), 160))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\')
            *os << c;
        else
            *os << "\\x" << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 0xF];
    }
    *os << '"' << (bytes.size() > 160 ? "..." : "") << " (" << bytes.size() << " bytes)";
}
QT_END_NAMESPACE

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::FakeMessageBoxes;
using nuvelka::test::HonourModeBits;
using nuvelka::test::ModalAnswerer;
using nuvelka::test::TestEnvironment;
using nuvelka::test::fileBytes;
using nuvelka::test::folderEntries;
using nuvelka::test::toCp932;

const QString kBatchReady = QStringLiteral("確認をする場合は、[まとめて確認]を押してください。");
const QString kSet = QStringLiteral("[1]\n1=123456\n[2]\n1=7890\n[3]\n1=56\n2=12\n[info]\ndate=2025年7月22日\n");
const QString kList = QStringLiteral("山田,123456\n佐藤,000012\n鈴木,999999\n");

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string errnoText(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

// The boxes shown so far, kind and text, in a form that prints readably.
QStringList shownBoxes(const FakeMessageBoxes& boxes)
{
    QStringList result;
    for (const FakeMessageBoxes::Shown& box : boxes.shown) {
        const bool general = box.kind == FakeMessageBoxes::Shown::Kind::ApplicationError;
        result << (general ? QStringLiteral("application error: ") : QStringLiteral("other box: ")) + box.text;
    }
    return result;
}

QStringList applicationError(const QString& text)
{
    return {QStringLiteral("application error: ") + text};
}

// Types into whatever has the focus, one character at a time.
void type(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// ---- Ways to make the file system refuse ------------------------------------

// A mount namespace of this process's own (the calling thread's, which runs
// the windows and the tests): whatever is mounted in it vanishes with the
// process, even when a test crashes. Empty when available, else why not.
const std::string& privateMountsUnavailable()
{
    static const std::string why = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0)
            return errnoText("unshare(CLONE_NEWNS)");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errnoText("making / private");
        return {};
    }();
    return why;
}

// An immutable file that outlives a crashed test can be deleted by nobody
// until the flag is cleared by hand: a crash clears the flags first, then dies
// as it would have.
constexpr int kMaxImmutable = 4;
std::atomic<int> immutableFds[kMaxImmutable] = {-1, -1, -1, -1};
struct sigaction previousActions[NSIG];

void clearImmutableFlags()
{
    for (std::atomic<int>& slot : immutableFds) {
        const int fd = slot.exchange(-1);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
    }
}

void onCrash(int signal)
{
    clearImmutableFlags();
    sigaction(signal, &previousActions[signal], nullptr);
    raise(signal);
}

void watchImmutable(int fd)
{
    static const bool installed = [] {
        for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT}) {
            struct sigaction action {};
            action.sa_handler = onCrash;
            sigaction(signal, &action, &previousActions[signal]);
        }
        return true;
    }();
    (void)installed;
    for (std::atomic<int>& slot : immutableFds) {
        int expected = -1;
        if (slot.compare_exchange_strong(expected, fd))
            return;
    }
}

void unwatchImmutable(int fd)
{
    for (std::atomic<int>& slot : immutableFds) {
        int expected = fd;
        slot.compare_exchange_strong(expected, -1);
    }
}

enum class LockKind { ModeBits, Immutable, ReadOnlyMount };

const char* lockName(LockKind kind)
{
    switch (kind) {
    case LockKind::ModeBits: return "mode bits";
    case LockKind::Immutable: return "immutable flag";
    case LockKind::ReadOnlyMount: return "read-only mount";
    }
    return "";
}

// Makes a file or folder refuse writes (or, for ModeBits with readable false,
// reads too) and undoes it on destruction. `refusal` is the errno that a write
// then meets; `unavailable` says why this system cannot do it.
class Lock {
public:
    Lock(LockKind kind, const QString& path, bool readable = true)
        : kind_(kind)
        , path_(QFile::encodeName(path).toStdString())
    {
        switch (kind) {
        case LockKind::ModeBits: lockModeBits(readable); break;
        case LockKind::Immutable: lockImmutable(); break;
        case LockKind::ReadOnlyMount: lockMount(); break;
        }
    }
    ~Lock() { release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool active() const { return unavailable.empty(); }

    void release()
    {
        if (!locked_)
            return;
        locked_ = false;
        switch (kind_) {
        case LockKind::ModeBits:
            chmod(path_.c_str(), savedMode_);
            honour_.reset();
            break;
        case LockKind::Immutable:
            unwatchImmutable(fd_);
            flags_ &= ~FS_IMMUTABLE_FL;
            ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
            close(fd_);
            break;
        case LockKind::ReadOnlyMount:
            umount2(path_.c_str(), MNT_DETACH);
            break;
        }
    }

    int refusal = 0;
    std::string unavailable;

private:
    void lockModeBits(bool readable)
    {
        struct stat st {};
        if (stat(path_.c_str(), &st) != 0) {
            unavailable = errnoText("stat");
            return;
        }
        savedMode_ = st.st_mode & 07777;
        honour_ = std::make_unique<HonourModeBits>();
        chmod(path_.c_str(), readable ? savedMode_ & ~0222 : 0);
        locked_ = true;
        // Checked with the effective ids and capabilities, as the program's own calls are.
        const int probe = readable ? W_OK : R_OK;
        if (faccessat(AT_FDCWD, path_.c_str(), probe, AT_EACCESS) == 0) {
            release();
            unavailable = "mode bits do not stop this user";
            return;
        }
        refusal = EACCES;
    }

    void lockImmutable()
    {
        fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) {
            unavailable = errnoText("reading the file flags");
        } else {
            flags_ |= FS_IMMUTABLE_FL;
            watchImmutable(fd_);
            if (ioctl(fd_, FS_IOC_SETFLAGS, &flags_) == 0) {
                locked_ = true;
                refusal = EPERM;
                return;
            }
            unavailable = errnoText("setting the immutable flag");
            unwatchImmutable(fd_);
        }
        if (fd_ >= 0)
            close(fd_);
    }

    void lockMount()
    {
        if (!privateMountsUnavailable().empty()) {
            unavailable = privateMountsUnavailable();
            return;
        }
        if (mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            unavailable = errnoText("bind mount");
            return;
        }
        locked_ = true;
        if (mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            unavailable = errnoText("remounting read-only");
            release();
            return;
        }
        refusal = EROFS;
    }

    LockKind kind_;
    std::string path_;
    bool locked_ = false;
    mode_t savedMode_ = 0;
    std::unique_ptr<HonourModeBits> honour_;
    int fd_ = -1;
    int flags_ = 0;
};

// A 64 KiB tmpfs on a folder, filled up to the last byte by a ballast file.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString& folder)
        : path_(QFile::encodeName(folder).toStdString())
    {
        if (!privateMountsUnavailable().empty()) {
            unavailable = privateMountsUnavailable();
            return;
        }
        if (mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            unavailable = errnoText("mounting a tmpfs");
            return;
        }
        mounted_ = true;
    }
    ~FullFileSystem()
    {
        if (mounted_)
            umount2(path_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool active() const { return unavailable.empty(); }

    // Writes the ballast until the file system says it is full.
    bool fill()
    {
        const std::string ballast = path_ + "/ballast";
        const int fd = open(ballast.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::string block(512, 'b');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }
    void drain() { unlink((path_ + "/ballast").c_str()); }

    std::string unavailable;

private:
    std::string path_;
    bool mounted_ = false;
};

// ---- setting.ini cannot be written at close -----------------------------------

struct CloseCase {
    const char* name;
    LockKind kind;
    bool lockTheFile;  // setting.ini itself, else the program folder
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class SettingsWriteRefused : public ::testing::TestWithParam<CloseCase> {};

// The close step fails and says so, naming the file; the window closes all
// the same (it must never trap the user), and setting.ini keeps every byte.
TEST_P(SettingsWriteRefused, ReportsClosesAndKeepsTheFile)
{
    const CloseCase& c = GetParam();
    TestEnvironment env;
    env.writeFile(QStringLiteral("当選.dat"), toCp932(kSet));
    env.writeFile(QStringLiteral("list.csv"), toCp932(kList));
    const QByteArray settings =
        toCp932(QStringLiteral("; 自分のメモ\n[Files]\nTousen=当選\nList=%1\n[Window]\nLeft=40\nTop=50\n")
                    .arg(env.path(QStringLiteral("list.csv"))));
    env.writeFile(QStringLiteral("setting.ini"), settings);
    const QString settingsPath = env.path(QStringLiteral("setting.ini"));

    AppWindows app(env.services());
    TForm1& form = *app.form1;
    app.showMain();
    form.MSound->trigger();  // sound off: a write would change the file
    const QStringList entriesBefore = folderEntries(env.programFolder());

    Lock lock(c.kind, c.lockTheFile ? settingsPath : env.programFolder());
    if (!lock.active())
        GTEST_SKIP() << lockName(c.kind) << ": " << lock.unavailable;

    form.N2->trigger();

    EXPECT_EQ(shownBoxes(env.boxes), applicationError(settingsPath + QStringLiteral(" に書き込めません")));
    EXPECT_FALSE(form.isVisible());
    lock.release();
    EXPECT_EQ(fileBytes(settingsPath), settings);
    EXPECT_EQ(folderEntries(env.programFolder()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, SettingsWriteRefused,
    ::testing::Values(CloseCase{"folder_read_only_mount", LockKind::ReadOnlyMount, false},
                      CloseCase{"file_mode_bits", LockKind::ModeBits, true},
                      CloseCase{"file_immutable", LockKind::Immutable, true}),
    [](const auto& info) { return std::string(info.param.name); });

class SettingsWrittenInPlace : public ::testing::TestWithParam<LockKind> {};

// A program folder the user may not write, with a setting.ini the user may:
// no temporary file can be made beside it, so the close rewrites it in place,
// keeping the user's own lines, and the window closes.
TEST_P(SettingsWrittenInPlace, WhenOnlyTheFolderIsLocked)
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("当選.dat"), toCp932(kSet));
    env.writeFile(QStringLiteral("setting.ini"), toCp932(QStringLiteral("; 自分のメモ\n[Files]\nTousen=当選\n")));
    const QString settingsPath = env.path(QStringLiteral("setting.ini"));
    AppWindows app(env.services());
    TForm1& form = *app.form1;
    app.showMain();
    form.MSound->trigger();
    const QStringList entriesBefore = folderEntries(env.programFolder());

    Lock lock(GetParam(), env.programFolder());
    if (!lock.active())
        GTEST_SKIP() << lockName(GetParam()) << ": " << lock.unavailable;
    form.N2->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(env.boxes.shown.empty());
    EXPECT_EQ(folderEntries(env.programFolder()), entriesBefore);
    lock.release();
    const QByteArray written = fileBytes(settingsPath);
    EXPECT_TRUE(written.startsWith(toCp932(QStringLiteral("; 自分のメモ\r\n[Files]\r\nTousen=当選\r\n"))));
    EXPECT_TRUE(written.contains("Sound=0"));
}

INSTANTIATE_TEST_SUITE_P(Locks, SettingsWrittenInPlace, ::testing::Values(LockKind::ModeBits, LockKind::Immutable),
                         [](const auto& info) {
                             return std::string(info.param == LockKind::ModeBits ? "folder_mode_bits"
                                                                                   : "folder_immutable");
                         });

// ---- The chosen name list is gone when the run starts ---------------------------

struct VanishCase {
    const char* name;
    // Breaks the list file; returns an empty text, or why it cannot here.
    std::function<std::string(const QString& path, std::optional<Lock>& lock)> breakList;
    int error;
};

void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class ListGoneBeforeRun : public ::testing::TestWithParam<VanishCase> {};

TEST_P(ListGoneBeforeRun, ShowsTheOpenErrorAndRunsNothing)
{
    const VanishCase& c = GetParam();
    TestEnvironment env;
    env.writeFile(QStringLiteral("当選.dat"), toCp932(kSet));
    env.writeFile(QStringLiteral("list.csv"), toCp932(kList));
    const QString listPath = env.path(QStringLiteral("list.csv"));
    AppWindows app(env.services());
    TForm1& form = *app.form1;
    TForm5& results = *app.form5;
    app.showMain();
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    env.dialogs.answers.push_back(listPath);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(form.ListFile, listPath);

    // A first run fills the results window and ListData, which must survive.
    {
        ModalAnswerer closeResults([](QWidget* modal) { nuvelka::test::closeModal(modal); });
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        ASSERT_EQ(closeResults.answered(), 1);
    }
    ASSERT_TRUE(nuvelka::test::activate(&form));
    auto shownResults = [&] {
        QStringList texts;
        for (QLabel* label : {results.Label1, results.Label2, results.Label3, results.Label4, results.Label5,
                              results.Label6, results.Label7, results.Label8, results.Label9})
            texts << label->text();
        for (int i = 0; i < results.ListBox1->count(); ++i)
            texts << results.ListBox1->item(i)->text();
        return texts;
    };
    auto listData = [&] {
        QStringList texts;
        for (const auto& entry : form.ListData.entries)
            texts << QString::fromStdString(entry.text);
        return texts;
    };
    const QStringList resultsBefore = shownResults();
    const QStringList listDataBefore = listData();
    ASSERT_EQ(listDataBefore.size(), 3);

    std::optional<Lock> lock;
    const std::string unavailable = c.breakList(listPath, lock);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    const QStringList entriesBefore = folderEntries(env.programFolder());

    nuvelka::test::NoModalGuard noResultsWindow;
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    EXPECT_EQ(shownBoxes(env.boxes),
              applicationError(QStringLiteral("ファイル \"%1\". %2 は開けません").arg(listPath, reason(c.error))));
    EXPECT_TRUE(form.PageControl1->isEnabled());
    EXPECT_EQ(form.Label6->text(), kBatchReady);
    EXPECT_EQ(form.Edit1->text(), listPath);
    EXPECT_EQ(form.ListFile, listPath);
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_EQ(shownResults(), resultsBefore);
    EXPECT_EQ(listData(), listDataBefore);
    EXPECT_EQ(folderEntries(env.programFolder()), entriesBefore);
    if (lock) {
        lock->release();
        EXPECT_EQ(fileBytes(listPath), toCp932(kList)) << "the unreadable list itself is untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, ListGoneBeforeRun,
    ::testing::Values(
        VanishCase{"deleted",
                   [](const QString& path, std::optional<Lock>&) {
                       return QFile::remove(path) ? std::string() : std::string("cannot delete the list");
                   },
                   ENOENT},
        VanishCase{"unreadable",
                   [](const QString& path, std::optional<Lock>& lock) {
                       lock.emplace(LockKind::ModeBits, path, false);
                       return lock->unavailable;
                   },
                   EACCES},
        VanishCase{"replaced_by_a_folder",
                   [](const QString& path, std::optional<Lock>&) {
                       return QFile::remove(path) && QDir().mkdir(path) ? std::string()
                                                                        : std::string("cannot make the folder");
                   },
                   EISDIR}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Saving a list or the results where nothing can be written -------------------

enum class Saver { ListEditor, ResultsWindow };
enum class Refusal { ReadOnlyFolder, ReadOnlyFile, MissingFolder, FullFileSystem };

struct SaveCase {
    const char* name;
    Saver saver;
    Refusal refusal;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// One of the two windows that write files, with something unsaved in it.
class SavingWindow {
public:
    SavingWindow(Saver saver, TestEnvironment& env)
        : saver_(saver)
        , env_(env)
    {
        if (saver == Saver::ListEditor) {
            app_ = std::make_unique<AppWindows>(env.services());
            TForm3& editor = *app_->form3;
            editor.NewListMode = true;
            editor.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
            EXPECT_TRUE(nuvelka::test::activate(&editor));
            type(QStringLiteral("山田"));
        } else {
            results_ = std::make_unique<TForm5>(env.services());
            TForm5& form = *results_;
            form.setContent({{"1等：  0枚", "2等：  1枚", "3等：  0枚", "", "", ""},
                             "当選：  1枚",
                             "はずれ：  2枚",
                             "合計：  3枚",
                             {"山田さんのはがきで2等に当選！"}});
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
    }
    ~SavingWindow()
    {
        if (app_)
            app_->form3->hide();
    }

    QString fileName() const { return saver_ == Saver::ListEditor ? QStringLiteral("old.csv") : QStringLiteral("old.txt"); }

    // Saves to `path`, answering the save dialog with it.
    void save(const QString& path)
    {
        env_.dialogs.answers.push_back(path);
        if (app_)
            QTest::mouseClick(app_->form3->ToolButton1, Qt::LeftButton);
        else
            QTest::mouseClick(results_->BitBtn1, Qt::LeftButton);
    }

    // The window is still open with its unsaved contents, the main window untouched.
    void expectUnchanged() const
    {
        if (app_) {
            const TForm3& editor = *app_->form3;
            EXPECT_TRUE(editor.isVisible());
            EXPECT_TRUE(editor.ToolButton1->isEnabled()) << "the changes still count as unsaved";
            EXPECT_TRUE(editor.NewListMode);
            EXPECT_EQ(editor.Edit1->text(), QStringLiteral("山田"));
            EXPECT_EQ(app_->form1->ListFile, QString()) << "a list that was not written is not current";
            EXPECT_FALSE(app_->form1->Button2->isEnabled());
        } else {
            EXPECT_TRUE(results_->isVisible());
            EXPECT_EQ(results_->Label9->text(), QStringLiteral("合計：  3枚"));
            EXPECT_EQ(results_->ListBox1->count(), 1);
        }
    }

    // What a successful save of the contents above writes (CP932, CR LF).
    bool holdsContents(const QByteArray& bytes) const
    {
        if (app_)
            return bytes == toCp932(QStringLiteral("山田,\n"));
        return bytes.startsWith(toCp932(QStringLiteral("・当選はがき枚数")))
               && bytes.endsWith(toCp932(QStringLiteral("　山田さんのはがきで2等に当選！\n")));
    }

private:
    Saver saver_;
    TestEnvironment& env_;
    std::unique_ptr<AppWindows> app_;
    std::unique_ptr<TForm5> results_;
};

class SaveRefused : public ::testing::TestWithParam<SaveCase> {};

// The create error names the file and the system's reason, the old file keeps
// every byte, no temporary file is left, the window keeps its contents, and
// once the obstacle is gone the same save goes through: nothing is lost.
TEST_P(SaveRefused, ReportsAndKeepsTheOldFileAndTheContents)
{
    const SaveCase& c = GetParam();
    TestEnvironment env;
    SavingWindow window(c.saver, env);
    const QString folder = env.path(QStringLiteral("target"));
    const QByteArray oldBytes = toCp932(QStringLiteral("前の内容,000000\n"));
    QString target = folder + QLatin1Char('/') + window.fileName();
    ASSERT_TRUE(QDir().mkpath(folder));

    std::optional<Lock> lock;
    std::optional<FullFileSystem> full;
    int error = 0;
    switch (c.refusal) {
    case Refusal::ReadOnlyFolder:
    case Refusal::ReadOnlyFile: {
        // A file that exists in a read-only folder is written in place
        // (SavedInPlace below); a new one cannot be made there.
        if (c.refusal == Refusal::ReadOnlyFile)
            env.writeFile(QStringLiteral("target/") + window.fileName(), oldBytes);
        const QString locked = c.refusal == Refusal::ReadOnlyFolder ? folder : target;
        std::string why;
        for (LockKind kind : {LockKind::ModeBits, LockKind::Immutable}) {
            lock.emplace(kind, locked);
            if (lock->active())
                break;
            why += std::string(lockName(kind)) + ": " + lock->unavailable + "; ";
            lock.reset();
        }
        if (!lock)
            GTEST_SKIP() << why;
        error = lock->refusal;
        break;
    }
    case Refusal::MissingFolder:
        target = env.path(QStringLiteral("missing/")) + window.fileName();
        error = ENOENT;
        break;
    case Refusal::FullFileSystem:
        full.emplace(folder);
        if (!full->active())
            GTEST_SKIP() << "no small file system to fill: " << full->unavailable;
        env.writeFile(QStringLiteral("target/") + window.fileName(), oldBytes);
        ASSERT_TRUE(full->fill());
        error = ENOSPC;
        break;
    }
    const QStringList entriesBefore = folderEntries(folder);

    window.save(target);

    EXPECT_EQ(shownBoxes(env.boxes),
              applicationError(QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(target, reason(error))));
    if (c.refusal == Refusal::MissingFolder)
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("missing"))));
    else if (c.refusal == Refusal::ReadOnlyFolder)
        EXPECT_FALSE(QFileInfo::exists(target));
    else
        EXPECT_EQ(fileBytes(target), oldBytes);
    EXPECT_EQ(folderEntries(folder), entriesBefore);
    window.expectUnchanged();

    // The obstacle goes; the same contents are saved.
    if (lock)
        lock->release();
    if (full)
        full->drain();
    if (c.refusal == Refusal::MissingFolder) {
        ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("missing"))));
    }
    const auto boxesBefore = env.boxes.shown.size();
    window.save(target);
    EXPECT_EQ(env.boxes.shown.size(), boxesBefore);
    EXPECT_TRUE(window.holdsContents(fileBytes(target)));
}

struct InPlaceCase {
    const char* name;
    Saver saver;
    LockKind kind;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class SavedInPlace : public ::testing::TestWithParam<InPlaceCase> {};

// A file the user may write, in a folder the user may not: the save rewrites
// the file itself, as `echo new > file` would, and leaves nothing beside it.
TEST_P(SavedInPlace, OverAWritableFileInALockedFolder)
{
    const InPlaceCase& c = GetParam();
    TestEnvironment env;
    SavingWindow window(c.saver, env);
    const QString folder = env.path(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(folder));
    env.writeFile(QStringLiteral("target/") + window.fileName(), toCp932(QStringLiteral("前の内容,000000\n")));
    const QString target = folder + QLatin1Char('/') + window.fileName();
    const QStringList entriesBefore = folderEntries(folder);

    Lock lock(c.kind, folder);
    if (!lock.active())
        GTEST_SKIP() << lockName(c.kind) << ": " << lock.unavailable;
    window.save(target);
    EXPECT_TRUE(env.boxes.shown.empty());
    EXPECT_EQ(folderEntries(folder), entriesBefore);
    lock.release();
    EXPECT_TRUE(window.holdsContents(fileBytes(target)));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SavedInPlace,
    ::testing::Values(InPlaceCase{"list_mode_bits", Saver::ListEditor, LockKind::ModeBits},
                      InPlaceCase{"list_immutable", Saver::ListEditor, LockKind::Immutable},
                      InPlaceCase{"results_mode_bits", Saver::ResultsWindow, LockKind::ModeBits},
                      InPlaceCase{"results_immutable", Saver::ResultsWindow, LockKind::Immutable}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveRefused,
    ::testing::Values(SaveCase{"list_into_read_only_folder", Saver::ListEditor, Refusal::ReadOnlyFolder},
                      SaveCase{"list_over_read_only_file", Saver::ListEditor, Refusal::ReadOnlyFile},
                      SaveCase{"list_into_missing_folder", Saver::ListEditor, Refusal::MissingFolder},
                      SaveCase{"list_onto_full_file_system", Saver::ListEditor, Refusal::FullFileSystem},
                      SaveCase{"results_into_read_only_folder", Saver::ResultsWindow, Refusal::ReadOnlyFolder},
                      SaveCase{"results_over_read_only_file", Saver::ResultsWindow, Refusal::ReadOnlyFile},
                      SaveCase{"results_into_missing_folder", Saver::ResultsWindow, Refusal::MissingFolder},
                      SaveCase{"results_onto_full_file_system", Saver::ResultsWindow, Refusal::FullFileSystem}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Set files that are no sets --------------------------------------------------

// Resident memory of this process in KiB: now, or the peak since the last reset.
long memoryKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct SetCase {
    const char* name;
    std::function<void(TestEnvironment&, const QString& relative)> make;
    std::vector<std::vector<std::string>> grades;
    std::string info;
    QString verdictOf56;  // the status line after typing 56 into the lower box
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class BrokenSetFile : public ::testing::TestWithParam<SetCase> {};

// The program starts with whatever the file yields, checks a card against it,
// and the details window, which reads the file again, opens and closes. Nothing
// here needs more than a few numbers and a date in memory.
TEST_P(BrokenSetFile, StartsWithWhatCanBeReadAndDoesNotBlowUp)
{
    const SetCase& c = GetParam();
    TestEnvironment env;
    c.make(env, QStringLiteral("当選.dat"));
    env.writeFile(QStringLiteral("setting.ini"), toCp932(QStringLiteral("[Files]\nTousen=当選\n")));
    resetPeakMemory();
    const long residentBefore = memoryKiB("VmRSS:");

    AppWindows app(env.services());
    TForm1& form = *app.form1;
    app.showMain();
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("当選"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nuvelka [当選]"));
    EXPECT_EQ(form.TousenNumbers.grades, c.grades);
    EXPECT_TRUE(form.TousenInfo.toStdString() == c.info) << "TousenInfo of " << form.TousenInfo.size() << " characters";

    type(QStringLiteral("56"));
    EXPECT_EQ(form.Label6->text(), c.verdictOf56);

    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    ModalAnswerer closeDetails([&](QWidget* modal) {
        EXPECT_EQ(modal, app.form4);
        nuvelka::test::closeModal(modal);
    }, 60000);
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    EXPECT_EQ(closeDetails.answered(), 1);

    const long peakGrowthMiB = (memoryKiB("VmHWM:") - residentBefore) / 1024;
    EXPECT_LT(peakGrowthMiB, 512);
}

QByteArray randomBytes(std::size_t size)
{
    std::mt19937 random(20250101);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

constexpr std::size_t kFiftyMiB = 50u * 1024 * 1024;
const QString kPossibleFirstGrade = QStringLiteral("1等の可能性あり。残りの4桁を入力してください。");

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSetFile,
    ::testing::Values(
        // A valid grade after a megabyte of noise, NUL bytes included.
        SetCase{"binary_garbage",
                [](TestEnvironment& env, const QString& relative) {
                    env.writeFile(relative, randomBytes(1u << 20) + "\r\n[1]\r\n1=123456\r\n");
                },
                {{"123456"}}, "", kPossibleFirstGrade},
        // A read returns at most 2047 bytes of a value.
        SetCase{"fifty_megabyte_date",
                [](TestEnvironment& env, const QString& relative) {
                    env.writeFile(relative, "[1]\r\n1=123456\r\n[info]\r\ndate=" + QByteArray(kFiftyMiB, 'x') + "\r\n");
                },
                {{"123456"}}, "商品引換えは、" + std::string(2047, 'x') + " までです。", kPossibleFirstGrade},
        SetCase{"fifty_megabytes_of_short_lines",
                [](TestEnvironment& env, const QString& relative) {
                    QByteArray bytes = "[1]\r\n1=123456\r\n";
                    bytes.reserve(static_cast<qsizetype>(kFiftyMiB) + 64);
                    while (static_cast<std::size_t>(bytes.size()) < kFiftyMiB)
                        bytes += "x=1\r\n";
                    env.writeFile(relative, bytes);
                },
                {{"123456"}}, "", kPossibleFirstGrade},
        SetCase{"folder",
                [](TestEnvironment& env, const QString& relative) { ASSERT_TRUE(QDir().mkpath(env.path(relative))); },
                {}, "", QStringLiteral("残念。はずれです。")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Name lists of absurd size -----------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kOpenLimitMs = 20000;  // instrumented builds run several times slower
#else
constexpr qint64 kOpenLimitMs = 5000;
#endif

struct HugeListCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int entries;
    QString firstName, lastName;
};

void PrintTo(const HugeListCase& c, std::ostream* os) { *os << c.name; }

class HugeNameList : public ::testing::TestWithParam<HugeListCase> {};

// The list loads whole; the editor shows it through a model and a view, so
// opening it creates no widget per row and stays quick, and the last entry can
// be reached.
TEST_P(HugeNameList, LoadsAndOpensInTheEditorQuickly)
{
    const HugeListCase& c = GetParam();
    TestEnvironment env;
    env.writeFile(QStringLiteral("list.csv"), c.bytes());
    AppWindows app(env.services());
    TForm1& form = *app.form1;
    TForm3& editor = *app.form3;
    form.ListFile = env.path(QStringLiteral("list.csv"));

    ASSERT_TRUE(form.LoadList());
    EXPECT_EQ(form.ListData.entries.size(), static_cast<std::size_t>(c.entries));

    QElapsedTimer opening;
    opening.start();
    editor.NewListMode = false;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const qint64 openMs = opening.elapsed();
    ASSERT_TRUE(nuvelka::test::activate(&editor));

    auto* view = qobject_cast<QAbstractItemView*>(editor.ValueListEditor1);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->model(), nullptr);
    EXPECT_EQ(view->model()->rowCount(), c.entries);
    const auto widgets = editor.findChildren<QWidget*>().size();
    EXPECT_LT(widgets, 200) << "the editor holds " << widgets << " widgets";
    EXPECT_LT(openMs, kOpenLimitMs);
    EXPECT_TRUE(editor.Edit1->text() == c.firstName) << "name box holds " << editor.Edit1->text().size() << " characters";

    QElapsedTimer toLast;
    toLast.start();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_LT(toLast.elapsed(), kOpenLimitMs);
    EXPECT_EQ(view->currentIndex().row(), c.entries - 1);
    EXPECT_TRUE(editor.Edit1->text() == c.lastName) << "name box holds " << editor.Edit1->text().size() << " characters";
    editor.hide();
}

QByteArray millionLines()
{
    const QByteArray name = toCp932(QStringLiteral("名前"));
    QByteArray bytes;
    bytes.reserve(20'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        bytes += name + QByteArray::number(i) + ',' + QByteArray::number(100000 + i % 900000) + "\r\n";
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HugeNameList,
    ::testing::Values(HugeListCase{"million_lines", millionLines, 1'000'000, QStringLiteral("名前0"),
                                   QStringLiteral("名前999999")},
                      HugeListCase{"ten_megabyte_line",
                                   [] { return QByteArray(10 << 20, 'x') + ",123456\r\n山田,111111\r\n"; }, 2,
                                   QString(10 << 20, QLatin1Char('x')), QStringLiteral("山田")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
