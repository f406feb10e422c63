#include "RegFile.h"
#include "StoreFixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A store the program rewrites on quit: CRLF line ends, and long names so that the write
// takes long enough to be hit.
QByteArray OldStore() {
    QString text = u"Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                   "\"FirstRun\"=\"5/03/2024 14:07:09\"\n\"SavePos\"=dword:00000000\n"
                   "\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000000\n"
                   "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
                   "\"DelayM\"=dword:00000001\n\"DFormat\"=\"h:mm\"\n"
                   "\"TotalPeople\"=dword:00000064\n"_s;
    for (int n = 1; n <= 100; ++n)
        text += u"\"Name%1\"=\"%2\"\n\"Location%1\"=\"Town %1\"\n\"DiffH%1\"=dword:00000002\n"
                "\"DiffM%1\"=dword:0000001e\n\"Ahead%1\"=dword:00000001\n"_s.arg(n)
                    .arg(QString(400, QChar(u'a' + n % 26)));
    return text.replace(u"\n"_s, u"\r\n"_s).toUtf8();
}

} // namespace

// The program killed outright at random moments while it saves: the store is always the
// old file or the new one, whole and readable, never a mix or a stub.
class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSavingLeavesTheOldOrTheNewFile() {
        StoreFixture store;
        const QByteArray old = OldStore();
        QDir folder = QFileInfo(store.Path()).dir();

        // An undisturbed run gives the new file, how long start-up takes, and how long the
        // close after a polite request to end takes.
        const auto reset = [&] {
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                folder.remove(name);
            store.WriteFile(QString::fromUtf8(old));
        };
        reset();
        // Until the program has started, a request to end kills it at once; the kills below
        // wait twice the start-up that first let it close normally.
        int startMs = 100;
        QByteArray fresh;
        qint64 closeUs = 0;
        for (; startMs <= 20000 && fresh.isEmpty(); startMs *= 2) {
            QProcess program;
            Start(program, store);
            QTest::qWait(startMs);
            QElapsedTimer closing;
            closing.start();
            program.terminate();
            QVERIFY(program.waitForFinished(20000));
            closeUs = closing.nsecsElapsed() / 1000;
            if (program.exitStatus() == QProcess::NormalExit)
                fresh = ReadStore(store);
        }
        QVERIFY2(!fresh.isEmpty(), "the program never closed normally");
        QVERIFY(fresh != old);
        QVERIFY(TRegFile::FromBytes(fresh));

        const int kills = qEnvironmentVariableIntValue("ORBILO_KILLS") > 0
                              ? qEnvironmentVariableIntValue("ORBILO_KILLS")
                              : 300;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("%d kills, seed %u, start-up %d ms, close %lld us", kills, seed, startMs, closeUs);
        int keptOld = 0;
        int gotNew = 0;
        for (int kill = 0; kill < kills; ++kill) {
            reset();
            QProcess program;
            Start(program, store);
            QTest::qWait(startMs);
            program.terminate();
            std::this_thread::sleep_for(
                std::chrono::microseconds(random.bounded(qint64(closeUs) * 3 / 2 + 1)));
            ::kill(pid_t(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished(20000));

            const QByteArray now = ReadStore(store);
            QVERIFY2(now == old || now == fresh,
                     qPrintable(u"kill %1 left a store of %2 bytes"_s.arg(kill).arg(now.size())));
            (now == old ? keptOld : gotNew)++;
            for (const QString& name : folder.entryList(QDir::Files))
                QVERIFY2(!name.contains(u".bad-"_s), qPrintable(name));
        }
        qInfo("%d kills survived: %d left the old file, %d the new one", kills, keptOld, gotNew);
    }

private:
    static void Start(QProcess& program, const StoreFixture& store) {
        program.setProcessEnvironment(store.ProgramEnvironment());
        program.start(QStringLiteral(ORBILO2_BINARY), {});
        QVERIFY(program.waitForStarted());
    }

    static QByteArray ReadStore(const StoreFixture& store) {
        QFile file(store.Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
