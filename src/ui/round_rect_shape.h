#pragma once
// A rounded rectangle with a one-pixel black outline and a fill colour: the
// status line's band and the heading bands of the other windows. The corner
// ellipse is a quarter of the shorter side, as with the classic shape control.
#include <QColor>
#include <QFrame>

namespace nuvelka {

// 0x00BBGGRR colours of the program, as Qt colours.
inline QColor neutralColor() { return QColor(214, 233, 214); }  // 14084566
inline QColor winColor() { return QColor(254, 194, 129); }      // 8504062

class RoundRectShape : public QFrame {
    Q_OBJECT
public:
    explicit RoundRectShape(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = neutralColor();
};

}  // namespace nuvelka
