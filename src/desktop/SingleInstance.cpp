#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray ShownAnswer = QByteArrayLiteral("shown\n");
const QByteArray NotShownAnswer = QByteArrayLiteral("not shown\n");
// Between tries to reach a copy that holds the lock but may not be listening yet.
constexpr int RetryMs = 100;

QString UserName() {
#ifdef Q_OS_UNIX
    return QString::number(getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

TSingleInstance::TSingleInstance(const QString& storePath)
    : storePath_(storePath), lock_(storePath + QStringLiteral(".lock")) {
    // A copy that is still running never loses its lock to age; one that has gone (its
    // process no longer exists) leaves a lock that is taken over.
    lock_.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName(const QString& storePath) {
    const QByteArray key = (UserName() + u'\n' + QFileInfo(storePath).absoluteFilePath()).toUtf8();
    return QStringLiteral("orbilo2-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

bool TSingleInstance::BecomeFirst() {
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError)
        return false;
    // With the lock held (or no lock possible in an unwritable folder, where the program
    // still runs), a socket left by a copy that crashed is ours to replace.
    const QString name = ServerName(storePath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        QLocalServer::removeServer(name);
        server_->listen(name);
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
    return true;
}

void TSingleInstance::Answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // Anything but a short request is not from a copy of this program.
        if (socket->bytesAvailable() > ShowRequest.size())
            socket->abort();
        return;
    }
    if (socket->readLine() != ShowRequest) {
        socket->abort();
        return;
    }
    const bool shown = OnShowRequest && OnShowRequest();
    socket->write(shown ? ShownAnswer : NotShownAnswer);
    socket->disconnectFromServer();
}

std::optional<bool> TSingleInstance::AskFirstToShow(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QString name = ServerName(storePath_);
    QLocalSocket socket;
    // The running copy may have taken the lock a moment ago and not be listening yet.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(RetryMs);
    }
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    const QByteArray answer = socket.readLine();
    if (answer == ShownAnswer)
        return true;
    if (answer == NotShownAnswer)
        return false;
    return std::nullopt;
}
