/*
 * Parses a line-plus-body message from pieces of any size. Add gathers bytes up to the newline,
 * lets BodySize read the announced length, then waits for exactly that many; a refusal is final.
 */
#include "LocalChannel.h"

std::optional<qsizetype> TLocalMessage::BodySize(QByteArrayView line) {
    if (line.size() > MaxLineBytes)
        return std::nullopt;
    const qsizetype space = line.lastIndexOf(' ');
    // Without a space lastIndexOf gives -1, so the whole line is the word.
    const QByteArrayView word = line.sliced(space + 1);
    if (word.isEmpty() || word.size() > 10)
        return 0;
    qsizetype size = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return 0;
        size = size * 10 + (c - '0');
    }
    return size;
}

void TMessageReader::Add(QByteArrayView bytes) {
    // Done() stays true when extra bytes cause a refusal, so callers test Refused() first.
    if (done_ || refused_) {
        refused_ = refused_ || !bytes.isEmpty();
        return;
    }
    pending_ += bytes;
    if (!bodySize_) {
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            refused_ = pending_.size() > TLocalMessage::MaxLineBytes;
            return;
        }
        message_.Line = pending_.left(end);
        bodySize_ = TLocalMessage::BodySize(message_.Line);
        if (!bodySize_ || *bodySize_ > maxBodyBytes_) {
            refused_ = true;
            return;
        }
        pending_.remove(0, end + 1);
    }
    if (pending_.size() > *bodySize_)
        refused_ = true;
    else if (pending_.size() == *bodySize_) {
        message_.Body = std::exchange(pending_, {});
        done_ = true;
    }
}
