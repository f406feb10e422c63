/*
 * Turns the text into UTF-8 bytes; a short write and a failed flush both count as failure.
 */
#include "Console.h"

bool WriteUtf8(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
               std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}
