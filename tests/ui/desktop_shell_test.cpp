// The desktop's opener as the program runs it: xdg-open from PATH, whose exit
// status decides whether the user is told that the file could not be opened.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "desktop_shell.h"
#include "qstring_printer.h"

namespace {

// PATH for the length of a test.
class ScopedPath {
public:
    // Keeps the old PATH and puts the given one in its place; the destructor restores it, so a
    // case's fake xdg-open is found only for its own iteration.
    explicit ScopedPath(const QString& path)
        : saved_(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~ScopedPath() { qputenv("PATH", saved_); }
    // Copying is deleted so only one object ever restores the saved PATH.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    QByteArray saved_;
};

TEST(DesktopShell, ReportsWhenNoLauncherOpensTheFile)
{
    const struct {
        const char* name;
        std::optional<int> launcherExit;  // nullopt: no xdg-open at all
        bool reported;
    } cases[] = {
        {"the launcher opens it", 0, false},
        {"the launcher finds no application", 3, true},
        {"the launcher fails otherwise", 4, true},
        {"no launcher", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        const QString argumentFile = bin.filePath(QStringLiteral("argument"));
        if (c.launcherExit) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // printf '%s' writes the first argument with no trailing newline, so the file can be
            // compared exactly with the path passed to open.
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                             .arg(argumentFile)
                             .arg(*c.launcherExit)
                             .toUtf8());
            script.close();
            // Without the owner's execute bit the script could not be run from PATH.
            ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // PATH holds only the temporary directory, so with nullopt no xdg-open exists at all.
        // Declared after bin, it is destroyed first, restoring PATH before the directory is
        // removed.
        const ScopedPath path(bin.path());
        const QString help = bin.filePath(QStringLiteral("help/index.html"));

        QObject context;
        int reports = 0;
        nuvelka::DesktopShell shell;
        shell.open(help, &context, [&reports] { ++reports; });
        if (c.reported) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 5000));
        } else {
            // The argument file proves the launcher ran; the wait then lets a late report arrive
            // before reports is checked.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(argumentFile); }, 5000));
            QTest::qWait(300);  // the launcher's exit arrives from the event loop
        }
        // Exactly one report: a repeated report for one failure fails here.
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        if (c.launcherExit) {
            QFile argument(argumentFile);
            ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(argument.readAll()), help) << "a local path, not a URL";
        }
    }
}

}  // namespace
