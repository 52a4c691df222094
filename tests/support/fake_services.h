#pragma once
// Test doubles of the platform services: boxes and dialogs answer from a queue
// and record what they were asked; sound and shell record their calls.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "platform_services.h"

namespace nuvelka::test {

class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        enum class Kind { Error, Confirm, ApplicationError } kind;
        QString text;
    };
    std::vector<Shown> shown;
    std::deque<Answer> confirmAnswers;  // Cancel when empty

    void error(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    // Answers from confirmAnswers too: Yes is true, anything else false.
    bool confirmDestructive(QWidget* parent, const QString& text) override;
    void applicationError(QWidget* parent, const QString& message) override;
    QStringList texts() const;
};

class FakeFileDialogs : public FileDialogs {
public:
    struct Asked {
        bool save;
        FileDialogOptions options;
    };
    std::vector<Asked> asked;
    std::deque<QString> answers;  // "" (cancel) when empty

    QString openFile(QWidget* parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget* parent, const FileDialogOptions& options) override;
};

class FakeSound : public SoundPlayer {
public:
    QStringList played;   // file paths
    int beeps = 0;
    void playFile(const QString& path) override { played << path; }
    void informationBeep() override { ++beeps; }
};

class FakeShell : public ShellOpener {
public:
    QStringList opened;
    bool noLauncher = false;  // every open fails, reported from the event loop
    void open(const QString& pathOrUrl, QObject* context, std::function<void()> onFailure) override;
};

class FakeWaiter : public Waiter {
public:
    int waits = 0;
    int totalMilliseconds = 0;
    void waitMilliseconds(int milliseconds) override { ++waits; totalMilliseconds += milliseconds; }
};

// The trash of the scratch home (dataHome()/Trash), filled by the real move,
// or refusing with failWith when that is set.
class FakeTrash : public FileTrash {
public:
    QString dataHome;
    QString failWith;
    QStringList trashed;  // paths, in order
    bool moveToTrash(const QByteArray& path, QString* reason) override;
};

// A temporary program folder with the fakes wired into PlatformServices.
// Portable by default: settings and sets in the program folder.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString programFolder() const;          // ends in '/'
    // Switches services() to the layout of a read-only program folder:
    // setting.ini in configHome()/nuvelka, the user's sets in
    // dataHome()/nuvelka/sets (searched first), both in a scratch home.
    void usePerUserFolders();
    QString configHome() const;             // no trailing '/'
    QString dataHome() const;
    QString userPath(const QString& relative) const;  // relative to the scratch home
    QString path(const QString& relative) const;
    // Writes bytes as they are (use toCp932 for Japanese content).
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    void copyFixture(const QString& fixtureName, const QString& relative) const;

    FakeMessageBoxes boxes;
    FakeFileDialogs dialogs;
    FakeSound sound;
    FakeShell shell;
    FakeWaiter waiter;
    FakeTrash trash;
    PlatformServices services() const;

private:
    QTemporaryDir dir_;
    QTemporaryDir home_;
    bool perUser_ = false;
};

// UTF-8 text with "\n" line ends to CP932 bytes with CR LF.
QByteArray toCp932(const QString& text);

// Every entry of a folder, hidden ones too: a stray temporary file is damage.
QStringList folderEntries(const QString& folder);

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

}  // namespace nuvelka::test
