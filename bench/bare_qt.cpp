// The peer of the start-up measurement: a bare Qt Widgets program with a window holding a
// 100-line list and a tray icon object, ending after its first event-loop turn. With --idle,
// the peer of the idle measurement: the same program running on, woken once a second by a
// timer that does nothing, which is what any program waking that often costs.
#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    layout->addWidget(list);
    for (int n = 1; n <= 100; ++n)
        list->addItem(QStringLiteral("Person %1 in City %1 = 14:05").arg(n));
    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    window.show();
    QTimer tick;
    if (app.arguments().contains(QStringLiteral("--idle")))
        tick.start(1000);
    else
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
