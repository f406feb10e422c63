#include "LocalChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

// Windows: a named pipe through Qt Network, which opens it for this user only.

namespace {

// Between tries to reach a copy that holds the lock but may not be listening yet.
constexpr int RetryMs = 100;

} // namespace

struct TLocalServer::TListener {
    QLocalServer Server;
};

TLocalServer::TLocalServer(qsizetype maxRequestBytes, TAnswerer answerer)
    : maxRequestBytes_(maxRequestBytes), answerer_(std::move(answerer)) {}

TLocalServer::~TLocalServer() {
    // The peers go first: they answer through this server's answerer.
    if (listener_)
        qDeleteAll(listener_->Server.findChildren<QLocalSocket*>());
}

bool TLocalServer::Listen(const QString& name, QString* problem) {
    auto listener = std::make_unique<TListener>();
    QLocalServer& server = listener->Server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name)) {
        QLocalServer::removeServer(name);
        if (!server.listen(name)) {
            *problem = QStringLiteral("could not listen on %1: %2").arg(name, server.errorString());
            return false;
        }
    }
    connect(&server, &QLocalServer::newConnection, this, [this, &server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // What is read from a peer stays within a request's size.
            socket->setReadBufferSize(maxRequestBytes_);
            QTimer::singleShot(RequestWaitMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() >= maxRequestBytes_)
                        socket->abort();
                    return;
                }
                const QByteArray request = socket->readLine(maxRequestBytes_ + 1);
                const QByteArray answer =
                    socket->bytesAvailable() ? QByteArray() : answerer_(request);
                if (answer.isEmpty()) {
                    socket->abort();
                    return;
                }
                socket->write(answer);
                socket->disconnectFromServer();
            });
        }
    });
    listener_ = std::move(listener);
    return true;
}

std::optional<QByteArray> AskLocalServer(const QString& name, const QByteArray& request,
                                         qsizetype maxAnswerBytes, QDeadlineTimer deadline) {
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(std::min<qint64>(RetryMs, deadline.remainingTime()));
    }
    socket.setReadBufferSize(maxAnswerBytes);
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= maxAnswerBytes || deadline.hasExpired() ||
            !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    const QByteArray answer = socket.readLine(maxAnswerBytes + 1);
    if (socket.bytesAvailable())
        return std::nullopt; // more than one line
    return answer;
}
