/*
 * Paints a dark line over a light one, two pixels in all, at the top or the bottom of the widget.
 */
#include "bevel_line.h"

#include <QPainter>

namespace nuvelka {

BevelLine::BevelLine(Edge edge, QWidget* parent)
    : QWidget(parent)
    , edge_(edge)
{
}

void BevelLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // For example, at height 10 a bottom rule takes rows 8 and 9.
    const int top = edge_ == Edge::Top ? 0 : height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, top, width() - 1, top);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, top + 1, width() - 1, top + 1);
}

}  // namespace nuvelka
