#pragma once

#include <QString>

// Starting the program when the user logs in. On Linux and other XDG desktops this is a
// desktop entry in $XDG_CONFIG_HOME/autostart; on Windows a value in the current user's Run
// key, behind the same two functions.

// Whether the program starts at log-in now: the entry is a file (a directory or a dangling
// link at its path is not).
bool AutostartEnabled();
// Adds or removes the start at log-in. Throws Exception with the text to show on failure;
// a failed write leaves any earlier entry whole. A symbolic link at the entry's path is
// replaced by a file of our own, never written through.
void SetAutostart(bool enabled);

// The Run key's value: the executable's full path in Windows' form, quoted so that a path
// with spaces (under Program Files) starts the program rather than a prefix of it.
QString RunKeyCommand(const QString& programPath);

// The installed program's command, as found on PATH.
inline const QString AutostartProgramName = QStringLiteral("orbilo2");

// The autostart entry's path: $XDG_CONFIG_HOME/autostart/orbilo2.desktop.
QString AutostartPath();
// The command that starts this program: its bare name when the name found on PATH is this
// very program (an installed copy), else its absolute path (a build tree), quoted for an
// Exec line. Throws Exception for a path no Exec line can hold (a line break or another
// control character).
QString AutostartCommand(const QString& programPath, const QString& foundOnPath);
// The installed desktop entry with its Exec line set to command and the entry enabled.
QString AutostartEntry(const QString& installedEntry, const QString& command);
