#pragma once
// The status line's text label. Assistive technology sees it as a status bar
// named by its text: a label that changes its text unfocused is not read out,
// while a status bar's new text is what a screen reader announces.
#include <QLabel>

namespace nuvelka {

class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(const QString& text, QWidget* parent = nullptr);
};

}  // namespace nuvelka
