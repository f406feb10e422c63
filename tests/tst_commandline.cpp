/*
 * Starts the built program as a child process on a prepared store and checks its exit status,
 * standard output and standard error, and what it leaves in the store file. The store fixture, the
 * folder for team files and the runtime folder are shared by the tests, and the store is written
 * afresh before each test row, so a row may change it freely. Run is the common path: it builds
 * the environment, feeds this process's event loop while it waits, and returns a TRun for the
 * checks. The statuses expected are 0 for success, 1 for a run that failed and 2 for a mistake in
 * the command line or its files. One test plays the running copy in this process, with
 * TSingleInstance and TCopyAnswers, while the child talks to it.
 */
#include "CopyChannel.h"
#include "SingleInstance.h"
#include "StoreFixture.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Anna is one hour ahead; Ben is 5 hours and 0x1e = 30 minutes behind, because Ahead2 is 0. At
// 01:00 UTC they therefore stand at 2:00 and, on the day before, 19:30. Ben's name has quotes in
// it, escaped as the registry format asks, so most tests here also exercise a name that needs
// escaping.
const QString TwoPeople =
    u"\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n\"Tray\"=dword:00000000\n"
    "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000002\n"
    "\"DFormat\"=\"h:mm\"\n\"TotalPeople\"=dword:00000002\n"
    "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
    "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
    "\"Name2\"=\"Ben \\\"B\\\"\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000005\n"
    "\"DiffM2\"=dword:0000001e\n\"Ahead2\"=dword:00000000\n"_s;

// One person's values with a fixed difference, the name written as hex(1) so that it may
// hold any character.
QString Person(int n, const QString& name, const QString& location, quint32 hours, bool ahead) {
    QString hex;
    // Each UTF-16 unit becomes two hex bytes, the low one first, and the appended null ends the
    // string as the registry's string types expect. "Cy" gives 43,00,79,00,00,00.
    for (const QChar c : name + QChar(0))
        hex += u"%1,%2,"_s.arg(c.unicode() & 0xff, 2, 16, QChar(u'0'))
                   .arg(c.unicode() >> 8, 2, 16, QChar(u'0'));
    // Takes off the last comma, which would otherwise announce a further byte. There is one to
    // take even for an empty name, because the null was written.
    hex.chop(1);
    // The number replaces every %1 at once, then the name's bytes and the place go in together,
    // then the hours as eight hex digits: 5 becomes 00000005. The place stands between plain
    // quotes with no escaping, so a caller must pass one without quotes or backslashes.
    return u"\"Name%1\"=hex(1):%2\n\"Location%1\"=\"%3\"\n\"DiffH%1\"=dword:%4\n"
           "\"DiffM%1\"=dword:00000000\n\"Ahead%1\"=dword:0000000%5\n"_s.arg(n)
               .arg(hex, location)
               .arg(hours, 8, 16, QChar(u'0'))
               .arg(ahead ? 1 : 0);
}

// People to name with --meet: two called Anna, a comma in a name, leading spaces, and
// accents, one of them written decomposed.
const QString NamesToTell =
    u"\"TotalPeople\"=dword:00000007\n"
    "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
    "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
    "\"Name2\"=\"Anna\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000005\n"
    "\"DiffM2\"=dword:00000000\n\"Ahead2\"=dword:00000000\n"
    "\"Name3\"=\"Smith, Jo\"\n\"Location3\"=\"Rome\"\n\"DiffH3\"=dword:00000001\n"
    "\"DiffM3\"=dword:00000000\n\"Ahead3\"=dword:00000001\n"
    "\"Name4\"=\"  Bo\"\n\"Location4\"=\"Accra\"\n\"DiffH4\"=dword:00000000\n"
    "\"DiffM4\"=dword:00000000\n\"Ahead4\"=dword:00000001\n"
    "\"Name5\"=\"Andrew\"\n\"Location5\"=\"Paris\"\n\"DiffH5\"=dword:00000001\n"
    "\"DiffM5\"=dword:00000000\n\"Ahead5\"=dword:00000001\n"_s +
    Person(6, u"João"_s, u"Lisbon"_s, 0, true) + Person(7, u"Zoe\u0308"_s, u"Quito"_s, 5, false);

// The last line of every message that ends with status 2. Failures with status 1 do not carry it.
const QString TryHelp = u"Try 'orbilo2 --help'.\n"_s;

// Three people as the program saves them: a fixed difference ahead, one behind, and a zone
// with working hours of their own.
const QString ThreeKinds =
    u"\"TotalPeople\"=dword:00000003\n"
    "\"Name1\"=\"Anna\"\n\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n"
    "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
    "\"Name2\"=\"Ben \\\"B\\\", Jr\"\n\"Location2\"=\"Lima\"\n\"DiffH2\"=dword:00000005\n"
    "\"DiffM2\"=dword:0000001e\n\"Ahead2\"=dword:00000000\n"
    "\"Name3\"=\"Cy\"\n\"Location3\"=\"Pune\"\n\"DiffH3\"=dword:00000005\n"
    "\"DiffM3\"=dword:0000001e\n\"Ahead3\"=dword:00000001\n\"Zone3\"=\"Asia/Kolkata\"\n"
    "\"ZoneFor3\"=\"Cy\"\n\"WorkFrom3\"=dword:00000528\n\"WorkTo3\"=dword:00000168\n"
    "\"WorkDays3\"=dword:00000041\n\"WorkFor3\"=\"Cy\"\n"_s;

// The people's values in a store file, in any order.
QStringList PeopleValues(const QString& store) {
    // Multiline mode lets ^ and $ match at each line of the file. The digits must follow the key
    // directly, so Zone does not swallow ZoneFor3, and TotalPeople and the settings are left out
    // of the comparison.
    static const QRegularExpression personValue(
        u"^\"(Name|Location|DiffH|DiffM|Ahead|Zone|ZoneFor|WorkFrom|WorkTo|WorkDays|WorkFor)"
        "\\d+\"=.*$"_s,
        QRegularExpression::MultilineOption);
    QStringList values;
    for (const QRegularExpressionMatch& match : personValue.globalMatch(store))
        values << match.captured();
    // Sorted, so that two stores compare equal whatever order their values were written in.
    values.sort();
    return values;
}

// A status of -1 means that the program crashed, did not start or did not end in time. As no test
// expects -1, such a run fails at its first check of the status.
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
    QTemporaryDir teamFolder; // team files to import and export
    // The runtime folder a copy of the program listens in, shared with the copies started.
    QTemporaryDir runtime;

    // Only forms the path; the file need not exist, which the tests of missing files and folders
    // use.
    QString TeamFile(const QString& name) const { return teamFolder.filePath(name); }
    // An existing file of the name is emptied first, so rows may share a name such as people.csv.
    // The file is closed when this returns, and the program started next finds the whole content.
    QString WriteTeamFile(const QString& name, const QByteArray& content) const {
        QFile file(TeamFile(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    }

    // Changes only the child's environment. With TZ set to UTC, "your time" in the output is the
    // same as the UTC instant given, and "today" is the UTC day; the expected texts count on both.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = store.ProgramEnvironment();
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"TZ"_s, u"UTC"_s);
        return env;
    }

    // Runs the program; outputFile, when given, takes its standard output.
    TRun Run(const QStringList& arguments, const QString& outputFile = QString()) {
        QProcess program;
        program.setProcessEnvironment(Environment());
        // With the output sent to a file there is nothing to read back from the pipe: Out stays
        // empty, and only the status and Err tell about the run.
        if (!outputFile.isEmpty())
            program.setStandardOutputFile(outputFile);
        program.start(QStringLiteral(ORBILO2_BINARY), arguments);
        TRun run;
        // A copy of the program this test plays answers in this event loop meanwhile. The
        // limit only stops a hang: a cold first start under Wine on a loaded machine is slow.
        const QDeadlineTimer deadline(60000);
        // Waits in slices of 20 ms with the event loop run between them. One long wait would block
        // this thread, and the copy played in importIsHandedToTheRunningCopy could not answer the
        // child that is waiting for it.
        while (!program.waitForFinished(20) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        // Returns the untouched TRun, status -1, after a timeout or a crash. A child still running
        // is killed as the QProcess goes out of scope.
        if (program.state() != QProcess::NotRunning || program.exitStatus() != QProcess::NormalExit)
            return run;
        run.Status = program.exitCode();
        run.Out = QString::fromUtf8(program.readAllStandardOutput());
        run.Err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private Q_SLOTS:
    // Process ids come round again: a lock naming this very process, which has not taken
    // it, was left by a copy that is gone, and is taken over.
    void lockNamingThisProcessIsTakenOver() {
        // A store of its own, so that the lock made here cannot meddle with the one the other
        // tests share.
        StoreFixture fixture;
        // The lock file lies beside the store, and QLockFile does not create folders.
        QVERIFY(QDir().mkpath(QFileInfo(fixture.Path()).absolutePath()));
        const QString lockPath = fixture.Path() + u".lock"_s;
        QByteArray content;
        {
            // A real lock is taken just to copy its content, which names this process in the form
            // QLockFile itself writes. Leaving the block releases the lock and removes the file.
            QLockFile written(lockPath);
            QVERIFY(written.tryLock(0));
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }
        QFile file(lockPath);
        // Puts the same bytes back, now as a plain file that nobody holds. The process named in it
        // is alive, so a check that looks no further than that would take the lock for a held one.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        // Closed before the instance is made, so that the content is on disk when the lock is
        // looked at.
        file.close();

        TSingleInstance instance(fixture.Path());
        QVERIFY(instance.BecomeFirst());
    }

    // Qt Test calls this once before the first test, although one test is declared above it.
    void initTestCase() {
        // Set in this process, because the copy the tests play listens from here. The programs
        // started must see the same folder, or they would not find it.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // A good file with one new person, used where an import has to fail or be handed over for
        // reasons other than its content. The handing-over test compares these very bytes.
        WriteTeamFile(u"one.csv"_s, "name,zone\nZoe,UTC\n");
    }
    // Called before every test function and every data row, so no row sees what an import before
    // it saved. Tests that need other people write over this at their start.
    void init() { store.WriteProgramKey(TwoPeople); }

    void listsEveryLineAsTheWindowShowsIt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // At this instant summer time begins in Europe. Anna has a fixed difference and no zone,
        // so she is at 2:00, one hour ahead, and not at 3:00 as a clock in Oslo would be.
        const QString at = u"--at=2026-03-29T01:00:00Z"_s;
        QTest::newRow("stored format") << QStringList{u"--list"_s, at}
                                       << u"Anna in Oslo = 2:00\nBen \"B\" in Lima = 19:30\n"_s;
        // The same letters mean different things by their place: in yyyy-mm-dd the mm is the
        // month, 03, while in the stored h:mm it is the minutes. Here nn gives the minutes, and
        // the dates show that Ben is still on the 28th.
        QTest::newRow("given format")
            << QStringList{u"--list"_s, u"--format"_s, u"yyyy-mm-dd hh:nn"_s, at}
            << u"Anna in Oslo = 2026-03-29 02:00\nBen \"B\" in Lima = 2026-03-28 19:30\n"_s;
    }
    void listsEveryLineAsTheWindowShowsIt() {
        QFETCH(QStringList, arguments);
        // Taken before the run and compared after it, so that even a rewrite with other formatting
        // or order would be noticed.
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
        // The array keeps the order of the store, so index 1 is the second person.
        const QJsonArray people = document.array();
        QCOMPARE(people.size(), 2);
        const QJsonObject ben = people.at(1).toObject();
        QCOMPARE(ben.value(u"name"_s).toString(), u"Ben \"B\""_s);
        QCOMPARE(ben.value(u"location"_s).toString(), u"Lima"_s);
        // In minutes, negative when behind: -(5 * 60 + 30) = -330. The time carries the same
        // difference as its offset, and the text is in the stored format, h:mm.
        QCOMPARE(ben.value(u"difference"_s).toInt(), -330);
        QCOMPARE(ben.value(u"time"_s).toString(), u"2026-03-28T19:30:00-05:30"_s);
        QCOMPARE(ben.value(u"text"_s).toString(), u"19:30"_s);
    }

    // The three best starts, best first, each with its headline over the lines Copy gives.
    void meetPrintsTheBestStarts() {
        const QString before = store.ReadFile();
        // An hour from 14:30 is 15:30 to 16:30 for Anna and 9:00 to 10:00 for Ben; from 15:00 it
        // is 16:00 to 17:00 and 9:30 to 10:30. Both starts suit both people. From 12:30 Ben would
        // sit from 7:00 to 8:00, so that start ranks behind them and names him with his own times.
        const TRun run = Run({u"--meet"_s, u"Anna, Ben \"B\""_s, u"--date"_s, u"2026-06-15"_s,
                              u"--length"_s, u"60"_s});
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, u"14:30 your time: 2 of 2 in hours\n"
                          "Anna in Oslo = 15:30\nBen \"B\" in Lima = 9:00\n"
                          "\n"
                          "15:00 your time: 2 of 2 in hours\n"
                          "Anna in Oslo = 16:00\nBen \"B\" in Lima = 9:30\n"
                          "\n"
                          "12:30 your time: 1 of 2 in hours; outside: Ben \"B\" 7:00–8:00\n"
                          "Anna in Oslo = 13:30\nBen \"B\" in Lima = 7:00\n"_s);
        QCOMPARE(store.ReadFile(), before);
        // Today by default, an hour by default.
        const TRun today =
            Run({u"--meet"_s, u"Anna,Ben \"B\""_s, u"--at"_s, u"2026-06-15T23:59:00Z"_s});
        // One minute before midnight UTC it is still 15 June for this user, so leaving out the
        // date and the length must give the same text as the run above. The comma without a space
        // after it must make no difference either.
        QCOMPARE(today.Out, run.Out);
    }

    // Both Annas planned for: the headline says which of them is outside.
    void meetTellsApartTwoOfOneName() {
        store.WriteProgramKey(NamesToTell);
        // Four hours from 12:00 are 13:00 to 17:00 in Oslo and 7:00 to 11:00 in Lima. The bare
        // name would fit both people, so each is asked for with the place, the first in lower case
        // as well.
        const TRun run = Run({u"--meet"_s, u"anna in oslo"_s, u"--meet"_s, u"Anna in Lima"_s,
                              u"--date"_s, u"2026-06-15"_s, u"--length"_s, u"240"_s});
        QCOMPARE(run.Status, 0);
        // Only the first headline is compared; how the other starts rank does not matter here.
        QCOMPARE(run.Out.section(u'\n', 0, 0),
                 u"12:00 your time: 1 of 2 in hours; outside: Anna in Lima 7:00–11:00"_s);
    }

    // A store that cannot be read is told about, fails the run (after whatever could still be
    // printed: nobody) and is left exactly as it is.
    void unreadableStoreIsLeftAlone_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::newRow("list") << QStringList{u"--list"_s} << QString();
        // An empty list is still printed as a whole JSON array, so that a script reading it can
        // parse it even when the run fails.
        QTest::newRow("json") << QStringList{u"--json"_s} << u"[\n]\n"_s;
        QTest::newRow("meet") << QStringList{u"--meet"_s, u"Anna"_s} << QString();
        QTest::newRow("export") << QStringList{u"--export"_s, TeamFile(u"out.csv"_s)} << QString();
        QTest::newRow("import") << QStringList{u"--import"_s, TeamFile(u"one.csv"_s)} << QString();
    }
    void unreadableStoreIsLeftAlone() {
        QFETCH(QStringList, arguments);
        SKIP_ON_WINDOWS("a store file that is not a registry export");
        // Replaces the whole store file with text in no registry format, where WriteProgramKey
        // would have written a proper one.
        store.WriteFile(u"not a registry export\n"_s);
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 1);
        QTEST(run.Out, "out");
        QVERIFY(run.Err.contains(u"could not be read"_s));
        // The command line itself was right, so the hint to read the help would mislead; hence
        // status 1 and no such line.
        QVERIFY2(!run.Err.contains(u"Try"_s), qPrintable(run.Err));
        QCOMPARE(store.ReadFile(), u"not a registry export\n"_s);
        // The export must fail before it creates its file, or a later import could take an empty
        // list for the real one. No other test writes out.csv.
        QVERIFY(!QFile::exists(TeamFile(u"out.csv"_s)));
    }

    // Values of the list that cannot be read are told: by a listing as notes, each damaged
    // person's, before it lists what it could read; by an import as the reason it changes
    // nothing, the first damage found.
    void damagedListIsTold_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // The dword ffffffff read as a signed number is -1, no possible count, so the people are
        // counted from their own values instead.
        const QString count = u"TotalPeople was damaged (-1); 3 people were found and loaded."_s;
        QString people = Person(1, u"Anna"_s, u"Oslo"_s, 1, true) +
                         Person(2, u"Ben"_s, u"Lima"_s, 5, false) +
                         Person(3, u"Cy"_s, u"Pune"_s, 5, true);
        // Turns two dwords into strings. The digits stay the same, so it is the type alone that
        // makes the values unreadable.
        people.replace(u"\"DiffH2\"=dword:00000005"_s, u"\"DiffH2\"=\"5\""_s)
            .replace(u"\"DiffH3\"=dword:00000005"_s, u"\"DiffH3\"=\"5\""_s);
        const QString damagedCount = u"\"TotalPeople\"=dword:ffffffff\n"_s + people;
        const QString list = u"--list"_s;
        const QString import = u"--import"_s;
        // The %1 takes the reason. With the count damaged as well, that is the count; with a good
        // count it is DiffH2 and not DiffH3, since an import tells just the first damage.
        const QString repair = u"orbilo2: the list in the store is damaged (%1); start Orbilo2 "
                               "to repair it, then import again\n"_s;
        QTest::newRow("listing") << damagedCount << QStringList{list} << 0
                                 << u"orbilo2: "_s + count +
                                        u"\norbilo2: Invalid data type for 'DiffH2'\n"
                                        "orbilo2: Invalid data type for 'DiffH3'\n"_s;
        QTest::newRow("import, count damaged")
            << damagedCount << QStringList{import, TeamFile(u"one.csv"_s)} << 1
            << repair.arg(count);
        QTest::newRow("import, people damaged") << u"\"TotalPeople\"=dword:00000003\n"_s + people
                                                << QStringList{import, TeamFile(u"one.csv"_s)} << 1
                                                << repair.arg(u"Invalid data type for 'DiffH2'"_s);
    }
    void damagedListIsTold() {
        QFETCH(QString, values);
        QFETCH(QStringList, arguments);
        store.WriteProgramKey(values);
        const QString before = store.ReadFile();
        const TRun run = Run(arguments);
        QTEST(run.Status, "status");
        QTEST(run.Err, "err");
        // A listing still has a line for all three, the two with an unreadable difference
        // included, and counts as a success. A refused import prints nothing to standard output.
        QCOMPARE(run.Out.count(u'\n'), arguments.first() == u"--list"_s ? 3 : 0);
        QCOMPARE(store.ReadFile(), before);
    }

    // The message column holds the telling part of each message, found anywhere in the error
    // output. The form around it is checked once for all rows in the test function.
    void mistakesEndWithStatusTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"unknown option 'bogus'"_s;
        QTest::newRow("missing value")
            << QStringList{u"--list"_s, u"--format"_s} << u"missing value after '--format'"_s;
        QTest::newRow("list and json")
            << QStringList{u"--list"_s, u"--json"_s} << u"--list and --json cannot be combined"_s;
        QTest::newRow("meet and list") << QStringList{u"--meet"_s, u"Anna"_s, u"--list"_s}
                                       << u"--list and --meet cannot be combined"_s;
        QTest::newRow("meet and json") << QStringList{u"--json"_s, u"--meet=Anna"_s}
                                       << u"--json and --meet cannot be combined"_s;
        // An empty value after the equals sign is a value given, so it gets a message of its own
        // and not the one about a missing value.
        QTest::newRow("empty format")
            << QStringList{u"--list"_s, u"--format="_s} << u"the date-time format is empty"_s;
        QTest::newRow("bad instant") << QStringList{u"--list"_s, u"--at"_s, u"soon"_s}
                                     << u"'soon' is not an ISO 8601 date-time"_s;
        QTest::newRow("format without list")
            << QStringList{u"--format"_s, u"c"_s} << u"go with --list, --json or --meet"_s;
        QTest::newRow("nobody of that name")
            << QStringList{u"--meet"_s, u"Anna,Zed"_s} << u"nobody in the list is called 'Zed'"_s;
        // Splitting this at the comma leaves only blanks, which must count as no names and not as
        // a person with an empty name.
        QTest::newRow("no names") << QStringList{u"--meet"_s, u" , "_s}
                                  << u"--meet needs the names of people in the list"_s;
        // Written in the right form, but February has no 30th: the date must exist, not only look
        // like one.
        QTest::newRow("bad date") << QStringList{u"--meet"_s, u"Anna"_s, u"--date"_s,
                                                 u"2026-02-30"_s}
                                  << u"'2026-02-30' is not a date like 2026-06-15"_s;
        // Lengths of 60 and 240 are accepted in other tests. 255 is a number like them but beyond
        // what is taken, 50 and 0 are refused although smaller, and the last is no number.
        for (const QString& length : {u"50"_s, u"0"_s, u"255"_s, u"an hour"_s})
            QTest::addRow("length %s", qPrintable(length))
                << QStringList{u"--meet"_s, u"Anna"_s, u"--length"_s, length}
                << u"'%1' is not a meeting length"_s.arg(length);
        QTest::newRow("length without meet")
            << QStringList{u"--list"_s, u"--length"_s, u"60"_s} << u"go with --meet"_s;
        QTest::newRow("stray argument") << QStringList{u"extra"_s} << u"unexpected argument"_s;
        QTest::newRow("import and list") << QStringList{u"--list"_s, u"--import=a.csv"_s}
                                         << u"--list and --import cannot be combined"_s;
        QTest::newRow("import without a file")
            << QStringList{u"--import="_s} << u"--import needs a file name"_s;
        QTest::newRow("two files") << QStringList{u"--export=a.csv"_s, u"--export=b.csv"_s}
                                   << u"give one file to --export"_s;
        QTest::newRow("export by an unknown extension")
            << QStringList{u"--export"_s, u"people.txt"_s}
            << u"'people.txt' is not a .csv, .vcf or .json file"_s;
        QTest::newRow("at with export") << QStringList{u"--export=a.csv"_s, u"--at=2026-01-01"_s}
                                        << u"go with --list, --json or --meet"_s;
        // An export that cannot create its file counts as a mistake in the name given, so it ends
        // with 2. Standard output that cannot be written ends with 1, as writeErrorFails checks.
        QTest::newRow("export to no folder")
            << QStringList{u"--export"_s, TeamFile(u"absent/people.csv"_s)}
            << u"could not be written"_s;
    }
    void mistakesEndWithStatusTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QVERIFY(run.Out.isEmpty());
        // One style: the program's name, the message, then where to look.
        QVERIFY2(run.Err.startsWith(u"orbilo2: "_s), qPrintable(run.Err));
        QVERIFY2(run.Err.endsWith(u"\n"_s + TryHelp), qPrintable(run.Err));
        // Exactly two line ends: the message stays on one line, with the hint below it, and
        // nothing else is printed.
        QCOMPARE(run.Err.count(u'\n'), 2);
    }

    // --import merges by name, in any case, adds at the end and removes nobody; it prints
    // the counts and a line for each row skipped, and saves the store.
    void importMergesIntoTheStore_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("people"); // name, location and difference from --json
        // The header is row 1, so the row without a name is row 4 and Dan's is row 5. The name
        // anna finds Anna, whose spelling in the list stays while her place and difference change.
        // Ben is not in the file, is left as he was and is not counted as unchanged.
        QTest::newRow("CSV") << u"people.csv"_s
                             << QByteArray("name,location,zone,offset\n"
                                           "anna,Bergen,,+02:00\n"
                                           "Cleo,Quito,America/Guayaquil,\n"
                                           ",Rome,,+01:00\n"
                                           "Dan,Base,Mars/Base,\n")
                             << u"1 added, 1 updated, 0 unchanged, 2 skipped\nrow 4: no name\n"
                                "row 5 (Dan): unknown zone 'Mars/Base'\n"_s
                             << QStringList{u"Anna|Bergen|120"_s, u"Ben \"B\"|Lima|-330"_s,
                                            u"Cleo|Quito|-300"_s};
        // The place is taken from the fourth part of ADR, the locality, after three empty ones.
        // The offset +03:00 becomes 180 minutes.
        QTest::newRow("vCard") << u"people.vcf"_s
                               << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dora\r\n"
                                             "ADR:;;;Nairobi;;;\r\nTZ:+03:00\r\nEND:VCARD\r\n")
                               << u"1 added, 0 updated, 0 unchanged, 0 skipped\n"_s
                               << QStringList{u"Anna|Oslo|60"_s, u"Ben \"B\"|Lima|-330"_s,
                                              u"Dora|Nairobi|180"_s};
        // The name matches Ben "B" once the outer spaces and the case are set aside, and the keys
        // city and tz stand for the location and the zone. Lima's zone gives -300, so it takes the
        // place of his fixed -330.
        QTest::newRow("JSON") << u"people.json"_s
                              << QByteArray("[{\"name\": \" BEN \\\"b\\\" \", \"city\": \"Cusco\", "
                                            "\"tz\": \"America/Lima\"}]")
                              << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s
                              << QStringList{u"Anna|Oslo|60"_s, u"Ben \"B\"|Cusco|-300"_s};
    }
    void importMergesIntoTheStore() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const TRun run = Run({u"--import"_s, WriteTeamFile(name, content)});
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
        QTEST(run.Out, "out");
        QVERIFY(store.ReadFile().contains(u"\"DFormat\"=\"h:mm\""_s)); // settings kept

        // Reads the people back with a second run, which shows that the import was saved. The
        // instant is fixed because a zone's difference may depend on the date.
        const TRun json = Run({u"--json"_s, u"--at"_s, u"2026-01-15T12:00:00Z"_s});
        QStringList people;
        for (const QJsonValue person : QJsonDocument::fromJson(json.Out.toUtf8()).array())
            people << u"%1|%2|%3"_s
                          .arg(person[u"name"_s].toString(), person[u"location"_s].toString())
                          .arg(person[u"difference"_s].toInt());
        QTEST(people, "people");
    }

    // A file that cannot be used is a mistake, and the store is not touched.
    void importMistakesChangeNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("err"); // after "orbilo2: ", the file's path for %1
        // A null content means that no file is to be written. The reason comes from the system, so
        // its wording is asked for and not spelled out.
        QTest::newRow("missing") << u"absent.csv"_s << QByteArray()
                                 << u"'%1' could not be opened: "_s + FileNotFoundText() + u'\n';
        // Skipped rows are mere notes when another row can be used, as in
        // importMergesIntoTheStore. When none is left the whole import is a mistake, and the same
        // notes explain why.
        QTest::newRow("no usable row")
            << u"people.csv"_s << QByteArray("name,zone\n,UTC\nBo,Mars/Base\n")
            << u"no row of '%1' can be used\nrow 2: no name\nrow 3 (Bo): unknown zone 'Mars/Base'\n"_s;
        QTest::newRow("not a list") << u"people.json"_s << QByteArray(R"({"name": "Bo"})")
                                    << u"'%1' cannot be used: the file holds no list of people\n"_s;
        // One byte over the limit: 1 MB is taken as 1024 * 1024 = 1048576 bytes.
        QTest::newRow("too large") << u"big.vcf"_s << QByteArray(1024 * 1024 + 1, 'x')
                                   << u"'%1' cannot be used: the file is larger than 1 MB\n"_s;
    }
    void importMistakesChangeNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, err);
        // Tests for null and not for empty, so that a row could also ask for a file with nothing
        // in it.
        const QString path = content.isNull() ? TeamFile(name) : WriteTeamFile(name, content);
        const QString before = store.ReadFile();
        const TRun run = Run({u"--import"_s, path});
        QCOMPARE(run.Status, 2);
        QVERIFY(run.Out.isEmpty());
        QCOMPARE(run.Err, u"orbilo2: "_s + err.arg(path) + TryHelp);
        QCOMPARE(store.ReadFile(), before);
    }

    // --export writes everybody from the store without changing it; that file imported into
    // an empty list gives the same people, with their zones and own hours.
    void exportThenImportGivesTheSameList_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << u"people.csv"_s;
        QTest::newRow("vCard") << u"people.vcf"_s;
        QTest::newRow("JSON") << u"people.json"_s;
    }
    void exportThenImportGivesTheSameList() {
        QFETCH(QString, name);
        // Each way a person can be stored goes through the file: a difference ahead, one behind
        // with minutes, and a zone with hours whose WorkFrom3, 0x528, is larger than WorkTo3,
        // 0x168. Ben's name has a quote and a comma, which the file formats must escape.
        store.WriteProgramKey(ThreeKinds);
        const QString before = store.ReadFile();
        const QString path = TeamFile(name);
        const TRun exported = Run({u"--export"_s, path});
        QCOMPARE(exported.Status, 0);
        QVERIFY2(exported.Out.isEmpty() && exported.Err.isEmpty(), qPrintable(exported.Err));
        QCOMPARE(store.ReadFile(), before);

        // The people are taken out first, so that "3 added" shows all of them came from the file
        // and none was merely updated.
        store.WriteProgramKey(QString());
        const TRun imported = Run({u"--import"_s, path});
        QCOMPARE(imported.Status, 0);
        QCOMPARE(imported.Out, u"3 added, 0 updated, 0 unchanged, 0 skipped\n"_s);
        // DiffH3 and DiffM3 are among the values compared, so the import must store 5 hours and 30
        // minutes beside the zone Asia/Kolkata, and not the zone alone.
        QCOMPARE(PeopleValues(store.ReadFile()), PeopleValues(before));
    }

    // While a copy of the program runs on the store, --import hands it the file and prints
    // its answer; the store is left to that copy. A copy still loading its list is asked
    // again; one that does not answer may yet take the import, and the command says so.
    void importIsHandedToTheRunningCopy_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("notYet"); // answers that the copy is still starting, first
        QTest::addColumn<int>("answerStatus");
        QTest::addColumn<QString>("answerText");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("merged") << true << 0 << 0 << u"1 added, 0 updated, 0 skipped\n"_s << 0
                                << u"1 added, 0 updated, 0 skipped\n"_s << QString();
        QTest::newRow("merged once started")
            << true << 3 << 0 << u"1 added, 0 updated, 0 skipped\n"_s << 0
            << u"1 added, 0 updated, 0 skipped\n"_s << QString();
        // A refusal from the running copy goes to standard error with the program's name before
        // it, whereas the text of a success goes to standard output unchanged.
        QTest::newRow("busy") << true << 0 << 1 << u"a window is open\n"_s << 1 << QString()
                              << u"orbilo2: a window is open\n"_s;
        QTest::newRow("no answer")
            << false << 0 << 0 << QString() << 1 << QString()
            << u"orbilo2: the running Orbilo2 did not answer in time; the import may still be "
               "applied\n"_s;
    }
    void importIsHandedToTheRunningCopy() {
        QFETCH(bool, answers);
        QFETCH(int, notYet);
        QFETCH(int, answerStatus);
        QFETCH(QString, answerText);
        const QString before = store.ReadFile();
        TSingleInstance first(store.Path());
        // Must come before Run: the started program finds the store taken and hands its file over,
        // where it would otherwise do the import itself.
        QVERIFY(first.BecomeFirst());
        QVERIFY2(first.ListenProblem().isEmpty(), qPrintable(first.ListenProblem()));
        // Declared before copyAnswers, whose callback holds references to these two, so they
        // outlive it.
        std::optional<TImportRequest> asked;
        int requests = 0;
        // Without a callback set, the copy is there but gives no answer, which is the "no answer"
        // row.
        TCopyAnswers copyAnswers(first);
        if (answers)
            copyAnswers.OnRequest = [&](const QByteArray& request) {
                asked = ReadImportRequest(request);
                // Counts first, then compares: with notYet 3 the requests 1 to 3 are put off and
                // the fourth gets the real answer; with 0 the first one does.
                if (++requests <= notYet)
                    return ImportAnswer({ImportNotYetStatus, u"still starting\n"_s});
                return ImportAnswer({answerStatus, answerText});
            };
        const TRun run = Run({u"--import"_s, TeamFile(u"one.csv"_s)});
        QTEST(run.Status, "status");
        QTEST(run.Out, "out");
        QTEST(run.Err, "err");
        // The copy played here saves nothing, so any change would be the command's own. That holds
        // for the row without an answer too, where writing the store could collide with a copy
        // that applies the import late.
        QCOMPARE(store.ReadFile(), before);
        if (answers) {
            // One request for each putting off and one for the answer: the command must stop
            // asking once it has a real one.
            QCOMPARE(requests, notYet + 1);
            QVERIFY(asked);
            // The command works out the format from the file's name and sends it with the content,
            // so the running copy gets what it needs without opening the file.
            QCOMPARE(asked->Format, TTeamFormat::Csv);
            QCOMPARE(asked->Bytes, QByteArray("name,zone\nZoe,UTC\n"));
        }
    }

    // --meet's names: any case, the start of a name when it fits one person, a name whole
    // when it names somebody (commas and spaces and all), one --meet per name, and the name
    // with the place to tell two people of one name apart.
    void meetNames_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("chosen"); // captions of the people planned for
        QTest::addColumn<QString>("mistake");    // or the mistake told
        // Makes the whole argument list with one --meet per value; the names column therefore
        // holds arguments, not bare names. The date is fixed so that the outcome does not depend
        // on the day the test runs.
        const auto meet = [](const QStringList& values) {
            QStringList arguments{u"--date"_s, u"2026-06-15"_s};
            for (const QString& value : values)
                arguments << u"--meet"_s << value;
            return arguments;
        };
        QTest::newRow("any case") << meet({u"andrew"_s}) << QStringList{u"Andrew in Paris"_s}
                                  << QString();
        // No one is called "andr,SMI", so it is split at the comma, and each part fits the start
        // of one name. People come in the order asked for: Andrew is before Smith, Jo, although
        // the list has them the other way round.
        QTest::newRow("unique starts")
            << meet({u"andr,SMI"_s}) << QStringList{u"Andrew in Paris"_s, u"Smith, Jo in Rome"_s}
            << QString();
        QTest::newRow("ambiguous start")
            << meet({u"an"_s}) << QStringList()
            << u"'an' could be any of: Anna in Oslo, Anna in Lima, Andrew in Paris."_s;
        // A whole name goes before the start of one, yet two people have this one, so it is still
        // refused. The message gives the very captions that can be typed to choose between them.
        QTest::newRow("two of one name")
            << meet({u"Anna"_s}) << QStringList()
            << u"'Anna' could be any of: Anna in Oslo, Anna in Lima."_s;
        QTest::newRow("the second by place")
            << meet({u"anna in lima"_s, u"Andrew"_s})
            << QStringList{u"Anna in Lima"_s, u"Andrew in Paris"_s} << QString();
        // The value is tried as a whole before it is split; split first, it would be looked up as
        // "Smith" and "Jo".
        QTest::newRow("a comma in the name")
            << meet({u"Smith, Jo"_s}) << QStringList{u"Smith, Jo in Rome"_s} << QString();
        QTest::newRow("leading spaces")
            << meet({u"  Bo"_s}) << QStringList{u"  Bo in Accra"_s} << QString();
        QTest::newRow("one --meet per name")
            << meet({u"Smith, Jo"_s, u"  Bo"_s, u"andrew"_s})
            << QStringList{u"Smith, Jo in Rome"_s, u"  Bo in Accra"_s, u"Andrew in Paris"_s}
            << QString();
        QTest::newRow("nobody") << meet({u"andrew,Zed"_s}) << QStringList()
                                << u"nobody in the list is called 'Zed'"_s;
        QTest::newRow("without accents")
            << meet({u"joao"_s}) << QStringList{u"João in Lisbon"_s} << QString();
        // The value has one composed letter, the list an e with a combining mark. They must match
        // all the same, and the output keeps the list's own spelling.
        QTest::newRow("accented, the list's decomposed")
            << meet({u"ZOË"_s}) << QStringList{u"Zoe\u0308 in Quito"_s} << QString();
        QTest::newRow("the start without accents")
            << meet({u"joa,zoë"_s}) << QStringList{u"João in Lisbon"_s, u"Zoe\u0308 in Quito"_s}
            << QString();
        QTest::newRow("with the place, without accents")
            << meet({u"joao in lisbon"_s}) << QStringList{u"João in Lisbon"_s} << QString();
        // Accents are ignored even where the list has none, so this fits both Annas and is as
        // ambiguous as the plain name.
        QTest::newRow("accented yet ambiguous")
            << meet({u"Ánna"_s}) << QStringList()
            << u"'Ánna' could be any of: Anna in Oslo, Anna in Lima."_s;
    }
    void meetNames() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, chosen);
        QFETCH(QString, mistake);
        store.WriteProgramKey(NamesToTell);
        const TRun run = Run(names);
        // A row has either a mistake or people chosen; for a mistake there are no output lines to
        // look at.
        if (!mistake.isEmpty()) {
            QCOMPARE(run.Status, 2);
            QVERIFY2(run.Err.contains(mistake), qPrintable(run.Err));
            QVERIFY(run.Err.endsWith(TryHelp));
            return;
        }
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
        // The first start: its headline, then one line per person planned for.
        const QStringList lines = run.Out.split(u'\n');
        // Makes sure that the headline and a line for each person are there before lines[i + 1] is
        // read below.
        QVERIFY2(lines.size() > chosen.size(), qPrintable(run.Out));
        QVERIFY2(lines[0].contains(u" your time: "_s), qPrintable(lines[0]));
        // Checks how many people were planned for, not how many of them are in hours, which
        // depends on the start.
        QVERIFY2(lines[0].contains(u" of %1 in hours"_s.arg(chosen.size())), qPrintable(lines[0]));
        for (int i = 0; i < chosen.size(); ++i)
            QVERIFY2(lines[i + 1].startsWith(chosen[i] + u" = "_s), qPrintable(run.Out));
    }

    // Differences far beyond any zone's, which the store can hold: exact, and every time a
    // valid ISO 8601 date-time (the instant in UTC where no offset can say it).
    void jsonForAnyDifference_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<QString>("time");
        // One person with a whole-hour difference and no zone; a row may append zone values to it.
        const auto fixed = [](quint32 hours, bool ahead) {
            return u"\"TotalPeople\"=dword:00000001\n"_s +
                   Person(1, u"Zed"_s, u"X"_s, hours, ahead);
        };
        // 18 hours still fit in an offset: 01:00 becomes 19:00 on the same day, and 7:00 on the
        // day before when behind. At 100 hours, 6000 minutes, the time is given as the plain
        // instant in UTC, while the difference stays exact.
        QTest::newRow("18 hours ahead")
            << fixed(18, true) << QString() << qint64(18 * 60) << u"2026-03-29T19:00:00+18:00"_s;
        QTest::newRow("18 hours behind")
            << fixed(18, false) << QString() << qint64(-18 * 60) << u"2026-03-28T07:00:00-18:00"_s;
        QTest::newRow("100 hours ahead")
            << fixed(100, true) << QString() << qint64(6000) << u"2026-03-29T01:00:00Z"_s;
        QTest::newRow("a million hours behind")
            << fixed(1000000, false) << QString() << qint64(-60000000) << u"2026-03-29T01:00:00Z"_s;
        // 2147483647 hours are 128849018820 minutes, more than 32 bits hold; hence the qint64
        // column, the cast before multiplying and toInteger below.
        QTest::newRow("the widest hours") << fixed(0x7fffffff, true) << QString()
                                          << qint64(0x7fffffff) * 60 << u"2026-03-29T01:00:00Z"_s;
        // The stored difference is 0, so the 330 minutes can only come from the zone, which goes
        // before the stored hours.
        QTest::newRow("a zone") << fixed(0, true) +
                                       u"\"Zone1\"=\"Asia/Kolkata\"\n\"ZoneFor1\"=\"Zed\"\n"_s
                                << u"Asia/Kolkata"_s << qint64(330)
                                << u"2026-03-29T06:30:00+05:30"_s;
    }
    void jsonForAnyDifference() {
        QFETCH(QString, values);
        QFETCH(QString, zone);
        QFETCH(qint64, difference);
        QFETCH(QString, time);
        store.WriteProgramKey(values);
        const TRun run = Run({u"--json"_s, u"--at"_s, u"2026-03-29T01:00:00Z"_s});
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject zed = document.array().at(0).toObject();
        // The default makes a zone that is missing or null show up as "(none)"; otherwise it would
        // pass for the empty string expected of people without one.
        QCOMPARE(zed.value(u"zone"_s).toString(u"(none)"_s), zone);
        QCOMPARE(zed.value(u"difference"_s).toInteger(), difference);
        QCOMPARE(zed.value(u"time"_s).toString(), time);
        // The output was just found equal to this text, so parsing the expected value checks the
        // program's as well.
        QVERIFY(QDateTime::fromString(time, Qt::ISODate).isValid());
        // A time no format can show has a null text, and the run says so.
        if (zed.value(u"text"_s).isNull()) {
            QCOMPARE(run.Status, 1);
            QVERIFY2(run.Err.contains(u"Zed in X"_s), qPrintable(run.Err));
        } else {
            QCOMPARE(run.Status, 0);
        }
    }

    // One person whose time cannot be shown costs nobody else their line.
    void listShowsEveryoneItCan() {
        // The person who cannot be shown stands in the middle, so Ben's line proves that the
        // listing goes on after the failure. The status is still 1, so that a script notices that
        // someone is left out.
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000003\n"_s +
                              Person(1, u"Anna"_s, u"Oslo"_s, 1, true) +
                              Person(2, u"Zed"_s, u"Nowhere"_s, 0x7fffffff, true) +
                              Person(3, u"Ben"_s, u"Lima"_s, 5, false));
        const TRun run =
            Run({u"--list"_s, u"--format=h:mm"_s, u"--at"_s, u"2026-03-29T01:00:00Z"_s});
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, u"Anna in Oslo = 2:00\nBen in Lima = 20:00\n"_s);
        QVERIFY2(run.Err.contains(u"Zed in Nowhere"_s), qPrintable(run.Err));
    }

    // Output that cannot be written is a failure, not a success.
    void writeErrorFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list") << QStringList{u"--list"_s};
        QTest::newRow("json") << QStringList{u"--json"_s};
        QTest::newRow("meet") << QStringList{u"--meet"_s, u"Anna"_s};
        QTest::newRow("help") << QStringList{u"--help"_s};
    }
    void writeErrorFails() {
        QFETCH(QStringList, arguments);
        // A Linux device that opens normally but refuses every write as if the disk were full. The
        // error may show only when buffered output is flushed, so a program that does not check
        // that would report success.
        if (!QFile::exists(u"/dev/full"_s))
            QSKIP("no /dev/full here");
        const TRun run = Run(arguments, u"/dev/full"_s);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(u"could not write the output"_s), qPrintable(run.Err));
    }

    // A name with control characters cannot move the cursor or retitle a terminal: there it
    // is written escaped; through a pipe it is written as it is.
    void controlCharactersAreEscapedOnATerminal() {
        // Escape, "]0;" and a text ended by the bell character is the sequence that sets a
        // terminal's title. The tab is added as a milder control character.
        const QString name = u"Eve"_s + QChar(0x1b) + u"]0;x"_s + QChar(0x07) + u"\tT"_s;
        store.WriteProgramKey(u"\"TotalPeople\"=dword:00000001\n"_s +
                              Person(1, name, u"Oslo"_s, 1, true));
        const QStringList arguments{u"--list"_s, u"--format=h:mm"_s, u"--at"_s,
                                    u"2026-03-29T01:00:00Z"_s};
        // Run reads through a pipe, so here the name must come out unaltered for scripts.
        QCOMPARE(Run(arguments).Out, name + u" in Oslo = 2:00\n"_s);

#ifdef Q_OS_WIN
        QSKIP("Linux only: the terminal is a pseudo-terminal there, which Windows does not have");
#else
        int master = -1;
        int slave = -1;
        // The slave side acts as the terminal; what is written to it is read from the master side.
        QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        QProcess program;
        program.setProcessEnvironment(Environment());
        // The child opens the slave by its device path, so its standard output really is a
        // terminal. Run is not used because it would give it a pipe or a plain file.
        program.setStandardOutputFile(QString::fromLocal8Bit(ttyname(slave)));
        program.start(QStringLiteral(ORBILO2_BINARY), arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        QByteArray shown;
        // The slave is still open in this process, so the master sees no end of file. Half a
        // second without data ends the loop instead, and the non-blocking mode keeps read from
        // hanging.
        fcntl(master, F_SETFL, O_NONBLOCK);
        pollfd ready{master, POLLIN, 0};
        while (poll(&ready, 1, 500) > 0) {
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, n);
        }
        // Closed only after the reading: on Linux, output left in a pseudo-terminal may be lost
        // once its last slave end is closed.
        close(slave);
        close(master);
        // The terminal layer turns each line feed into carriage return and line feed, so the
        // returns are removed. All three control characters, the tab too, appear as \x and two hex
        // digits, while the line's own end is kept.
        QCOMPARE(QString::fromUtf8(shown).remove(u'\r'),
                 u"Eve\\x1b]0;x\\x07\\x09T in Oslo = 2:00\n"_s);
#endif
    }

    void versionAndHelp() {
        // Compared in full, so this text has to change whenever the program's version does.
        QCOMPARE(Run({u"--version"_s}).Out, u"Orbilo2 2.3\n"_s);
        const TRun help = Run({u"--help"_s});
        QCOMPARE(help.Status, 0);
        QVERIFY(help.Out.contains(u"orbilo2 [options]"_s));
        QVERIFY(help.Out.contains(u"--json"_s));
    }

    // A team list's columns under other names: --help names them, --import says which of a
    // file's columns it did not use.
    void teamColumns() {
        QVERIFY(Run({u"--help"_s}).Out.contains(u"zone (time zone, tz, iana)"_s));
        // "Full name", "City" and "Time zone" are taken as name, location and zone. The other two
        // columns do not stop the import; they are listed last, in the file's order and spelling.
        const TRun run = Run({u"--import"_s, WriteTeamFile(u"columns.csv"_s,
                                                           "Full name,City,Time zone,Team,Email\n"
                                                           "Anna,Oslo,Europe/Oslo,Core,a@x\n"_ba)});
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Out.endsWith(u"\ncolumns not used: Team, Email\n"_s), qPrintable(run.Out));
    }

    // The command line needs no display, and loading the windows' libraries would cost it
    // more than all of its own work.
    void modesLoadNoWindowLibraries_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list") << QStringList{u"--list"_s};
        QTest::newRow("json") << QStringList{u"--json"_s};
        QTest::newRow("meet") << QStringList{u"--meet"_s, u"Anna"_s};
        QTest::newRow("help") << QStringList{u"--help"_s};
        QTest::newRow("version") << QStringList{u"--version"_s};
        // A mistake is told on standard error too, without a message window, so it must not load
        // those libraries either.
        QTest::newRow("mistake") << QStringList{u"--list"_s, u"--at"_s, u"never"_s};
    }
    void modesLoadNoWindowLibraries() {
        QFETCH(QStringList, arguments);
        SKIP_ON_WINDOWS("the libraries loaded, as Linux's loader names them");
        // Set in this process for the child to inherit. The loader writes its report to standard
        // error, which Run collects in Err.
        qputenv("LD_DEBUG", "files"); // the loader names every library it loads
        const TRun run = Run(arguments);
        // Removed before any check, because a failing QVERIFY2 leaves the function at once and
        // every later run would have its error output full of the loader's lines.
        qunsetenv("LD_DEBUG");
        // Shows that the report is really there; without it the two checks below would pass on an
        // empty text.
        QVERIFY2(run.Err.contains(u"libQt6Core.so"_s), "the loader said nothing");
        QVERIFY2(!run.Err.contains(u"libQt6Gui.so"_s), "Qt Gui loaded");
        QVERIFY2(!run.Err.contains(u"libQt6Widgets.so"_s), "Qt Widgets loaded");
    }
};

// Gives the tests a QCoreApplication and no window system, which is enough for the event loop that
// Run feeds, so they run without a display as well.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
