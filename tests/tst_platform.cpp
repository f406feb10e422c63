#include "Application.h"
#include "Exceptions.h"
#include "GuiTestMain.h"
#include "MessageDlg.h"
#include "Timer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A window that counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (OnPaint)
            OnPaint();
    }
};

// An object that counts the plain events it is sent, on whichever thread it lives. Posted a
// Batch event, it sends itself that many at once, as an event dispatcher hands out its
// socket and timer events.
class EventCounter : public QObject {
public:
    static constexpr QEvent::Type Batch = QEvent::Type(QEvent::User + 1);
    static constexpr int BatchSize = 100'000;
    std::atomic<int> events = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == Batch) {
            QEvent one(QEvent::User);
            for (int i = 0; i < BatchSize; ++i)
                QCoreApplication::sendEvent(this, &one);
            return true;
        }
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++events;
        return true;
    }
};

// A thread with its own event loop, ended and waited for when it goes.
class WorkerThread : public QThread {
public:
    WorkerThread() { start(); }
    ~WorkerThread() override {
        quit();
        wait();
    }
};

// Calls ProcessMessages, and nothing else, until the window has painted again.
bool PaintedThroughProcessMessages(const PaintCounter& window) {
    const int before = window.paints;
    const QDeadlineTimer deadline(5000);
    while (window.paints == before && !deadline.hasExpired())
        Application->ProcessMessages();
    return window.paints > before;
}

} // namespace

// The platform layer's timer, message boxes and application object.
class TestPlatform : public QObject {
    Q_OBJECT

    static QTimer* Inner(TTimer& timer) { return timer.findChild<QTimer*>(); }

private Q_SLOTS:
    void cleanup() { SetMessageDlgHook({}); }

    void timerIntervalZeroNeverTicks() {
        TTimer timer(nullptr, 0, true);
        int ticks = 0;
        timer.OnTimer = [&](QObject*) { ++ticks; };
        QVERIFY(timer.Enabled());
        QVERIFY(!Inner(timer)->isActive());
        QTest::qWait(50);
        QCOMPARE(ticks, 0);
    }

    void timerTicksWithSender() {
        TTimer timer(nullptr, 10, true);
        QObject* sender = nullptr;
        timer.OnTimer = [&](QObject* s) { sender = s; };
        QTRY_COMPARE(sender, &timer);
    }

    void timerSameIntervalKeepsPeriod() {
        TTimer timer(nullptr, 10000, true);
        QTest::qWait(200);
        timer.SetInterval(10000);
        QVERIFY(Inner(timer)->remainingTime() <= 9850);
        timer.SetInterval(20000);
        QVERIFY(Inner(timer)->remainingTime() > 19000);
    }

    void timerIntervalNeverEnables() {
        TTimer timer(nullptr, 1000, false);
        timer.SetInterval(500);
        QVERIFY(!timer.Enabled());
        QVERIFY(!Inner(timer)->isActive());
        timer.SetEnabled(true);
        QVERIFY(Inner(timer)->isActive());
        timer.SetInterval(0);
        QVERIFY(timer.Enabled());
        QVERIFY(!Inner(timer)->isActive());
    }

    void messageDlgHookAnswers() {
        QString asked;
        SetMessageDlgHook([&](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
            asked = text;
            return type == TMsgDlgType::mtConfirmation && buttons == (mbYes | mbNo) ? mrNo : mrOk;
        });
        QCOMPARE(MessageDlg(u"Sure?"_s, TMsgDlgType::mtConfirmation, mbYes | mbNo), int(mrNo));
        QCOMPARE(asked, u"Sure?"_s);
    }

    void realMessageBoxReportsButton() {
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(MessageDlg(u"Sure?"_s, TMsgDlgType::mtConfirmation, mbYes | mbNo), int(mrNo));
    }

    // Texts carry names, file texts and servers' words: shown as they are, never as markup.
    void realMessageBoxShowsPlainText() {
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&format] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        MessageDlg(u"Could not read the team list: <img src=\"x.png\"><b>Bo</b>."_s,
                   TMsgDlgType::mtWarning, mbOK);
        QCOMPARE(format, Qt::PlainText);
    }

    // An exception escaping an event handler is shown with its own text, and the
    // program carries on.
    void escapingExceptionShownInErrorBox() {
        QStringList shown;
        SetMessageDlgHook([&](const QString& text, TMsgDlgType type, TMsgDlgButtons) {
            if (type == TMsgDlgType::mtError)
                shown << text;
            return int(mrOk);
        });
        QTimer::singleShot(0, [] { throw EConvertError(u"'x' is not a valid integer value"_s); });
        QTimer::singleShot(0, [] { throw std::runtime_error("plain failure"); });
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown, QStringList({u"'x' is not a valid integer value"_s, u"plain failure"_s}));
    }

    // Every call handles what is pending; a repaint held back within a frame comes with a
    // later call.
    void processMessagesHandlesEventsAndKeepsRepaints() {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int turn = 1; turn <= 5; ++turn) {
            int handled = 0;
            QTimer::singleShot(0, [&] { ++handled; });
            window.update();
            Application->ProcessMessages();
            QCOMPARE(handled, 1);
        }
        window.update();
        QVERIFY(PaintedThroughProcessMessages(window));
    }

    void heldRepaintComesWithTheEventLoop() {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Application->ProcessMessages();
        const int before = window.paints;
        window.update();
        Application->ProcessMessages();
        QTRY_VERIFY(window.paints > before);
    }

    // A modal loop run from a handler inside ProcessMessages paints its windows as usual.
    void loopInsideProcessMessagesPaints() {
        PaintCounter box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        bool painted = false;
        QTimer::singleShot(0, [&] {
            QEventLoop loop;
            const int before = box.paints;
            box.OnPaint = [&] { loop.quit(); };
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            box.update();
            loop.exec();
            box.OnPaint = {};
            painted = box.paints > before;
        });
        Application->ProcessMessages();
        Application->ProcessMessages();
        QVERIFY(painted);
    }

    // Events for objects on other threads (Qt Network's) go through the application object
    // too, on those threads, while this one delivers its own: many of them leave the count of
    // events being delivered here as it was, and nothing held for good. The count is checked
    // after each burst: a miscount is a matter of chance, and repaints stop only when it is
    // off by just the amount that makes every repaint held, so they alone would show it at
    // times. The repaints are checked every few bursts.
    void otherThreadsEventsLeaveRepaintsComing() {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int depth = Application->NotifyDepth();
        EventCounter onGui;
        constexpr int Bursts = 30, BatchesPerBurst = 2;
        for (int burst = 1; burst <= Bursts; ++burst) {
            // A thread of its own each time: where the system runs it is a matter of chance.
            EventCounter onWorker;
            WorkerThread worker; // ended before the object that lived on it goes
            onWorker.moveToThread(&worker);
            for (int batch = 0; batch < BatchesPerBurst; ++batch) {
                QCoreApplication::postEvent(&onWorker, new QEvent(EventCounter::Batch));
                QCoreApplication::postEvent(&onGui, new QEvent(EventCounter::Batch));
                window.update();
                Application->ProcessMessages();
            }
            const int sent = BatchesPerBurst * EventCounter::BatchSize;
            const QDeadlineTimer deadline(10'000);
            while (onWorker.events < sent && !deadline.hasExpired())
                Application->ProcessMessages();
            QCOMPARE(onWorker.events, sent);
            QCOMPARE(onGui.events, burst * sent);
            const QString where = u"burst %1"_s.arg(burst);
            QVERIFY2(Application->NotifyDepth() == depth, qPrintable(where));
            if (burst % 5 != 0)
                continue;
            window.update();
            QVERIFY2(PaintedThroughProcessMessages(window), qPrintable(where));
        }
    }

    // An exception escaping a handler on another thread is shown in the error box as any
    // other, from this thread: a box is never opened from another. The thread carries on.
    void otherThreadsExceptionShownHere() {
        QMutex lock;
        QStringList shown;
        QList<QThread*> shownOn;
        SetMessageDlgHook([&](const QString& text, TMsgDlgType type, TMsgDlgButtons) {
            const QMutexLocker locked(&lock);
            shown << (type == TMsgDlgType::mtError ? text : u"not an error box: "_s + text);
            shownOn << QThread::currentThread();
            return int(mrOk);
        });
        const auto shownCount = [&] {
            const QMutexLocker locked(&lock);
            return shown.size();
        };
        std::atomic<bool> carriedOn = false;
        QObject onWorker;
        WorkerThread worker;
        onWorker.moveToThread(&worker);
        QMetaObject::invokeMethod(
            &onWorker, [] { throw EConvertError(u"'x' is not a valid integer value"_s); },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &onWorker, [] { throw std::runtime_error("plain failure"); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &onWorker, [&] { carriedOn = true; }, Qt::QueuedConnection);
        QTRY_COMPARE(shownCount(), 2);
        QTRY_VERIFY(carriedOn);
        const QMutexLocker locked(&lock);
        QCOMPARE(shown, QStringList({u"'x' is not a valid integer value"_s, u"plain failure"_s}));
        QThread* const gui = QCoreApplication::instance()->thread();
        QCOMPARE(shownOn, QList<QThread*>({gui, gui}));
    }

    void titleIsMainWindowTitle() {
        QWidget form;
        Application->SetTitle(u"Orbilo2"_s);
        Application->SetMainForm(&form);
        QCOMPARE(form.windowTitle(), u"Orbilo2"_s);
        Application->SetTitle(u"Anna in Oslo: 14:05 - Orbilo"_s);
        QCOMPARE(form.windowTitle(), u"Anna in Oslo: 14:05 - Orbilo"_s);
        Application->SetMainForm(nullptr);
    }

    // Minimise and restore are reported once per real change, whoever causes them.
    void minimizeAndRestoreReportedOnce() {
        QWidget form;
        Application->SetMainForm(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int minimized = 0, restored = 0;
        Application->OnMinimize = [&](QObject* sender) {
            QCOMPARE(sender, Application);
            ++minimized;
        };
        Application->OnRestore = [&](QObject*) { ++restored; };

        Application->Minimize();
        Application->Minimize();
        QVERIFY(Application->Minimized());
        QCOMPARE(minimized, 1);
        Application->Restore();
        Application->Restore();
        QCOMPARE(restored, 1);
        QVERIFY(!form.isMinimized());

        form.setWindowState(Qt::WindowMinimized); // as the window manager does
        QCOMPARE(minimized, 2);
        form.setWindowState(Qt::WindowNoState);
        QCOMPARE(restored, 2);

        Application->OnMinimize = {};
        Application->OnRestore = {};
        Application->SetMainForm(nullptr);
    }
};

ORBILO_GUI_TEST_MAIN(TestPlatform)

#include "tst_platform.moc"
