#pragma once

#include <functional>

class QObject;

// Calls onQuit on the GUI thread when the process gets SIGTERM or SIGINT, so that the
// program can end the way its own close does. Does nothing where there are no such signals.
void WatchQuitSignals(QObject* context, std::function<void()> onQuit);
