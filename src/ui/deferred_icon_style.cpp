/*
 * A proxy style that answers the two tool-bar extension arrows with an icon whose engine asks the
 * base style for the real icon only at its first paint, pixmap, size or null query, and caches it.
 * Every other icon passes straight through.
 */
#include "deferred_icon_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace nuvelka {

namespace {

// Asks the style for its icon at the first use and answers from that icon.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget)
        : style_(style), which_(which), widget_(widget)
    {
        // The option is copied because the caller's pointer need not outlive the icon.
        if (option)
            option_ = *option;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A device pixel ratio of 1: the size asked for is already in pixels.
        return icon().pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Measuring builds the icon too, since the size comes from a pixmap.
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    bool isNull() override { return icon().isNull(); }

    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

private:
    const QIcon& icon()
    {
        // Built once; a missing style is cached as a null icon and not retried.
        if (!made_) {
            if (style_)
                made_ = style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_.data());
            else
                made_ = QIcon();
        }
        return *made_;
    }

    // A QPointer turns null when the style or widget is destroyed, so a late first use gets a null
    // icon or no widget rather than a dangling pointer.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QStyleOption> option_;
    QPointer<const QWidget> widget_;
    std::optional<QIcon> made_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), icon, option, widget));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void deferStyleIcons()
{
    // The proxy takes over the current style, and QApplication takes over the proxy.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}

}  // namespace nuvelka
