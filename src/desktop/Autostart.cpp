// What both ways of starting at log-in build on, and tested on each system: the desktop
// entry's Exec line and the Run key's value. AutostartXdg.cpp and AutostartRunKey.cpp
// write them.

#include "Autostart.h"
#include "Exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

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
        return AutostartProgramName;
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
