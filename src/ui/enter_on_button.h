#pragma once
// Enter and Return on a focused push button click it, as the keyboard user of
// these windows expects. Qt does so only for auto-default buttons, which a
// window with text boxes and a grid cannot use: Enter in a box would then
// press a button the user never chose.
class QKeyEvent;
class QWidget;

namespace nuvelka {

// True (event accepted) when the key was Enter or Return and window's focus
// is on an enabled push button, which has been clicked.
bool clickFocusedButtonOnEnter(QWidget* window, QKeyEvent* event);

}  // namespace nuvelka
