#pragma once

#include "Unit6.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <optional>

// The values the program keeps in its key, each with its name, its default, its load group
// and, for a number chosen in the settings window, its range. Load, save, clean-up, the
// first-run import and the settings window all take them from here; adding a setting or a
// person's value is one row below, its line in ForEachSetting or ForEachPersonValue, and
// its use.

// The start-up reads the store in groups: the first read that fails in a group puts the
// defaults of the whole group in place. The planning hours are read each on their own and
// fall back as a whole when they make no sense together. A person's values each fall back on
// their own. Own values are each read on their own, since older stores lack them, and so
// written that a store without them is saved as it was: a text or an optional number while
// it is set, a number once it differs from its default or the store holds it.
enum class TLoadGroup { Placement, Bounds, Settings, Planning, Own, Count, Person, Record };

// The values a number may take: the settings window offers these, and the load keeps an Own
// value within them.
struct TIntRange {
    int Min;
    int Max;

    constexpr bool Contains(int value) const { return value >= Min && value <= Max; }
    constexpr int Clamp(int value) const { return std::clamp(value, Min, Max); }
};

template <typename T> struct TStoredValue {
    QLatin1String Name;
    T Default;
    TLoadGroup Group;
    std::optional<TIntRange> Range = std::nullopt;

    // A person's value: the name followed by the person's number, "Name1". Made in one
    // piece: loading a list makes over a thousand.
    QString Numbered(int n) const {
        char digits[12];
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        QString name;
        name.reserve(Name.size() + (end - digits));
        name += Name;
        name += QLatin1String(digits, end);
        return name;
    }
};

// Strings are stored as QString; their defaults are plain text.
using TText = QLatin1String;

// clang-format off
namespace Stored {

using namespace Qt::StringLiterals;
using G = TLoadGroup;

//                                      name              default   group         range
inline constexpr TStoredValue<bool>  SavePos     {"SavePos"_L1,     true,     G::Placement};

// The main window's outer bounds in screen pixels, and whether it is minimised.
inline constexpr TStoredValue<int>   Left        {"Left"_L1,        200,      G::Bounds};
inline constexpr TStoredValue<int>   Top         {"Top"_L1,         104,      G::Bounds};
inline constexpr TStoredValue<int>   Width       {"Width"_L1,       288,      G::Bounds};
inline constexpr TStoredValue<int>   Height      {"Height"_L1,      203,      G::Bounds};
inline constexpr TStoredValue<bool>  Hidden      {"Hidden"_L1,      false,    G::Bounds};

inline constexpr TStoredValue<bool>  OnTop       {"OnTop"_L1,       false,    G::Settings};
inline constexpr TStoredValue<bool>  Tray        {"Tray"_L1,        false,    G::Settings};
inline constexpr TStoredValue<bool>  PeopleMenu  {"PeopleMenu"_L1,  true,     G::Settings};
// Seconds between refreshes while shown and while minimised. A delay stored outside the
// range is used as it is until the settings window's OK.
inline constexpr TStoredValue<int>   Delay       {"Delay"_L1,       1,        G::Settings,  {{1, 60}}};
inline constexpr TStoredValue<int>   DelayM      {"DelayM"_L1,      2,        G::Settings,  {{1, 60}}};
inline constexpr TStoredValue<TText> DFormat     {"DFormat"_L1,     "c"_L1,   G::Settings};

inline constexpr TStoredValue<int>   TotalPeople {"TotalPeople"_L1, 0,        G::Count};

// Each person's five values, numbered from 1: "Name1", "DiffH1". Every version stores them.
inline constexpr TStoredValue<TText> Name        {"Name"_L1,        ""_L1,    G::Person};
inline constexpr TStoredValue<TText> Location    {"Location"_L1,    ""_L1,    G::Person};
inline constexpr TStoredValue<int>   DiffH       {"DiffH"_L1,       0,        G::Person};
inline constexpr TStoredValue<int>   DiffM       {"DiffM"_L1,       0,        G::Person};
inline constexpr TStoredValue<bool>  Ahead       {"Ahead"_L1,       true,     G::Person};

// A person's optional values, written only when the person has them. "ZoneFor" holds the
// name the zone was chosen for, so that a zone left behind by a version that moved the five
// values above never applies to another person.
inline constexpr TStoredValue<TText> Zone        {"Zone"_L1,        ""_L1,    G::Own};
inline constexpr TStoredValue<TText> ZoneFor     {"ZoneFor"_L1,     ""_L1,    G::Own};
// Working hours in the person's own time, tied to the name in "WorkFor" as the zone is.
using TMaybeInt = std::optional<int>;
inline constexpr TStoredValue<TMaybeInt> WorkFrom {"WorkFrom"_L1, std::nullopt, G::Own}; // min
inline constexpr TStoredValue<TMaybeInt> WorkTo   {"WorkTo"_L1,   std::nullopt, G::Own}; // min
inline constexpr TStoredValue<TMaybeInt> WorkDays {"WorkDays"_L1, std::nullopt, G::Own}; // Mon = 1
inline constexpr TStoredValue<TText> WorkFor     {"WorkFor"_L1,     ""_L1,    G::Own};
// The name a person was given by the team list, tied to the name as the zone is: the person
// is the list's only while it is still their name.
inline constexpr TStoredValue<TText> TeamFor     {"TeamFor"_L1,     ""_L1,    G::Own};

// The hours planning assumes for people without their own, written only when they differ
// from these defaults (09:00-17:00, Monday to Friday).
inline constexpr TStoredValue<int>   PlanFrom    {"WorkFrom"_L1,    9 * 60,   G::Planning};
inline constexpr TStoredValue<int>   PlanTo      {"WorkTo"_L1,      17 * 60,  G::Planning};
inline constexpr TStoredValue<int>   PlanDays    {"WorkDays"_L1,    31,       G::Planning};

// The team list the people follow (a file or an http/https address) and how often an
// address is read, in minutes.
inline constexpr TStoredValue<TText> TeamList    {"TeamList"_L1,    ""_L1,    G::Own};
inline constexpr TStoredValue<int>   TeamEvery   {"TeamEvery"_L1,   15,       G::Own,       {{5, 1440}}};

// The moment of the first start, as text; missing or empty until the program has run.
inline constexpr TStoredValue<TText> FirstRun    {"FirstRun"_L1,    ""_L1,    G::Record};

} // namespace Stored

// The first version's list, read once by the first-run import from its own key.
namespace FirstVersionStored {

using namespace Qt::StringLiterals;
using G = TLoadGroup;

inline constexpr TStoredValue<TText> Number      {"Number"_L1,      "0"_L1,   G::Count};
inline constexpr TStoredValue<TText> Name        {"Name"_L1,        ""_L1,    G::Person};
inline constexpr TStoredValue<TText> Location    {"Location"_L1,    ""_L1,    G::Person};
inline constexpr TStoredValue<TText> Difference  {"Difference"_L1,  "0"_L1,   G::Person}; // hours, "5.5"

} // namespace FirstVersionStored
// clang-format on

// The shared settings in the order the save writes them, each row with the variable that
// holds it in memory.
template <typename Visit> void ForEachSetting(Visit visit) {
    visit(Stored::SavePos, SavePos);
    visit(Stored::OnTop, OnTop);
    visit(Stored::Hidden, Hidden);
    visit(Stored::Tray, Tray);
    visit(Stored::PeopleMenu, PeopleMenu);
    visit(Stored::Delay, Delay);
    visit(Stored::DelayM, DelayM);
    visit(Stored::DFormat, DFormat);
    visit(Stored::PlanFrom, DefaultWorkHours.From);
    visit(Stored::PlanTo, DefaultWorkHours.To);
    visit(Stored::PlanDays, DefaultWorkHours.Days);
    visit(Stored::TeamList, TeamList);
    visit(Stored::TeamEvery, TeamEvery);
}

// A person's values in the order they are read, written and cleaned up, each row with the
// member of TPerson that holds it: the five every version stores, then the optional ones.
template <typename Visit> void ForEachPersonValue(Visit visit) {
    visit(Stored::Name, &TPerson::Name);
    visit(Stored::Location, &TPerson::Location);
    visit(Stored::DiffH, &TPerson::DiffH);
    visit(Stored::DiffM, &TPerson::DiffM);
    visit(Stored::Ahead, &TPerson::Ahead);
    visit(Stored::Zone, &TPerson::Zone);
    visit(Stored::ZoneFor, &TPerson::ZoneFor);
    visit(Stored::WorkFrom, &TPerson::WorkFrom);
    visit(Stored::WorkTo, &TPerson::WorkTo);
    visit(Stored::WorkDays, &TPerson::WorkDays);
    visit(Stored::WorkFor, &TPerson::WorkFor);
    visit(Stored::TeamFor, &TPerson::TeamFor);
}

// Where the program keeps its own values, and where the first version kept its list.
inline const QString ProgramKey = QStringLiteral("\\SOFTWARE\\Pelliton\\Orbilo\\2");
inline const QString FirstVersionKey =
    QStringLiteral("\\SOFTWARE\\VB and VBA Program Settings\\Pelliton\\Obx");
