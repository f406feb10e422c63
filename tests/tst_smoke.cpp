#include "StoreFixture.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The built program, offscreen, against a prepared store: it starts, refreshes, and on a
// polite request to end (SIGTERM) closes as its close box does and writes every value back.
class TestSmoke : public QObject {
    Q_OBJECT

    // Runs the program on the store for a moment, then sends it SIGTERM: it must end by its
    // own close path, with status 0.
    static void RunThenAskToEnd(const StoreFixture& store) {
#ifdef Q_OS_WIN
        QSKIP("On Windows a polite end is a close message to the program's windows, and an "
              "offscreen program has none");
#endif
        QProcess program;
        program.setProcessEnvironment(store.ProgramEnvironment());
        program.start(QStringLiteral(ORBILO2_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private Q_SLOTS:
    void startsRefreshesAndSavesOnClose() {
        StoreFixture store;
        store.WriteProgramKey(
            u"\"FirstRun\"=\"5/03/2024 14:07:09\"\n\"Unknown\"=\"kept\"\n"
            "\"SavePos\"=dword:00000001\n\"Left\"=dword:00000050\n\"Top\"=dword:00000040\n"
            "\"Width\"=dword:00000140\n\"Height\"=dword:000000f0\n\"Hidden\"=dword:00000000\n"
            "\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000001\n\"PeopleMenu\"=dword:00000001\n"
            "\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n\"DFormat\"=\"h:mm\"\n"
            "\"TotalPeople\"=dword:00000002\n"
            "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
            "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
            "\"Name2\"=\"Ben \\\"B\\\"\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000006\n"
            "\"DiffM2\"=dword:0000001e\n\"Ahead2\"=dword:00000000\n"
            "\"Name3\"=\"left over\"\n"_s);

        RunThenAskToEnd(store); // a few refreshes come first
        if (QTest::currentTestFailed())
            return;

        const QString saved = store.ReadFile();
        for (const QString& value : {u"\"FirstRun\"=\"5/03/2024 14:07:09\""_s,
                                     u"\"Unknown\"=\"kept\""_s,
                                     u"\"SavePos\"=dword:00000001"_s,
                                     u"\"OnTop\"=dword:00000000"_s,
                                     u"\"Hidden\"=dword:00000000"_s,
                                     u"\"Tray\"=dword:00000001"_s,
                                     u"\"PeopleMenu\"=dword:00000001"_s,
                                     u"\"Delay\"=dword:00000001"_s,
                                     u"\"DelayM\"=dword:00000002"_s,
                                     u"\"DFormat\"=\"h:mm\""_s,
                                     u"\"Left\"=dword:"_s,
                                     u"\"Top\"=dword:"_s,
                                     u"\"Width\"=dword:00000140"_s,
                                     u"\"Height\"=dword:000000f0"_s,
                                     u"\"TotalPeople\"=dword:00000002"_s,
                                     u"\"Name1\"=\"Anna\""_s,
                                     u"\"Location1\"=\"Oslo\""_s,
                                     u"\"DiffH1\"=dword:00000001"_s,
                                     u"\"DiffM1\"=dword:00000000"_s,
                                     u"\"Ahead1\"=dword:00000001"_s,
                                     u"\"Name2\"=\"Ben \\\"B\\\"\""_s,
                                     u"\"DiffM2\"=dword:0000001e"_s,
                                     u"\"Ahead2\"=dword:00000000"_s})
            QVERIFY2(saved.contains(value), qPrintable(value + u" missing from:\n"_s + saved));
        // The leftover of a longer list goes as far as it is whole.
        QVERIFY(!saved.contains(u"Name3"_s));
    }

    // A polite request to end while the welcome box is up ends the program through its own
    // close path, with status 0, and the stored list is saved whole.
    void endRequestDuringStartUpBox() {
        StoreFixture store;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Anna\"\n"
                              "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
                              "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"_s);
        RunThenAskToEnd(store); // while the welcome box is up
        if (QTest::currentTestFailed())
            return;
        const QString saved = store.ReadFile();
        QVERIFY2(saved.contains(u"\"Name1\"=\"Anna\""_s), qPrintable(saved));
        QVERIFY(saved.contains(u"\"FirstRun\"="_s));
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
