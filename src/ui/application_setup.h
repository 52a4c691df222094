#pragma once
// What every window of the application shares, set once the QApplication
// exists: the application's name (the caption of the platform's own boxes,
// and no display name appended to window titles), the default font, the
// icon, and Japanese texts in Qt's standard dialogs.
class QApplication;

namespace nuvelka {

void setUpApplication(QApplication& app);

}  // namespace nuvelka
