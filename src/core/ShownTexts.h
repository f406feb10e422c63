#pragma once

#include "Unit6.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Every text the program shows about a person, and the window titles around them. The
// refresh compares a line with PersonLine's parts through IsPersonLine, so the two can
// never disagree.

// "Anna in Oslo".
QString PersonCaption(const QString& name, const QString& location);
// A person's name where others are named beside them: "Max", or "Max in Berlin" when
// somebody else among them has the same name, so that the two are told apart.
QString DistinctName(const TPerson& person, const std::vector<const TPerson*>& among);
// Everybody in the list by their distinct names, in the list's order: a window's choice of
// people.
QStringList EverybodyByDistinctName();
// A line of the main window's list: "Anna in Oslo = 14:05".
QString PersonLine(const TPerson& person, QStringView time);
// Whether text is PersonLine(person, time), checked without building it: most refreshes
// find most lines unchanged (protects the "refresh ..., no text changes" bench rows).
bool IsPersonLine(QStringView text, const TPerson& person, QStringView time);
// A line that could not be worked out.
QString ErrorLine();
// The line a person gets while the start-up reads the list:
// "Anna in Oslo (1 hours, 0 mins ahead)".
QString StartupLine(const TPerson& person);
// The line a person gets while the list is rebuilt, until the refresh right after:
// "Anna: <Wait>".
QString WaitingLine(const TPerson& person);

// The People menu's entry: "Anna in Oslo = 14:05", an "&" shown as typed.
QString PeopleMenuEntry(const TPerson& person, QStringView time);
// The entry until the first refresh while minimised: "Anna in Oslo... <Wait>".
QString WaitingMenuEntry(const TPerson& person);

// The main window's title, which taskbars and the tray tip show.
QString ShownTitle();                                            // "Orbilo"
QString MinimisedTitle(const TPerson& person, QStringView time); // "Anna in Oslo: 14:05 - Orbilo"
QString MinimisingTitle();                                       // "Please wait - Orbilo"
QString RestoredTitle();                                         // "Welcome back - Orbilo"
QString CalculationErrorTitle();                                 // "Error in calculation - Orbilo"
QString NobodyTitle();                                           // "Orbilo2"

// What the main window's list says while nobody is in it.
QString EmptyListHint(); // "No people yet. Click List Management to add someone."
