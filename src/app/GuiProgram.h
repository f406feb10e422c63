#pragma once

#include <QtGlobal>

// The program with its windows and tray, for a start that asks for no command-line mode.
// Kept apart from the command line so that a command-line run never loads the windows'
// libraries (Qt Gui and Widgets), which cost it more than all of its own work.
extern "C" Q_DECL_EXPORT int Orbilo2RunGui(int argc, char* argv[]);
