/*
 * Reads a whole file into memory, but only a regular one of at most maxBytes, and reports any
 * other outcome as a status. On Unix one descriptor is opened, checked and read; elsewhere
 * QFileInfo and QFile do the same work.
 */
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TRegularFile Failed(TRegularFile::TStatus status, const QString& reason = {}) {
    return {status, {}, reason};
}

} // namespace

TRegularFile ReadRegularFile(const QString& path, qint64 maxBytes) {
    using TStatus = TRegularFile::TStatus;
#ifdef Q_OS_UNIX
    // Opened without waiting for a writer, and looked at before anything is read.
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    // O_NONBLOCK makes opening a FIFO return at once, and O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return Failed(error == ENOENT || error == ENOTDIR ? TStatus::Missing : TStatus::NotOpened,
                      qt_error_string(error));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &status) != 0)
        return Failed(TStatus::NotOpened, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return Failed(TStatus::NotAFile);
    if (status.st_size > maxBytes)
        return Failed(TStatus::TooLarge);
    // The file may still grow while it is read: the bound holds for the bytes read.
    QByteArray data(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > maxBytes)
                return Failed(TStatus::TooLarge);
            // With maxBytes 150, a full buffer of 101 grows to 151, not 202. Filling that last
            // byte proves the file too large.
            data.resize(qsizetype(std::min<qint64>(qint64(used) * 2, maxBytes + 1)));
        }
        const ssize_t got = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failed(TStatus::NotRead, qt_error_string(errno));
        // For an unchanged 100-byte file the buffer holds 101, so the end shows up here without
        // growing it.
        if (got == 0)
            break;
        used += got;
    }
    data.truncate(used);
    return {TStatus::Read, data, {}};
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Failed(TStatus::NotAFile);
    if (info.size() > maxBytes)
        return Failed(TStatus::TooLarge);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return Failed(info.exists() ? TStatus::NotOpened : TStatus::Missing, in.errorString());
    // One byte over the limit is requested, so a file that grew after the size check is still
    // caught below.
    const QByteArray data = in.read(maxBytes + 1);
    if (in.error() != QFileDevice::NoError)
        return Failed(TStatus::NotRead, in.errorString());
    if (data.size() > maxBytes)
        return Failed(TStatus::TooLarge);
    return {TStatus::Read, data, {}};
#endif
}
