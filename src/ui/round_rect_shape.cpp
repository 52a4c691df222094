/*
 * Paints a filled rounded rectangle with a one-pixel black outline, repainting only when the fill
 * colour changes.
 */
#include "round_rect_shape.h"

#include <QPainter>

#include <algorithm>

namespace nuvelka {

RoundRectShape::RoundRectShape(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void RoundRectShape::setFillColor(const QColor& color)
{
    // An unchanged colour skips the repaint.
    if (fill_ == color)
        return;
    fill_ = color;
    update();
}

void RoundRectShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill_);
    // Integer division first: a 200×50 band gives 50 / 4 = 12, so a radius of 6.0.
    const qreal radius = std::min(width(), height()) / 4 / 2.0;
    // The half-pixel inset keeps the one-pixel pen wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace nuvelka
