#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One short request and its answer, each a line, between two copies of the program run by
// the same user, over a local socket (a socket file on Unix, a named pipe on Windows). Each
// end talks only to a peer of the same user, where the system tells. On Unix it is plain
// sockets: Qt Network would cost the start-up more than everything else here
// (bench: start-up to first refreshed list).
class TLocalServer : public QObject {
public:
    // Gives the answer line to a request line (both ending in '\n'); an empty answer closes
    // the connection without one.
    using TAnswerer = std::function<QByteArray(const QByteArray& request)>;

    TLocalServer(qsizetype maxRequestBytes, TAnswerer answerer);
    ~TLocalServer() override;

    // Listens at the name, taking the place of a socket left by a copy that is gone: call it
    // only while holding the store's lock. False, with the reason, when it cannot.
    bool Listen(const QString& name, QString* problem);

    // A peer that sends no whole request within this is not a copy of this program.
    static constexpr int RequestWaitMs = 2000;

private:
    struct TListener;
    qsizetype maxRequestBytes_;
    TAnswerer answerer_;
    std::unique_ptr<TListener> listener_;
};

// Sends the request line to the server at the name and returns its answer line; nothing when
// no server of this user's answered with a line of at most maxAnswerBytes before the deadline.
// A server that is not listening yet is tried again until then.
std::optional<QByteArray> AskLocalServer(const QString& name, const QByteArray& request,
                                         qsizetype maxAnswerBytes, QDeadlineTimer deadline);
