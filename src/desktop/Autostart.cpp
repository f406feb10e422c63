#include "Autostart.h"

#ifndef Q_OS_WIN

#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString ProgramCommand = QStringLiteral("orbilo2");

// The entry the package installs, built into the program so a build tree has it too.
QString InstalledEntry() {
    QFile file(QStringLiteral(":/autostart/com.pelliton.Orbilo2.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The program's desktop entry is missing"));
    return QString::fromUtf8(file.readAll());
}

// An Exec argument with characters the desktop entry rules treat specially: quoted, with
// the quoting rules' escapes, then the string value's own escape of the backslash.
QString QuotedArgument(const QString& argument) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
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

bool AutostartEnabled() {
    return QFileInfo::exists(AutostartPath());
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Exception(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

#endif
