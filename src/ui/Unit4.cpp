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
      programFolder_(services.programFolder)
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
}

void TForm4::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        // The first showing centres the window with its new height; the
        // explicit move keeps QDialog from re-centring it on later showings.
        if (!placed_) {
            nuvelka::centreOnDesktop(this);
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
    Button1->move(width() - (kClientWidth - 188), height() - (kDesignClientHeight - 309));
    QDialog::resizeEvent(event);
}

void TForm4::FormShow()
{
    setWindowTitle(tousenName_);

    const nuvelka::IniFile setFile = nuvelka::IniFile::load(
        nuvelka::setFilePath(programFolder_.toStdString(), tousenFile_));
    const nuvelka::DetailsLayout layout = nuvelka::layoutDetails(setFile);

    if (surface_.isNull())
        surface_ = QImage(kImageWidth, kSurfaceHeight, QImage::Format_RGB32);
    const QColor face = palette().color(QPalette::Window);
    surface_.fill(face);

    QPainter painter(&surface_);
    const QFont font = japaneseFont(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Text sits on a cell of the current fill colour, as on the bands.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QPen textPen(palette().color(QPalette::WindowText));

    for (const auto& band : layout.bands) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(nuvelka::neutralColor());
        // Outline on columns 1 … 287 and rows y … y + 19, corners of radius 3.
        painter.drawRoundedRect(QRect(1, band.y, kImageWidth - 3, 19), 3, 3);
        const QString label = QString::fromStdString(band.label);
        const int x = kImageWidth / 2 - metrics.horizontalAdvance(label) / 2;
        painter.setPen(textPen);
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
    outerHeight_ = layout.outerHeight;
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
