#pragma once

class QWidget;

// The look the windows are laid out for: Arial at 11 pixels (fontconfig maps Arial to a
// metric-compatible face), every label, check box and radio button at least as wide as its
// text, and the window wide enough for them, so no text is cut on any desktop.
void UseDialogLook(QWidget* window);

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);
