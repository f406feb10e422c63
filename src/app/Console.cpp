#include "Console.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

bool WriteUtf8(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
               std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

#ifdef Q_OS_WIN
// A handle the program was given: a file, a pipe or a console.
bool HasStandardHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
#endif

} // namespace

#ifdef Q_OS_WIN

void UseStartingConsole() {
    const bool needOut = !HasStandardHandle(STD_OUTPUT_HANDLE);
    const bool needErr = !HasStandardHandle(STD_ERROR_HANDLE);
    if ((!needOut && !needErr) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (needOut)
        std::freopen("CONOUT$", "w", stdout);
    if (needErr)
        std::freopen("CONOUT$", "w", stderr);
}

bool WriteText(std::FILE* stream, const QString& text) {
    if (std::fflush(stream) != 0)
        return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return WriteUtf8(stream, text);
    DWORD written = 0;
    return WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr) &&
           written == DWORD(text.size());
}

#else

void UseStartingConsole() {}

bool WriteText(std::FILE* stream, const QString& text) {
    return WriteUtf8(stream, text);
}

#endif
