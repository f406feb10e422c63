/*
 * Decides whether this process is the first for a store, and carries requests to the one that is.
 * BecomeFirst() takes the store's lock and then listens on a local channel; Ask() derives the same
 * channel name from user and store path, so the two meet without exchanging anything. Where no
 * lock can be had, listening itself stands in for it.
 */
#include "SingleInstance.h"

#include "LocalChannel.h"
#include "RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

TSingleInstance::TSingleInstance(const QString& storePath)
    : storePath_(storePath), lock_(storePath + QStringLiteral(".lock")) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName(const QString& storePath) {
    // The absolute path makes relative and full spellings of one store agree. The name is 8 + 24 =
    // 32 characters whatever the path, so room for it can be checked with an empty one.
    const QByteArray key =
        (ChannelUserName() + u'\n' + QFileInfo(storePath).absoluteFilePath()).toUtf8();
    return QStringLiteral("orbilo2-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

std::optional<QString> TSingleInstance::RuntimeFolder(QString* problem) {
    return ChannelFolder(problem);
}

QString TSingleInstance::SocketName(QString* problem) const {
    return ChannelAddress(ServerName(storePath_), problem);
}

TLocalServer::TListenResult TSingleInstance::Listen() {
    // LockStore() may have started the server already when BecomeFirst() gets here.
    if (server_)
        return TLocalServer::TListenResult::Listening;
    const QString name = SocketName(&listenProblem_);
    if (name.isEmpty())
        return TLocalServer::TListenResult::Failed;
    server_ = std::make_unique<TLocalServer>(
        MaxRequestBytes, [this](const TLocalMessage& request) -> std::optional<TLocalMessage> {
            // Looked up at each request, so a handler set after listening began still counts.
            return OnMessage ? OnMessage(request) : std::nullopt;
        });
    const TLocalServer::TListenResult result = server_->Listen(name, &listenProblem_);
    // Dropped unless listening, because a set server_ is taken above to mean success.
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
        // Neither lock nor channel could be had: the caller goes ahead as first, unguarded.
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
