#pragma once

#include "StoredValues.h"

#include <QString>
#include <optional>

class TRegistry;

// The main window's outer bounds in screen pixels.
struct TWindowBounds {
    int Left = Stored::Left.Default;
    int Top = Stored::Top.Default;
    int Width = Stored::Width.Default;
    int Height = Stored::Height.Default;
};

// The start-up load, in groups: the first read that fails in a group puts the defaults of
// the whole group in place. Each works on the open program key.
void LoadSavePos(TRegistry& reg);         // SavePos
TWindowBounds LoadBounds(TRegistry& reg); // bounds and Hidden; call only when SavePos
// The bounds as stored, or the defaults; nothing else is read or changed.
TWindowBounds StoredBounds(TRegistry& reg);
// OnTop, Tray, PeopleMenu, Delay, DelayM, DFormat (an empty one stands for the default), the
// planning hours and the team list's settings (TeamEvery kept within its range). Planning hours
// that cannot all be used are left in the store as they are (see PlanningFallback) and a text for
// the user says so.
std::optional<QString> LoadSettings(TRegistry& reg);
// PeopleCount. A count that is missing while people are stored, not a number, negative or
// above MaxPeople is damaged: the people stored one after another from slot 1 are counted
// instead, and a text for the user says so. So it does for people stored beyond MaxPeople,
// who are not loaded and never deleted.
std::optional<QString> LoadPeopleCount(TRegistry& reg);
// Person n's five values. A value that cannot be read takes its default ("", 0, true) and
// the text of its failure is returned, so one damaged value never costs the other people.
std::optional<QString> LoadPerson(TRegistry& reg, int n);

// Writes the whole shared state into the open program key, with the window bounds when
// they are to be remembered, and deletes the values of people beyond the list (up to
// MaxPeople). A person's optional value the store holds in a form that cannot be read is
// kept until the person has that value again.
void SaveState(TRegistry& reg, const std::optional<TWindowBounds>& bounds);
// The people's part of it alone: PeopleCount, each person's values, and the clean-up of the
// values beyond the list. The settings in the store are left as they are.
void SavePeople(TRegistry& reg);
// The people saved to the store now, as the act that changed them: an import is on disk
// once it is reported, whatever becomes of the running program. Empty when saved, else
// why not.
QString SavePeopleNow();
