/*
 * Registers, once per process, an accessibility factory that presents every StatusLabel as a
 * read-only status bar named by its current text.
 */
#include "status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace nuvelka {

namespace {

class StatusLabelAccessible : public QAccessibleWidget {
public:
    explicit StatusLabelAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // Read at each query, so the name is always the label's present text.
        if (kind == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface* statusLabelFactory(const QString& className, QObject* object)
{
    // Only a widget whose class name is exactly StatusLabel is matched; anything else gets nullptr
    // and is left to Qt's other interfaces.
    if (object && object->isWidgetType() && className == QLatin1String(StatusLabel::staticMetaObject.className()))
        return new StatusLabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

StatusLabel::StatusLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // A function-local static runs its initialiser once, the first time a label is built, however
    // many labels follow.
    static const bool installed = [] {
        QAccessible::installFactory(statusLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace nuvelka
