#pragma once
// The application's own style, except that the arrow of a menu bar's or tool
// bar's extension button is made when it is first drawn or measured. Every
// menu bar makes that button as it is built, and the style reads its picture
// through the image-format plugins, which loads all of them and their
// libraries at start-up for an arrow shown only when the menus do not fit.
#include <QProxyStyle>

namespace nuvelka {

class DeferredIconStyle : public QProxyStyle {
public:
    // Takes `base` over, as QProxyStyle does.
    explicit DeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Puts the application's style (the one the platform or the user chose)
// behind a DeferredIconStyle.
void deferStyleIcons();

}  // namespace nuvelka
