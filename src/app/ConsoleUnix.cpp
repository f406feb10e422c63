#include "Console.h"

#include <unistd.h>

// A terminal takes UTF-8 and the program's own standard streams: nothing to borrow or turn.

void UseStartingConsole() {}

bool WriteText(std::FILE* stream, const QString& text) {
    return WriteUtf8(stream, text);
}

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}
