#include "Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// A handle the program was given: a file, a pipe or a console.
bool HasStandardHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void UseStartingConsole() {
    const bool needOut = !HasStandardHandle(STD_OUTPUT_HANDLE);
    const bool needErr = !HasStandardHandle(STD_ERROR_HANDLE);
    if ((needOut || needErr) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (needOut)
            std::freopen("CONOUT$", "w", stdout);
        if (needErr)
            std::freopen("CONOUT$", "w", stderr);
    }
    // A file or a pipe gets the same bytes as on Linux, lines ending in LF: what reads the
    // lists and the JSON need not know where they were made.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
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

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}
