#pragma once

// Whether a tray shows icons now, asked of the desktop itself, chosen per system
// (TrayHostUnix.cpp: a D-Bus tray or an embedding one; TrayHostQt.cpp: always).
bool TrayRunning();
