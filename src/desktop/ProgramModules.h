#pragma once

#include <string>

// The program's own modules: the windows, and what only some users need (reading a team list
// at a web address). Each is loaded when first wanted, so that a start that does not use it
// does not load the libraries it needs. They live beside the executable in a build, and in
// the program's library folder once installed; both are found from the executable's own
// place, never from the working folder or the library path.

// Loads the module and returns its symbol; nothing, with the reason, when it cannot.
void* ProgramModuleSymbol(const char* moduleFile, const char* symbol, std::string* problem);
