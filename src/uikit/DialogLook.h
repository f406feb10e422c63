#pragma once

class QWidget;

// The look the windows are laid out for: Arial at 11 pixels (fontconfig maps Arial to a
// metric-compatible face when there is one), and room for every text in whatever face and
// scale the desktop has, so no text is cut on any desktop.
void UseDialogLook(QWidget* window);

// The font alone, and readable tooltips. Given before the controls are made, the font
// spares each of them laying its text out twice: in the default font, then in this one.
void UseDialogFont(QWidget* window);

// Room for every text: each label, check box and radio button at least as large as its
// text and each group box as wide as its title; the controls beside or below one that grew
// move along, keeping their distance, and the group boxes and the window holding them grow
// to take them in. Nothing ever shrinks, and a window whose texts fit is left as it is.
void FitToTexts(QWidget* window);

// Keeps a control at its designed distance from its container's right edge (as designed
// now), however wide the fitting makes the container; the fitting neither moves it along nor
// grows the container for it.
void KeepAtRightEdge(QWidget* control);

// FitToTexts for a dialog of fixed size, then the fixed size. Dialogs do it when the program
// shows them: until then nobody sees them, and measuring their texts would only slow the
// program's start.
void FitDialogToTexts(QWidget* dialog);

// A dialog laid out larger than the free area of its screen keeps its layout and scrolls
// inside that area: its controls move, once, into a scroll area filling the dialog, and the
// dialog takes the size the screen allows each time this runs.
void ScrollWhenLargerThanScreen(QWidget* dialog);
// What the dialog's controls are laid out on: the dialog, or the scrolled content once it
// scrolls. The fitting works on this.
QWidget* LaidOutOn(QWidget* dialog);

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);

// Moves a window as little as needed for the whole of it, frame and all, to lie in the
// available area of its screen; to the area's top left along a side where it is larger.
// Before the window is framed, the frame of a window shown already stands in for its own.
void KeepInsideScreen(QWidget* window);
