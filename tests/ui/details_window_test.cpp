// The details window, read back from what it drew and from its geometry.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "Unit4.h"
#include "fake_services.h"
#include "qstring_printer.h"

using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

namespace {

// Fill colour of the bands: bandTops and the label checks look for it directly under the black
// outline and inside the outline.
const QRgb kNeutral = qRgb(214, 233, 214);
const QRgb kBlack = qRgb(0, 0, 0);
// Width of the drawing surface: the band outline spans columns 1 to 287, so its centre column is
// (0 + 288) / 2 = 144, which the label and outline checks use.
constexpr int kImageWidth = 289;

// Converting to RGB32 makes pixel() return opaque 0xFFRRGGBB values, so they compare equal to the
// qRgb constants above.
QImage drawing(const TForm4& form)
{
    return form.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Colour of the window face. Pixels outside the bands and away from text must match this.
QRgb faceOf(const TForm4& form)
{
    return form.palette().color(QPalette::Window).rgb();
}

// Bounding box of the pixels in `area` that differ from `background`.
QRect inkIn(const QImage& image, const QRect& area, QRgb background)
{
    // A default QRect is null, and uniting a null rect with another yields the other. The result
    // is therefore empty exactly when no pixel in the inclusive area differs from the background.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Tops of the bands, found down column 20 where no label reaches: an outline
// row in black with the band's colour below it.
std::vector<int> bandTops(const QImage& image)
{
    std::vector<int> tops;
    // Stopping at height - 1 keeps y + 1 inside the image. Only the outline's top row has band
    // colour below it, so each band is counted once.
    for (int y = 0; y + 1 < image.height(); ++y)
        if (image.pixel(20, y) == kBlack && image.pixel(20, y + 1) == kNeutral)
            tops.push_back(y);
    return tops;
}

// The window's outer height where the platform reports its frame; without
// one, the client height it sets with its own allowance of 31 px.
void expectOuterHeight(const TForm4& form, int outer)
{
    // Some platforms report no frame margins, for example when no window manager draws one. The
    // total height then cannot be read back.
    const QMargins frame = form.windowHandle()->frameMargins();
    // In the fallback an outer height of 200 means a client height of 169.
    if (frame.top() + frame.bottom() > 0)
        EXPECT_EQ(form.frameGeometry().height(), outer);
    else
        EXPECT_EQ(form.height(), outer - 31);
}

// Each test gets a fresh TestEnvironment. writeSet stores `<name>.dat` in CP932.
class DetailsWindow : public ::testing::Test {
protected:
    void writeSet(const QString& name, const QString& content)
    {
        env.writeFile(name + QStringLiteral(".dat"), toCp932(content));
    }

    // What the main window's button does, without the modal loop.
    void showFor(TForm4& form, const QString& name)
    {
        // The name is set before show because the window reads the set file and draws when it is
        // shown.
        form.setTousenName(name);
        form.show();
        // A failed ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TestEnvironment env;
};

TEST_F(DetailsWindow, DrawsBandsLabelsAndLinesAtTheirRows)
{
    // Expected image height is 1 + (35 + 18 × 2) + (35 + 18 × 1) = 125. The first grade's text
    // holds two comma-separated lines and the second grade's holds one, so the second band starts
    // at 72.
    writeSet(QStringLiteral("2026年"), QStringLiteral("[1]\n1=123456\nText=現金30万円,または特殊切手集\n"
                                                      "[2]\n1=1234\nText=ふるさと小包など\n[info]\ndate=7月\n"));
    TForm4 form(env.services());
    showFor(form, QStringLiteral("2026年"));

    EXPECT_EQ(form.windowTitle(), QStringLiteral("2026年"));
    // The image sits 8 px in. The window width of 306 is 8 + 289 + 9.
    EXPECT_EQ(form.Image1->geometry(), QRect(8, 8, kImageWidth, 125));
    EXPECT_EQ(form.width(), 306);
    expectOuterHeight(form, 200);
    // 188 + 107 = 295 leaves 11 px on the right. The bottom of height − 34 + 23 leaves 11 px
    // below.
    EXPECT_EQ(form.Button1->geometry(), QRect(188, form.height() - 34, 107, 23)) << "anchored bottom right";

    const QImage image = drawing(form);
    const QRgb face = faceOf(form);
    // The surface stays 1000 px tall whatever Image1's height is. Anything drawn further down is
    // cut off.
    ASSERT_EQ(image.size(), QSize(kImageWidth, 1000));
    EXPECT_EQ(bandTops(image), (std::vector<int>{1, 72}));

    for (const int top : {1, 72}) {
        SCOPED_TRACE(top);
        // Outline on columns 1 … 287 and rows top … top + 19, rounded corners.
        EXPECT_EQ(image.pixel(144, top), kBlack);
        EXPECT_EQ(image.pixel(144, top + 19), kBlack);
        EXPECT_EQ(image.pixel(144, top + 20), face);
        EXPECT_EQ(image.pixel(1, top + 10), kBlack);
        EXPECT_EQ(image.pixel(287, top + 10), kBlack);
        // Columns 0 and 288 lie just outside the outline. The outline's corner pixel takes the
        // face colour because the corners are rounded.
        EXPECT_EQ(image.pixel(0, top + 10), face);
        EXPECT_EQ(image.pixel(288, top + 10), face);
        EXPECT_EQ(image.pixel(1, top), face) << "corner not rounded";
        EXPECT_EQ(image.pixel(2, top + 1), kNeutral);

        // The label sits centred in the band, its top at top + 4.
        const QRect label = inkIn(image, QRect(5, top + 1, 279, 18), kNeutral);
        ASSERT_FALSE(label.isEmpty());
        // The tolerance of 3 px allows for rounding in text width.
        EXPECT_NEAR((label.left() + label.right()) / 2.0, 144, 3);
        EXPECT_GE(label.top(), top + 4);
        EXPECT_LE(label.bottom(), top + 4 + 12);
    }

    // Lines start at x = 10 with their tops at 26, 44 and 97; nothing between.
    for (const int top : {26, 44, 97}) {
        SCOPED_TRACE(top);
        // Each line is searched across the full width over its 18 px row, against the face colour.
        const QRect line = inkIn(image, QRect(0, top, kImageWidth, 18), face);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_GE(line.left(), 10);
        EXPECT_LE(line.left(), 12);
        EXPECT_GE(line.top(), top);
    }
    // These are the gaps between band 1's bottom and its first line, between grade 1's last line
    // and band 2, and below the last line.
    EXPECT_TRUE(inkIn(image, QRect(0, 21, kImageWidth, 5), face).isEmpty());
    EXPECT_TRUE(inkIn(image, QRect(0, 62, kImageWidth, 10), face).isEmpty());
    EXPECT_TRUE(inkIn(image, QRect(0, 115, kImageWidth, 1000 - 115), face).isEmpty());
}

TEST_F(DetailsWindow, SetWithoutGradesShowsTheFirstBandAlone)
{
    // This file has only an [info] section, so no grade is read from it.
    writeSet(QStringLiteral("空"), QStringLiteral("[info]\ndate=2026年7月21日\n"));
    // A null name, a missing file and a file without grades all produce the same window: one band,
    // an image height of 36, and an outer height of 36 + 75.
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"no set chosen", QString()},
        {"set file missing", QStringLiteral("消えた年")},
        {"set without grades", QStringLiteral("空")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm4 form(env.services());
        showFor(form, c.name);

        // The caption is the name as given, even when it is empty or its file is missing.
        EXPECT_EQ(form.windowTitle(), c.name);
        EXPECT_EQ(form.Image1->height(), 36);
        expectOuterHeight(form, 111);
        const QImage image = drawing(form);
        EXPECT_EQ(bandTops(image), (std::vector<int>{1}));
        // The first band's label is drawn even though no grade data exists.
        EXPECT_FALSE(inkIn(image, QRect(5, 2, 279, 18), kNeutral).isEmpty()) << "label 1等 missing";
        EXPECT_TRUE(inkIn(image, QRect(0, 21, kImageWidth, 1000 - 21), faceOf(form)).isEmpty());
    }
}

// Whether grade g + 1 is drawn depends on section g + 1, key "1", read as a
// whole number.
TEST_F(DetailsWindow, StopsAtAZeroKeyOrAfterTheSixthGrade)
{
    // Each grade's key "1" repeats its digit and its text has one line. Grade 3 becomes
    // "[3]\n1=33\nText=賞品3\n".
    QString sevenGrades;
    for (int grade = 1; grade <= 7; ++grade)
        sevenGrades += QStringLiteral("[%1]\n1=%1%1\nText=賞品%1\n").arg(grade);
    // Image heights follow 1 + Σ(35 + 18 × lines). For six one-line grades that is 1 + 6 × 53 =
    // 319, and for two grades without text it is 1 + 35 + 35 = 71.
    const struct {
        const char* what;
        QString content;
        std::vector<int> bands;
        int imageHeight;
    } cases[] = {
        {"six grades, section 7 not drawn", sevenGrades, {1, 54, 107, 160, 213, 266}, 319},
        {"0123 reads as 123", QStringLiteral("[1]\n1=111111\n[2]\n1=0123\n"), {1, 36}, 71},
        {"00 reads as 0", QStringLiteral("[1]\n1=111111\n[2]\n1=00\nText=出ない\n"), {1}, 36},
        {"grade 2 without key 1", QStringLiteral("[1]\n1=111111\n[2]\nText=出ない\n"), {1}, 36},
        {"gap after grade 2", QStringLiteral("[1]\n1=1\n[2]\n1=2\n[4]\n1=4\n"), {1, 36}, 71},
    };
    // Each case overwrites the same file and builds a new form, so nothing carries over from the
    // previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSet(QStringLiteral("set"), c.content);
        TForm4 form(env.services());
        showFor(form, QStringLiteral("set"));

        const QImage image = drawing(form);
        EXPECT_EQ(bandTops(image), c.bands);
        EXPECT_EQ(form.Image1->height(), c.imageHeight);
    }
}

// The description's comma text decides the lines drawn; an empty line keeps
// its 18 px without ink. Q stands for a double quotation mark.
TEST_F(DetailsWindow, DrawsOneRowPerCommaTextLine)
{
    // `inked` gives one entry per expected line, telling whether that line's 18 px row holds any
    // ink.
    const struct {
        const char* what;
        QString value;  // as written in the file
        std::vector<bool> inked;
    } cases[] = {
        {"a,b", QStringLiteral("a,b"), {true, true}},
        {"a b", QStringLiteral("a b"), {true, true}},
        {"a , b", QStringLiteral("a , b"), {true, true}},
        {"a,,b", QStringLiteral("a,,b"), {true, false, true}},
        {",a", QStringLiteral(",a"), {false, true}},
        {"a,", QStringLiteral("a,"), {true, false}},
        {"ideographic space separates nothing", QStringLiteral("賞品　一"), {true}},
        {"Qx yQ,z", QStringLiteral("\"x y\",z"), {true, true}},
        // The file's outer pair of quotes is taken off by the read.
        {"Qsay QQhiQQQ", QStringLiteral("\"\"say \"\"hi\"\"\"\""), {true}},
        {"QabQcd", QStringLiteral("\"ab\"cd"), {true, true}},
        {"Qabc without closing mark", QStringLiteral("\"abc"), {true}},
        {"empty value", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSet(QStringLiteral("set"), QStringLiteral("[1]\n1=123456\nText=%1\n").arg(c.value));
        TForm4 form(env.services());
        showFor(form, QStringLiteral("set"));

        const int lines = int(c.inked.size());
        // With one grade, every line adds 18 px to the base of 36.
        EXPECT_EQ(form.Image1->height(), 36 + 18 * lines);
        const QImage image = drawing(form);
        const QRgb face = faceOf(form);
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(!inkIn(image, QRect(0, 26 + 18 * i, kImageWidth, 18), face).isEmpty(), c.inked[i])
                << "line " << i;
        // Below the last expected line the surface must hold no ink at all.
        EXPECT_TRUE(inkIn(image, QRect(0, 26 + 18 * lines, kImageWidth, 1000 - 26 - 18 * lines), face).isEmpty());
    }
}

TEST_F(DetailsWindow, LinesBelowTheSurfaceAreCutButStillCount)
{
    // Builds "行0,行1,…,行59". The chop removes the trailing comma, which leaves 60 items.
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("行%1,").arg(i);
    many.chop(1);
    writeSet(QStringLiteral("長い"), QStringLiteral("[1]\n1=123456\nText=%1\n").arg(many));
    TForm4 form(env.services());
    showFor(form, QStringLiteral("長い"));

    // The height counts all 60 lines (36 + 1080 = 1116), even though the surface holds only 1000
    // rows.
    EXPECT_EQ(form.Image1->height(), 36 + 18 * 60);
    expectOuterHeight(form, 36 + 18 * 60 + 75);
    const QImage image = drawing(form);
    EXPECT_EQ(image.height(), 1000);
    // Line 54 starts at 998: its top rows are on the surface.
    EXPECT_FALSE(inkIn(image, QRect(0, 990, kImageWidth, 10), faceOf(form)).isEmpty());
}

TEST_F(DetailsWindow, EachShowingRedrawsFromTheFileAndKeepsThePosition)
{
    writeSet(QStringLiteral("set"), QStringLiteral("[1]\n1=123456\nText=一,二,三\n[2]\n1=1234\nText=四\n"));
    TForm4 form(env.services());
    showFor(form, QStringLiteral("set"));
    EXPECT_EQ(bandTops(drawing(form)).size(), 2u);
    // This position must survive hide and show. The test checks that a later showing does not
    // re-centre the window.
    form.move(40, 30);
    const QPoint placed = form.pos();
    form.hide();

    // The file changes after the first showing; the caption follows TousenName.
    writeSet(QStringLiteral("set"), QStringLiteral("[1]\n1=123456\nText=一\n"));
    showFor(form, QStringLiteral("set"));
    // The height is 36 + 18 for the single line now in the file.
    EXPECT_EQ(form.Image1->height(), 54);
    expectOuterHeight(form, 54 + 75);
    EXPECT_EQ(form.pos(), placed);
    const QImage image = drawing(form);
    EXPECT_EQ(bandTops(image), (std::vector<int>{1}));
    // Rows from 44 down held the second line and the second band before, and they must now be
    // blank.
    EXPECT_TRUE(inkIn(image, QRect(0, 44, kImageWidth, 1000 - 44), faceOf(form)).isEmpty())
        << "the earlier drawing survived";
    form.hide();

    showFor(form, QString());
    EXPECT_EQ(form.windowTitle(), QString());
}

TEST_F(DetailsWindow, FirstShowingIsCentredOnTheDesktop)
{
    writeSet(QStringLiteral("set"), QStringLiteral("[1]\n1=123456\nText=一,二,三,四,五\n"));
    // Not centred on the window that opens it.
    QWidget mainWindow;
    mainWindow.setGeometry(10, 10, 200, 150);
    mainWindow.show();
    // The main window is the parent, but the centring checked below is against the screen's
    // available area, not against the parent.
    TForm4 form(env.services(), &mainWindow);
    showFor(form, QStringLiteral("set"));
    const QRect area = form.screen()->availableGeometry();
    const QRect outer = form.frameGeometry();
    // A tolerance of 1 px covers halving odd sizes.
    EXPECT_NEAR(outer.center().x(), area.center().x(), 1);
    EXPECT_NEAR(outer.center().y(), area.center().y(), 1);
}

TEST_F(DetailsWindow, CloseButtonEnterAndEscapeEndTheModalShowingWithCancel)
{
    enum class Way { Click, Return, Escape };
    for (const Way way : {Way::Click, Way::Return, Way::Escape}) {
        SCOPED_TRACE(way == Way::Click ? "閉じる" : way == Way::Return ? "Return" : "Escape");
        TForm4 form(env.services());
        form.setTousenName(QStringLiteral("set"));
        EXPECT_EQ(form.Button1->text(), QStringLiteral("閉じる"));
        // exec() blocks in its own event loop. A zero-delay timer is the way to act once that loop
        // runs and the window is up.
        QTimer::singleShot(0, &form, [&form, way] {
            // A failed ASSERT here returns only from this lambda, and the watchdog then ends the
            // loop.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            if (way == Way::Click)
                QTest::mouseClick(form.Button1, Qt::LeftButton);
            else
                QTest::keyClick(form.windowHandle(), way == Way::Return ? Qt::Key_Return : Qt::Key_Escape);
        });
        // If no way of closing works, done(-1) still ends exec(). The returned −1 differs from
        // Rejected, so the test fails instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &form, [&form] {
            ADD_FAILURE() << "the window stayed open";
            form.done(-1);
        });
        watchdog.start(5000);
        EXPECT_EQ(form.exec(), QDialog::Rejected);
    }
}

}  // namespace
