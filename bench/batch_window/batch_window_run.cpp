// Times one batch run of 100 entries through the real main window, with the
// real 120 ms wait between entries: from the click on "まとめて確認" until the
// results window shows. Prints "batch_window_ms <milliseconds>".
//
// Everything else the windows need from the desktop is quiet: no boxes, no
// dialogs, no sound, no shell. A box that would have shown is an error here.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>

#include "application_setup.h"
#include "application_windows.h"
#include "blocking_waiter.h"
#include "text_encoding.h"

namespace {

// Every message-box call lands in report(), which counts it in `shown` and prints its text.
// Questions get the refusing answer: Cancel for confirm() and false for confirmDestructive(). main
// fails the run when `shown` is not zero, even if a time was taken.
class QuietBoxes : public nuvelka::MessageBoxes {
public:
    int shown = 0;
    void error(QWidget*, const QString& text) override { report(text); }
    Answer confirm(QWidget*, const QString& text) override
    {
        report(text);
        return Answer::Cancel;
    }
    bool confirmDestructive(QWidget*, const QString& text) override
    {
        report(text);
        return false;
    }
    void applicationError(QWidget*, const QString& message) override { report(message); }

private:
    void report(const QString& text)
    {
        ++shown;
        std::fprintf(stderr, "batch_window_run: unexpected box: %s\n", text.toUtf8().constData());
    }
};

class NoDialogs : public nuvelka::FileDialogs {
public:
    // Every open and save request gets an empty path back.
    QString openFile(QWidget*, const nuvelka::FileDialogOptions&) override { return {}; }
    QString saveFile(QWidget*, const nuvelka::FileDialogOptions&) override { return {}; }
};

class Silence : public nuvelka::SoundPlayer {
public:
    void playFile(const QString&) override {}
    void informationBeep() override {}
};

class NoShell : public nuvelka::ShellOpener {
public:
    // The callback is dropped without ever being called.
    void open(const QString&, QObject*, std::function<void()>) override {}
};

// Encodes the UTF-8 text to CP932 and replaces any file at `path`. Returns false if the encoding
// gives no bytes, the file cannot be opened, or fewer bytes are written than encoded.
bool writeCp932(const QString& path, const std::string& utf8)
{
    const std::optional<std::string> bytes = nuvelka::encodeText(utf8, nuvelka::TextEncoding::Cp932);
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes->data(), static_cast<qint64>(bytes->size())) == static_cast<qint64>(bytes->size());
}

}  // namespace

int main(int argc, char** argv)
{
    // With neither a platform nor an X display set, Qt falls back to the offscreen platform so the
    // run works headless. A platform or display set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nuvelka::setUpApplication(app);

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // The trailing slash is needed because each file path below is made by plain concatenation.
    const QString programFolder = folder.path() + QLatin1Char('/');
    const QString listPath = programFolder + QStringLiteral("list.csv");
    // Six grades; about one entry in ten wins something.
    const std::string set = "[1]\r\n1=123456\r\n[2]\r\n1=7890\r\n[3]\r\n1=56\r\n2=12\r\n[4]\r\n1=34\r\n"
                            "[5]\r\n1=11\r\n2=345678\r\n[6]\r\n1=22\r\n[info]\r\ndate=2025年7月22日\r\n";
    std::string list;
    for (int i = 0; i < 100; ++i)
        list += "名前" + std::to_string(i) + "," + std::to_string(100000 + i * 7919 % 900000) + "\r\n";
    // Tousen holds 当選, the base name of the 当選.dat written beside it. List holds the absolute list
    // path, so a temporary path that CP932 cannot encode makes writeCp932 fail and main return 1.
    const std::string settings = "[Files]\r\nTousen=当選\r\nList=" + listPath.toStdString() + "\r\n";
    if (!writeCp932(programFolder + QStringLiteral("当選.dat"), set) || !writeCp932(listPath, list)
        || !writeCp932(programFolder + QStringLiteral("setting.ini"), settings)) {
        std::fputs("batch_window_run: cannot write the program folder\n", stderr);
        return 1;
    }

    QuietBoxes boxes;
    NoDialogs dialogs;
    Silence sound;
    NoShell shell;
    nuvelka::BlockingWaiter waiter;
    nuvelka::PlatformServices services;
    services.programFolder = programFolder;
    services.messageBoxes = &boxes;
    services.fileDialogs = &dialogs;
    services.sound = &sound;
    services.shell = &shell;
    services.waiter = &waiter;

    // The windows get the quiet services and the temporary program folder in place of the
    // desktop's.
    nuvelka::ApplicationWindows windows(services);
    TForm1& form1 = *windows.form1;
    TForm5& form5 = *windows.form5;
    form1.show();
    // Switches to page index 1, the tab that the check on Button2 below calls the batch tab.
    form1.PageControl1->setCurrentIndex(1);

    // -1 means the results window was never seen; main checks for it after the event loop ends.
    qint64 elapsedMs = -1;
    QElapsedTimer clock;
    // The results window is modal: close it as soon as it shows.
    QTimer poll;
    // The interval bounds the resolution: elapsedMs is read up to about 5 ms (plus event-loop
    // delay) after form5 becomes the active modal widget.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &form5, [&] {
        if (QApplication::activeModalWidget() == &form5) {
            elapsedMs = clock.elapsed();
            poll.stop();
            // Closing the results window is what lets Button2->click() return and the run finish.
            form5.accept();
        }
    });
    // A zero-delay single shot runs once app.exec() has started the event loop. A disabled Button2
    // means no list was loaded, so the run ends with status 1.
    QTimer::singleShot(0, &form1, [&] {
        if (!form1.Button2->isEnabled()) {
            std::fputs("batch_window_run: the batch tab has no list\n", stderr);
            QApplication::exit(1);
            return;
        }
        // The poll starts before the clock and the click, so it is already running while click()
        // blocks. The time covers only the click up to the results window.
        poll.start();
        clock.start();
        form1.Button2->click();  // returns when the results window has closed
        QApplication::exit(0);
    });
    const int status = app.exec();
    // A good run needs exit status 0, a measured time and no box shown. Anything else counts as
    // failure, and no time is printed.
    if (status != 0 || elapsedMs < 0 || boxes.shown != 0) {
        std::fputs("batch_window_run: the run did not reach the results window\n", stderr);
        return 1;
    }
    std::printf("batch_window_ms %lld\n", static_cast<long long>(elapsedMs));
    return 0;
}
