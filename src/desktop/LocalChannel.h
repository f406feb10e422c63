#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A message between two copies of the program: a first line, then as many bytes as the
// line's last word says when that word is a number ("ask 12" and 12 bytes; "show" alone).
struct TLocalMessage {
    QByteArray Line; // without its '\n', at most MaxLineBytes
    QByteArray Body;

    static constexpr qsizetype MaxLineBytes = 64;
    // The body's size the line announces: 0 without a number, nothing for a line too long.
    static std::optional<qsizetype> BodySize(QByteArrayView line);
    QByteArray Bytes() const { return Line + '\n' + Body; }
    bool operator==(const TLocalMessage&) const = default;
};

// One request and its answer between two copies of the program run by the same user, over a
// local socket (a socket file on Unix, a named pipe on Windows). Each end talks only to a peer
// of the same user, where the system tells. On Unix it is plain sockets: loading Qt Network
// cost the start-up more than everything else here (bench: start-up to first refreshed list).
class TLocalServer : public QObject {
public:
    // The answer to a request; nothing closes the connection without one.
    using TAnswerer = std::function<std::optional<TLocalMessage>(const TLocalMessage& request)>;

    TLocalServer(qsizetype maxBodyBytes, TAnswerer answerer);
    ~TLocalServer() override;

    enum class TListenResult {
        Listening,
        // Another process listens at the name: its socket stays as it is.
        Taken,
        // Nothing listens, for the reason given.
        Failed,
    };
    // Listens at the name, taking the place of a socket left by a process that is gone.
    TListenResult Listen(const QString& name, QString* problem);

    // A peer that sends no whole request within this is not a copy of this program.
    static constexpr int RequestWaitMs = 2000;

private:
    struct TListener;
    qsizetype maxBodyBytes_;
    TAnswerer answerer_;
    std::unique_ptr<TListener> listener_;
};

// Sends the request to the server at the name and returns its answer; nothing when no server
// of this user's answered with a body of at most maxAnswerBodyBytes before the deadline. A
// server that is not listening yet is tried again until then.
std::optional<TLocalMessage> AskLocalServer(const QString& name, const TLocalMessage& request,
                                            qsizetype maxAnswerBodyBytes, QDeadlineTimer deadline);

// Reads a message as its bytes come: Add() each piece, until Done() or Refused().
class TMessageReader {
public:
    explicit TMessageReader(qsizetype maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}
    void Add(QByteArrayView bytes);
    bool Done() const { return done_; }
    // Too long a line or body, or bytes after the message.
    bool Refused() const { return refused_; }
    const TLocalMessage& Message() const { return message_; }

private:
    qsizetype maxBodyBytes_;
    QByteArray pending_;
    std::optional<qsizetype> bodySize_;
    TLocalMessage message_;
    bool done_ = false;
    bool refused_ = false;
};
