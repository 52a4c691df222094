/*
 * Holds the fakes that stand in for message boxes, file dialogs, the shell opener and the trash,
 * and the TestEnvironment that owns them. Boxes and dialogs log each request, then answer from a
 * queue that the test fills beforehand. TestEnvironment owns two temporary folders, a program
 * folder and a scratch home, and services() builds a PlatformServices that points at those folders
 * and at its own fakes. The free helpers turn text into CP932 bytes and read folders and files
 * back, so a test can check what the program left on disk.
 */
#include "fake_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "text_encoding.h"
#include "trash.h"

namespace nuvelka::test {

void FakeMessageBoxes::error(QWidget*, const QString& text)
{
    shown.push_back({Shown::Kind::Error, text});
}

MessageBoxes::Answer FakeMessageBoxes::confirm(QWidget*, const QString& text)
{
    shown.push_back({Shown::Kind::Confirm, text});
    // With an empty queue the answer is Cancel, so an unplanned question never says yes.
    if (confirmAnswers.empty())
        return Answer::Cancel;
    const Answer answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

bool FakeMessageBoxes::confirmDestructive(QWidget* parent, const QString& text)
{
    // This takes an answer from the same queue and logs the text with the Confirm kind, so the
    // test cannot tell it apart from a plain confirm.
    return confirm(parent, text) == Answer::Yes;
}

void FakeMessageBoxes::applicationError(QWidget*, const QString& message)
{
    shown.push_back({Shown::Kind::ApplicationError, message});
}

void FakeShell::open(const QString& pathOrUrl, QObject* context, std::function<void()> onFailure)
{
    opened << pathOrUrl;
    // The path is logged every time. The failure is reported only when noLauncher is set and both
    // context and callback are given, and a zero-delay single shot runs it from the event loop
    // after open() has returned.
    if (noLauncher && context && onFailure)
        QTimer::singleShot(0, context, onFailure);
}

QStringList FakeMessageBoxes::texts() const
{
    QStringList result;
    for (const Shown& box : shown)
        result << box.text;
    return result;
}

QString FakeFileDialogs::openFile(QWidget*, const FileDialogOptions& options)
{
    // The false flag marks an open request, and saveFile logs true, so a test can tell the two
    // dialogs apart in the log.
    asked.push_back({false, options});
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

QString FakeFileDialogs::saveFile(QWidget*, const FileDialogOptions& options)
{
    asked.push_back({true, options});
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

bool FakeTrash::moveToTrash(const QByteArray& path, QString* reason)
{
    // A set failWith refuses the move before the disk is touched, and the path is not added to
    // trashed.
    if (!failWith.isEmpty()) {
        *reason = failWith;
        return false;
    }
#ifdef Q_OS_WIN
    // Windows has the Recycle Bin instead: the file goes where the tests
    // look for it, without the freedesktop notes.
    const QString from = QString::fromUtf8(path);
    const QString folder = dataHome + QStringLiteral("/Trash/files/");
    // The file keeps its own name in the folder, and QFile::rename fails when that name already
    // exists there.
    if (!QDir().mkpath(folder) || !QFile::rename(from, folder + QFileInfo(from).fileName())) {
        *reason = QStringLiteral("cannot move");
        return false;
    }
#else
    std::string why;
    // This is the real move, with the scratch home's data folder as the trash root and the current
    // time as the deletion time.
    if (!nuvelka::moveToTrash(path.toStdString(), QFile::encodeName(dataHome).toStdString(), std::time(nullptr),
                              &why)) {
        *reason = QString::fromStdString(why);
        return false;
    }
#endif
    // Only moves that succeeded reach this line, so trashed lists the files in the order they were
    // moved.
    trashed << QFile::decodeName(path);
    return true;
}

TestEnvironment::TestEnvironment()
{
    EXPECT_TRUE(dir_.isValid());
    EXPECT_TRUE(home_.isValid());
    // The trash is pointed at the scratch home, so the files it moves stay inside the temporary
    // folders.
    trash.dataHome = dataHome();
}

// Qt names files by their decoded names, so a file named in CP932 bytes would
// survive its QTemporaryDir; the filesystem library removes by raw name.
TestEnvironment::~TestEnvironment()
{
    for (const QTemporaryDir* dir : {&dir_, &home_}) {
        std::error_code ignored;
        // The error code goes to a local that is ignored, so a folder that cannot be removed does
        // not throw from the destructor.
        std::filesystem::remove_all(std::filesystem::path(dir->path().toStdU16String()), ignored);
    }
}

void TestEnvironment::usePerUserFolders()
{
    perUser_ = true;
}

QString TestEnvironment::configHome() const
{
    return home_.path() + QStringLiteral("/.config");
}

QString TestEnvironment::dataHome() const
{
    return home_.path() + QStringLiteral("/.local/share");
}

QString TestEnvironment::userPath(const QString& relative) const
{
    return home_.path() + QLatin1Char('/') + relative;
}

QString TestEnvironment::programFolder() const
{
    // The trailing slash lets path() join a relative name straight on, so "setting.ini" becomes
    // the program folder followed by setting.ini.
    return dir_.path() + QLatin1Char('/');
}

QString TestEnvironment::path(const QString& relative) const
{
    return programFolder() + relative;
}

void TestEnvironment::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString target = path(relative);
    // Missing parent folders are created first, so a name like "sets/a/b.txt" can be written into
    // a new folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // ASSERT_TRUE returns only from writeFile, so the calling test still runs on, with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    file.write(bytes);
}

QByteArray TestEnvironment::readFile(const QString& relative) const
{
    QFile file(path(relative));
    // A file that cannot be opened reads as empty, the same as a file that exists with no bytes in
    // it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestEnvironment::copyFixture(const QString& fixtureName, const QString& relative) const
{
    // The macro is a string literal, so the compiler joins it to "/" into one fixture folder path.
    QFile source(QStringLiteral(NUVELKA_FIXTURES "/") + fixtureName);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << fixtureName.toStdString();
    writeFile(relative, source.readAll());
}

PlatformServices TestEnvironment::services() const
{
    PlatformServices result;
    result.programFolder = programFolder();
    if (perUser_) {
        result.settingsFile = configHome() + QStringLiteral("/nuvelka/setting.ini");
        result.initialSettingsFile =
            QFileInfo::exists(path(QStringLiteral("setting.ini"))) ? path(QStringLiteral("setting.ini")) : QString();
        result.userSetFolder = dataHome() + QStringLiteral("/nuvelka/sets/");
        // The user's folder comes first, so a set found in both folders is taken from the user's
        // copy.
        result.setFolders = {result.userSetFolder, programFolder()};
    } else {
        result.settingsFile = path(QStringLiteral("setting.ini"));
        result.initialSettingsFile = result.settingsFile;
        result.userSetFolder = programFolder();
        result.setFolders = {programFolder()};
    }
    // services() is const but hands out pointers the program can change through. The pointers are
    // valid only while this environment lives.
    auto* self = const_cast<TestEnvironment*>(this);
    result.messageBoxes = &self->boxes;
    result.fileDialogs = &self->dialogs;
    result.sound = &self->sound;
    result.shell = &self->shell;
    result.waiter = &self->waiter;
    result.trash = &self->trash;
    return result;
}

QByteArray toCp932(const QString& text)
{
    QString crlf = text;
    // Existing CR LF pairs are first reduced to LF so that they are not doubled: "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const auto encoded = encodeText(crlf.toStdString(), TextEncoding::Cp932);
    EXPECT_TRUE(encoded.has_value());
    // A failed conversion gives empty bytes, and the expectation above has already failed the
    // test.
    return encoded ? QByteArray::fromStdString(*encoded) : QByteArray();
}

QStringList folderEntries(const QString& folder)
{
    // Sorting by name gives a fixed order that can be compared with a list, and "." and ".." are
    // left out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Unlike readFile, this takes a full path rather than one relative to the program folder.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace nuvelka::test
