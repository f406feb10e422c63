#include "Application.h"
#include "Exceptions.h"
#include "GuiTestMain.h"
#include "MessageDlg.h"
#include "Timer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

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
