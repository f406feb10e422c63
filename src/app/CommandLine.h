#pragma once

#include <optional>

// The command line. --help and --version answer and end; --list, --json and --meet print
// from the store and end, without a display and without writing the store; --export writes
// the list to a file the same way; --import merges a file into the list, through the running
// copy when there is one; nothing else given starts the program's windows. A mistake
// (a team file that cannot be read, written or used included) is told on standard error and
// ends with status 2; what else could not be read, shown or written ends with status 1 after
// the rest.
//
// Returns the exit status when the command line has been answered, nothing when the
// windows are to start. Creates no GUI object.
std::optional<int> RunCommandLine(int argc, char* argv[]);
