// Linked only into the start-up benchmark's build of the program: ends it on the first
// turn of its main event loop, by which time the main window has loaded and refreshed its
// list. The shipped program has no such switch.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {

// The start-up runs short event passes of its own while it fills the list; only a turn of
// a real event loop counts.
void EndOnFirstLoopTurn() {
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    else
        QTimer::singleShot(0, QCoreApplication::instance(), EndOnFirstLoopTurn);
}

void Arm() {
    QTimer::singleShot(0, QCoreApplication::instance(), EndOnFirstLoopTurn);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Arm)
