#include "Autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The start-at-log-in entry: which command starts this program, and the entry built from
// the installed one.
class TestAutostart : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString MakeFile(const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }

private Q_SLOTS:
    void command_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("onPath");
        QTest::addColumn<QString>("command");
        const QString built = MakeFile(u"orbilo2"_s);
        const QString other = MakeFile(u"other"_s);
        const QString odd = MakeFile(u"my \"$orbilo\\2%"_s);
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

    void entryKeepsTheInstalledOneAndEnablesIt() {
        const QString installed = u"[Desktop Entry]\nType=Application\nName=Orbilo2\n"
                                  "Exec=orbilo2\nTryExec=orbilo2\nIcon=x"_s;
        QCOMPARE(AutostartEntry(installed, u"/opt/o/orbilo2"_s),
                 u"[Desktop Entry]\nType=Application\nName=Orbilo2\nExec=/opt/o/orbilo2\n"
                 "TryExec=orbilo2\nIcon=x\nX-GNOME-Autostart-enabled=true\n"_s);
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
