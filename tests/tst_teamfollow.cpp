#include "Application.h"
#include "Clock.h"
#include "FollowerOf.h"
#include "FormatSettings.h"
#include "GuiTestMain.h"
#include "StoredValues.h"
#include "TeamFollowing.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A small HTTP server on 127.0.0.1 that answers each request as the test says, and keeps
// what it was asked. An empty answer keeps the connection open and silent.
class HttpStub : public QObject {
public:
    std::function<QByteArray(const QByteArray& path)> Answer;
    QList<QByteArray> Requests;
    bool Drip = false; // the body a byte every 50 ms, as a slow server sends it

    HttpStub() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        });
    }

    QString Url(const QString& path) const {
        return u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path);
    }

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        Requests << request;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        const QByteArray answer = Answer(path);
        if (answer.isEmpty())
            return;
        if (!Drip) {
            socket->write(answer);
            socket->disconnectFromHost();
            return;
        }
        // The head at once, then the body byte by byte: it never stops long enough to time out.
        qsizetype sent = answer.indexOf("\r\n\r\n") + 4;
        socket->write(answer.first(sent));
        auto* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket, answer, sent]() mutable {
            if (sent < answer.size())
                socket->write(answer.mid(sent++, 1));
        });
        drip->start(50);
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

QByteArray Http(const QByteArray& status, const QByteArray& headers, const QByteArray& body,
                bool length = true) {
    QByteArray answer = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers;
    if (length)
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return answer + "\r\n" + body;
}

const QByteArray FirstList =
    "[{\"name\": \"Anna\", \"zone\": \"Europe/Oslo\"}, {\"name\": \"Bo\", \"zone\": \"Asia/Tokyo\"}]"_ba;
const QByteArray FirstAnswer = Http(
    "200 OK", "ETag: \"v1\"\r\nContent-Type: application/json\r\nSet-Cookie: id=1\r\n", FirstList);

// The people as "Me" (the user's own) and "*Anna" (the team list's).
QStringList PeopleNow() {
    QStringList names;
    for (int n = 1; n <= PeopleCount; ++n)
        names << (IsTeamPerson(People[n]) ? u"*"_s : QString()) + People[n].Name;
    return names;
}

const QString Updated = u"updated 16/12/2026 12:03"_s;
const QString LastUpdated = u" Last updated 16/12/2026 12:03."_s;

// An HttpStub on a thread of its own, as a server elsewhere answers while this thread goes
// about its own work. Its answers are given on that thread.
class HttpStubThread : public QThread {
public:
    explicit HttpStubThread(std::function<QByteArray(const QByteArray& path)> answer)
        : answer_(std::move(answer)) {
        start();
        listening_.acquire();
    }
    ~HttpStubThread() override {
        quit();
        wait();
    }
    QString Url(const QString& path) const { return url_ + path; }

protected:
    void run() override {
        HttpStub server;
        server.Answer = answer_;
        url_ = server.Url({});
        listening_.release();
        exec();
    }

private:
    std::function<QByteArray(const QByteArray& path)> answer_;
    QString url_;
    QSemaphore listening_;
};

// A window that counts its paints, as the main window's clock shows it is alive.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Sends itself a burst of events each time it is posted one, as this thread's own work (the
// clock's ticks, the lines' repaints) keeps it delivering events.
class BusyObject : public QObject {
protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        QEvent tick(QEvent::Type(QEvent::User + 1));
        for (int i = 0; i < 5000; ++i)
            QCoreApplication::sendEvent(this, &tick);
        return true;
    }
};

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Following a team list in a file and at an address: what the people are after each change,
// and what the status line says.
class TestTeamFollow : public QObject {
    Q_OBJECT

    // Follows source with one own person in the list and waits for the first reading.
    static void StartFollowing(TTeamFollowing& following, const QString& source) {
        People[1] = TPerson(u"Me"_s, 1, 0, u"Home"_s, true);
        PeopleCount = 1;
        TeamList = source;
        TeamEvery = Stored::TeamEvery.Default;
        FollowerOf(following).SetTimeout(1000ms);
        FollowerOf(following).SetSettleDelay(20ms);
        QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
        following.Start();
        QVERIFY(!read.isEmpty() || read.wait(5000));
    }

private Q_SLOTS:
    void init() {
        ResetSharedState();
        UseLinkedFollower();
        FormatSettings = EnglishFormatSettings();
        PinNow(UtcDateTime(
            QDateTime(QDate(2026, 12, 16), QTime(12, 3), QTimeZone::utc()).toMSecsSinceEpoch()));
    }
    void cleanup() { PinNow(std::nullopt); }

    void sources_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refused");
        QTest::newRow("a file") << u" /srv/team/people.csv "_s << u"/srv/team/people.csv"_s
                                << QString() << QString();
        QTest::newRow("an address") << u"https://example.org/people.json"_s << QString()
                                    << u"https://example.org/people.json"_s << QString();
        QTest::newRow("HTTP in capitals")
            << u"HTTP://example.org/p"_s << QString() << u"http://example.org/p"_s << QString();
        QTest::newRow("a file address")
            << u"file:///etc/passwd"_s << QString() << QString()
            << u"only a file or an http or https address can be followed"_s;
        QTest::newRow("ftp") << u"ftp://example.org/p.csv"_s << QString() << QString()
                             << u"only a file or an http or https address can be followed"_s;
        QTest::newRow("a relative path") << u"team.csv"_s << QString() << QString()
                                         << u"the file must be given with its full path"_s;
        QTest::newRow("a password in the address")
            << u"https://me:secret@example.org/p.json"_s << QString() << QString()
            << u"the address holds a password, which would be stored in the clear"_s;
        QTest::newRow("no host") << u"https:///p.json"_s << QString() << QString()
                                 << u"the address is not valid"_s;
    }
    void sources() {
        QFETCH(QString, text);
        const TTeamSource source = TeamSourceOf(text);
        QTEST(source.Path, "file");
        QTEST(source.Url.toString(), "address");
        QTEST(source.Refused, "refused");
    }

    void formats_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        const int csv = int(TTeamFormat::Csv), vcf = int(TTeamFormat::VCard),
                  json = int(TTeamFormat::Json);
        QTest::newRow("extension first") << u"team.CSV"_s << "application/json"_ba
                                         << "["_ba << csv;
        QTest::newRow("content type") << u"people"_s << "application/json; charset=utf-8"_ba
                                      << "name\n"_ba << json;
        QTest::newRow("vCard type") << u""_s << "text/vcard"_ba
                                    << ""_ba << vcf;
        QTest::newRow("JSON by its contents") << u""_s << "text/plain"_ba
                                              << "\xEF\xBB\xBF \n["_ba << json;
        QTest::newRow("vCard by its contents") << u""_s << ""_ba
                                               << "begin:vcard\r\n"_ba << vcf;
        QTest::newRow("CSV otherwise") << u""_s << ""_ba
                                       << "name,zone\n"_ba << csv;
    }
    void formats() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        QTEST(int(TeamFormatFor(name, contentType, bytes)), "format");
    }

    // A list in a file, changed in the ways files change; the people and the status after.
    void followFile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QString>("status");
        const QStringList first{u"Me"_s, u"*Anna"_s, u"*Bo"_s};
        QTest::newRow("changed in place")
            << u"change"_s << QStringList{u"Me"_s, u"*Anna"_s, u"*Cy"_s}
            << u"2 people, "_s + Updated;
        QTest::newRow("replaced by rename")
            << u"rename"_s << QStringList{u"Me"_s, u"*Dee"_s} << u"1 person, "_s + Updated;
        // The watch on the file that was renamed over has ended: it must be set up again.
        QTest::newRow("replaced by rename, then changed")
            << u"rename, change"_s << QStringList{u"Me"_s, u"*Anna"_s, u"*Cy"_s}
            << u"2 people, "_s + Updated;
        QTest::newRow("deleted") << u"delete"_s << first
                                 << u"Could not read the team list: the file does not exist."_s +
                                        LastUpdated;
        QTest::newRow("deleted and written again")
            << u"delete, change"_s << QStringList{u"Me"_s, u"*Anna"_s, u"*Cy"_s}
            << u"2 people, "_s + Updated;
        QTest::newRow("made unreadable") << u"unreadable"_s << first
                                         << u"Could not read the team list: the file could not "
                                            "be opened (Permission denied)."_s +
                                                LastUpdated;
        QTest::newRow("broken") << u"broken"_s << first
                                << u"Could not read the team list: the header has no 'zone' or "
                                   "'offset' column."_s +
                                       LastUpdated;
        QTest::newRow("emptied") << u"empty"_s << first
                                 << u"Could not read the team list: the file has no header row."_s +
                                        LastUpdated;
        QTest::newRow("larger than 1 MB")
            << u"huge"_s << first
            << u"Could not read the team list: the file is larger than 1 MB."_s + LastUpdated;
    }
    void followFile() {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        Write(path, "name,zone\nAnna,Europe/Oslo\nBo,Asia/Tokyo\n"_ba);
        TTeamFollowing following;
        StartFollowing(following, path);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s, u"*Bo"_s}));
        QCOMPARE(following.Status(), u"2 people, "_s + Updated);

        for (const QString& step : change.split(u", "_s)) {
            QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
            if (step == u"change") {
                Write(path, "name,zone\nAnna,Europe/Oslo\nCy,America/Lima\n"_ba);
            } else if (step == u"rename") {
                // Written beside it and renamed over it, as editors and sync tools do.
                QSaveFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("name,zone\nDee,Asia/Tokyo\n"_ba);
                QVERIFY(file.commit());
            } else if (step == u"delete") {
                QVERIFY(QFile::remove(path));
            } else if (step == u"unreadable") {
#ifdef Q_OS_UNIX
                if (::geteuid() == 0)
                    QSKIP("root reads any file");
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
#else
                QSKIP("file modes are a Unix matter");
#endif
            } else if (step == u"broken") {
                Write(path, "name,where\nAnna,Oslo\n"_ba);
            } else if (step == u"empty") {
                Write(path, {});
            } else if (step == u"huge") {
                Write(path, "name,zone\n"_ba + QByteArray(MaxTeamFileBytes, 'x'));
            }
            QVERIFY2(read.wait(5000), qPrintable(step));
        }
        QTEST(following.Status(), "status");
        QTEST(PeopleNow(), "people");
    }

#ifdef Q_OS_UNIX
    // A pipe where the file was would block a reader for good: it is refused before it is
    // opened (were it opened, this test would hang).
    void aPipeIsNotAFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        TTeamFollowing following;
        StartFollowing(following, path);
        QCOMPARE(following.Status(), u"Could not read the team list: it is not a file."_s);
        QCOMPARE(PeopleNow(), QStringList{u"Me"_s});
    }
#endif

    // A folder deleted and made again is a new folder, which must be watched afresh: a list
    // written there is read at once, and so is its next change, long before the next reading
    // by the clock.
    void followFileInAFolderMadeAgain_data() {
        QTest::addColumn<QString>("removed"); // the folder deleted, under the temporary one
        QTest::addColumn<QString>("folder");  // the list's folder
        QTest::newRow("its folder") << u"team"_s << u"team"_s;
        QTest::newRow("the folder above its folder") << u"team"_s << u"team/lists"_s;
    }
    void followFileInAFolderMadeAgain() {
        QFETCH(QString, removed);
        QFETCH(QString, folder);
#ifdef Q_OS_WIN
        if (folder != removed)
            QSKIP("Windows keeps the folders above a watched one from being removed");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath(folder + u"/team.csv"_s);
        QVERIFY(QDir(dir.path()).mkpath(folder));
        Write(path, "name,zone\nAnna,Europe/Oslo\nBo,Asia/Tokyo\n"_ba);
        TTeamFollowing following;
        StartFollowing(following, path);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s, u"*Bo"_s}));

        QVERIFY(QDir(dir.filePath(removed)).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(
            following.Status(),
            u"Could not read the team list: the file does not exist."_s + LastUpdated, 5000);
        QVERIFY(QDir(dir.path()).mkpath(folder));
        QTest::qWait(100); // the folder there a while before the list is
        Write(path, "name,zone\nCy,UTC\n"_ba);
        QTRY_COMPARE_WITH_TIMEOUT(PeopleNow(), (QStringList{u"Me"_s, u"*Cy"_s}), 5000);
        Write(path, "name,zone\nDee,UTC\n"_ba);
        QTRY_COMPARE_WITH_TIMEOUT(PeopleNow(), (QStringList{u"Me"_s, u"*Dee"_s}), 5000);
    }

    // A list at an address: the first reading gives Anna and Bo, the second what the row says.
    void followAddress_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QString>("status");
        const QStringList first{u"Me"_s, u"*Anna"_s, u"*Bo"_s};
        QTest::newRow("200, a new list")
            << u"200"_s << QStringList{u"Me"_s, u"*Anna"_s, u"*Cy"_s} << u"2 people, "_s + Updated;
        QTest::newRow("200, CSV by its contents")
            << u"csv"_s << QStringList{u"Me"_s, u"*Dee"_s} << u"1 person, "_s + Updated;
        QTest::newRow("304 with the ETag") << u"304"_s << first << u"2 people, "_s + Updated;
        QTest::newRow("404") << u"404"_s << first
                             << u"Could not read the team list: the server answered 404 Not "
                                "Found."_s +
                                    LastUpdated;
        QTest::newRow("no answer")
            << u"silent"_s << first
            << u"Could not read the team list: the server did not answer within 1 second."_s +
                   LastUpdated;
        QTest::newRow("5 MB, length given")
            << u"huge"_s << first
            << u"Could not read the team list: the list is larger than 1 MB."_s + LastUpdated;
        QTest::newRow("5 MB, no length given")
            << u"huge, no length"_s << first
            << u"Could not read the team list: the list is larger than 1 MB."_s + LastUpdated;
        QTest::newRow("a server that drips its answer")
            << u"slow"_s << first
            << u"Could not read the team list: the server took longer than 4 seconds to send the "
               "list."_s +
                   LastUpdated;
        QTest::newRow("a redirect loop")
            << u"loop"_s << first
            << u"Could not read the team list: the server redirected more than 3 times."_s +
                   LastUpdated;
        QTest::newRow("redirected twice, then a list")
            << u"two redirects"_s << QStringList{u"Me"_s, u"*Anna"_s, u"*Cy"_s}
            << u"2 people, "_s + Updated;
        QTest::newRow("redirected to a file")
            << u"to a file"_s << first
            << u"Could not read the team list: the server redirected to an address that is not "
               "http or https."_s +
                   LastUpdated;
        QTest::newRow("invalid JSON") << u"invalid"_s << first
                                      << u"Could not read the team list: the file is not valid "
                                         "JSON (unterminated string at byte 24)."_s +
                                             LastUpdated;
        QTest::newRow("a web page by its type")
            << u"html"_s << first
            << u"Could not read the team list: a web page (text/html), not a team list."_s +
                   LastUpdated;
        QTest::newRow("a web page by its text")
            << u"html as text"_s << first
            << u"Could not read the team list: a web page, not a team list."_s + LastUpdated;
        QTest::newRow("an empty list") << u"empty"_s << first
                                       << u"Could not read the team list: the list has no "
                                          "people."_s +
                                              LastUpdated;
    }
    void followAddress() {
        QFETCH(QString, answer);
        const QByteArray newList =
            "[{\"name\": \"Anna\", \"tz\": \"Europe/Oslo\"}, {\"name\": \"Cy\", \"offset\": \"-5\"}]"_ba;
        HttpStub server;
        int asked = 0;
        server.Answer = [&](const QByteArray& path) -> QByteArray {
            if (asked++ == 0)
                return FirstAnswer;
            if (answer == u"200")
                return Http("200 OK", "ETag: \"v2\"\r\n", newList);
            if (answer == u"slow") // 10 seconds at a byte every 50 ms
                return Http("200 OK", {}, newList + QByteArray(200, ' '));
            if (answer == u"csv")
                return Http("200 OK", "Content-Type: text/plain\r\n", "name,zone\nDee,UTC\n");
            if (answer == u"html")
                return Http("200 OK", "Content-Type: Text/HTML; charset=utf-8\r\n",
                            "<p>Sign in</p>");
            if (answer == u"html as text")
                return Http("200 OK", "Content-Type: text/plain\r\n",
                            "\n<!doctype html><p>name,zone</p>");
            if (answer == u"304")
                return Http("304 Not Modified", "ETag: \"v1\"\r\n", {});
            if (answer == u"404")
                return Http("404 Not Found", {}, "<html>gone</html>");
            if (answer == u"huge")
                return Http("200 OK", {}, QByteArray(5 * 1024 * 1024, ' '));
            if (answer == u"huge, no length")
                return Http("200 OK", {}, "[" + QByteArray(5 * 1024 * 1024, ' '), false);
            if (answer == u"loop")
                return Http("302 Found", "Location: /loop\r\n", {});
            if (answer == u"two redirects")
                return path == "/list" ? Http("301 Moved", "Location: /a\r\n", {})
                                       : (path == "/a" ? Http("307 Moved", "Location: /b\r\n", {})
                                                       : Http("200 OK", {}, newList));
            if (answer == u"to a file")
                return Http("302 Found", "Location: file:///etc/passwd\r\n", {});
            if (answer == u"invalid")
                return Http("200 OK", {}, "[{\"name\": \"Anna\", \"zone");
            if (answer == u"empty")
                return Http("200 OK", {}, "[]");
            return {}; // silent
        };
        TTeamFollowing following;
        StartFollowing(following, server.Url(u"/list"_s));
        QCOMPARE(following.Status(), u"2 people, "_s + Updated);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s, u"*Bo"_s}));
        QVERIFY(!server.Requests.first().toLower().contains("if-none-match"));

        QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
        // Slow enough to time out as a whole, never long enough silent to time out a step.
        server.Drip = answer == u"slow";
        if (server.Drip)
            FollowerOf(following).SetTimeout(600ms);
        following.UpdateNow();
        QVERIFY(read.wait(10000));
        QTEST(following.Status(), "status");
        QTEST(PeopleNow(), "people");
        // Every reading after a usable one asks whether the list has changed since; nothing
        // else the server set (a cookie) goes back to it.
        QVERIFY(!server.Requests[1].toLower().contains("cookie"));
        QVERIFY2(server.Requests[1].contains("If-None-Match: \"v1\"\r\n"),
                 server.Requests[1].constData());
        // The first reading, the one asked for and at most 3 redirects: 5 requests. Qt sends a
        // request again, up to twice, when a closed connection cuts it short; a follower that
        // looped would ask on and on.
        QVERIFY2(server.Requests.size() <= 7, server.Requests.join("---").constData());
    }

    // One failure does not stop the following: the next good reading is applied.
    void recoversAfterAFailure() {
        HttpStub server;
        QList<QByteArray> answers{FirstAnswer, Http("500 Internal Server Error", {}, "x"),
                                  Http("200 OK", "ETag: \"v3\"\r\n", "name,zone\nEd,UTC\n")};
        server.Answer = [&](const QByteArray&) { return answers.takeFirst(); };
        TTeamFollowing following;
        QSignalSpy failed(&following, &TTeamFollowing::Failed);
        StartFollowing(following, server.Url(u"/team"_s));
        QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
        following.UpdateNow();
        QVERIFY(read.wait(5000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s, u"*Bo"_s}));
        following.UpdateNow();
        QVERIFY(read.wait(5000));
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Ed"_s}));
        QCOMPARE(following.Status(), u"1 person, "_s + Updated);
    }

    // While a window edits the people in place, a new list waits; it is applied after.
    void heldWhileEditing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        Write(path, "name,zone\nAnna,UTC\n"_ba);
        TTeamFollowing following;
        StartFollowing(following, path);
        following.Hold(true);
        QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
        Write(path, "name,zone\nBo,UTC\n"_ba);
        QVERIFY(read.wait(5000));
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s}));
        following.Hold(false);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Bo"_s}));
    }

    // A list given up leaves its people with the user, as their own; a source that cannot be
    // followed is said so at once.
    void givenUpAndRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.json"_s);
        Write(path, FirstList);
        TTeamFollowing following;
        StartFollowing(following, path);
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"*Anna"_s, u"*Bo"_s}));
        TeamList.clear();
        following.Start();
        QCOMPARE(PeopleNow(), (QStringList{u"Me"_s, u"Anna"_s, u"Bo"_s}));
        QCOMPARE(following.Status(), QString());

        TeamList = u"ftp://example.org/team.csv"_s;
        following.Start();
        QCOMPARE(following.Status(), u"Could not read the team list: only a file or an http or "
                                     "https address can be followed."_s);
        QCOMPARE(PeopleCount, 3);
    }

    // A reading at an address comes through Qt Network, which delivers its events on a thread
    // of its own while this one delivers its own: readings in a row, this thread busy and
    // using ProcessMessages meanwhile, leave a window painting (the main window's clock
    // moving) and the count of events being delivered here as it was. The server answers from
    // a thread of its own, as a real one does, so that the readings go on while this thread is
    // busy. A miscount is a matter of chance, and so is where the system runs each thread:
    // many readings, a check after each, and a new follower and server (new threads) in turn.
    void readingsLeaveWindowsPainting() {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BusyObject busy;
        const int depth = Application->NotifyDepth();
        constexpr int Rounds = 30, ReadingsPerRound = 10;
        for (int round = 1; round <= Rounds; ++round) {
            const HttpStubThread server([](const QByteArray&) { return FirstAnswer; });
            TTeamFollowing following;
            StartFollowing(following, server.Url(u"/list"_s));
            for (int reading = 1; reading <= ReadingsPerRound; ++reading) {
                const QString where = u"round %1, reading %2"_s.arg(round).arg(reading);
                QSignalSpy read(&FollowerOf(following), &TTeamFollower::Read);
                following.UpdateNow();
                const QDeadlineTimer deadline(5000);
                while (read.isEmpty() && !deadline.hasExpired()) {
                    QCoreApplication::postEvent(&busy, new QEvent(QEvent::User));
                    window.update();
                    Application->ProcessMessages();
                }
                QVERIFY2(!read.isEmpty(), qPrintable(where));
                QVERIFY2(Application->NotifyDepth() == depth, qPrintable(where));
            }
            const int before = window.paints;
            window.update();
            const QDeadlineTimer deadline(5000);
            while (window.paints == before && !deadline.hasExpired())
                Application->ProcessMessages();
            QVERIFY2(window.paints > before, qPrintable(u"round %1"_s.arg(round)));
            QCOMPARE(following.Status(), u"2 people, "_s + Updated);
        }
    }
};

// Under the program's application object, which the events of Qt Network's thread go through.
ORBILO_GUI_TEST_MAIN(TestTeamFollow)
#include "tst_teamfollow.moc"
