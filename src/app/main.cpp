// Placeholder start-up until the main window lands.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nuvelka"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nuvelka"));
    window.show();
    return app.exec();
}
