// Shows one window and prints the same marker as Nuvelka once it is exposed.
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "shown_marker.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.resize(392, 153);
    window.show();
    ShownMarker marker;
    window.windowHandle()->installEventFilter(&marker);
    return app.exec();
}
