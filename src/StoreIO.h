#pragma once

#include <QString>
#include <optional>

class TRegistry;

// Where the program keeps its own values, and where the first version kept its list.
inline const QString ProgramKey = QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\2");
inline const QString FirstVersionKey =
    QStringLiteral("\\SOFTWARE\\VB and VBA Program Settings\\Pelliton\\Obx");
// The text of the first start's moment; missing or empty until the program has run.
inline const QString FirstRunValue = QStringLiteral("FirstRun");

// The main window's outer bounds in screen pixels.
struct TWindowBounds {
    int Left = 200;
    int Top = 104;
    int Width = 288;
    int Height = 203;
};

// The start-up load, in groups: the first read that fails in a group puts the defaults of
// the whole group in place. Each works on the open program key.
void LoadSavePos(TRegistry& reg);         // SavePos
TWindowBounds LoadBounds(TRegistry& reg); // bounds and Hidden; call only when SavePos
void LoadSettings(TRegistry& reg);        // OnTop, Tray, PeopleMenu, Delay, DelayM, DFormat
void LoadPeopleCount(TRegistry& reg);     // PeopleCount, cut to 0..MaxPeople
// Person n's five values. A value that cannot be read takes its default ("", 0, true) and
// the text of its failure is returned, so one damaged value never costs the other people.
std::optional<QString> LoadPerson(TRegistry& reg, int n);

// Writes the whole shared state into the open program key, with the window bounds when
// they are to be remembered, and deletes the values of people beyond the list.
void SaveState(TRegistry& reg, const std::optional<TWindowBounds>& bounds);
