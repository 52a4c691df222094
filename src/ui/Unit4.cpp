#include "Unit4.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

#include "details_layout.h"
#include "dialog_frame.h"
#include "ini_file.h"
#include "japanese_font.h"
#include "round_rect_shape.h"
#include "style_fit.h"
#include "user_installation_paths.h"
#include "winning_set.h"

namespace {

constexpr int kClientWidth = 306;
constexpr int kDesignClientHeight = 343;
constexpr int kImageWidth = 289;
constexpr int kSurfaceHeight = 1000;

}  // namespace

TForm4::TForm4(const nuvelka::PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setFolders_(nuvelka::setFolderPaths(nuvelka::withPortableDefaults(services)))
{
    setObjectName(QStringLiteral("Form4"));
    setFont(japaneseFont(12));
    setFixedSize(kClientWidth, kDesignClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setGeometry(8, 8, kImageWidth, 299);

    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(188, 309, 107, 23);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    // A style whose button needs more height makes the window taller by as
    // much, below the drawing.
    extraHeight_ = nuvelka::fitChildrenToStyle(this).growth();
}

void TForm4::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        // The first showing centres the window with its new height, which
        // is fitted again to the real frame before the window is centred
        // with it; the explicit placement keeps QDialog from re-centring it
        // on later showings.
        if (!placed_) {
            nuvelka::centreOnDesktop(this, [this] { fitOuterHeight(); });
            placed_ = true;
            windowHandle()->installEventFilter(this);
        }
        Button1->setFocus();
    }
    QDialog::showEvent(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    // An X11 window manager reports the frame only once it has framed the
    // window; by its first exposure the frame is known, so the height set
    // with an estimated frame is corrected then.
    if (watched == windowHandle() && event->type() == QEvent::Expose && outerHeight_ > 0)
        QMetaObject::invokeMethod(this, &TForm4::fitOuterHeight, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void TForm4::resizeEvent(QResizeEvent* event)
{
    // Button1 keeps its distance from the lower right corner.
    Button1->move(width() - (kClientWidth - 188), height() - (kDesignClientHeight - 309) - extraHeight_);
    QDialog::resizeEvent(event);
}

void TForm4::FormShow()
{
    setWindowTitle(tousenName_);

    const std::string setPath = nuvelka::findSetFile(setFolders_, tousenFile_);
    const nuvelka::IniFile setFile = setPath.empty() ? nuvelka::IniFile() : nuvelka::IniFile::load(setPath);
    const nuvelka::DetailsLayout layout = nuvelka::layoutDetails(setFile);

    // Drawn at the screen's pixel density, so that a scaled desktop shows it
    // sharp; its coordinates stay those of the layout.
    const qreal ratio = devicePixelRatio();
    if (surface_.isNull() || surface_.devicePixelRatio() != ratio) {
        surface_ = QImage(QSize(kImageWidth, kSurfaceHeight) * ratio, QImage::Format_RGB32);
        surface_.setDevicePixelRatio(ratio);
    }
    // The active colours: the drawing is made while the window is not yet
    // active, and some themes grey the text of inactive windows.
    const QColor face = palette().color(QPalette::Active, QPalette::Window);
    surface_.fill(face);

    QPainter painter(&surface_);
    const QFont font = japaneseFont(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Text sits on a cell of the current fill colour, as on the bands.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QPen textPen(palette().color(QPalette::Active, QPalette::WindowText));

    for (const auto& band : layout.bands) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(nuvelka::neutralColor());
        // Outline on columns 1 … 287 and rows y … y + 19, corners of radius 3.
        painter.drawRoundedRect(QRect(1, band.y, kImageWidth - 3, 19), 3, 3);
        const QString label = QString::fromStdString(band.label);
        const int x = kImageWidth / 2 - metrics.horizontalAdvance(label) / 2;
        // The band's fill is fixed, so is its text's colour.
        painter.setPen(Qt::black);
        painter.setBackground(nuvelka::neutralColor());
        painter.drawText(QPoint(x, band.y + 4 + metrics.ascent()), label);
    }
    painter.setPen(textPen);
    painter.setBackground(face);
    for (const auto& line : layout.lines)
        painter.drawText(QPoint(10, line.y + metrics.ascent()), QString::fromStdString(line.text));
    painter.end();

    // The label shows the surface unscaled; rows beyond the surface stay empty.
    imageHeight_ = layout.imageHeight;
    outerHeight_ = layout.outerHeight + extraHeight_;
    Image1->setPixmap(QPixmap::fromImage(surface_));
    Image1->resize(kImageWidth, imageHeight_);
    fitOuterHeight();
}

void TForm4::fitOuterHeight()
{
    // A hidden X11 window reports no frame, so the last one seen is kept for
    // later showings.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.top() + frame.bottom() > 0)
        knownFrame_ = frame;
    else if (knownFrame_.top() + knownFrame_.bottom() > 0)
        frame = knownFrame_;
    else
        frame = nuvelka::dialogFrameMargins(this);
    const int clientHeight = qMax(1, outerHeight_ - frame.top() - frame.bottom());
    if (height() != clientHeight)
        setFixedSize(kClientWidth, clientHeight);
}

void TForm4::Button1Click()
{
    reject();
}
