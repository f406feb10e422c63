#pragma once

#include "LocalChannel.h"
#include "LockFile.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One running copy per user and store. The first copy holds a lock beside the store file
// and listens on a local socket in the user's runtime folder; a later start finds the lock
// taken and asks that copy to come forward instead of touching the store itself. Each end
// talks only to a peer run by the same user.
class TSingleInstance : public QObject {
public:
    explicit TSingleInstance(const QString& storePath);
    ~TSingleInstance() override;

    // Takes the lock and starts listening. A lock left by a copy that is gone is taken over,
    // and so is one whose owner cannot be shown to be alive (empty, damaged, unreadable, a
    // link). Where no lock can be had, a copy that answers on the channel is the running one.
    // False when another running copy holds the lock or answers; true with ListenProblem()
    // set when later starts cannot reach us, or, without a lock, when nothing can tell
    // whether another copy runs.
    bool BecomeFirst();
    // For a command that changes the store for a moment: Held when the store is ours to
    // change, by the lock or, where no lock can be had, by the channel, which the command
    // then holds without answering. A start meanwhile gets no answer, and tries again once
    // the command has let go. HeldByOther when a running copy holds either; Unavailable,
    // with ListenProblem() set, when neither can be had.
    TLockState LockStore();
    // Whether LockStore() makes the store ours.
    bool TakeLock() { return LockStore() == TLockState::Held; }
    // Why the first copy is not listening, or why the channel cannot stand in for a lock;
    // empty when it is listening.
    QString ListenProblem() const { return listenProblem_; }

    // The largest request the first copy takes in.
    static constexpr qsizetype MaxRequestBytes = 2 * 1024 * 1024;
    // For the first copy: the answer to each request a later start sends; nothing, or no
    // handler at all, closes the connection without one. What the requests say is the
    // program's to say (app/CopyChannel.h); this class only carries them.
    TLocalServer::TAnswerer OnMessage;
    // For a later start: sends the request to the running copy and returns its answer; nothing
    // when no copy answered with at most maxAnswerBytes within waitMs.
    std::optional<TLocalMessage> Ask(const TLocalMessage& request, qsizetype maxAnswerBytes,
                                     int waitMs) const;

    // Named after the user and the store, so other users' and other stores' copies run
    // side by side.
    static QString ServerName(const QString& storePath);
    // Where the sockets live: $XDG_RUNTIME_DIR when it is a private folder of this user's,
    // else a folder of ours in the temporary folder, else one in the user's cache folder,
    // each made private (0700). A folder that is somebody else's, open to others, a link, or
    // too long a path for a socket is passed over. Nothing, with the reasons, when none is
    // left. Empty where local sockets are not files.
    static std::optional<QString> RuntimeFolder(QString* problem);

private:
    // Listens for later starts, unless listening already.
    TLocalServer::TListenResult Listen();
    // The socket's full name; empty, with the reason, when there is no safe folder for it.
    QString SocketName(QString* problem) const;

    QString storePath_;
    TLockFile lock_;
    std::unique_ptr<TLocalServer> server_;
    QString listenProblem_;
};
