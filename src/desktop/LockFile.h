#pragma once

#include <QString>
#include <memory>

// What taking the store's lock came to.
enum class TLockState {
    // Ours, until the TLockFile goes.
    Held,
    // A running copy holds it, or something that is no lock stands in its place.
    HeldByOther,
    // No lock can be had there: a folder we may not write, a file we may not even read, or
    // a file system without locks (a network home without its lock service).
    Unavailable,
};

// The lock beside the store that a running copy holds. Held from TryLock() until this object
// goes; the file is removed then.
class TLockFile {
public:
    explicit TLockFile(const QString& fileName);
    ~TLockFile();
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    // Takes the lock, taking over a file whose owner is gone.
    TLockState TryLock();

private:
    struct THeld;
    QString fileName_;
    std::unique_ptr<THeld> held_;
};
