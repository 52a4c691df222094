// The plainest Qt Widgets program that looks like Nuvelka's main window: a
// tabbed window with a few labels in the same Japanese font. A window without
// text would load no font at all and make any program that shows text look slow.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "japanese_font.h"
#include "shown_marker.h"

namespace {

QWidget* page(const QString& first, const QString& second)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(first));
    layout->addWidget(new QLabel(second));
    return widget;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(japaneseFont(12));
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline"));
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    tabs->addTab(page(QStringLiteral("上4桁"), QStringLiteral("下2桁")), QStringLiteral("一枚ずつ確認(&Z)"));
    tabs->addTab(page(QStringLiteral("確認するリスト"), QStringLiteral("まとめて確認")), QStringLiteral("まとめて確認(&X)"));
    tabs->addTab(page(QStringLiteral("使用する当選番号"), QStringLiteral("当選番号の詳細を表示")), QStringLiteral("当選番号(&C)"));
    layout->addWidget(tabs);
    layout->addWidget(new QLabel(QStringLiteral("下2桁を入力してください。")));
    window.resize(392, 173);
    window.show();
    ShownMarker marker;
    window.windowHandle()->installEventFilter(&marker);
    return app.exec();
}
