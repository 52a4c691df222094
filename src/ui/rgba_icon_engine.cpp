#include "rgba_icon_engine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace nuvelka {

namespace {

// A null pixmap where the file is missing or not `side` pixels square.
QPixmap readPicture(const QString& path, int side)
{
    // A picture compiled in uncompressed is read where it lies in the program.
    QByteArray bytes;
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
    }
    if (bytes.size() != qsizetype(side) * side * 4)
        return {};
    const QImage pixels(reinterpret_cast<const uchar*>(bytes.constData()), side, side, side * 4,
                        QImage::Format_RGBA8888);
    // A copy of its own: `pixels` only borrows `bytes`.
    return QPixmap::fromImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

RgbaIconEngine::RgbaIconEngine(QList<std::pair<int, QString>> files)
    : files_(std::move(files))
{
    std::sort(files_.begin(), files_.end());
}

const std::pair<int, QString>& RgbaIconEngine::bestFile(const QSize& size) const
{
    const int wanted = std::max(size.width(), size.height());
    for (const auto& file : files_)
        if (file.first >= wanted)
            return file;
    return files_.back();
}

QPixmap RgbaIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    if (files_.isEmpty() || size.isEmpty())
        return {};
    // Read at every call, as cheap as copying a kept one: the window manager's
    // copy of the program's icon, at six sizes, is not kept for the whole run.
    const auto& [drawn, path] = bestFile(size);
    QPixmap pixmap = readPicture(path, drawn);
    if (pixmap.isNull())
        return pixmap;
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
        pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode != QIcon::Normal && QApplication::style()) {
        // Greyed for a disabled button, as QIcon's own engine does it.
        QStyleOption option;
        option.palette = QApplication::palette();
        pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    return pixmap;
}

void RgbaIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSize shown = drawn.size() / ratio;
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        drawn);
}

QSize RgbaIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    if (files_.isEmpty())
        return {};
    const int drawn = bestFile(size).first;
    return QSize(drawn, drawn).boundedTo(size);
}

QList<QSize> RgbaIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const auto& file : files_)
        sizes << QSize(file.first, file.first);
    return sizes;
}

QIconEngine* RgbaIconEngine::clone() const
{
    return new RgbaIconEngine(*this);
}

QString RgbaIconEngine::key() const
{
    return QStringLiteral("NuvelkaRgba");
}

bool RgbaIconEngine::isNull()
{
    return files_.isEmpty();
}

}  // namespace nuvelka
