#pragma once
// An icon made of pictures drawn at fixed sizes, each read only when a pixmap
// of its size is asked for. A picture is a file of plain pixels, N×N
// times R, G, B, A bytes with the alpha not premultiplied, so that reading it
// needs no image-format plugin: QIcon::addFile reads every size at once, and
// any image file Qt reads makes it load all of its image-format plugins.
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <utility>

namespace nuvelka {

class RgbaIconEngine : public QIconEngine {
public:
    // Each file's picture is file.first pixels square.
    explicit RgbaIconEngine(QList<std::pair<int, QString>> files);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    // The smallest drawn size that covers `size`, else the largest.
    const std::pair<int, QString>& bestFile(const QSize& size) const;

    QList<std::pair<int, QString>> files_;  // by size, smallest first
};

}  // namespace nuvelka
