#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#ifdef Q_OS_UNIX
#include <QFile>
#include <fcntl.h>
#include <unistd.h>
#endif

// Runs call on a thread of its own and waits at most msecs for it, so that a call that
// blocks (on a FIFO opened for reading, say) fails the test instead of hanging the suite.
// release is then called until the call returns, so that the thread can be joined.
inline bool ReturnsWithin(int msecs, const std::function<void()>& call,
                          const std::function<void()>& release = {}) {
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::milliseconds(msecs)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (release && done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        release();
    done.wait();
    return false;
}

#ifdef Q_OS_UNIX
// Opens the FIFO's writing end for a moment: a reader blocked in opening it goes on and
// reads an empty stream.
inline void UnblockFifoReader(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}
#endif
