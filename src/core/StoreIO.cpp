#include "StoreIO.h"

#include "Clock.h"
#include "Exceptions.h"
#include "Registry.h"
#include "Unit6.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

bool Read(TRegistry& reg, const QString& name, bool*) {
    return reg.ReadBool(name);
}
int Read(TRegistry& reg, const QString& name, int*) {
    return reg.ReadInteger(name);
}
QString Read(TRegistry& reg, const QString& name, QString*) {
    return reg.ReadString(name);
}
std::optional<int> Read(TRegistry& reg, const QString& name, std::optional<int>*) {
    return reg.ReadInteger(name);
}
void Write(TRegistry& reg, const QString& name, bool value) {
    reg.WriteBool(name, value);
}
void Write(TRegistry& reg, const QString& name, int value) {
    reg.WriteInteger(name, value);
}
void Write(TRegistry& reg, const QString& name, const QString& value) {
    reg.WriteString(name, value);
}
void Write(TRegistry& reg, const QString& name, const std::optional<int>& value) {
    reg.WriteInteger(name, value.value_or(0));
}

// A stored value tied to the variable that holds it in memory.
template <typename T, typename Default> struct TBound {
    QString Name;
    const TStoredValue<Default>& Value;
    T& Variable;

    void Load(TRegistry& reg) const { Variable = Read(reg, Name, &Variable); }
    void SetDefault() const { Variable = T(Value.Default); }
    void Save(TRegistry& reg) const { Write(reg, Name, Variable); }
};

template <typename T, typename D> TBound<T, D> Bind(const TStoredValue<D>& value, T& variable) {
    return {value.Name, value, variable};
}

template <typename T, typename D>
TBound<T, D> BindPerson(const TStoredValue<D>& value, int n, T& variable) {
    return {value.Numbered(n), value, variable};
}

// The shared settings in the order the save writes them.
template <typename Visit> void ForEachSetting(Visit visit) {
    visit(Bind(Stored::SavePos, SavePos));
    visit(Bind(Stored::OnTop, OnTop));
    visit(Bind(Stored::Hidden, Hidden));
    visit(Bind(Stored::Tray, Tray));
    visit(Bind(Stored::PeopleMenu, PeopleMenu));
    visit(Bind(Stored::Delay, Delay));
    visit(Bind(Stored::DelayM, DelayM));
    visit(Bind(Stored::DFormat, DFormat));
}

template <typename Visit> void ForEachBound(TWindowBounds& bounds, Visit visit) {
    visit(Bind(Stored::Left, bounds.Left));
    visit(Bind(Stored::Top, bounds.Top));
    visit(Bind(Stored::Width, bounds.Width));
    visit(Bind(Stored::Height, bounds.Height));
}

// Person n's values, in the order they are read, written and cleaned up.
template <typename Visit> void ForEachPersonValue(TPerson& person, int n, Visit visit) {
    visit(BindPerson(Stored::Name, n, person.Name));
    visit(BindPerson(Stored::Location, n, person.Location));
    visit(BindPerson(Stored::DiffH, n, person.DiffH));
    visit(BindPerson(Stored::DiffM, n, person.DiffM));
    visit(BindPerson(Stored::Ahead, n, person.Ahead));
}

// Person n's optional values: read when there, written when set, deleted when not.
template <typename Visit> void ForEachOptionalPersonValue(TPerson& person, int n, Visit visit) {
    visit(BindPerson(Stored::Zone, n, person.Zone));
    visit(BindPerson(Stored::ZoneFor, n, person.ZoneFor));
    visit(BindPerson(Stored::WorkFrom, n, person.WorkFrom));
    visit(BindPerson(Stored::WorkTo, n, person.WorkTo));
    visit(BindPerson(Stored::WorkDays, n, person.WorkDays));
    visit(BindPerson(Stored::WorkFor, n, person.WorkFor));
    visit(BindPerson(Stored::TeamFor, n, person.TeamFor));
}

// Whether the store holds the value in a form that cannot be read: the load left the
// variable empty for it, and deleting it would lose what a later version might read.
template <typename Bound> bool HeldUnreadable(TRegistry& reg, const Bound& bound) {
    if (!reg.ValueExists(bound.Name))
        return false;
    try {
        auto value = bound.Variable;
        value = Read(reg, bound.Name, &value);
    } catch (const ERegistryException&) {
        return true;
    }
    return false;
}

bool IsSet(const QString& value) {
    return !value.isEmpty();
}
bool IsSet(const std::optional<int>& value) {
    return value.has_value();
}

// The planning hours, each written only while it differs from its default.
template <typename Visit> void ForEachPlanningValue(Visit visit) {
    visit(Bind(Stored::PlanFrom, DefaultWorkHours.From));
    visit(Bind(Stored::PlanTo, DefaultWorkHours.To));
    visit(Bind(Stored::PlanDays, DefaultWorkHours.Days));
}

// The team list's settings, each read on its own: older stores have none of them, and the
// settings group must not fall back as a whole for their absence.
template <typename Visit> void ForEachTeamSetting(Visit visit) {
    visit(Bind(Stored::TeamList, TeamList));
    visit(Bind(Stored::TeamEvery, TeamEvery));
}

void LoadTeamSettings(TRegistry& reg) {
    ForEachTeamSetting([&reg](const auto& bound) {
        bound.SetDefault();
        try {
            if (reg.ValueExists(bound.Name))
                bound.Load(reg);
        } catch (const ERegistryException&) {
            bound.SetDefault(); // kept in the store for a version that can read it
        }
    });
    TeamEvery = std::clamp(TeamEvery, Stored::MinTeamEvery, Stored::MaxTeamEvery);
}

// A team list is written while there is one, and deleted when it is given up; the interval
// is written once it differs from its default or the store holds it. What the store holds
// in a form that cannot be read stays.
void SaveTeamSettings(TRegistry& reg) {
    auto list = Bind(Stored::TeamList, TeamList);
    if (!TeamList.isEmpty())
        list.Save(reg);
    else if (!HeldUnreadable(reg, list))
        reg.DeleteValue(list.Name);
    // Only an interval the load or the settings window gave is written: never a zero left
    // by a program that saved without loading.
    auto every = Bind(Stored::TeamEvery, TeamEvery);
    if (TeamEvery < Stored::MinTeamEvery || TeamEvery > Stored::MaxTeamEvery)
        return;
    if (TeamEvery != Stored::TeamEvery.Default ||
        (reg.ValueExists(every.Name) && !HeldUnreadable(reg, every)))
        every.Save(reg);
}

// Reads every shared setting of a group, or none: the first read that fails puts the
// defaults of the whole group in place.
void LoadSettingsGroup(TRegistry& reg, TLoadGroup group) {
    const auto inGroup = [group](auto action) {
        return [group, action](const auto& bound) {
            if (bound.Value.Group == group)
                action(bound);
        };
    };
    try {
        ForEachSetting(inGroup([&reg](const auto& bound) { bound.Load(reg); }));
    } catch (const ERegistryException&) {
        ForEachSetting(inGroup([](const auto& bound) { bound.SetDefault(); }));
        throw;
    }
}

} // namespace

void LoadSavePos(TRegistry& reg) {
    try {
        LoadSettingsGroup(reg, TLoadGroup::Placement);
    } catch (const ERegistryException&) {
    }
}

TWindowBounds LoadBounds(TRegistry& reg) {
    TWindowBounds bounds;
    try {
        ForEachBound(bounds, [&reg](const auto& bound) { bound.Load(reg); });
        LoadSettingsGroup(reg, TLoadGroup::Bounds);
    } catch (const ERegistryException&) {
        ForEachSetting([](const auto& bound) {
            if (bound.Value.Group == TLoadGroup::Bounds)
                bound.SetDefault();
        });
        return TWindowBounds();
    }
    return bounds;
}

TWindowBounds StoredBounds(TRegistry& reg) {
    TWindowBounds bounds;
    try {
        ForEachBound(bounds, [&reg](const auto& bound) { bound.Load(reg); });
    } catch (const ERegistryException&) {
        return TWindowBounds();
    }
    return bounds;
}

std::optional<QString> LoadSettings(TRegistry& reg) {
    try {
        LoadSettingsGroup(reg, TLoadGroup::Settings);
    } catch (const ERegistryException&) {
    }
    // An empty format would show nothing: it stands for the default one.
    if (DFormat.isEmpty())
        DFormat = Stored::DFormat.Default;
    // Each planning value on its own: a damaged one falls back alone, and hours that make
    // no sense together fall back as a whole.
    std::optional<QString> damage;
    ForEachPlanningValue([&reg, &damage](const auto& bound) {
        bound.SetDefault();
        try {
            if (reg.ValueExists(bound.Name))
                bound.Load(reg);
        } catch (const ERegistryException& error) {
            bound.SetDefault();
            if (!damage)
                damage = error.Message();
        }
    });
    if (!IsValidWorkHours(DefaultWorkHours)) {
        if (!damage)
            damage = QStringLiteral("they are not quarter hours of a day on a set of days");
        DefaultWorkHours = StandardWorkHours;
    }
    LoadTeamSettings(reg);
    // Delay is kept positive; the lowest int has no positive counterpart.
    Delay = Delay == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                     : std::abs(Delay);
    PlanningFallback.reset();
    if (!damage)
        return std::nullopt;
    // What cannot be read stays in the store, for a version that can, until it is changed.
    PlanningFallback = DefaultWorkHours;
    return QStringLiteral("The working hours planning assumes could not be read from the "
                          "settings file (%1). Planning uses %2 until they are changed in "
                          "Settings; the stored values are kept.")
        .arg(*damage, HoursText(DefaultWorkHours));
}

namespace {

// The people stored one after another from slot 1, as far as their names go.
int StoredPeople(TRegistry& reg) {
    int count = 0;
    while (count < MaxPeople && reg.ValueExists(Stored::Name.Numbered(count + 1)))
        ++count;
    return count;
}

// The people stored one after another beyond the slots the program has.
int PeopleBeyondSlots(TRegistry& reg) {
    int count = 0;
    while (reg.ValueExists(Stored::Name.Numbered(MaxPeople + count + 1)))
        ++count;
    return count;
}

std::optional<QString> CountDamage(TRegistry& reg) {
    QString damage;
    if (!reg.ValueExists(Stored::TotalPeople.Name)) {
        PeopleCount = Stored::TotalPeople.Default;
        if (!reg.ValueExists(Stored::Name.Numbered(1)))
            return std::nullopt; // nobody stored yet: a first start
        damage = QStringLiteral("missing");
    } else {
        try {
            PeopleCount = reg.ReadInteger(Stored::TotalPeople.Name);
            if (PeopleCount >= 0 && PeopleCount <= MaxPeople)
                return std::nullopt;
            damage = QString::number(PeopleCount);
        } catch (const ERegistryException&) {
            damage = QStringLiteral("not a number");
        }
    }
    // Trusting a damaged count would drop the people beyond it, and the save's clean-up
    // would then delete them from the store.
    PeopleCount = StoredPeople(reg);
    return (PeopleCount == 1 ? QStringLiteral("TotalPeople was damaged (%1); %2 person was "
                                              "found and loaded.")
                             : QStringLiteral("TotalPeople was damaged (%1); %2 people were "
                                              "found and loaded."))
        .arg(damage)
        .arg(PeopleCount);
}

} // namespace

std::optional<QString> LoadPeopleCount(TRegistry& reg) {
    std::optional<QString> report = CountDamage(reg);
    const int beyond = PeopleBeyondSlots(reg);
    if (beyond == 0)
        return report;
    const QString notLoaded =
        beyond == 1 ? QStringLiteral("1 more person is stored beyond the first %1 and was not "
                                     "loaded; their values are kept.")
                          .arg(MaxPeople)
                    : QStringLiteral("%1 more people are stored beyond the first %2 and were not "
                                     "loaded; their values are kept.")
                          .arg(beyond)
                          .arg(MaxPeople);
    return report ? *report + u' ' + notLoaded : notLoaded;
}

std::optional<QString> LoadPerson(TRegistry& reg, int n) {
    std::optional<QString> failure;
    const auto load = [&](const auto& bound) {
        try {
            bound.Load(reg);
        } catch (const ERegistryException& error) {
            if (!failure)
                failure = error.Message();
            bound.SetDefault();
        }
    };
    ForEachPersonValue(People[n], n, load);
    ForEachOptionalPersonValue(People[n], n, [&](const auto& bound) {
        if (reg.ValueExists(bound.Name))
            load(bound);
        else
            bound.SetDefault();
    });
    return failure;
}

void SaveState(TRegistry& reg, const std::optional<TWindowBounds>& bounds) {
    const auto save = [&reg](const auto& bound) { bound.Save(reg); };
    ForEachSetting(save);
    if (PlanningFallback != DefaultWorkHours) {
        ForEachPlanningValue([&reg](const auto& bound) {
            if (bound.Variable != bound.Value.Default)
                bound.Save(reg);
            else
                reg.DeleteValue(bound.Name);
        });
        PlanningFallback.reset(); // what was kept is replaced now
    }
    SaveTeamSettings(reg);
    if (bounds) {
        TWindowBounds written = *bounds;
        ForEachBound(written, save);
    }
    SavePeople(reg);
}

void SavePeople(TRegistry& reg) {
    const auto save = [&reg](const auto& bound) { bound.Save(reg); };
    Bind(Stored::TotalPeople, PeopleCount).Save(reg);
    const TClockReading now = ReadClock();
    for (int n = 1; n <= PeopleCount; ++n) {
        TPerson& person = People[n];
        // A version without zones shows the present difference until the next change.
        UpdateFixedDifference(person, now);
        ForEachPersonValue(person, n, save);
        ForEachOptionalPersonValue(person, n, [&reg](const auto& bound) {
            if (IsSet(bound.Variable))
                bound.Save(reg);
            else if (!HeldUnreadable(reg, bound))
                reg.DeleteValue(bound.Name);
        });
    }

    // Values left over from a longer list go, person by person, until a person whose
    // values are not all there; a failure here only ends the clean-up. Slots beyond
    // MaxPeople were never loaded, so nothing there is a leftover.
    try {
        TPerson unused;
        for (int n = PeopleCount + 1; n <= MaxPeople; ++n) {
            bool all = true;
            ForEachPersonValue(
                unused, n, [&](const auto& bound) { all = all && reg.DeleteValue(bound.Name); });
            ForEachOptionalPersonValue(unused, n,
                                       [&reg](const auto& bound) { reg.DeleteValue(bound.Name); });
            if (!all)
                break;
        }
    } catch (const Exception&) {
    }
}

QString SavePeopleNow() {
    try {
        TRegistry reg;
        reg.OpenKey(ProgramKey, true);
        SavePeople(reg);
        reg.CloseKey();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}
