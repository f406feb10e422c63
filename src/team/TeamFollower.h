#pragma once

#include "TeamFiles.h"
#include "TeamRow.h"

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

// Where a team list is read from: a local file, or an http or https address. Nothing else is
// accepted, and nothing in the list itself is ever used as a place to read from.
struct TTeamSource {
    QString Path;    // a local file
    QUrl Url;        // an http or https address
    QString Refused; // why the text names no usable source

    bool IsFile() const { return !Path.isEmpty(); }
    bool IsAddress() const { return !Url.isEmpty(); }
};
TTeamSource TeamSourceOf(const QString& text);

// The format of a list: the name's extension first, then the server's content type, then the
// first characters ("[" or "{" for JSON, "BEGIN:VCARD" for vCard, anything else CSV).
TTeamFormat TeamFormatFor(const QString& name, const QByteArray& contentType, QByteArrayView bytes);

// One reading of the list: a parsed list, the same list as last time, or a failure.
struct TTeamReading {
    TTeamList List;         // the rows read, when it was read
    bool Unchanged = false; // the server answered 304 Not Modified, or the file is as it was
    QString Failure;        // why nothing could be used; empty when something could

    bool Ok() const { return Failure.isEmpty(); }
};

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
    void Rewatch();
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

Q_DECLARE_METATYPE(TTeamReading)
