// Start at log-in on XDG desktops: a desktop entry in the user's autostart folder.

#include "Autostart.h"
#include "Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
                                             QStandardPaths::findExecutable(AutostartProgramName));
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
