#include "StoreFixture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The built program, offscreen, started twice on one store: the second start brings the
// first forward and ends, leaving the store to the first.
class TestSingleInstance : public QObject {
    Q_OBJECT

    static QString Store(bool hidden) {
        return u"\"FirstRun\"=\"5/03/2024 14:07:09\"\n\"Tray\"=dword:00000001\n"
               "\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
               "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
               "\"DelayM\"=dword:00000002\n\"DFormat\"=\"c\"\n"
               "\"Hidden\"=dword:0000000"_s +
               (hidden ? u'1' : u'0') +
               u"\n\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Anna\"\n"
               "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n\"DiffM1\"=dword:00000000\n"
               "\"Ahead1\"=dword:00000001\n"_s;
    }

    // Starts the program on store and waits until it runs with its window up.
    static void Start(QProcess& program, const StoreFixture& store) {
        program.setProcessEnvironment(store.ProgramEnvironment());
        program.start(QStringLiteral(ORBILO2_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
    }

    // A second start on the store: it ends at once with status 0 and says nothing.
    static void StartSecond(const StoreFixture& store) {
        QProcess second;
        second.setProcessEnvironment(store.ProgramEnvironment());
        second.start(QStringLiteral(ORBILO2_BINARY), {});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
    }

    static void End(QProcess& program) {
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }

private Q_SLOTS:
    void secondStartBringsTheFirstForward_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("minimised to the tray") << true;
        QTest::newRow("shown") << false;
    }
    void secondStartBringsTheFirstForward() {
        QFETCH(bool, hidden);
        StoreFixture store;
        store.WriteProgramKey(Store(hidden));
        QProcess first;
        Start(first, store);
        const QString before = store.ReadFile();
        const QDateTime written = QFileInfo(store.Path()).lastModified();

        StartSecond(store);
        QCOMPARE(store.ReadFile(), before);
        QCOMPARE(QFileInfo(store.Path()).lastModified(), written);
        QCOMPARE(first.state(), QProcess::Running);

        // The first copy saves its window as shown: the second brought it back.
        End(first);
        const QString saved = store.ReadFile();
        QVERIFY2(saved.contains(u"\"Hidden\"=dword:00000000"_s), qPrintable(saved));
        QVERIFY(saved.contains(u"\"Name1\"=\"Anna\""_s));
    }

    // A copy killed outright leaves its lock and socket behind; the next start takes both
    // over and is the running copy that a later start finds.
    void lockOfAKilledCopyIsTakenOver() {
        StoreFixture store;
        store.WriteProgramKey(Store(true));
        QProcess killed;
        Start(killed, store);
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(store.Path() + u".lock"_s));

        QProcess next;
        Start(next, store);
        StartSecond(store);
        End(next);
        QVERIFY(store.ReadFile().contains(u"\"Hidden\"=dword:00000000"_s));
    }

    // The command line answers while a copy runs.
    void commandLineIsNotBlocked() {
        StoreFixture store;
        store.WriteProgramKey(Store(false));
        QProcess first;
        Start(first, store);
        QProcess list;
        list.setProcessEnvironment(store.ProgramEnvironment());
        list.start(QStringLiteral(ORBILO2_BINARY), {u"--list"_s});
        QVERIFY(list.waitForFinished(5000));
        QCOMPARE(list.exitCode(), 0);
        QVERIFY(list.readAllStandardOutput().contains("Anna"));
        End(first);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
