#include "RuntimeFolder.h"

#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder only this user can enter: a directory (not a link), owned by us, closed to the
// group and others.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Whether the sockets' full names in the folder fit in a socket address.
bool HasRoomForSockets(const QString& folder) {
    const qsizetype nameBytes = TSingleInstance::ServerName(QString()).size();
    return QFile::encodeName(folder).size() + 1 + nameBytes <
           qsizetype(sizeof(sockaddr_un::sun_path));
}

// The folder for the sockets when it is usable: private, made so when missing, and short
// enough. Nothing, with the reason, when not.
std::optional<QString> UsableFolder(const QString& path, bool make, QString* reason) {
    if (make) {
        QDir().mkpath(QFileInfo(path).path());
        if (mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            *reason = QStringLiteral("could not make the folder %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
    }
    if (!IsPrivateFolder(path)) {
        *reason = QStringLiteral("%1 is not a folder of this user's that only this user can enter")
                      .arg(path);
        return std::nullopt;
    }
    if (!HasRoomForSockets(path)) {
        *reason = QStringLiteral("%1 is too long a path for a socket").arg(path);
        return std::nullopt;
    }
    return path;
}

} // namespace

QString ChannelUserName() {
    return QString::number(getuid());
}

std::optional<QString> ChannelFolder(QString* problem) {
    // The session's own folder first; without a usable one, a folder of ours in the shared
    // temporary folder, used only when nobody else made it first; else one in our home,
    // where nobody else can make it.
    struct TCandidate {
        QString Path;
        bool Make;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QList<TCandidate> candidates;
    if (QDir::isAbsolutePath(runtime))
        candidates.append({QDir::cleanPath(runtime), false});
    candidates.append({QDir::tempPath() + QStringLiteral("/orbilo2-") + ChannelUserName(), true});
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates.append({cache + QStringLiteral("/orbilo2"), true});
    QStringList reasons;
    for (const TCandidate& candidate : candidates) {
        QString reason;
        if (std::optional<QString> folder = UsableFolder(candidate.Path, candidate.Make, &reason))
            return folder;
        reasons.append(reason);
    }
    if (problem)
        *problem = reasons.join(QStringLiteral("; "));
    return std::nullopt;
}

QString ChannelAddress(const QString& serverName, QString* problem) {
    const std::optional<QString> folder = ChannelFolder(problem);
    return folder ? *folder + u'/' + serverName : QString();
}
