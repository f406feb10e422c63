#include "LocalChannel.h"
#include "LockFile.h"
#include "StoreFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The built program, offscreen, started twice on one store: the second start brings the
// first forward and ends, leaving the store to the first.
class TestSingleInstance : public QObject {
    Q_OBJECT

public:
    // What stands between a copy and the store's lock.
    enum class TLockObstacle { ReadOnlyLockFile, ReadOnlyFolder, NoLocks };
    Q_ENUM(TLockObstacle)

private:
    static QString Store(bool hidden) {
        return u"\"FirstRun\"=\"5/03/2024 14:07:09\"\n\"Tray\"=dword:00000001\n"
               "\"SavePos\"=dword:00000001\n\"OnTop\"=dword:00000000\n"
               "\"PeopleMenu\"=dword:00000001\n\"Delay\"=dword:00000001\n"
               "\"DelayM\"=dword:00000002\n\"DFormat\"=\"c\"\n"
               "\"Hidden\"=dword:0000000"_s +
               (hidden ? u'1' : u'0') +
               u"\n\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Anna\"\n"
               "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000001\n\"DiffM1\"=dword:00000000\n"
               "\"Ahead1\"=dword:00000001\n"_s;
    }

    // The runtime folder the copies share in a test: a private folder of the test's own.
    QTemporaryDir runtime;

    QProcessEnvironment Environment(const StoreFixture& store) const {
        QProcessEnvironment env = store.ProgramEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        return env;
    }

    // The socket's name before it moved to the runtime folder: in the shared temporary
    // folder, named after the user and the store.
    static QString OldSocketPath(const QString& tempFolder, const StoreFixture& store) {
        const QByteArray key =
            (QString::number(getuid()) + u'\n' + QFileInfo(store.Path()).absoluteFilePath())
                .toUtf8();
        return tempFolder + u"/orbilo2-"_s +
               QString::fromLatin1(
                   QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    }

    // Root passes every file mode: where a test needs one to hold, the program runs as nobody
    // then, on files handed to nobody.
    static constexpr uid_t Nobody = 65534;
    bool asNobody_ = false;

    void RunAsNobody() { asNobody_ = geteuid() == 0; }
    void HandToProgram(const QString& path) const {
        if (!asNobody_)
            return;
        QVERIFY(lchown(Encoded(path).constData(), Nobody, Nobody) == 0);
        QDirIterator inside(path,
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (inside.hasNext())
            QVERIFY(lchown(Encoded(inside.next()).constData(), Nobody, Nobody) == 0);
    }
    void Launch(QProcess& program, const QProcessEnvironment& env,
                const QStringList& arguments = {}) const {
        program.setProcessEnvironment(env);
        if (asNobody_)
            program.start(u"setpriv"_s,
                          QStringList{u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody),
                                      u"--clear-groups"_s, QStringLiteral(ORBILO2_BINARY)} +
                              arguments);
        else
            program.start(QStringLiteral(ORBILO2_BINARY), arguments);
    }

    static QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

    // A plain local socket that never blocks, closed when it goes out of scope.
    struct TSocket {
        int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        TSocket() = default;
        TSocket(const TSocket&) = delete;
        TSocket& operator=(const TSocket&) = delete;
        ~TSocket() {
            if (Fd >= 0)
                close(Fd);
        }
        bool Connect(const QString& path) const {
            const sockaddr_un address = Address(path);
            return ::connect(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        // Listens without ever taking a connection, with room for one waiting.
        bool Listen(const QString& path) const {
            const sockaddr_un address = Address(path);
            return bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                   listen(Fd, 0) == 0;
        }
        static sockaddr_un Address(const QString& path) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = Encoded(path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            return address;
        }
    };

    // Starts the program on store and waits until it runs with its window up.
    void Start(QProcess& program, const StoreFixture& store) { Start(program, Environment(store)); }
    void Start(QProcess& program, const QProcessEnvironment& env) {
        Launch(program, env);
        QVERIFY(program.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
    }

    // A second start on the store: it ends at once with status 0 and says nothing.
    void StartSecond(const StoreFixture& store) { StartSecond(Environment(store)); }
    void StartSecond(const QProcessEnvironment& env) {
        QProcess second;
        Launch(second, env);
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
    }

    static void End(QProcess& program) {
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }

private Q_SLOTS:
    void init() { asNobody_ = false; }

    void secondStartBringsTheFirstForward_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("minimised to the tray") << true;
        QTest::newRow("shown") << false;
    }
    void secondStartBringsTheFirstForward() {
        QFETCH(bool, hidden);
        StoreFixture store;
        store.WriteProgramKey(Store(hidden));
        QProcess first;
        Start(first, store);
        const QString before = store.ReadFile();
        const QDateTime written = QFileInfo(store.Path()).lastModified();

        StartSecond(store);
        QCOMPARE(store.ReadFile(), before);
        QCOMPARE(QFileInfo(store.Path()).lastModified(), written);
        QCOMPARE(first.state(), QProcess::Running);

        // The first copy saves its window as shown: the second brought it back.
        End(first);
        const QString saved = store.ReadFile();
        QVERIFY2(saved.contains(u"\"Hidden\"=dword:00000000"_s), qPrintable(saved));
        QVERIFY(saved.contains(u"\"Name1\"=\"Anna\""_s));
    }

    // The lock by itself, as a running copy and a later start each take it: one at a time,
    // its file gone once let go, and free for the next then.
    void lockIsHeldUntilLetGo() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Orbilo2.reg.lock"_s);
        auto running = std::make_unique<TLockFile>(path);
        QCOMPARE(running->TryLock(), TLockState::Held);
        QCOMPARE(running->TryLock(), TLockState::Held);
        TLockFile later(path);
        QCOMPARE(later.TryLock(), TLockState::HeldByOther);
        running.reset();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(later.TryLock(), TLockState::Held);
    }

    // A folder where the lock belongs is not a lock to take over nor a reason to run
    // without one: a second copy would save over the first's list.
    void folderInTheLocksPlaceIsNotTaken() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Orbilo2.reg.lock"_s);
        QVERIFY(QDir().mkdir(path));
        TLockFile lock(path);
        QCOMPARE(lock.TryLock(), TLockState::HeldByOther);
        QVERIFY(QFileInfo(path).isDir());
    }

    // Earlier versions locked with QLockFile: while a copy of theirs runs the lock is
    // theirs, and they leave alone a lock of this version's.
    void earlierVersionsShareTheLock() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Orbilo2.reg.lock"_s);
        {
            QLockFile earlier(path);
            QVERIFY(earlier.tryLock(0));
            TLockFile ours(path);
            QCOMPARE(ours.TryLock(), TLockState::HeldByOther);
        }
        TLockFile ours(path);
        QCOMPARE(ours.TryLock(), TLockState::Held);
        QLockFile earlier(path);
        earlier.setStaleLockTime(0);
        QVERIFY(!earlier.tryLock(0));
        QCOMPARE(earlier.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host;
        QString program;
        QVERIFY(earlier.getLockInfo(&pid, &host, &program));
        QCOMPARE(pid, QCoreApplication::applicationPid());
    }

    // A lock file we may only read still locks; in a folder we may not write, where no lock
    // can be had, the copy that answers on the channel is the running one. Either way a
    // second start brings the first forward and ends, the first's socket stays, and an
    // import is the first's to save, not written behind its back.
    void lockThatCannotBeWrittenStillKeepsOneCopy_data() {
        QTest::addColumn<TLockObstacle>("obstacle");
        QTest::newRow("lock file we may only read") << TLockObstacle::ReadOnlyLockFile;
        QTest::newRow("folder we may not write") << TLockObstacle::ReadOnlyFolder;
        QTest::newRow("file system without locks") << TLockObstacle::NoLocks;
    }
    void lockThatCannotBeWrittenStillKeepsOneCopy() {
        QFETCH(TLockObstacle, obstacle);
        const bool lockFileThere = obstacle == TLockObstacle::ReadOnlyLockFile;
        if (obstacle != TLockObstacle::NoLocks)
            RunAsNobody();
        StoreFixture store;
        store.WriteProgramKey(Store(true));
        const QString storeFolder = QFileInfo(store.Path()).path();
        const QString lockPath = store.Path() + u".lock"_s;
        if (lockFileThere) {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        QTemporaryDir programRuntime;
        QProcessEnvironment env = store.ProgramEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, programRuntime.path());
        if (obstacle == TLockObstacle::NoLocks) {
            env.insert(u"LD_PRELOAD"_s, QStringLiteral(NO_LOCKS_LIBRARY));
            // A sanitized program wants its runtime first among the libraries.
            env.insert(u"ASAN_OPTIONS"_s,
                       env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        }
        QTemporaryDir importFolder;
        const QString importPath = importFolder.filePath(u"people.csv"_s);
        QFile importFile(importPath);
        QVERIFY(importFile.open(QIODevice::WriteOnly));
        importFile.write("name,location,offset\nZoe,Accra,+00:00\n");
        importFile.close();
        HandToProgram(programRuntime.path());
        HandToProgram(importFolder.path());
        HandToProgram(QFileInfo(storeFolder).path());
        if (lockFileThere)
            QVERIFY(chmod(Encoded(lockPath).constData(), 0400) == 0);
        else if (obstacle == TLockObstacle::ReadOnlyFolder)
            QVERIFY(chmod(Encoded(storeFolder).constData(), 0500) == 0);

        QProcess first;
        Start(first, env);
        const QStringList sockets = QDir(programRuntime.path()).entryList(QDir::System);
        QCOMPARE(sockets.size(), 1);
        struct stat before {};
        QCOMPARE(lstat(Encoded(programRuntime.filePath(sockets.first())).constData(), &before), 0);
        if (lockFileThere) {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QCOMPARE(flock(lock.handle(), LOCK_EX | LOCK_NB), -1);
        }
        StartSecond(env);
        QCOMPARE(first.state(), QProcess::Running);
        struct stat after {};
        QCOMPARE(lstat(Encoded(programRuntime.filePath(sockets.first())).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        const QString unchanged = store.ReadFile();
        QProcess import;
        Launch(import, env, {u"--import"_s, importPath});
        QVERIFY(import.waitForFinished(10000));
        // The running copy took it, and saved it where it may; where it may not, it keeps it
        // for its own save and says so.
        if (obstacle != TLockObstacle::ReadOnlyFolder) {
            QCOMPARE(import.readAllStandardError(), QByteArray());
            QCOMPARE(import.exitCode(), 0);
            QVERIFY(store.ReadFile().contains(u"\"Name2\"=\"Zoe\""_s));
        } else {
            QVERIFY(import.readAllStandardError().contains("shows the import, but could not save"));
            QCOMPARE(import.exitCode(), 1);
            QCOMPARE(store.ReadFile(), unchanged);
        }

        // The first copy saves where it may.
        QVERIFY(chmod(Encoded(storeFolder).constData(), 0700) == 0);
        End(first);
        const QString saved = store.ReadFile();
        QVERIFY2(saved.contains(u"\"Hidden\"=dword:00000000"_s), qPrintable(saved));
        QVERIFY(saved.contains(u"\"Name2\"=\"Zoe\""_s));
    }

    // A copy killed outright leaves its lock and socket behind; the next start takes both
    // over and is the running copy that a later start finds.
    void lockOfAKilledCopyIsTakenOver() {
        StoreFixture store;
        store.WriteProgramKey(Store(true));
        QProcess killed;
        Start(killed, store);
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(store.Path() + u".lock"_s));

        QProcess next;
        Start(next, store);
        StartSecond(store);
        End(next);
        QVERIFY(store.ReadFile().contains(u"\"Hidden\"=dword:00000000"_s));
    }

    // The command line answers while a copy runs.
    void commandLineIsNotBlocked() {
        StoreFixture store;
        store.WriteProgramKey(Store(false));
        QProcess first;
        Start(first, store);
        QProcess list;
        list.setProcessEnvironment(Environment(store));
        list.start(QStringLiteral(ORBILO2_BINARY), {u"--list"_s});
        QVERIFY(list.waitForFinished(5000));
        QCOMPARE(list.exitCode(), 0);
        QVERIFY(list.readAllStandardOutput().contains("Anna"));
        End(first);
    }

    // --import while a copy runs: that copy merges the file into its list, saves the people
    // and answers with the counts, so --list shows them at once.
    void importIsMergedByTheRunningCopy() {
        StoreFixture store;
        store.WriteProgramKey(Store(false));
        QProcess first;
        Start(first, store);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"people.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name,location,offset\nanna,Bergen,+02:00\nZoe,Accra,+00:00\n,Rome,+01:00\n");
        file.close();

        QProcess import;
        import.setProcessEnvironment(Environment(store));
        import.start(QStringLiteral(ORBILO2_BINARY), {u"--import"_s, path});
        QVERIFY(import.waitForFinished(10000));
        QCOMPARE(import.readAllStandardError(), QByteArray());
        QCOMPARE(import.readAllStandardOutput(),
                 QByteArray("1 added, 1 updated, 0 unchanged, 1 skipped\nrow 4: no name\n"));
        QCOMPARE(import.exitCode(), 0);
        const QString saved = store.ReadFile();
        QVERIFY2(saved.contains(u"\"Location1\"=\"Bergen\""_s), qPrintable(saved));
        QVERIFY(saved.contains(u"\"Name2\"=\"Zoe\""_s));
        QVERIFY(saved.contains(u"\"TotalPeople\"=dword:00000002"_s));

        QProcess list;
        list.setProcessEnvironment(Environment(store));
        list.start(QStringLiteral(ORBILO2_BINARY), {u"--list"_s});
        QVERIFY(list.waitForFinished(5000));
        QVERIFY(list.readAllStandardOutput().contains("Zoe in Accra"));
        End(first);
        QVERIFY(store.ReadFile().contains(u"\"Name2\"=\"Zoe\""_s));
    }

    // A lock nobody can be shown to own: a power cut leaves an empty one, a damaged disk
    // garbage, and a link is never a lock this program made. Each is taken over, and what a
    // link points at is left as it is.
    void lockWithoutALiveOwnerIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x01\xffgarbage\n\n\n\n") << false;
        QTest::newRow("not a number") << QByteArray("pid\norbilo2\nhost\n") << false;
        QTest::newRow("link to garbage") << QByteArray("garbage\n") << true;
        QTest::newRow("dangling link") << QByteArray() << true;
    }
    void lockWithoutALiveOwnerIsTakenOver() {
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        StoreFixture store;
        store.WriteProgramKey(Store(true));
        const QString lockPath = store.Path() + u".lock"_s;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"target"_s);
        if (link) {
            if (!content.isEmpty()) {
                QFile file(target);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
            QVERIFY(QFile::link(target, lockPath));
        } else {
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        QProcess first;
        Start(first, store);
        StartSecond(store);
        End(first);
        QVERIFY(store.ReadFile().contains(u"\"Hidden\"=dword:00000000"_s));
        if (link && !content.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        } else if (link) {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // Another user who bound the old, predictable name in the shared temporary folder first
    // is neither asked nor displaced: the copies meet in the runtime folder.
    void socketAtTheOldPlaceIsNotAsked() {
        StoreFixture store;
        store.WriteProgramKey(Store(true));
        QTemporaryDir shared;
        QProcessEnvironment env = Environment(store);
        env.insert(u"TMPDIR"_s, shared.path());
        QLocalServer other;
        const QString oldPath = OldSocketPath(shared.path(), store);
        QVERIFY(other.listen(oldPath));
        int asked = 0;
        connect(&other, &QLocalServer::newConnection, &other, [&] {
            while (QLocalSocket* socket = other.nextPendingConnection()) {
                ++asked;
                socket->write("shown\n");
                socket->flush();
            }
        });

        QProcess first;
        Start(first, env);
        StartSecond(env);
        QCoreApplication::processEvents();
        QCOMPARE(asked, 0);
        QVERIFY(QFileInfo::exists(oldPath));
        QCOMPARE(QDir(runtime.path()).entryList(QDir::System).size(), 1);
        End(first);
        // The first copy was brought back by the second start, not by the other user.
        QVERIFY(store.ReadFile().contains(u"\"Hidden\"=dword:00000000"_s));
    }

    // Without XDG_RUNTIME_DIR the sockets go to a folder of ours in the temporary folder, made
    // private. One that somebody made there first (another user's, a link, one open to
    // others), or too deep a temporary folder for a socket's name, is passed over for a
    // private folder in the user's cache folder; only when that one will not do either does
    // the start end, saying why.
    void ownRuntimeFolder_data() {
        QTest::addColumn<QString>("madeFirst");
        QTest::addColumn<bool>("deepTemp");
        QTest::addColumn<bool>("cacheOpenToOthers");
        QTest::addColumn<QString>("used");
        QTest::newRow("made by the program") << QString() << false << false << u"temp"_s;
        QTest::newRow("another user's made first")
            << u"another user's"_s << false << false << u"cache"_s;
        QTest::newRow("a link made first") << u"link"_s << false << false << u"cache"_s;
        QTest::newRow("made open to others first") << u"open"_s << false << false << u"cache"_s;
        QTest::newRow("temporary folder too deep for a socket")
            << QString() << true << false << u"cache"_s;
        QTest::newRow("no private folder anywhere") << u"open"_s << false << true << QString();
    }
    void ownRuntimeFolder() {
        QFETCH(QString, madeFirst);
        QFETCH(bool, deepTemp);
        QFETCH(bool, cacheOpenToOthers);
        QFETCH(QString, used);
        StoreFixture store;
        store.WriteProgramKey(Store(false));
        QTemporaryDir shared;
        QTemporaryDir cache;
        QTemporaryDir linked;
        const QString temp = deepTemp ? shared.filePath(QString(80, u'd')) : shared.path();
        QVERIFY(QDir().mkpath(temp));
        QProcessEnvironment env = store.ProgramEnvironment();
        env.remove(u"XDG_RUNTIME_DIR"_s);
        env.insert(u"TMPDIR"_s, temp);
        env.insert(u"XDG_CACHE_HOME"_s, cache.path());
        const QString tempFolder = temp + u"/orbilo2-"_s + QString::number(getuid());
        const QString cacheFolder = cache.filePath(u"orbilo2"_s);
        if (madeFirst == u"link") {
            QVERIFY(QFile::link(linked.path(), tempFolder));
        } else if (!madeFirst.isEmpty()) {
            QVERIFY(QDir().mkdir(tempFolder));
            QVERIFY(chmod(Encoded(tempFolder).constData(), madeFirst == u"open" ? 0777 : 0700) ==
                    0);
        }
        if (madeFirst == u"another user's") {
            if (geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(lchown(Encoded(tempFolder).constData(), Nobody, Nobody) == 0);
        }
        if (cacheOpenToOthers) {
            QVERIFY(QDir().mkdir(cacheFolder));
            QVERIFY(chmod(Encoded(cacheFolder).constData(), 0777) == 0);
        }
        const auto isEmpty = [](const QString& folder) {
            return QDir(folder).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot);
        };

        if (used.isEmpty()) {
            QProcess first;
            first.setProcessEnvironment(env);
            first.start(QStringLiteral(ORBILO2_BINARY), {});
            QVERIFY(first.waitForFinished(10000));
            QCOMPARE(first.exitCode(), 1);
            const QString error = QString::fromLocal8Bit(first.readAllStandardError());
            QVERIFY2(error.contains(tempFolder) && error.contains(cacheFolder), qPrintable(error));
            QVERIFY(isEmpty(tempFolder));
            QVERIFY(isEmpty(cacheFolder));
            return;
        }
        QProcess first;
        Start(first, env);
        const QString folder = used == u"temp" ? tempFolder : cacheFolder;
        struct stat info {};
        QCOMPARE(lstat(Encoded(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(QDir(folder).entryList(QDir::System).size(), 1);
        if (!madeFirst.isEmpty())
            QVERIFY(isEmpty(tempFolder));
        StartSecond(env);
        End(first);
    }

    // A peer that sends a line without end, or nothing, is cut off; the copy still answers.
    void peerIsHeldToAShortRequest_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("endless line") << QByteArray(1 << 20, 'x');
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("a request beyond the limit") << QByteArray("ask 99999999\nx");
        QTest::newRow("a request without its bytes") << QByteArray("ask 100\nshort");
        QTest::newRow("a size that is no number") << QByteArray("ask 1e3\n");
    }
    void peerIsHeldToAShortRequest() {
        QFETCH(QByteArray, sent);
        StoreFixture store;
        store.WriteProgramKey(Store(false));
        QProcess first;
        Start(first, store);
        const QStringList sockets = QDir(runtime.path()).entryList(QDir::System);
        QCOMPARE(sockets.size(), 1);
        QLocalSocket peer;
        peer.connectToServer(runtime.filePath(sockets.first()));
        QVERIFY(peer.waitForConnected(2000));
        peer.write(sent);
        peer.flush();
        QDeadlineTimer deadline(5000);
        while (peer.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired())
            peer.waitForDisconnected(100);
        QCOMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(peer.readAll(), QByteArray());
        StartSecond(store);
        End(first);
    }

    // A copy that has stopped (in a debugger, or by SIGSTOP) takes in nothing more: a request
    // bigger than the socket's buffers, or a connection beyond those it has room for, gives
    // up at the deadline all the same.
    void stoppedCopyHoldsAnAskerOnlyUntilTheDeadline_data() {
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::addColumn<bool>("noRoom");
        QTest::newRow("request bigger than the buffers") << qsizetype(1 << 20) << false;
        QTest::newRow("no room for one more connection") << qsizetype(0) << true;
    }
    void stoppedCopyHoldsAnAskerOnlyUntilTheDeadline() {
        QFETCH(qsizetype, bodyBytes);
        QFETCH(bool, noRoom);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"socket"_s);
        auto stopped = std::make_unique<TSocket>();
        QVERIFY(stopped->Listen(path));
        // Connections the stopped copy never takes, until it has no room for one more.
        std::vector<std::unique_ptr<TSocket>> waiting;
        for (bool room = noRoom; room; room = waiting.back()->Connect(path)) {
            waiting.push_back(std::make_unique<TSocket>());
            QVERIFY(waiting.size() < 100);
        }

        constexpr int WaitMs = 500;
        const TLocalMessage request{"ask " + QByteArray::number(bodyBytes),
                                    QByteArray(bodyBytes, 'x')};
        auto asked = std::async(std::launch::async, [&] {
            return AskLocalServer(path, request, 0, QDeadlineTimer(WaitMs));
        });
        const bool inTime =
            asked.wait_for(std::chrono::milliseconds(WaitMs + 2000)) == std::future_status::ready;
        // An asker still stuck is let go when the listener goes.
        stopped.reset();
        QVERIFY(inTime);
        QVERIFY(!asked.get());
    }

    // A request is carried out only for a sender still waiting for the answer: one that gave
    // up can no longer be told what happened, so its request is dropped, even one that
    // arrived whole.
    void requestOfASenderThatLeftIsDropped_data() {
        QTest::addColumn<bool>("senderWaits");
        QTest::newRow("sender waits") << true;
        QTest::newRow("sender gone") << false;
    }
    void requestOfASenderThatLeftIsDropped() {
        QFETCH(bool, senderWaits);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"socket"_s);
        int answered = 0;
        TLocalServer server(16, [&answered](const TLocalMessage&) {
            ++answered;
            return std::optional<TLocalMessage>({"done", {}});
        });
        QString problem;
        QCOMPARE(server.Listen(path, &problem), TLocalServer::TListenResult::Listening);
        QLocalSocket sender;
        sender.connectToServer(path);
        QVERIFY(sender.waitForConnected(1000));
        sender.write(TLocalMessage{"ask 3", "abc"}.Bytes());
        QVERIFY(sender.waitForBytesWritten(1000));
        if (!senderWaits) {
            sender.abort();
            QTest::qWait(500);
            QCOMPARE(answered, 0);
            return;
        }
        QTRY_COMPARE(answered, 1);
        QTRY_COMPARE(sender.bytesAvailable(), qint64(5));
        QCOMPARE(sender.readAll(), QByteArray("done\n"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
