#include "LocalChannel.h"

#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Between tries to reach a copy that holds the lock but may not be listening yet.
constexpr int RetryMs = 100;
constexpr int ChunkBytes = 256;

// The socket file's address; nothing when the path is too long for one.
std::optional<sockaddr_un> AddressOf(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// Whether the other end of a connected socket runs as this user, where the system tells; a
// peer that cannot be checked there is refused.
bool PeerIsUs(int fd) {
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
#elif defined(Q_OS_MACOS) || defined(Q_OS_FREEBSD) || defined(Q_OS_OPENBSD) || defined(Q_OS_NETBSD)
    uid_t uid = 0;
    gid_t gid = 0;
    return getpeereid(fd, &uid, &gid) == 0 && uid == geteuid();
#else
    // The socket lives in a folder only we can enter.
    Q_UNUSED(fd);
    return true;
#endif
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A descriptor closed when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// Waits for the descriptor to be ready for the events until the deadline.
bool WaitFor(int fd, short events, QDeadlineTimer deadline) {
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Writes all the bytes to a socket that never blocks, waiting for room until the deadline.
bool WriteAll(int fd, QByteArrayView bytes, QDeadlineTimer deadline) {
    while (!bytes.isEmpty()) {
        const ssize_t written = send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (written > 0) {
            bytes = bytes.sliced(written);
            continue;
        }
        if (written < 0 && errno != EINTR && (errno != EAGAIN || !WaitFor(fd, POLLOUT, deadline)))
            return false;
    }
    return true;
}

// Whether the peer has closed its end. Copies never close only their sending side: one that
// has, gave up waiting for the answer.
bool PeerHasLeft(int fd) {
    char next = 0;
    const ssize_t got = recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Whether the socket file at the address was left by a process that is gone: nothing takes a
// connection there. A listener that cannot take one more right now is still alive.
bool LeftBehind(const sockaddr_un& address) {
    const TFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return probe.Get() >= 0 &&
           ::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
               0 &&
           (errno == ECONNREFUSED || errno == ENOENT);
}

// One peer of the server: its request read as it comes, answered, then closed.
class TConnection : public QObject {
public:
    TConnection(int fd, qsizetype maxBodyBytes, const TLocalServer::TAnswerer& answerer,
                QObject* server)
        : QObject(server), fd_(fd), reader_(maxBodyBytes), answerer_(answerer),
          notifier_(fd, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &TConnection::Read);
        QTimer::singleShot(TLocalServer::RequestWaitMs, this, [this] { End(); });
    }

private:
    void Read() {
        char chunk[ChunkBytes];
        const ssize_t got = recv(fd_.Get(), chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0)
            return End();
        // What is read from a peer stays within a request's size, and nothing follows it.
        reader_.Add(QByteArrayView(chunk, got));
        if (reader_.Refused())
            return End();
        if (!reader_.Done())
            return;
        notifier_.setEnabled(false);
        // A sender that gave up is no longer there to be told: what it asked is left undone.
        if (PeerHasLeft(fd_.Get()))
            return End();
        if (const std::optional<TLocalMessage> answer = answerer_(reader_.Message()))
            WriteAll(fd_.Get(), answer->Bytes(), QDeadlineTimer(TLocalServer::RequestWaitMs));
        End();
    }
    void End() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    TFd fd_;
    TMessageReader reader_;
    const TLocalServer::TAnswerer& answerer_;
    QSocketNotifier notifier_;
};

} // namespace

struct TLocalServer::TListener {
    TFd Fd;
    QByteArray Path;
    std::unique_ptr<QSocketNotifier> Notifier;

    explicit TListener(int fd) : Fd(fd) {}
    ~TListener() {
        Notifier.reset();
        unlink(Path.constData());
    }
};

TLocalServer::TLocalServer(qsizetype maxBodyBytes, TAnswerer answerer)
    : maxBodyBytes_(maxBodyBytes), answerer_(std::move(answerer)) {}

TLocalServer::~TLocalServer() {
    // The peers go first: they answer through this server's answerer.
    qDeleteAll(findChildren<TConnection*>(Qt::FindDirectChildrenOnly));
}

TLocalServer::TListenResult TLocalServer::Listen(const QString& name, QString* problem) {
    const std::optional<sockaddr_un> address = AddressOf(name);
    if (!address) {
        *problem = QStringLiteral("could not listen on %1: the path is too long").arg(name);
        return TListenResult::Failed;
    }
    auto listener =
        std::make_unique<TListener>(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = listener->Fd.Get();
    const auto* where = reinterpret_cast<const sockaddr*>(&*address);
    bool bound = fd >= 0 && bind(fd, where, sizeof *address) == 0;
    if (!bound && fd >= 0 && errno == EADDRINUSE) {
        // A socket file left by a copy that crashed is replaced; one whose owner still takes
        // connections is that owner's, even where no lock says so.
        if (!LeftBehind(*address))
            return TListenResult::Taken;
        if (unlink(address->sun_path) == 0)
            bound = bind(fd, where, sizeof *address) == 0;
    }
    if (!bound || chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || listen(fd, 8) != 0) {
        *problem = QStringLiteral("could not listen on %1: %2").arg(name, SystemError());
        if (bound)
            unlink(address->sun_path);
        return TListenResult::Failed;
    }
    listener->Path = address->sun_path;
    listener->Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listener->Notifier.get(), &QSocketNotifier::activated, this, [this, fd] {
        for (int peer; (peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            if (PeerIsUs(peer))
                new TConnection(peer, maxBodyBytes_, answerer_, this);
            else
                close(peer);
        }
    });
    listener_ = std::move(listener);
    return TListenResult::Listening;
}

std::optional<TLocalMessage> AskLocalServer(const QString& name, const TLocalMessage& request,
                                            qsizetype maxAnswerBodyBytes, QDeadlineTimer deadline) {
    const std::optional<sockaddr_un> address = AddressOf(name);
    if (!address)
        return std::nullopt;
    // The socket never blocks, so a copy that stopped reading or answering holds us up only
    // until the deadline.
    std::unique_ptr<TFd> connection;
    for (;;) {
        connection =
            std::make_unique<TFd>(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (connection->Get() < 0)
            return std::nullopt;
        if (::connect(connection->Get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0)
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(std::min<qint64>(RetryMs, deadline.remainingTime()));
    }
    const int fd = connection->Get();
    // Only a copy run by this user is asked, and only its answer's size is read.
    if (!PeerIsUs(fd) || !WriteAll(fd, request.Bytes(), deadline))
        return std::nullopt;
    TMessageReader reader(maxAnswerBodyBytes);
    while (!reader.Done()) {
        if (!WaitFor(fd, POLLIN, deadline))
            return std::nullopt;
        char chunk[ChunkBytes];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        reader.Add(QByteArrayView(chunk, got));
        if (reader.Refused())
            return std::nullopt;
    }
    return reader.Message();
}
