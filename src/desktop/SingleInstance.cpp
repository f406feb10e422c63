#include "SingleInstance.h"

#include "LocalChannel.h"
#include "RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace {

const TLocalMessage ShowRequest{"show", {}};
const TLocalMessage ShownAnswer{"shown", {}};
const TLocalMessage NotShownAnswer{"not shown", {}};
// A request of any kind: "ask <bytes>" and the bytes; its answer "answer <bytes>" and the
// bytes.
const QByteArray AskWord = QByteArrayLiteral("ask ");
const QByteArray AnswerWord = QByteArrayLiteral("answer ");

} // namespace

TSingleInstance::TSingleInstance(const QString& storePath)
    : storePath_(storePath), lock_(storePath + QStringLiteral(".lock")) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName(const QString& storePath) {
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
    if (server_)
        return TLocalServer::TListenResult::Listening;
    const QString name = SocketName(&listenProblem_);
    if (name.isEmpty())
        return TLocalServer::TListenResult::Failed;
    server_ = std::make_unique<TLocalServer>(
        MaxRequestBytes, [this](const TLocalMessage& request) -> std::optional<TLocalMessage> {
            if (request == ShowRequest)
                return OnShowRequest && OnShowRequest() ? ShownAnswer : NotShownAnswer;
            if (request.Line != AskWord + QByteArray::number(request.Body.size()) || !OnRequest)
                return std::nullopt;
            const QByteArray answer = OnRequest(request.Body).left(MaxAnswerBytes);
            return TLocalMessage{AnswerWord + QByteArray::number(answer.size()), answer};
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

std::optional<bool> TSingleInstance::AskFirstToShow(int timeoutMs) {
    const std::optional<TLocalMessage> answer = Ask(ShowRequest, 0, timeoutMs);
    if (answer == ShownAnswer)
        return true;
    if (answer == NotShownAnswer)
        return false;
    return std::nullopt;
}

std::optional<QByteArray> TSingleInstance::AskFirst(const QByteArray& request, int waitMs) {
    if (request.size() > MaxRequestBytes)
        return std::nullopt;
    const std::optional<TLocalMessage> answer =
        Ask({AskWord + QByteArray::number(request.size()), request}, MaxAnswerBytes, waitMs);
    if (!answer || answer->Line != AnswerWord + QByteArray::number(answer->Body.size()))
        return std::nullopt;
    return answer->Body;
}
