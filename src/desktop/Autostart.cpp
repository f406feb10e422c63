#include "Autostart.h"
#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString ProgramCommand = QStringLiteral("orbilo2");

// An Exec argument with characters the desktop entry rules treat specially: quoted, with
// the quoting rules' escapes, then the string value's own escape of the backslash.
// A line break or another control character has no escape there: the entry would gain
// lines of its own (a second Exec), so such a path is refused.
QString QuotedArgument(const QString& argument) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    QString shown = argument;
    bool unquotable = false;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u'?';
            unquotable = true;
        }
    }
    if (unquotable)
        throw Exception(QStringLiteral("Orbilo2 cannot start at log-in from %1: the path holds "
                                       "a line break or another control character. Move the "
                                       "program to a folder without one.")
                            .arg(shown));
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

QString AutostartPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/orbilo2.desktop");
}

QString AutostartCommand(const QString& programPath, const QString& foundOnPath) {
    const QString program = QFileInfo(programPath).canonicalFilePath();
    if (!foundOnPath.isEmpty() && QFileInfo(foundOnPath).canonicalFilePath() == program)
        return ProgramCommand;
    return QuotedArgument(program.isEmpty() ? programPath : program);
}

QString AutostartEntry(const QString& installedEntry, const QString& command) {
    static const QRegularExpression execLine(QStringLiteral("^Exec=.*$"),
                                             QRegularExpression::MultilineOption);
    QString entry = installedEntry;
    entry.replace(execLine, QStringLiteral("Exec=") + command);
    if (!entry.endsWith(u'\n'))
        entry += u'\n';
    return entry + QStringLiteral("X-GNOME-Autostart-enabled=true\n");
}

QString RunKeyCommand(const QString& programPath) {
    QString path = programPath;
    path.replace(u'/', u'\\');
    return u'"' + path + u'"';
}

#ifdef Q_OS_WIN

namespace {

QSettings RunKey() {
    return QSettings(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
        QSettings::NativeFormat);
}

const QString RunValue = QStringLiteral("Orbilo2");

} // namespace

bool AutostartEnabled() {
    return RunKey().contains(RunValue);
}

void SetAutostart(bool enabled) {
    QSettings run = RunKey();
    if (enabled)
        run.setValue(RunValue, RunKeyCommand(QCoreApplication::applicationFilePath()));
    else
        run.remove(RunValue);
    run.sync();
    if (run.status() != QSettings::NoError || run.contains(RunValue) != enabled)
        throw Exception(QStringLiteral("Could not change the start at log-in: the registry "
                                       "refused to change %1.")
                            .arg(run.fileName() + u'\\' + RunValue));
}

#else

namespace {

// The entry the package installs, built into the program so a build tree has it too.
QString InstalledEntry() {
    QFile file(QStringLiteral(":/autostart/com.pelliton.Orbilo2.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The program's desktop entry is missing"));
    return QString::fromUtf8(file.readAll());
}

} // namespace

bool AutostartEnabled() {
    // What the session would start: a directory or a dangling link at the path starts
    // nothing.
    return QFileInfo(AutostartPath()).isFile();
}

void SetAutostart(bool enabled) {
    const QString path = AutostartPath();
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove())
            throw Exception(
                QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
        return;
    }
    const QString command = AutostartCommand(QCoreApplication::applicationFilePath(),
                                             QStandardPaths::findExecutable(ProgramCommand));
    const QByteArray content = AutostartEntry(InstalledEntry(), command).toUtf8();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the entry and renamed over it: a rename replaces a symbolic link at the
    // path with our own file, where writing (even through QSaveFile) would follow the link
    // and change its target, or create one outside the folder when it dangles.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(content) != content.size() || !file.flush())
        throw Exception(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        throw Exception(QStringLiteral("Could not write %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    file.setAutoRemove(false);
}

#endif
