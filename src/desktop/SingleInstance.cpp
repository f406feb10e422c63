#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray ShownAnswer = QByteArrayLiteral("shown\n");
const QByteArray NotShownAnswer = QByteArrayLiteral("not shown\n");
// A request of any kind: "ask <bytes>\n" and the bytes; its answer "answer <bytes>\n" and
// the bytes.
const QByteArray AskWord = QByteArrayLiteral("ask ");
const QByteArray AnswerWord = QByteArrayLiteral("answer ");
// The longest first line either end sends.
constexpr qsizetype MaxHeaderBytes = 32;
// Between tries to reach a copy that holds the lock but may not be listening yet.
constexpr int RetryMs = 100;
// A copy writes its lock file right after creating it; one found empty or unreadable is
// read again after this before it counts as left behind.
constexpr int LockSettleMs = 300;
// A peer that sends nothing within this is not a copy of this program.
constexpr int RequestWaitMs = 2000;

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

// Whether the other end of a connected local socket runs as this user, where the system
// tells; a peer that cannot be checked there is refused.
bool PeerIsUs(const QLocalSocket& socket) {
    const auto fd = static_cast<int>(socket.socketDescriptor());
#if defined(SO_PEERCRED)
    struct ucred peer {};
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
#else
bool PeerIsUs(const QLocalSocket&) {
    return true;
}
#endif

// The length a header line ("ask 12\n") gives after its word, up to the largest allowed.
std::optional<qsizetype> SizeAfter(const QByteArray& word, const QByteArray& header,
                                   qsizetype largest) {
    if (!header.startsWith(word) || !header.endsWith('\n'))
        return std::nullopt;
    const QByteArray digits = header.mid(word.size()).chopped(1);
    bool number = false;
    const qlonglong size = digits.toLongLong(&number);
    if (!number || size < 0 || size > largest || QByteArray::number(size) != digits)
        return std::nullopt;
    return qsizetype(size);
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

std::optional<QString> TSingleInstance::RuntimeFolder(QString* problem) {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // Without a usable one, a folder of ours in the shared temporary folder: made private
    // from the start, and used only when nobody else made it first.
    const QString own = QDir::tempPath() + QStringLiteral("/orbilo2-") + UserName();
    if (mkdir(QFile::encodeName(own).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (problem)
            *problem = QStringLiteral("could not make the folder %1: %2")
                           .arg(own, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    if (!IsPrivateFolder(own)) {
        if (problem)
            *problem = QStringLiteral("%1 is not a folder of this user's that only this user "
                                      "can enter")
                           .arg(own);
        return std::nullopt;
    }
    return own;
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

bool TSingleInstance::LockIsLeftBehind() const {
    const QString path = lock_.fileName();
    // The lock is always a plain file we made: a link there is nobody's lock.
    if (QFileInfo(path).isSymLink())
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_.getLockInfo(&pid, &host, &app))
        return false; // QLockFile judged the owner alive
    // Empty, damaged or unreadable: its owner cannot be shown to be alive, unless it is a
    // copy that made the file this very moment and is writing it.
    QThread::msleep(LockSettleMs);
    return !lock_.getLockInfo(&pid, &host, &app);
}

bool TSingleInstance::BecomeFirst() {
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError) {
        if (!LockIsLeftBehind())
            return false;
        // Removed as a file: a link goes, its target stays as it is.
        QFile::remove(lock_.fileName());
        if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError)
            return false;
    }
    // With the lock held (or no lock possible in an unwritable folder, where the program
    // still runs), a socket left by a copy that crashed is ours to replace.
    const QString name = SocketName(&listenProblem_);
    if (name.isEmpty())
        return true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        QLocalServer::removeServer(name);
        if (!server_->listen(name)) {
            listenProblem_ =
                QStringLiteral("could not listen on %1: %2").arg(name, server_->errorString());
            server_.reset();
            return true;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsUs(*socket)) {
                socket->abort();
                continue;
            }
            // What is read from a peer stays within a request's first line, until that line
            // gives the size of the rest.
            socket->setReadBufferSize(MaxHeaderBytes);
            QTimer::singleShot(RequestWaitMs, socket, [socket] {
                if (!socket->property("answered").toBool())
                    socket->abort();
            });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
    return true;
}

void TSingleInstance::Answer(QLocalSocket* socket) {
    if (socket->property("expected").isValid()) {
        AnswerRequest(socket);
        return;
    }
    if (!socket->canReadLine()) {
        // Anything but a short first line is not from a copy of this program.
        if (socket->bytesAvailable() >= MaxHeaderBytes)
            socket->abort();
        return;
    }
    const QByteArray header = socket->readLine(MaxHeaderBytes + 1);
    if (header == ShowRequest) {
        socket->setProperty("answered", true);
        const bool shown = OnShowRequest && OnShowRequest();
        socket->write(shown ? ShownAnswer : NotShownAnswer);
        socket->disconnectFromServer();
        return;
    }
    const std::optional<qsizetype> size = SizeAfter(AskWord, header, MaxRequestBytes);
    if (!size || !OnRequest) {
        socket->abort();
        return;
    }
    socket->setProperty("expected", qlonglong(*size));
    // Room for the request and no more; a buffer size of 0 would mean no limit.
    socket->setReadBufferSize(std::max<qsizetype>(*size, 1));
    AnswerRequest(socket); // the request may have come with its first line
}

void TSingleInstance::AnswerRequest(QLocalSocket* socket) {
    const qsizetype size = socket->property("expected").toLongLong();
    if (socket->bytesAvailable() < size || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QByteArray answer = OnRequest(socket->read(size)).left(MaxAnswerBytes);
    socket->write(AnswerWord + QByteArray::number(answer.size()) + '\n' + answer);
    socket->disconnectFromServer();
}

bool TSingleInstance::ConnectToFirst(QLocalSocket& socket, const QDeadlineTimer& deadline) const {
    const QString name = SocketName(nullptr);
    if (name.isEmpty())
        return false;
    // The running copy may have taken the lock a moment ago and not be listening yet.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
    // Only a copy run by this user is asked.
    return PeerIsUs(socket);
}

std::optional<QByteArray> TSingleInstance::AskFirst(const QByteArray& request, int waitMs) {
    if (request.size() > MaxRequestBytes)
        return std::nullopt;
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    if (!ConnectToFirst(socket, deadline))
        return std::nullopt;
    socket.setReadBufferSize(MaxHeaderBytes);
    socket.write(AskWord + QByteArray::number(request.size()) + '\n' + request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return std::nullopt;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= MaxHeaderBytes || deadline.hasExpired() ||
            !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    const std::optional<qsizetype> size =
        SizeAfter(AnswerWord, socket.readLine(MaxHeaderBytes + 1), MaxAnswerBytes);
    if (!size)
        return std::nullopt;
    socket.setReadBufferSize(std::max<qsizetype>(*size, 1));
    // The copy closes the connection once it has written: what it sent stays readable.
    while (socket.bytesAvailable() < *size) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return socket.bytesAvailable() >= *size ? std::optional(socket.read(*size))
                                                    : std::nullopt;
    }
    return socket.read(*size);
}

std::optional<bool> TSingleInstance::AskFirstToShow(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!ConnectToFirst(socket, deadline))
        return std::nullopt;
    // Only the copy's short answer is read.
    socket.setReadBufferSize(NotShownAnswer.size() + 1);
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= NotShownAnswer.size() || deadline.hasExpired() ||
            !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    const QByteArray answer = socket.readLine(NotShownAnswer.size() + 1);
    if (answer == ShownAnswer)
        return true;
    if (answer == NotShownAnswer)
        return false;
    return std::nullopt;
}
