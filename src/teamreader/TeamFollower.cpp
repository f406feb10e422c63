#include "TeamFollower.h"

#include "RegularFile.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxRedirects = 3;
// However steadily a server drips its answer, a reading ends after this many timeouts.
constexpr int WholeReadingTimeouts = 6;
constexpr int MaxServerTextChars = 80;

// Text a server chose, made fit for a status line: one line, short, no control characters.
QString ServerText(const QString& text) {
    QString shown;
    for (const QChar c : text.left(MaxServerTextChars))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            shown += c;
    return shown.simplified();
}

QString SecondsText(std::chrono::milliseconds time) {
    const auto seconds = std::max<qint64>(1, (time.count() + 999) / 1000);
    return seconds == 1 ? u"1 second"_s : u"%1 seconds"_s.arg(seconds);
}

TTeamReading Failed(const QString& reason) {
    TTeamReading reading;
    reading.Failure = reason;
    return reading;
}

} // namespace

TTeamFollower::TTeamFollower(QObject* parent) : QObject(parent) {
    qRegisterMetaType<TTeamReading>();
    every_.callOnTimeout(this, &TTeamFollower::ReadNow);
    settle_.setSingleShot(true);
    settle_.setInterval(std::chrono::milliseconds(250));
    settle_.callOnTimeout(this, &TTeamFollower::ReadFile);
}

TTeamFollower::~TTeamFollower() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void TTeamFollower::Follow(const QString& source, int everyMinutes) {
    if (reply_) {
        // The old source's answer is of no use any more.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    every_.stop();
    settle_.stop();
    delete watcher_;
    watcher_ = nullptr;
    etag_.clear();
    lastBytes_.reset();

    source_ = TeamSourceOf(source);
    following_ = !source.trimmed().isEmpty();
    if (!following_)
        return;
    if (!source_.Refused.isEmpty()) {
        Q_EMIT Read(Failed(source_.Refused));
        return;
    }
    every_.start(std::chrono::minutes(everyMinutes));
    if (source_.IsFile()) {
        // The folder is watched too: a list saved by writing a new file and renaming it over
        // the old one, or deleted and written again, is seen only there.
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
                &TTeamFollower::FolderChanged);
        ReadFile();
    } else {
        Fetch();
    }
}

void TTeamFollower::ReadNow() {
    if (!following_ || !source_.Refused.isEmpty())
        return;
    if (source_.IsFile())
        ReadFile();
    else
        Fetch();
}

// The folder the file is in, or while that is gone the nearest folder above it that is there.
QString TTeamFollower::WatchedFolder() const {
    QString folder = QFileInfo(source_.Path).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

void TTeamFollower::Rewatch() {
    if (!watcher_)
        return;
    // A folder deleted and made again is a new folder: while it is gone the one above it is
    // watched, to see it come back.
    const QString folder = WatchedFolder();
    const QStringList folders = watcher_->directories();
    for (const QString& old : folders)
        if (old != folder)
            watcher_->removePath(old);
    if (!folders.contains(folder) && QFileInfo(folder).isDir())
        watcher_->addPath(folder);
    // A file replaced by rename is a new file, the watch on the old one of no use: the file is
    // watched afresh at every reading.
    if (watcher_->files().contains(source_.Path))
        watcher_->removePath(source_.Path);
    if (QFileInfo::exists(source_.Path))
        watcher_->addPath(source_.Path);
}

void TTeamFollower::FolderChanged(const QString& folder) {
    const QString own = QFileInfo(source_.Path).absolutePath();
    if (folder != own) {
        // Above a missing folder only its return matters; the file may be in it already.
        Rewatch();
        if (!QFileInfo(own).isDir())
            return;
    }
    settle_.start();
}

void TTeamFollower::ReadFile() {
    Rewatch();
    // Never blocks on what is there: a FIFO or a device is refused before anything is read.
    const TRegularFile file = ReadRegularFile(source_.Path, MaxTeamFileBytes);
    switch (file.Status) {
    case TRegularFile::TStatus::Read:
        return Report(Parse(source_.Path, {}, file.Bytes), file.Bytes);
    case TRegularFile::TStatus::Missing:
        return Report(Failed(u"the file does not exist"_s), {});
    case TRegularFile::TStatus::NotAFile:
        return Report(Failed(u"it is not a file"_s), {});
    case TRegularFile::TStatus::TooLarge:
        return Report(Failed(u"the file is larger than 1 MB"_s), {});
    case TRegularFile::TStatus::NotOpened:
        return Report(Failed(u"the file could not be opened (%1)"_s.arg(file.Reason)), {});
    case TRegularFile::TStatus::NotRead:
        return Report(Failed(u"the file could not be read (%1)"_s.arg(file.Reason)), {});
    }
}

TTeamReading TTeamFollower::Parse(const QString& name, const QByteArray& contentType,
                                  const QByteArray& bytes) const {
    TTeamReading reading;
    if (const QString refused = TeamSizeRefusal(bytes); !refused.isEmpty())
        return Failed(refused);
    // A sign-in page or an error page in place of the list: said as what it is.
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "text/html" || type == "application/xhtml+xml")
        return Failed(u"a web page (%1), not a team list"_s.arg(QString::fromLatin1(type)));
    reading.List = ReadTeam(TeamFormatFor(name, contentType, bytes), bytes);
    if (!reading.List.Refused.isEmpty()) {
        reading.Failure = reading.List.Refused;
    } else if (reading.List.Rows.empty()) {
        // A list with nobody in it is far more often a half-written or damaged file than a
        // team that is gone: it removes no one.
        reading.Failure =
            reading.List.Problems.empty()
                ? u"the list has no people"_s
                : u"the list has no usable rows (%1)"_s.arg(reading.List.Problems.front().Text());
    }
    return reading;
}

void TTeamFollower::Report(TTeamReading reading, const QByteArray& bytes) {
    if (reading.Ok() && !reading.Unchanged) {
        reading.Unchanged = lastBytes_ == bytes;
        lastBytes_ = bytes;
    }
    if (reading.Unchanged)
        reading.List = {};
    Q_EMIT Read(reading);
}

void TTeamFollower::Fetch() {
    if (reply_)
        return;
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
        // Nothing a server sets is kept between readings but the list's own ETag.
        network_->setCookieJar(nullptr);
    }
    QNetworkRequest request(source_.Url);
    request.setTransferTimeout(int(timeout_.count()));
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!etag_.isEmpty())
        request.setRawHeader("If-None-Match", etag_);
    body_.clear();
    abortReason_.clear();
    reply_ = network_->get(request);
    QNetworkReply* reply = reply_;

    const auto abort = [this, reply](const QString& reason) {
        if (reply != reply_)
            return; // a reading given up already, waiting to be deleted
        if (abortReason_.isEmpty())
            abortReason_ = reason;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, this, &TTeamFollower::FetchRedirected);
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, abort] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MaxTeamFileBytes)
            abort(u"the list is larger than 1 MB"_s);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, abort] {
        body_ += reply->read(MaxTeamFileBytes + 1 - body_.size());
        if (body_.size() > MaxTeamFileBytes)
            abort(u"the list is larger than 1 MB"_s);
    });
    connect(reply, &QNetworkReply::finished, this, &TTeamFollower::FetchFinished);
    const auto whole = timeout_ * WholeReadingTimeouts;
    QTimer::singleShot(whole, reply, [abort, whole] {
        abort(u"the server took longer than %1 to send the list"_s.arg(SecondsText(whole)));
    });
}

void TTeamFollower::FetchRedirected(const QUrl& url) {
    // Qt itself refuses a step down from https to http under this request's policy.
    if (IsWebScheme(url.scheme().toLower()))
        return;
    if (abortReason_.isEmpty())
        abortReason_ = u"the server redirected to an address that is not http or https"_s;
    reply_->abort();
}

void TTeamFollower::FetchFinished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!abortReason_.isEmpty())
        return Report(Failed(abortReason_), {});
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return Report(Failed(u"the server did not answer within %1"_s.arg(SecondsText(timeout_))),
                      {});
    if (reply->error() == QNetworkReply::InsecureRedirectError)
        return Report(Failed(u"the server redirected from https to http"_s), {});
    if (reply->error() == QNetworkReply::TooManyRedirectsError)
        return Report(Failed(u"the server redirected more than %1 times"_s.arg(MaxRedirects)), {});
    if (status == 304 && !etag_.isEmpty()) {
        TTeamReading reading;
        reading.Unchanged = true;
        return Report(reading, {});
    }
    if (status >= 300 && status < 400 && status != 304) {
        // Qt does not follow a redirect to another scheme; it ends with the redirect itself.
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        if (!IsWebScheme(target.scheme().toLower()))
            return Report(
                Failed(u"the server redirected to an address that is not http or https"_s), {});
    }
    if (status != 0 && status != 200) {
        const QString reason =
            ServerText(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        return Report(Failed(u"the server answered %1 %2"_s.arg(status).arg(reason).trimmed()), {});
    }
    if (reply->error() != QNetworkReply::NoError)
        return Report(Failed(ServerText(reply->errorString())), {});
    body_ += reply->read(MaxTeamFileBytes + 1 - body_.size());
    const QByteArray bytes = std::exchange(body_, {});
    TTeamReading reading = Parse(reply->url().fileName(), reply->rawHeader("Content-Type"), bytes);
    // Only a list that could be used may be answered with "not modified" next time.
    if (reading.Ok())
        etag_ = reply->rawHeader("ETag").left(256);
    Report(std::move(reading), bytes);
}
