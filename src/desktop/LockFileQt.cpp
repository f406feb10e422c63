#include "LockFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

// Where the system gives no lock that goes with its process, QLockFile's: a file naming its
// owner, judged left behind when that owner is gone.
struct TLockFile::THeld {
    explicit THeld(const QString& fileName) : Lock(fileName) {
        // A copy that is still running never loses its lock to age.
        Lock.setStaleLockTime(0);
    }
    QLockFile Lock;
};

namespace {

// A copy writes its lock file right after creating it; one found empty or unreadable is
// read again after this before it counts as left behind.
constexpr int LockSettleMs = 300;

bool LeftBehind(const QLockFile& lock) {
    // The lock is always a plain file we made: a link there is nobody's lock.
    if (QFileInfo(lock.fileName()).isSymLink())
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    // QLockFile judged the owner alive, unless the owner's id is this very process's, which
    // has not taken the lock: ids come round again (Wine hands out the same ones after each
    // restart), so the copy that wrote it is gone.
    if (lock.getLockInfo(&pid, &host, &app))
        return pid == QCoreApplication::applicationPid();
    // Empty, damaged or unreadable: its owner cannot be shown to be alive, unless it is a
    // copy that made the file this very moment and is writing it.
    QThread::msleep(LockSettleMs);
    return !lock.getLockInfo(&pid, &host, &app);
}

} // namespace

TLockFile::TLockFile(const QString& fileName)
    : fileName_(fileName), held_(std::make_unique<THeld>(fileName)) {}

TLockFile::~TLockFile() = default;

TLockState TLockFile::TryLock() {
    QLockFile& lock = held_->Lock;
    if (lock.isLocked() || lock.tryLock(0))
        return TLockState::Held;
    if (lock.error() == QLockFile::LockFailedError) {
        if (!LeftBehind(lock))
            return TLockState::HeldByOther;
        // Removed as a file: a link goes, its target stays as it is.
        QFile::remove(fileName_);
        if (lock.tryLock(0))
            return TLockState::Held;
    }
    // A folder we may not write, or any other failure to make the file, leaves no lock.
    return lock.error() == QLockFile::LockFailedError ? TLockState::HeldByOther
                                                      : TLockState::Unavailable;
}
