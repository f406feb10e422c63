#pragma once

#include <QString>

#include <cstdio>

// Standard output and error for the command line (ConsoleUnix.cpp, ConsoleWin.cpp). A Windows
// program with windows starts with neither; it borrows the console of the Command Prompt or
// PowerShell that started it. Elsewhere, and where the output goes to a file or a pipe,
// nothing changes.
void UseStartingConsole();

// Writes text to stream: as UTF-16 to a Windows console, which shows it whatever its code
// page; as UTF-8 everywhere else. False when the write failed (errno tells why).
bool WriteText(std::FILE* stream, const QString& text);

// Writes text to stream as UTF-8 bytes and flushes it. False when the write failed.
bool WriteUtf8(std::FILE* stream, const QString& text);

// Whether stream is a terminal, where text is shown rather than kept.
bool IsTerminal(std::FILE* stream);
