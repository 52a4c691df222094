#pragma once
// A sunken horizontal rule drawn along the top or the bottom edge of its
// rectangle, like the classic bevel control's line shapes.
#include <QWidget>

namespace nuvelka {

class BevelLine : public QWidget {
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };
    explicit BevelLine(Edge edge, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge edge_;
};

}  // namespace nuvelka
