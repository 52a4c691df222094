// An installed copy (a program folder without the portable marker): settings come
// from the shipped setting.ini until the user has one of their own, the close
// writes the user's file and leaves the program folder alone, and the user's
// own sets are found before (and instead of) shipped sets of the same name.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "Unit4.h"
#include "app_windows.h"
#include "fake_services.h"
#include "honour_mode_bits.h"
#include "qstring_printer.h"
#include "user_installation_paths.h"

namespace {

using nuvelka::test::AppWindows;
using nuvelka::test::TestEnvironment;
using nuvelka::test::fileBytes;
using nuvelka::test::folderEntries;
using nuvelka::test::toCp932;

// Gathers the selector's item texts in index order, so one comparison checks both which sets are
// listed and their order; an empty combo gives an empty list.
QStringList comboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Sets an environment variable for the length of a test.
class ScopedVariable {
public:
    // Any existing value is saved before being overwritten, so the destructor can tell a variable
    // that was unset from one that held an empty string.
    ScopedVariable(const char* name, const QString& value)
        : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
        qputenv(name, QFile::encodeName(value));
    }
    // Puts back the saved value, or removes the variable if it had none, so later tests in the
    // same process see the environment as it was before.
    ~ScopedVariable()
    {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }
    // Copying is deleted because each copy would restore the variable on destruction, and one
    // copy's restore could undo what the other still expects.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<QByteArray> saved_;
};

// The two set files differ in case from the stored name b-set, yet the title shows B-set and the
// saved file gets B-set, so the stored name resolves to the file's own spelling.
TEST(InstalledProgramFolder, StartsFromTheShippedSettingsAndClosesIntoTheUsersFile)
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("A-set.dat"), toCp932(QStringLiteral("[1]\n1=111111\n")));
    env.writeFile(QStringLiteral("B-set.dat"), toCp932(QStringLiteral("[1]\n1=222222\n")));
    const QByteArray shipped =
        toCp932(QStringLiteral("[Files]\nTousen=b-set\n[Window]\nLeft=50\nTop=60\n[Setting]\nSound=0\n"));
    env.writeFile(QStringLiteral("setting.ini"), shipped);
    // Listing taken before start-up and compared after the close to show that nothing is created
    // or removed in the program folder.
    const QStringList entriesBefore = folderEntries(env.programFolder());

    // Both XDG variables point into the test's own tree, so per-user paths resolve there and not
    // under the real home folder.
    const ScopedVariable config("XDG_CONFIG_HOME", env.configHome());
    const ScopedVariable data("XDG_DATA_HOME", env.dataHome());
    // Start-up's own decision gives the per-user layout, though the folder is
    // writable here (as /usr is for root).
    nuvelka::PlatformServices services = env.services();
    // Paths come from start-up's own decision and must match the environment's per-user layout,
    // except initialSettingsFile, which must still name the shipped setting.ini.
    nuvelka::applyInstallationPaths(services, nuvelka::installationPathsForThisUser(env.programFolder()));
    env.usePerUserFolders();
    const nuvelka::PlatformServices expected = env.services();
    EXPECT_EQ(services.programFolder, expected.programFolder);
    EXPECT_EQ(services.settingsFile, expected.settingsFile);
    EXPECT_EQ(services.initialSettingsFile, env.path(QStringLiteral("setting.ini")));
    EXPECT_EQ(services.userSetFolder, expected.userSetFolder);
    EXPECT_EQ(services.setFolders, expected.setFolders);

    {
        AppWindows app(services);
        EXPECT_EQ(app.form1->windowTitle(), QStringLiteral("Nuvelka [B-set]"));
        EXPECT_EQ(app.form1->pos(), QPoint(50, 60));
        EXPECT_FALSE(app.form1->MSound->isChecked());
        app.showMain();
        app.form1->move(70, 80);
        EXPECT_TRUE(app.form1->close());
        // No message box may appear during start-up or the close.
        EXPECT_TRUE(env.boxes.shown.empty()) << env.boxes.texts().join(QLatin1Char('\n')).toStdString();
    }
    // The user's file carries the corrected spelling B-set, an added empty List entry, the moved
    // position 70,80 and the unchanged Sound=0.
    EXPECT_EQ(fileBytes(services.settingsFile),
              toCp932(QStringLiteral("[Files]\nTousen=B-set\nList=\n[Window]\nLeft=70\nTop=80\n[Setting]\nSound=0\n")));
    EXPECT_EQ(folderEntries(env.programFolder()), entriesBefore);
    EXPECT_EQ(fileBytes(env.path(QStringLiteral("setting.ini"))), shipped);

    // The next start reads the user's own file.
    AppWindows again(services);
    EXPECT_EQ(again.form1->pos(), QPoint(70, 80));
    again.showMain();
    EXPECT_TRUE(again.form1->close());
    EXPECT_TRUE(env.boxes.shown.empty()) << env.boxes.texts().join(QLatin1Char('\n')).toStdString();
}

TEST(UserSets, ShadowShippedSetsOfTheSameNameInTheSelectorChecksAndDetails)
{
    TestEnvironment env;
    env.usePerUserFolders();
    env.writeFile(QStringLiteral("2025年.dat"), toCp932(QStringLiteral("[1]\n1=252525\n")));
    env.writeFile(QStringLiteral("2026年.dat"),
                  toCp932(QStringLiteral("[1]\n1=111111\nText=出荷\n[2]\n1=2222\nText=出荷\n[3]\n1=33\nText=出荷\n")));
    env.writeFile(QStringLiteral("setting.ini"), toCp932(QStringLiteral("[Files]\nTousen=2026年\n")));
    const nuvelka::PlatformServices services = env.services();
    const QString userSets = services.userSetFolder;
    ASSERT_TRUE(QDir().mkpath(userSets));
    // The user's copy of 2026年 shares a name with a shipped set, while 自作 exists only in the user
    // folder.
    for (const auto& [name, content] : {std::pair{QStringLiteral("2026年.dat"), QStringLiteral("[1]\n1=999999\nText=私の\n")},
                                         std::pair{QStringLiteral("自作.dat"), QStringLiteral("[1]\n1=777777\n")}}) {
        QFile file(userSets + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toCp932(content));
    }

    AppWindows app(services);
    // 2026年 is listed once even though both folders hold it.
    EXPECT_EQ(comboItems(*app.form1->ComboBox1),
              (QStringList{QStringLiteral("2025年"), QStringLiteral("2026年"), QStringLiteral("自作")}));
    EXPECT_EQ(app.form1->windowTitle(), QStringLiteral("Nuvelka [2026年]"));
    const struct {
        const char* number;
        int grade;
    } checks[] = {{"999999", 1}, {"111111", 0}, {"002222", 0}};
    for (const auto& c : checks) {
        app.form1->CheckTousen(QString::fromLatin1(c.number));
        EXPECT_EQ(app.form1->CheckResult.Grade, c.grade) << c.number;
    }

    // The details window reads the same file as the checks: the user's.
    auto drawn = [](const nuvelka::PlatformServices& base, const QStringList& folders) {
        nuvelka::PlatformServices only = base;
        only.setFolders = folders;
        TForm4 form(only);
        form.setTousenName(QStringLiteral("2026年"));
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form.Image1->pixmap().toImage();
    };
    // Equal to the user-only drawing and unlike the program-folder-only one, so with both folders
    // the details window reads the user's file.
    const QImage both = drawn(services, services.setFolders);
    EXPECT_EQ(both, drawn(services, {userSets}));
    EXPECT_NE(both, drawn(services, {env.programFolder()}));
}

}  // namespace
