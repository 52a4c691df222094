#pragma once
// What every window of the application shares, set once the QApplication
// exists: the application's name (the caption of the platform's own boxes,
// and no display name appended to window titles), the default font and
// Japanese texts in Qt's standard dialogs.
class QApplication;

namespace nuvelka {

void setUpApplication(QApplication& app);

// The icon of every window made from here on. Call it once the main window
// shows (it has an icon of its own): a window made while the application has
// an icon hands its pixels to the window system twice.
void setApplicationIcon();

}  // namespace nuvelka
