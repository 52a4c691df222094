#include "Unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <functional>

#include "app_resources.h"
#include "bevel_line.h"
#include "colour_contrast.h"
#include "dialog_frame.h"
#include "japanese_font.h"
#include "style_fit.h"
#include "user_installation_paths.h"

namespace {

// The web address the link shows and opens: the one the build was configured
// with, else the help page beside the program.
QString webAddress(const QString& dataFolder)
{
#ifdef NUVELKA_WEB_ADDRESS
    (void)dataFolder;
    return QString::fromUtf8(NUVELKA_WEB_ADDRESS);
#else
    return QUrl::fromLocalFile(dataFolder + QStringLiteral("help/index.html")).toString();
#endif
}

// A label used as a link. Its text is the whole address, the one a click
// opens; an address wider than the room left to it is shown shortened in the
// middle, with the whole address as tooltip.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& address, int maximumWidth, std::function<void()> onClick, QWidget* parent)
        : QLabel(address, parent), maximumWidth_(maximumWidth), onClick_(std::move(onClick))
    {
        setTextFormat(Qt::PlainText);
        QFont linkFont = japaneseFont(12);
        linkFont.setUnderline(true);
        setFont(linkFont);
        setCursor(Qt::PointingHandCursor);
        setToolTip(address);
    }

    void fitToText() { resize(qMin(sizeHint().width(), maximumWidth_), sizeHint().height()); }

protected:
    // Matched when the box is first shown (polished), not at every start of
    // the program, and again when the theme changes.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange)
            followLinkColour();
        return QLabel::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    // The theme's link colour, made readable on the window's face where the
    // theme pairs them badly (some dark themes keep a pure blue link).
    void followLinkColour()
    {
        const QColor link = palette().color(QPalette::Link);
        const QColor face = palette().color(QPalette::Window);
        const nuvelka::Rgb shown = nuvelka::readableOn({link.red(), link.green(), link.blue()},
                                                       {face.red(), face.green(), face.blue()});
        const QColor colour(shown.red, shown.green, shown.blue);
        if (palette().color(QPalette::WindowText) == colour)
            return;
        QPalette linkPalette = palette();
        linkPalette.setColor(QPalette::WindowText, colour);
        setPalette(linkPalette);
    }

    int maximumWidth_;
    std::function<void()> onClick_;
};

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(x, y);
    return label;
}

}  // namespace

TForm2::TForm2(const nuvelka::PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      shell_(services.shell)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(japaneseFont(12));
    setFixedSize(287, 145);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 16, 32, 32);

    Label1 = addLabel(this, "Label1", QStringLiteral("Nuvelka"), japaneseFont(16, true), 72, 24);
    Label3 = addLabel(this, "Label3", QStringLiteral("Version " NUVELKA_VERSION), font(), 72, 48);
    Label2 = addLabel(this, "Label2", QStringLiteral("Copyright (C) 2026 Nuvelka Project"), font(), 72, 66);

    Label4 = new LinkLabel(webAddress(nuvelka::withPortableDefaults(services).dataFolder), 276 - 72, [this] { Label4Click(); }, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(72, 84);

    Bevel1 = new nuvelka::BevelLine(nuvelka::BevelLine::Edge::Top, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(11, 106, 265, 9);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(200, 115, 75, 22);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::fitToText()
{
    Image1->setPixmap(nuvelkaApplicationIcon().pixmap(32, 32));
    for (QLabel* label : {Label1, Label2, Label3})
        label->resize(label->sizeHint());
    static_cast<LinkLabel*>(Label4)->fitToText();
    // A style whose button needs more height makes the box taller.
    const int growth = nuvelka::fitChildrenToStyle(this).growth();
    if (growth > 0)
        setFixedSize(width(), height() + growth);
}

void TForm2::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Centred the first time; the explicit move keeps QDialog from
        // re-centring it, so later showings find it where it last stood.
        if (!placed_) {
            fitToText();
            nuvelka::centreOnDesktop(this);
            placed_ = true;
        }
        Button1->setFocus();
    }
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // No button of the box answers Escape, so it does nothing here.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::Label4Click()
{
    if (shell_)
        shell_->open(Label4->text());
}

void TForm2::Button1Click()
{
    accept();
}
