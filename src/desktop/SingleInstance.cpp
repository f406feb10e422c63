#include "SingleInstance.h"

#include "LocalChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

QString UserName() {
#ifdef Q_OS_UNIX
    return QString::number(getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

#ifdef Q_OS_UNIX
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

#endif

} // namespace

TSingleInstance::TSingleInstance(const QString& storePath)
    : storePath_(storePath), lock_(storePath + QStringLiteral(".lock")) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName(const QString& storePath) {
    const QByteArray key = (UserName() + u'\n' + QFileInfo(storePath).absoluteFilePath()).toUtf8();
    return QStringLiteral("orbilo2-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

std::optional<QString> TSingleInstance::RuntimeFolder(QString* problem) {
#ifdef Q_OS_UNIX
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
    candidates.append({QDir::tempPath() + QStringLiteral("/orbilo2-") + UserName(), true});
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
#else
    Q_UNUSED(problem);
    return QString();
#endif
}

QString TSingleInstance::SocketName(QString* problem) const {
#ifdef Q_OS_UNIX
    const std::optional<QString> folder = RuntimeFolder(problem);
    return folder ? *folder + u'/' + ServerName(storePath_) : QString();
#else
    Q_UNUSED(problem);
    return ServerName(storePath_);
#endif
}

TLocalServer::TListenResult TSingleInstance::Listen() {
    if (server_)
        return TLocalServer::TListenResult::Listening;
    const QString name = SocketName(&listenProblem_);
    if (name.isEmpty())
        return TLocalServer::TListenResult::Failed;
    server_ = std::make_unique<TLocalServer>(
        MaxRequestBytes, [this](const TLocalMessage& request) -> std::optional<TLocalMessage> {
            return OnMessage ? OnMessage(request) : std::nullopt;
        });
    const TLocalServer::TListenResult result = server_->Listen(name, &listenProblem_);
    if (result != TLocalServer::TListenResult::Listening)
        server_.reset();
    return result;
}

TLockState TSingleInstance::LockStore() {
    listenProblem_.clear();
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    const TLockState lock = lock_.TryLock();
    if (lock != TLockState::Unavailable)
        return lock;
    // Without a lock the channel is one: only one process listens on it at a time.
    switch (Listen()) {
    case TLocalServer::TListenResult::Listening:
        return TLockState::Held;
    case TLocalServer::TListenResult::Taken:
        return TLockState::HeldByOther;
    case TLocalServer::TListenResult::Failed:
        break;
    }
    return TLockState::Unavailable;
}

bool TSingleInstance::BecomeFirst() {
    switch (LockStore()) {
    case TLockState::HeldByOther:
        return false;
    case TLockState::Unavailable:
        return true;
    case TLockState::Held:
        break;
    }
    // With the lock held, a socket left by a copy that crashed is ours to replace; one whose
    // copy still answers is not, and that copy is asked instead.
    return Listen() != TLocalServer::TListenResult::Taken;
}

std::optional<TLocalMessage> TSingleInstance::Ask(const TLocalMessage& request,
                                                  qsizetype maxAnswerBytes, int waitMs) const {
    const QString name = SocketName(nullptr);
    if (name.isEmpty())
        return std::nullopt;
    return AskLocalServer(name, request, maxAnswerBytes, QDeadlineTimer(waitMs));
}
