#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running copy per user and store. The first copy holds a lock beside the store file
// and listens on a local socket; a later start finds the lock taken and asks that copy to
// come forward instead of touching the store itself.
class TSingleInstance : public QObject {
public:
    explicit TSingleInstance(const QString& storePath);
    ~TSingleInstance() override;

    // Takes the lock (a lock left by a copy that is gone is taken over) and starts
    // listening. False when another running copy holds it.
    bool BecomeFirst();

    // For a later start: asks the running copy to show its window and returns its answer,
    // true when the window is shown now; nothing when no copy answered within timeoutMs.
    std::optional<bool> AskFirstToShow(int timeoutMs);

    // For the first copy: brings the window forward and tells whether it is shown now.
    std::function<bool()> OnShowRequest;

    // Named after the user and the store, so other users' and other stores' copies run
    // side by side.
    static QString ServerName(const QString& storePath);

private:
    void Answer(QLocalSocket* socket);

    QString storePath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};
