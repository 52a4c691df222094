#pragma once
// An icon made of PNG files drawn at fixed sizes, each read only when a
// pixmap of its size is first asked for. QIcon::addFile reads every file at
// once, and through the image-format plugins: most of the pictures' cost at
// start-up, though most sizes are never shown.
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <utility>

namespace nuvelka {

class PngIconEngine : public QIconEngine {
public:
    // Each file's picture is file.first pixels square.
    explicit PngIconEngine(QList<std::pair<int, QString>> files);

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
    std::map<int, QPixmap> read_;           // by size, those read so far
};

}  // namespace nuvelka
