/*
 * Lets a window's key handler turn Enter or Return into a click on whichever push button has the
 * focus.
 */
#include "enter_on_button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace nuvelka {

bool clickFocusedButtonOnEnter(QWidget* window, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    // Any other focus widget, or a disabled or hidden button, leaves the key to normal handling.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    event->accept();
    button->click();
    return true;
}

}  // namespace nuvelka
