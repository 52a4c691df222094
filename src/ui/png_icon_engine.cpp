/*
 * Draws an icon from PNG files of fixed square sizes, reading each file only the first time a
 * pixmap of its size is asked for and keeping it in read_. pixmap picks a file through bestFile,
 * reads or reuses it, scales it down when it is larger than asked and greys it for any mode but
 * Normal; paint, actualSize and availableSizes work from the same sorted list.
 */
#include "png_icon_engine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace nuvelka {

PngIconEngine::PngIconEngine(QList<std::pair<int, QString>> files)
    : files_(std::move(files))
{
    // Pairs sort by size, then path, so bestFile can stop at the first file that is big enough.
    std::sort(files_.begin(), files_.end());
}

const std::pair<int, QString>& PngIconEngine::bestFile(const QSize& size) const
{
    // With files of 16, 32 and 48: a 20×24 request wants 24 and gets 32; a 64×64 request finds
    // none that large and gets 48.
    const int wanted = std::max(size.width(), size.height());
    for (const auto& file : files_)
        if (file.first >= wanted)
            return file;
    return files_.back();
}

QPixmap PngIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    if (files_.isEmpty() || size.isEmpty())
        return {};
    const auto& [drawn, path] = bestFile(size);
    auto found = read_.find(drawn);
    if (found == read_.end()) {
        // The format named: no probing of the image-format plugins.
        QImage image(path, "PNG");
        // A file that cannot be read is kept as a null pixmap too, so it is not read again and
        // that size keeps returning null.
        found = read_.emplace(drawn, QPixmap::fromImage(std::move(image))).first;
    }
    QPixmap pixmap = found->second;
    if (pixmap.isNull())
        return pixmap;
    // Only shrinks, keeping the aspect; a smaller picture is returned at its own size.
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

void PngIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The rect is in device-independent pixels: a 16×16 rect at ratio 2 asks for 32×32, which is
    // then centred in the rect.
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSize shown = drawn.size() / ratio;
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        drawn);
}

QSize PngIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    if (files_.isEmpty())
        return {};
    const int drawn = bestFile(size).first;
    // Asking 20×20 of a 32 file gives 20×20; asking 64×64 when the largest is 48 gives 48×48.
    return QSize(drawn, drawn).boundedTo(size);
}

QList<QSize> PngIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const auto& file : files_)
        sizes << QSize(file.first, file.first);
    return sizes;
}

QIconEngine* PngIconEngine::clone() const
{
    return new PngIconEngine(*this);
}

QString PngIconEngine::key() const
{
    return QStringLiteral("NuvelkaPng");
}

bool PngIconEngine::isNull()
{
    return files_.isEmpty();
}

}  // namespace nuvelka
