// Every window under several styles and palettes, at the scale CTest sets
// (QT_SCALE_FACTOR): no control is cut off by its parent, every text has the
// room it needs, and every label's text stands out from what lies under it.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "Unit6.h"
#include "deadline_edit.h"
#include "announcement_box.h"
#include "app_resources.h"
#include "app_windows.h"
#include "application_setup.h"
#include "batch_tally.h"
#include "colour_contrast.h"
#include "fake_services.h"
#include "qstring_printer.h"
#include "round_rect_shape.h"

using nuvelka::test::AppWindows;
using nuvelka::test::TestEnvironment;
using nuvelka::test::toCp932;

namespace {

// Fusion with wide frames around every control, as some desktop styles
// draw them: each window has to grow to keep its texts whole.
class RoomyStyle : public QProxyStyle {
public:
    RoomyStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_DefaultFrameWidth ? 7 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* createStyle(const QString& name)
{
    return name == QLatin1String("Roomy") ? new RoomyStyle : QStyleFactory::create(name);
}

struct Look {
    const char* name;
    const char* style;
    bool darkPalette;  // a dark palette of its own, as a desktop's dark theme gives Fusion
    friend void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }
};

// A dark desktop palette as GTK's dark theme hands it to Qt: light text on
// dark grey, and the link left at Qt's pure blue.
QPalette darkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, QColor(238, 238, 236));
    palette.setColor(QPalette::Text, QColor(238, 238, 236));
    palette.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    palette.setColor(QPalette::Base, QColor(45, 45, 45));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(145, 145, 145));
    return palette;
}

nuvelka::Rgb rgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

std::string where(const QWidget* widget)
{
    QString path;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        path.prepend(QLatin1Char('/') + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                    : w->objectName()));
    return path.toStdString();
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

int frameWidth(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
}

// What a widget's text needs, measured from its font and the style's frame.
// Labels report it in their size hint; the others are measured here.
QSize roomForText(const QWidget* widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() ? QSize() : label->sizeHint();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // The text, one pixel above and below it, the style's text margins
        // and the frame. A line edit scrolls a long text by design, but the
        // frameless one inside a spin box (a date) has to show its value
        // whole: the text, two pixels either side, and the line's height.
        const QMargins margins = edit->textMargins();
        if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
            return {metrics.horizontalAdvance(edit->text()) + 4 + margins.left() + margins.right(),
                    metrics.height() + margins.top() + margins.bottom()};
        return {1, metrics.height() + 2 + margins.top() + margins.bottom() + 2 * frameWidth(edit)};
    }
    if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
        return {widest, metrics.height()};
    }
    if (const auto* button = qobject_cast<const QToolButton*>(widget)) {
        if (button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
            return {};
        const QString text = withoutMnemonic(button->text());
        return {metrics.horizontalAdvance(text), button->iconSize().height() + metrics.height()};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return {button->iconSize().width(), button->iconSize().height()};
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return {metrics.horizontalAdvance(text) + icon + margin, metrics.height() + 2 * frameWidth(button)};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return {metrics.horizontalAdvance(withoutMnemonic(group->title())), metrics.height()};
    return {};
}

// The colour under a label: the band (a rounded shape) it lies on, else its
// window's face.
QColor groundOf(const QLabel* label)
{
    for (const QObject* sibling : label->parentWidget()->children()) {
        const auto* shape = qobject_cast<const nuvelka::RoundRectShape*>(sibling);
        if (shape && shape->isVisible() && shape->geometry().contains(label->geometry().center()))
            return shape->fillColor();
    }
    return label->palette().color(QPalette::Window);
}

class Appearance : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        const Look& look = GetParam();
        QStyle* style = createStyle(QString::fromLatin1(look.style));
        if (!style)
            GTEST_SKIP() << "style " << look.style << " is not installed";
        savedPalette_ = QApplication::palette();
        QApplication::setStyle(style);
        QApplication::setPalette(look.darkPalette ? darkPalette() : QApplication::style()->standardPalette());

        // A set with every grade and a few lines each, for the details window.
        QString set = QStringLiteral("[Info]\nDate=2027年7月20日\n");
        for (int grade = 1; grade <= 6; ++grade)
            set += QStringLiteral("[%1]\n1=%2\nText=現金%1万円,ふるさと小包(gqpyj),\"記念切手, 2枚\"\n")
                       .arg(grade)
                       .arg(QString(7 - grade, QLatin1Char('1')));
        env.writeFile(QStringLiteral("全等級.dat"), toCp932(set));
        app = std::make_unique<AppWindows>(env.services());
    }

    void TearDown() override
    {
        app.reset();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(savedPalette_);
    }

    // Everything visible in `window` is inside its parent and has room for
    // its text, and every enabled label reads against what lies under it.
    void expectReadable(QWidget* window)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        int checked = 0;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow() || widget->window() != window)
                continue;
            ++checked;
            const QWidget* parent = widget->parentWidget();
            EXPECT_TRUE(parent->rect().contains(widget->geometry()))
                << where(widget) << " at " << text(widget->geometry()) << " is cut by its parent " << text(parent->rect());

            const QSize needed = roomForText(widget);
            const auto* label = qobject_cast<const QLabel*>(widget);
            // A label that elides a long text by design carries it whole as its tooltip.
            const bool elidedByDesign = label && label->toolTip() == label->text();
            if (!elidedByDesign) {
                EXPECT_GE(widget->width(), needed.width()) << where(widget) << " is too narrow for its text";
                EXPECT_GE(widget->height(), needed.height()) << where(widget) << " is too low for its text";
            }

            if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                EXPECT_GE(tabs->width(), tabs->sizeHint().width()) << where(widget) << ": tabs squeezed";
                for (int i = 0; i < tabs->count(); ++i)
                    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << where(widget) << " tab " << i;
            }

            // Disabled controls are exempt from the contrast rule; their
            // greyed look is their message.
            if (label && !label->text().isEmpty() && label->isEnabled()) {
                const QColor text = label->palette().color(label->foregroundRole());
                const QColor ground = groundOf(label);
                EXPECT_GE(nuvelka::contrastRatio(rgb(text), rgb(ground)), nuvelka::kReadableContrast)
                    << where(widget) << ": " << text.name().toStdString() << " on " << ground.name().toStdString();
            }
        }
        EXPECT_GT(checked, 0);
    }

    TestEnvironment env;
    std::unique_ptr<AppWindows> app;

private:
    QPalette savedPalette_;
};

TEST_P(Appearance, MainWindowShowsEveryTabWhole)
{
    app->showMain();
    TForm1& form = *app->form1;
    for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
        SCOPED_TRACE(tab);
        form.PageControl1->setCurrentIndex(tab);
        expectReadable(&form);
    }
    // The page control is never smaller than designed, and the status line
    // stays below it.
    EXPECT_GE(form.PageControl1->width(), 378);
    EXPECT_GE(form.PageControl1->height(), 110);
    EXPECT_GE(form.Shape1->y(), form.PageControl1->geometry().bottom());
}

TEST_P(Appearance, ResultsWindowReadsOnItsBands)
{
    nuvelka::BatchTally tally;
    for (int grade = 0; grade <= 6; ++grade)
        tally.add("山田", grade);
    app->form5->setContent({tally.gradeLines(6), tally.winsLine(), tally.lossesLine(), tally.totalLine(),
                            tally.resultRows()});
    app->form5->show();
    expectReadable(app->form5);
}

TEST_P(Appearance, ListEditorShowsItsControlsWhole)
{
    app->form3->NewListMode = true;
    app->form3->show();
    expectReadable(app->form3);
}

TEST_P(Appearance, AboutBoxShowsItsLinkReadably)
{
    app->form2->show();
    expectReadable(app->form2);
}

// The set editor with a set in it, and its import box with a pasted
// announcement read, one line of it not understood.
TEST_P(Appearance, SetEditorAndItsImportBoxShowTheirControlsWhole)
{
    TForm6& editor = app->form1->setEditor();
    editor.NewSetMode = false;
    editor.SetName = QStringLiteral("全等級");
    editor.show();
    ASSERT_EQ(editor.DateTimePicker1->deadlineText(), QStringLiteral("2027年7月20日")) << "the set was not loaded";
    expectReadable(&editor);

    nuvelka::AnnouncementBox box(2027, &editor);
    box.Memo1->setPlainText(QStringLiteral("1等 455756\n2等 下4けた 5037\n3等 下2けた 73、44、8\n"));
    ASSERT_TRUE(box.Button1->isEnabled());
    box.show();
    expectReadable(&box);
}

// The details window draws its own text: the ink of each band's label and
// of the lines under it must stand out from the band and the face.
TEST_P(Appearance, DetailsWindowDrawsSharpAndReadable)
{
    app->form4->setTousenName(QStringLiteral("全等級"));
    app->form4->show();
    expectReadable(app->form4);

    const QPixmap drawn = app->form4->Image1->pixmap();
    EXPECT_EQ(drawn.devicePixelRatio(), app->form4->devicePixelRatio()) << "drawn at the screen's pixel density";
    const QImage image = drawn.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QColor face = app->form4->palette().color(QPalette::Active, QPalette::Window);

    // Most contrasting pixel against `ground` in a rectangle of layout pixels.
    auto inkContrast = [&](const QRect& area, const QColor& ground) {
        double best = 1.0;
        const QRect pixels(QPointF(area.topLeft()).toPoint() * ratio, area.size() * ratio);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                best = std::max(best, nuvelka::contrastRatio(rgb(image.pixelColor(x, y)), rgb(ground)));
        return best;
    };
    // Grade bands every 35 + 18 × 3 pixels from y = 1; the label in the
    // middle of the band, the lines from x = 10.
    for (int grade = 0; grade < 6; ++grade) {
        const int band = 1 + grade * (35 + 18 * 3);
        EXPECT_GE(inkContrast(QRect(110, band + 4, 70, 12), nuvelka::neutralColor()), nuvelka::kReadableContrast)
            << "band " << grade + 1;
        EXPECT_GE(inkContrast(QRect(10, band + 25, 120, 12), face), nuvelka::kReadableContrast)
            << "first line of grade " << grade + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, Appearance,
                         ::testing::Values(Look{"fusion", "Fusion", false}, Look{"fusion_dark", "Fusion", true},
                                           Look{"adwaita", "Adwaita", false},
                                           Look{"adwaita_dark", "Adwaita-Dark", false},
                                           Look{"wide_frames", "Roomy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The pictures are compiled in as plain pixels at one and two pixels per
// point: a renamed or missing file would leave a button blank without any
// error.
TEST(Pictures, EveryButtonTabAndWindowHasItsPicture)
{
    TestEnvironment env;
    AppWindows app(env.services());
    TForm1& form = *app.form1;
    app.form5->setContent({});
    std::vector<std::pair<std::string, QIcon>> icons = {
        {"BitBtn1", form.BitBtn1->icon()},
        {"BitBtn2", form.BitBtn2->icon()},
        {"BitBtn3", form.BitBtn3->icon()},
        {"results BitBtn1", app.form5->BitBtn1->icon()},
        {"application", nuvelkaApplicationIcon()},
    };
    for (int tab = 0; tab < form.PageControl1->count(); ++tab)
        icons.emplace_back("tab " + std::to_string(tab), form.PageControl1->tabIcon(tab));
    for (const auto& [name, icon] : icons) {
        const QImage single = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage twice = icon.pixmap(QSize(16, 16), 2.0).toImage();
        EXPECT_EQ(single.size(), QSize(16, 16)) << name;
        EXPECT_EQ(twice.size(), QSize(32, 32)) << name;
        // Drawn for the double density, not the 16-pixel picture enlarged.
        EXPECT_NE(twice.convertToFormat(QImage::Format_ARGB32),
                  single.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32))
            << name;
        // A disabled button's picture is greyed, as with Qt's own icons.
        EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage(), single) << name;
    }
    // Window managers ask for the program's icon up to 128 pixels.
    const QList<QSize> sizes = nuvelkaApplicationIcon().availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

// The program gives the application its icon only after the main window
// shows; the main window must carry one of its own, and a window without a
// parent (a box shown before any window exists) takes the application's.
TEST(Pictures, MainWindowAndParentlessWindowsHaveTheProgramsIcon)
{
    TestEnvironment env;
    const auto pixels = [](QWidget* window) {
        return window->windowHandle()->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage expected = nuvelkaApplicationIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    QApplication::setWindowIcon(QIcon());
    AppWindows app(env.services());
    app.form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form1.get()));
    EXPECT_EQ(pixels(app.form1.get()), expected);
    nuvelka::setApplicationIcon();
    QWidget parentless;
    parentless.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parentless));
    EXPECT_EQ(pixels(&parentless), expected);
}

// The program's pixels are those of the committed PNG renderings, row by row:
// a picture rendered again but not converted would show the old one.
TEST(Pictures, PlainPixelsAreThoseOfTheirPng)
{
    ensureNuvelkaResources();
    int compared = 0;
    QDirIterator pictures(QStringLiteral(":/icons/rgba"), {QStringLiteral("*.rgba")}, QDir::Files);
    while (pictures.hasNext()) {
        QFile picture(pictures.next());
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        const QByteArray pixels = picture.readAll();
        const QString base = pictures.fileInfo().completeBaseName();
        const std::string name = base.toStdString();
        const QImage png = QImage(QStringLiteral(NUVELKA_PICTURE_SOURCES "/") + base + QStringLiteral(".png"))
                               .convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(png.isNull()) << name;
        ASSERT_EQ(pixels.size(), png.width() * png.height() * 4) << name;
        for (int y = 0; y < png.height(); ++y)
            ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(png.constScanLine(y)), png.width() * 4),
                      pixels.mid(qsizetype(y) * png.width() * 4, png.width() * 4))
                << name << " row " << y;
        ++compared;
    }
    EXPECT_EQ(compared, 28);
}

// The arrow of a menu bar too narrow for its menus is the style's own, though
// the program makes it only when it is shown.
TEST(Pictures, MenuBarExtensionArrowIsTheStylesOwn)
{
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr) << "the program's style passes through to the platform's";
    QMainWindow window;
    for (const char* title : {"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    window.resize(60, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* arrow = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(arrow, nullptr);
    QTRY_VERIFY(arrow->isVisible());
    const QIcon own = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &window);
    ASSERT_FALSE(own.isNull());
    EXPECT_FALSE(arrow->icon().isNull());
    EXPECT_EQ(arrow->icon().availableSizes(), own.availableSizes());
    for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(32, 32)})
        EXPECT_EQ(arrow->icon().pixmap(size, 1.0).toImage(), own.pixmap(size, 1.0).toImage()) << size.width();
    EXPECT_EQ(arrow->icon().actualSize(QSize(16, 16)), own.actualSize(QSize(16, 16)));
}
