#pragma once

#include "StoredValues.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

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

// One reading of the store in the one order: SavePos, the bounds (when SavePos), the
// settings, the count, then each person. Whoever reads sets which parts are read, and hooks
// that run as soon as each part is in: the window places itself, shows itself and adds each
// person's line while the rest still loads.
struct TLoadPlan {
    bool Placement = false; // SavePos and, when it is set, the bounds
    bool Settings = true;
    bool People = true;        // the count and each person
    bool StopAtDamage = false; // a change: the first count or person text ends the reading
    std::function<void(const TWindowBounds&)> BoundsRead;
    std::function<void()> SettingsRead;
    std::function<void()> CountRead;
    std::function<void(int n)> PersonRead; // after person n is read, damaged or not
};

// The texts for the user from one reading, each where it came from.
struct TLoadReport {
    std::optional<QString> Planning;     // LoadSettings's
    std::optional<QString> Count;        // LoadPeopleCount's
    std::vector<QString> PersonFailures; // each person's first failure, in the people's order
    // The list's first damage: the count's, else the first person's.
    std::optional<QString> ListDamage() const;
};

TLoadReport LoadStoreInOrder(TRegistry& reg, const TLoadPlan& plan);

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
