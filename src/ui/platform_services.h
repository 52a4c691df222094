#pragma once
// The services the windows use from the desktop, each behind an interface so
// that tests can answer boxes and dialogs and record sounds and shell opens.
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace nuvelka {

class MessageBoxes {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~MessageBoxes() = default;
    // Title "エラー", error icon, OK.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Title "確認", question icon, "はい(&Y)" "いいえ(&N)" "キャンセル"; Yes default;
    // Escape and the close box answer Cancel.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;
    // For a step that replaces or removes a file: title "確認", question icon,
    // "はい(&Y)" "いいえ(&N)"; No default, so Enter never discards anything;
    // Escape and the close box answer No. True for Yes.
    virtual bool confirmDestructive(QWidget* parent, const QString& text) = 0;
    // The application's general error box: caption "Nuvelka", error icon, OK,
    // text = message + ".".
    virtual void applicationError(QWidget* parent, const QString& message) = 0;
};

struct FileDialogOptions {
    QStringList nameFilters;   // e.g. {"名簿リスト (*.csv)", "すべてのファイル (*.*)"}
    QString defaultSuffix;     // "" for none, else "csv" or "txt"
    QString proposedPath;      // the path last chosen in this dialog ("" the first time)
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty string when the user cancels.
    virtual QString openFile(QWidget* parent, const FileDialogOptions& options) = 0;
    // Asks before replacing an existing file; empty string when cancelled.
    virtual QString saveFile(QWidget* parent, const FileDialogOptions& options) = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Asynchronous; a new call stops a sound still playing. A missing or
    // unplayable file plays the default sound instead. Never reports an error.
    virtual void playFile(const QString& path) = 0;
    virtual void informationBeep() = 0;
};

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // A local path or a URL, opened with the desktop's default application.
    // When the desktop cannot open it (no launcher, or the launcher finds no
    // application), onFailure runs later from the event loop, as long as
    // context exists.
    virtual void open(const QString& pathOrUrl, QObject* context = nullptr, std::function<void()> onFailure = {}) = 0;
};

class FileTrash {
public:
    virtual ~FileTrash() = default;
    // Moves the file (its path's bytes, as the file system names it, which
    // need not be UTF-8) into the user's trash; false with reason (the
    // system's text) when no trash takes it, the file then staying where it is.
    virtual bool moveToTrash(const QByteArray& path, QString* reason) = 0;
};

class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void waitMilliseconds(int milliseconds) = 0;
};

// Everything a window needs from outside, passed to each window's constructor.
struct PlatformServices {
    QString programFolder;  // ends in '/'; the executable's folder
    QString dataFolder;     // ends in '/'; the sound and help/ (and the shipped sets)
    QString docFolder;      // ends in '/'; Readme.txt
    // Where settings and sets live (installation_paths.h); for a portable
    // install all in the program folder.
    QString settingsFile;         // read at start-up, written at close
    QString initialSettingsFile;  // read while settingsFile does not exist; "" for none
    QString userSetFolder;        // where the user's own sets go, ends in '/'
    QStringList setFolders;       // searched for sets, the user's first
    MessageBoxes* messageBoxes = nullptr;
    FileDialogs* fileDialogs = nullptr;
    SoundPlayer* sound = nullptr;
    ShellOpener* shell = nullptr;
    Waiter* waiter = nullptr;
    FileTrash* trash = nullptr;
};

}  // namespace nuvelka
