#pragma once

class QWidget;

// The look the windows are laid out for: Arial at 11 pixels (fontconfig maps Arial to a
// metric-compatible face), every label, check box and radio button at least as wide as its
// text, and the window wide enough for them, so no text is cut on any desktop.
void UseDialogLook(QWidget* window);

// The font alone. Given before the controls are made, it spares each of them laying its
// text out twice: in the default font, then in this one.
void UseDialogFont(QWidget* window);

// UseDialogLook for a dialog of fixed size: the font now (best before the controls are
// made), the widths and then the fixed size when it is first shown. Until then nobody sees
// it, and measuring its texts would only slow the program's start.
void UseDialogLookWhenShown(QWidget* dialog);

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);
