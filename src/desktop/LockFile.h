#pragma once

#include <QString>
#include <memory>

// The lock beside the store that a running copy holds. Held from TryLock() until this object
// goes; the file is removed then.
class TLockFile {
public:
    explicit TLockFile(const QString& fileName);
    ~TLockFile();
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    // Takes the lock, taking over a file whose owner is gone. False only when a running copy
    // holds it; true also when no lock can be made there (an unwritable folder), where the
    // program still runs.
    bool TryLock();

private:
    struct THeld;
    QString fileName_;
    std::unique_ptr<THeld> held_;
};
