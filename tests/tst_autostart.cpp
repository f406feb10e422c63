/*
 * Checks the text built from given paths, then switches start-at-log-in on and off for real and
 * looks at what is left behind. Qt Test calls each function ending in _data first and runs the
 * function of the same name once for each row. The Windows test works on the user's real Run key
 * and restores it, while the file tests point XDG_CONFIG_HOME at a temporary folder before asking
 * for the entry's path. That variable stays set afterwards, so a new test that touches the entry
 * must set its own.
 */
#include "Autostart.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The start-at-log-in entry: which command starts this program, and the entry built from
// the installed one.
class TestAutostart : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Makes an empty file and returns its full path. The QFile closes on return, but the file
    // lasts as long as the suite's folder, so paths put in rows are still there when the rows run.
    QString MakeFile(const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }

private Q_SLOTS:
    // The Run key's value starts the executable even from a folder with spaces.
    void runKeyCommand_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        // Slashes become backslashes and the whole path is quoted, as an unquoted space could end
        // the program's name at "C:\Program".
        QTest::newRow("program files") << u"C:/Program Files/Orbilo2/orbilo2.exe"_s
                                       << u"\"C:\\Program Files\\Orbilo2\\orbilo2.exe\""_s;
        QTest::newRow("already native") << u"D:\\o\\orbilo2.exe"_s << u"\"D:\\o\\orbilo2.exe\""_s;
    }
    void runKeyCommand() {
        QFETCH(QString, program);
        QFETCH(QString, command);
        QCOMPARE(RunKeyCommand(program), command);
    }

#ifdef Q_OS_WIN
    // The current user's Run value is written with this executable's path and removed again;
    // whatever the user had there before is put back.
    void runValueWrittenAndRemoved() {
        QSettings run(u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s,
                      QSettings::NativeFormat);
        const QVariant before = run.value(u"Orbilo2"_s);
        // Made before the first change, so it also runs when a failed check returns early. It is
        // declared after run and so is destroyed first, while run can still write.
        const auto restore = qScopeGuard([&] {
            if (before.isValid())
                run.setValue(u"Orbilo2"_s, before);
            else
                run.remove(u"Orbilo2"_s);
        });

        SetAutostart(true);
        QVERIFY(AutostartEnabled());
        run.sync();
        QCOMPARE(run.value(u"Orbilo2"_s).toString(),
                 RunKeyCommand(QCoreApplication::applicationFilePath()));
        SetAutostart(false);
        QVERIFY(!AutostartEnabled());
        run.sync();
        QVERIFY(!run.contains(u"Orbilo2"_s));
    }
#else
    void command_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("onPath");
        QTest::addColumn<QString>("command");
        const QString built = MakeFile(u"orbilo2"_s);
        const QString other = MakeFile(u"other"_s);
        // The name is my "$orbilo\2%. Quoting puts a backslash before the quote, the dollar and
        // the backslash, then each backslash is doubled: the quote and the dollar end up with two
        // in front, and the single backslash becomes four. The percent sign is doubled because a
        // single one starts a field code in Exec.
        const QString odd = MakeFile(u"my \"$orbilo\\2%"_s);
        // The bare name is expected only where PATH leads to this very file. With nothing on PATH,
        // or another file there, the full path is needed to start this copy.
        QTest::newRow("installed") << built << built << u"orbilo2"_s;
        QTest::newRow("build tree") << built << QString() << built;
        QTest::newRow("another copy on PATH") << built << other << built;
        // Quoted, with the quoting escapes, then the backslash escaped again as a string.
        QTest::newRow("odd characters")
            << odd << QString() << (u"\""_s + dir.path() + u"/my \\\\\"\\\\$orbilo\\\\\\\\2%%\""_s);
    }
    void command() {
        QFETCH(QString, program);
        QFETCH(QString, onPath);
        QFETCH(QString, command);
        QCOMPARE(AutostartCommand(program, onPath), command);
    }

    // A line break would give the entry lines of its own (a second Exec); no quoting helps.
    void pathThatCannotBeQuotedIsRefused_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("line break") << u"/opt/o\nExec=/tmp/evil/orbilo2"_s;
        QTest::newRow("carriage return") << u"/opt/o\r/orbilo2"_s;
        QTest::newRow("tab") << u"/opt/o\t/orbilo2"_s;
        QTest::newRow("escape") << u"/opt/o"_s + QChar(0x1b) + u"/orbilo2"_s;
        // U+2028 lies outside the ASCII control characters, so a check for codes below 0x20 alone
        // would let this row through.
        QTest::newRow("line separator") << u"/opt/o"_s + QChar(0x2028) + u"/orbilo2"_s;
    }
    void pathThatCannotBeQuotedIsRefused() {
        QFETCH(QString, program);
        try {
            // Reaching the next line means the path was accepted, which fails the test.
            AutostartCommand(program, QString());
            QFAIL("no exception");
        } catch (const Exception& error) {
            QVERIFY2(error.Message().contains(u"control character"_s), qPrintable(error.Message()));
            // The message may not carry the path's raw line break into the text the user sees.
            QVERIFY(!error.Message().contains(u'\n'));
        }
    }

    void entryKeepsTheInstalledOneAndEnablesIt() {
        // TryExec contains "Exec=" too, so replacing that text wherever it occurs would spoil it:
        // only the line that begins with Exec changes. The text has no final line break, and one
        // must be added before the new key, or the key would run on after "Icon=x".
        const QString installed = u"[Desktop Entry]\nType=Application\nName=Orbilo2\n"
                                  "Exec=orbilo2\nTryExec=orbilo2\nIcon=x"_s;
        QCOMPARE(AutostartEntry(installed, u"/opt/o/orbilo2"_s),
                 u"[Desktop Entry]\nType=Application\nName=Orbilo2\nExec=/opt/o/orbilo2\n"
                 "TryExec=orbilo2\nIcon=x\nX-GNOME-Autostart-enabled=true\n"_s);
    }

    // The entry in a config folder of the test's own.
    void entryIsAFileOfOurOwn_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file elsewhere") << false;
        QTest::newRow("dangling link") << true;
    }
    void entryIsAFileOfOurOwn() {
        QFETCH(bool, dangling);
        QTemporaryDir config;
        QTemporaryDir elsewhere;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString target = elsewhere.filePath(u"target.desktop"_s);
        if (!dangling) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me\n");
        }
        QVERIFY(QDir().mkpath(config.filePath(u"autostart"_s)));
        // Puts a link where the entry belongs. Writing through it would change the target, or
        // create it in the dangling row, so SetAutostart has to replace the link itself.
        QVERIFY(QFile::link(target, AutostartPath()));

        SetAutostart(true);
        const QFileInfo entry(AutostartPath());
        // Asked separately, because isFile() follows links and would also be true for a link to a
        // regular file.
        QVERIFY(!entry.isSymLink());
        QVERIFY(entry.isFile());
        QVERIFY(AutostartEnabled());
        QFile written(AutostartPath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("X-GNOME-Autostart-enabled=true\n"));
        // The link's target is left as it was, and none is made where a link dangled.
        if (dangling) {
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep me\n"));
        }
        // Hidden and system entries are listed too, so a temporary file or a broken link left
        // beside the entry would fail this.
        QCOMPARE(QDir(config.filePath(u"autostart"_s))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{u"orbilo2.desktop"_s});

        SetAutostart(false);
        QVERIFY(!QFileInfo::exists(AutostartPath()));
        QVERIFY(!AutostartEnabled());
    }

    // A directory at the entry's path starts nothing: the box shows unticked.
    void directoryIsNotAnEntry() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // With the folder still empty this must be false, so the same answer below is due to the
        // directory and not to an entry from an earlier test.
        QVERIFY(!AutostartEnabled());
        // Creates the entry's whole path as folders, the last one bearing the entry's own file
        // name.
        QVERIFY(QDir().mkpath(AutostartPath()));
        QVERIFY(!AutostartEnabled());
        try {
            SetAutostart(true);
            QFAIL("no exception");
        } catch (const Exception& error) {
            QVERIFY2(error.Message().contains(AutostartPath()), qPrintable(error.Message()));
        }
        // The failed attempt must not have removed or replaced the directory.
        QVERIFY(QFileInfo(AutostartPath()).isDir());
    }
#endif
};

// Provides a QCoreApplication without a display, which applicationFilePath() in the Windows test
// needs.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
