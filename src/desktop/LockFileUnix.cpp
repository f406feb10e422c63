#include "LockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// A lock the kernel holds for us: it goes with the process however the process ends, so no
// file is ever stale and nothing needs syncing to disk, which could stall a start for as long
// as the disk is busy with others' writes.
struct TLockFile::THeld {
    int Fd = -1;
};

namespace {

// A copy letting go removes the file; one that opened it just before finds it gone after
// locking and tries again with the file that is there now.
constexpr int MaxAttempts = 8;

bool SameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The owner as QLockFile writes it (process id, program file's name, host), which earlier
// versions of the program locked with: they leave a lock alone whose owner runs. The lock
// holds without it.
bool WriteOwner(int fd) {
    const QString program = QFileInfo(QFileInfo(u"/proc/self/exe"_s).symLinkTarget()).fileName();
    const QByteArray owner = QByteArray::number(getpid()) + '\n' + program.toUtf8() + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n';
    return ftruncate(fd, 0) == 0 &&
           write(fd, owner.constData(), size_t(owner.size())) == ssize_t(owner.size());
}

// The lock file, created when missing. One we may not write is opened for reading: a lock
// needs no more, and the owner's lines are only for earlier versions.
int OpenLockFile(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

TLockFile::TLockFile(const QString& fileName) : fileName_(fileName) {}

TLockFile::~TLockFile() {
    if (!held_)
        return;
    // Removed while still held, so a start meanwhile never takes a file already let go.
    unlink(QFile::encodeName(fileName_).constData());
    close(held_->Fd);
}

TLockState TLockFile::TryLock() {
    if (held_)
        return TLockState::Held;
    const QByteArray path = QFile::encodeName(fileName_);
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const int fd = OpenLockFile(path);
        if (fd < 0) {
            // A link is never a lock this program made: it goes, what it points at stays.
            if (errno == ELOOP && unlink(path.constData()) == 0)
                continue;
            // A folder we may not write without a file to lock, or a file we may not even
            // read, leaves no lock to take; anything else standing there (a folder of that
            // name) is nobody's to take.
            const bool noLock =
                errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT;
            return noLock ? TLockState::Unavailable : TLockState::HeldByOther;
        }
        // Any failure but another's lock (a network file system without its lock service)
        // leaves no lock to take.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const TLockState state =
                errno == EWOULDBLOCK ? TLockState::HeldByOther : TLockState::Unavailable;
            close(fd);
            return state;
        }
        if (SameFile(fd, path)) {
            WriteOwner(fd);
            held_ = std::make_unique<THeld>(THeld{fd});
            return TLockState::Held;
        }
        close(fd);
    }
    return TLockState::HeldByOther;
}
