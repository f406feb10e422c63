#pragma once

#include "TeamSource.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <optional>

class QFileSystemWatcher;
class QNetworkAccessManager;
class QNetworkReply;

// Reads a team list from its source at start, then whenever it may have changed: a file when
// the watcher sees it or its folder change (a replacement by rename included), an address
// every so many minutes. It changes no people: what it read goes out with Read().
class TTeamFollower : public QObject {
    Q_OBJECT

public:
    explicit TTeamFollower(QObject* parent = nullptr);
    ~TTeamFollower() override;

    // Follows the source from now on and reads it at once; an empty one stops following.
    // A source that is not a file or an http/https address is reported as a failed reading.
    void Follow(const QString& source, int everyMinutes);
    // Reads the source again now, unless a reading is under way.
    void ReadNow();
    bool Following() const { return following_; }

    // How long a server may keep silent, and how long a changed file is left to settle before
    // it is read: tests shorten both.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    void SetSettleDelay(std::chrono::milliseconds delay) { settle_.setInterval(delay); }

Q_SIGNALS:
    void Read(const TTeamReading& reading);

private:
    void ReadFile();
    void Fetch();
    void FetchRedirected(const QUrl& url);
    void FetchFinished();
    QString WatchedFolder() const;
    void Rewatch();
    void FolderChanged(const QString& folder);
    void Report(TTeamReading reading, const QByteArray& bytes);
    TTeamReading Parse(const QString& name, const QByteArray& contentType,
                       const QByteArray& bytes) const;

    TTeamSource source_;
    bool following_ = false;
    std::chrono::milliseconds timeout_{10'000};
    QTimer every_;
    QTimer settle_;
    QFileSystemWatcher* watcher_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    QString abortReason_;                 // why this program ended the transfer, if it did
    QByteArray etag_;                     // of the last list that could be used
    std::optional<QByteArray> lastBytes_; // of the last list that could be used
};
