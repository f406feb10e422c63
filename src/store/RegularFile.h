#pragma once

#include <QByteArray>
#include <QString>

// A file read whole, only when it is a regular file of a sane size: a FIFO in its place would
// block the reader for good, and a link to a device might never end. The store and the team
// files are both read this way.
struct TRegularFile {
    enum class TStatus {
        Read,
        Missing,   // nothing at the path, or a path through something that is no folder
        NotOpened, // there, but it could not be opened
        NotAFile,  // a folder, a FIFO, a device or a socket
        TooLarge,
        NotRead, // opened, but reading it failed
    };
    TStatus Status = TStatus::Missing;
    QByteArray Bytes;
    QString Reason; // the system's words when it could not be opened or read
};

// Never blocks on what it finds at the path, and reads at most maxBytes.
TRegularFile ReadRegularFile(const QString& path, qint64 maxBytes);
