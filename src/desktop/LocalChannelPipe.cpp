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

// Whether a process serves the pipe: it takes a connection there.
bool SomeoneListens(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(0);
}

} // namespace

struct TLocalServer::TListener {
    QLocalServer Server;
};

TLocalServer::TLocalServer(qsizetype maxBodyBytes, TAnswerer answerer)
    : maxBodyBytes_(maxBodyBytes), answerer_(std::move(answerer)) {}

TLocalServer::~TLocalServer() {
    // The peers go first: they answer through this server's answerer.
    if (listener_)
        qDeleteAll(listener_->Server.findChildren<QLocalSocket*>());
}

TLocalServer::TListenResult TLocalServer::Listen(const QString& name, QString* problem) {
    auto listener = std::make_unique<TListener>();
    QLocalServer& server = listener->Server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // Two servers may listen on one pipe name here: the pipe of a copy that answers is that
    // copy's, even where no lock says so.
    if (SomeoneListens(name))
        return TListenResult::Taken;
    if (!server.listen(name)) {
        QLocalServer::removeServer(name);
        if (!server.listen(name)) {
            *problem = QStringLiteral("could not listen on %1: %2").arg(name, server.errorString());
            return TListenResult::Failed;
        }
    }
    connect(&server, &QLocalServer::newConnection, this, [this, &server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(RequestWaitMs, socket, [socket] { socket->abort(); });
            auto reader = std::make_shared<TMessageReader>(maxBodyBytes_);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
                // What is read from a peer stays within a request's size.
                reader->Add(socket->readAll());
                if (reader->Refused())
                    return socket->abort();
                if (!reader->Done())
                    return;
                // A sender that gave up is no longer there to be told: what it asked is left
                // undone.
                if (socket->state() != QLocalSocket::ConnectedState)
                    return socket->abort();
                const std::optional<TLocalMessage> answer = answerer_(reader->Message());
                if (!answer)
                    return socket->abort();
                socket->write(answer->Bytes());
                socket->disconnectFromServer();
            });
        }
    });
    listener_ = std::move(listener);
    return TListenResult::Listening;
}

std::optional<TLocalMessage> AskLocalServer(const QString& name, const TLocalMessage& request,
                                            qsizetype maxAnswerBodyBytes, QDeadlineTimer deadline) {
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(std::min<qint64>(RetryMs, deadline.remainingTime()));
    }
    socket.write(request.Bytes());
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return std::nullopt;
    TMessageReader reader(maxAnswerBodyBytes);
    while (!reader.Done()) {
        // The copy closes the connection once it has written: what it sent stays readable.
        if (!socket.bytesAvailable() &&
            (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))))
            return std::nullopt;
        reader.Add(socket.read(TLocalMessage::MaxLineBytes + maxAnswerBodyBytes + 1));
        if (reader.Refused())
            return std::nullopt;
    }
    return reader.Message();
}
