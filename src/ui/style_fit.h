#pragma once
// Keeping the designed pixel layout under any widget style: where a style's
// line edits, combo boxes or buttons need more room for their text than the
// design gives them, they grow and the layout around them makes way.
#include <QTabWidget>

class QAbstractSpinBox;

namespace nuvelka {

// Height the control lacks to show its text whole in its style; 0 where it
// fits or where the control is not one of the kinds that clip their text
// (line edits, spin boxes, combo boxes, push buttons, one-line labels).
int missingTextHeight(const QWidget* control);

// Width a spin box's text field lacks to show `text` whole; 0 where it fits.
// A spin box shows one value and cannot scroll it as a line edit can.
int missingTextWidth(const QAbstractSpinBox* box, const QString& text);

// The lowest bottom edge of a container's controls, before and after fitting.
struct ContentFit {
    int designedBottom = 0;
    int fittedBottom = 0;
    int growth() const { return fittedBottom - designedBottom; }
};

// Grows the direct children of `container` that lack height for their text,
// moving what lies below them down.
ContentFit fitChildrenToStyle(QWidget* container);

// A page control that knows, before it is first shown, how much room its
// pages get at a given size, and how wide it must be for its tabs.
class PageControl : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

    // The rectangle the pages take at `size`.
    QRect pageArea(const QSize& size) const;
    // The least size from `size` on at which every tab shows whole and the
    // pages are at least `pageHeight` high.
    QSize sizeToFit(const QSize& size, int pageHeight) const;
};

}  // namespace nuvelka
