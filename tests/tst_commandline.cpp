#include "StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString TwoPeople =
    u"\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000000\n"
    "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n"
    "\"DFormat\"=\"h:mm\"\n\"TotalPeople\"=dword:00000002\n"
    "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
    "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
    "\"Name2\"=\"Ben \\\"B\\\"\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000005\n"
    "\"DiffM2\"=dword:0000001e\n\"Ahead2\"=dword:00000000\n"_s;

struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

} // namespace

// The built program's command line, as a status bar or a script calls it: no display, the
// clock given with --at, the user's zone UTC, the store only read.
class TestCommandLine : public QObject {
    Q_OBJECT

    StoreFixture store;

    TRun Run(const QStringList& arguments) {
        QProcessEnvironment env = store.ProgramEnvironment();
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"TZ"_s, u"UTC"_s);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ORBILO2_BINARY), arguments);
        TRun run;
        if (!program.waitForFinished(10000) || program.exitStatus() != QProcess::NormalExit)
            return run;
        run.Status = program.exitCode();
        run.Out = QString::fromUtf8(program.readAllStandardOutput());
        run.Err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private Q_SLOTS:
    void init() { store.WriteProgramKey(TwoPeople); }

    void listsEveryLineAsTheWindowShowsIt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString at = u"--at=2026-03-29T01:00:00Z"_s;
        QTest::newRow("stored format") << QStringList{u"--list"_s, at}
                                       << u"Anna in Oslo = 2:00\nBen \"B\" in Lima = 19:30\n"_s;
        QTest::newRow("given format")
            << QStringList{u"--list"_s, u"--format"_s, u"yyyy-mm-dd hh:nn"_s, at}
            << u"Anna in Oslo = 2026-03-29 02:00\nBen \"B\" in Lima = 2026-03-28 19:30\n"_s;
    }
    void listsEveryLineAsTheWindowShowsIt() {
        QFETCH(QStringList, arguments);
        const QString before = store.ReadFile();
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 0);
        QTEST(run.Out, "expected");
        QCOMPARE(store.ReadFile(), before); // read, never written
    }

    void jsonHoldsEveryPerson() {
        const TRun run = Run({u"--json"_s, u"--at"_s, u"2026-03-29T01:00:00Z"_s});
        QCOMPARE(run.Status, 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray people = document.array();
        QCOMPARE(people.size(), 2);
        const QJsonObject ben = people.at(1).toObject();
        QCOMPARE(ben.value(u"name"_s).toString(), u"Ben \"B\""_s);
        QCOMPARE(ben.value(u"location"_s).toString(), u"Lima"_s);
        QCOMPARE(ben.value(u"difference"_s).toInt(), -330);
        QCOMPARE(ben.value(u"time"_s).toString(), u"2026-03-28T19:30:00-05:30"_s);
        QCOMPARE(ben.value(u"text"_s).toString(), u"19:30"_s);
    }

    // A store that cannot be read is told about and left exactly as it is.
    // The three best starts, best first, each with its headline over the lines Copy gives.
    void meetPrintsTheBestStarts() {
        const QString before = store.ReadFile();
        const TRun run = Run({u"--meet"_s, u"Anna, Ben \"B\""_s, u"--date"_s, u"2026-06-15"_s,
                              u"--length"_s, u"60"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"2 of 2 in hours\nAnna in Oslo = 15:30\nBen \"B\" in Lima = 9:00\n"
                          "\n"
                          "2 of 2 in hours\nAnna in Oslo = 16:00\nBen \"B\" in Lima = 9:30\n"
                          "\n"
                          "1 of 2 in hours; outside: Ben \"B\" 7:00–8:00\n"
                          "Anna in Oslo = 13:30\nBen \"B\" in Lima = 7:00\n"_s);
        QCOMPARE(store.ReadFile(), before);
        // Today by default, an hour by default.
        const TRun today =
            Run({u"--meet"_s, u"Anna,Ben \"B\""_s, u"--at"_s, u"2026-06-15T23:59:00Z"_s});
        QCOMPARE(today.Out, run.Out);
    }

    void unreadableStoreIsLeftAlone() {
        store.WriteFile(u"not a registry export\n"_s);
        const TRun run = Run({u"--list"_s});
        QCOMPARE(run.Status, 0);
        QVERIFY(run.Out.isEmpty());
        QVERIFY(run.Err.contains(u"could not be read"_s));
        QCOMPARE(store.ReadFile(), u"not a registry export\n"_s);
    }

    void mistakesEndWithStatusTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"Unknown option 'bogus'"_s;
        QTest::newRow("empty format")
            << QStringList{u"--list"_s, u"--format="_s} << u"the date-time format is empty"_s;
        QTest::newRow("bad instant") << QStringList{u"--list"_s, u"--at"_s, u"soon"_s}
                                     << u"'soon' is not an ISO 8601 date-time"_s;
        QTest::newRow("format without list")
            << QStringList{u"--format"_s, u"c"_s} << u"go with --list, --json or --meet"_s;
        QTest::newRow("nobody of that name")
            << QStringList{u"--meet"_s, u"Anna,Zed"_s} << u"nobody in the list is called 'Zed'"_s;
        QTest::newRow("no names") << QStringList{u"--meet"_s, u" , "_s}
                                  << u"--meet needs the names of people in the list"_s;
        QTest::newRow("bad date") << QStringList{u"--meet"_s, u"Anna"_s, u"--date"_s,
                                                 u"2026-02-30"_s}
                                  << u"'2026-02-30' is not a date like 2026-06-15"_s;
        for (const QString& length : {u"50"_s, u"0"_s, u"255"_s, u"an hour"_s})
            QTest::addRow("length %s", qPrintable(length))
                << QStringList{u"--meet"_s, u"Anna"_s, u"--length"_s, length}
                << u"'%1' is not a meeting length"_s.arg(length);
        QTest::newRow("length without meet")
            << QStringList{u"--list"_s, u"--length"_s, u"60"_s} << u"go with --meet"_s;
        QTest::newRow("stray argument") << QStringList{u"extra"_s} << u"unexpected argument"_s;
    }
    void mistakesEndWithStatusTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(run.Out.isEmpty());
    }

    void versionAndHelp() {
        QCOMPARE(Run({u"--version"_s}).Out, u"Orbilo2 2.3\n"_s);
        const TRun help = Run({u"--help"_s});
        QCOMPARE(help.Status, 0);
        QVERIFY(help.Out.contains(u"orbilo2 [options]"_s));
        QVERIFY(help.Out.contains(u"--json"_s));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
