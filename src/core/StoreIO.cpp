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

// The shared settings, each bound to its variable, in the order the save writes them.
template <typename Visit> void ForEachBoundSetting(Visit visit) {
    ForEachSetting([&visit](const auto& value, auto& variable) { visit(Bind(value, variable)); });
}

// The same for the settings of one load group.
template <typename Visit> void ForEachBoundSettingIn(TLoadGroup group, Visit visit) {
    ForEachSetting([group, &visit](const auto& value, auto& variable) {
        if (value.Group == group)
            visit(Bind(value, variable));
    });
}

template <typename Visit> void ForEachBound(TWindowBounds& bounds, Visit visit) {
    visit(Bind(Stored::Left, bounds.Left));
    visit(Bind(Stored::Top, bounds.Top));
    visit(Bind(Stored::Width, bounds.Width));
    visit(Bind(Stored::Height, bounds.Height));
}

// Person n's values, each bound to its member of the person.
template <typename Visit> void ForEachBoundPersonValue(TPerson& person, int n, Visit visit) {
    ForEachPersonValue(
        [&](const auto& value, auto member) { visit(BindPerson(value, n, person.*member)); });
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

void KeepInRange(int& value, const std::optional<TIntRange>& range) {
    if (range)
        value = range->Clamp(value);
}
template <typename T> void KeepInRange(T&, const std::optional<TIntRange>&) {}

// Reads the value, or puts its default in place when it cannot be read; failure keeps the
// text of the first value that could not be.
template <typename Bound>
void LoadOrDefault(TRegistry& reg, const Bound& bound, std::optional<QString>& failure) {
    try {
        bound.Load(reg);
    } catch (const ERegistryException& error) {
        bound.SetDefault();
        if (!failure)
            failure = error.Message();
    }
}

// A value read on its own: its default when the store lacks it or holds it in a form that
// cannot be read, which stays there for a version that can.
template <typename Bound>
void LoadOwn(TRegistry& reg, const Bound& bound, std::optional<QString>& failure) {
    if (!reg.ValueExists(bound.Name)) {
        bound.SetDefault();
        return;
    }
    LoadOrDefault(reg, bound, failure);
    KeepInRange(bound.Variable, bound.Value.Range);
}

// A text or an optional number is written while set, and deleted when given up; what the
// store holds in a form that cannot be read stays.
template <typename Bound> void SaveOwn(TRegistry& reg, const Bound& bound) {
    if (IsSet(bound.Variable))
        bound.Save(reg);
    else if (!HeldUnreadable(reg, bound))
        reg.DeleteValue(bound.Name);
}

// A number is written once it differs from its default or the store holds it, and only
// within its range: never a zero left by a program that saved without loading.
template <typename D> void SaveOwn(TRegistry& reg, const TBound<int, D>& bound) {
    if (bound.Value.Range && !bound.Value.Range->Contains(bound.Variable))
        return;
    if (bound.Variable != bound.Value.Default ||
        (reg.ValueExists(bound.Name) && !HeldUnreadable(reg, bound)))
        bound.Save(reg);
}

// Reads every shared setting of a group, or none: the first read that fails puts the
// defaults of the whole group in place.
void LoadSettingsGroup(TRegistry& reg, TLoadGroup group) {
    try {
        ForEachBoundSettingIn(group, [&reg](const auto& bound) { bound.Load(reg); });
    } catch (const ERegistryException&) {
        ForEachBoundSettingIn(group, [](const auto& bound) { bound.SetDefault(); });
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
        ForEachBoundSettingIn(TLoadGroup::Bounds, [](const auto& bound) { bound.SetDefault(); });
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
    ForEachBoundSettingIn(TLoadGroup::Planning,
                          [&reg, &damage](const auto& bound) { LoadOwn(reg, bound, damage); });
    if (!IsValidWorkHours(DefaultWorkHours)) {
        if (!damage)
            damage = QStringLiteral("they are not quarter hours of a day on a set of days");
        DefaultWorkHours = StandardWorkHours;
    }
    // A team setting that cannot be read is kept in the store, and not worth a word.
    std::optional<QString> untold;
    ForEachBoundSettingIn(TLoadGroup::Own,
                          [&reg, &untold](const auto& bound) { LoadOwn(reg, bound, untold); });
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
    ForEachBoundPersonValue(People[n], n, [&](const auto& bound) {
        if (bound.Value.Group == TLoadGroup::Own)
            LoadOwn(reg, bound, failure);
        else
            LoadOrDefault(reg, bound, failure);
    });
    return failure;
}

void SaveState(TRegistry& reg, const std::optional<TWindowBounds>& bounds) {
    // Planning hours the load could not all use stay in the store until they are changed.
    const bool planningChanged = PlanningFallback != DefaultWorkHours;
    ForEachBoundSetting([&reg, planningChanged](const auto& bound) {
        switch (bound.Value.Group) {
        case TLoadGroup::Planning:
            if (!planningChanged)
                break;
            if (bound.Variable != bound.Value.Default)
                bound.Save(reg);
            else
                reg.DeleteValue(bound.Name);
            break;
        case TLoadGroup::Own:
            SaveOwn(reg, bound);
            break;
        default:
            bound.Save(reg);
        }
    });
    if (planningChanged)
        PlanningFallback.reset(); // what was kept is replaced now
    if (bounds) {
        TWindowBounds written = *bounds;
        ForEachBound(written, [&reg](const auto& bound) { bound.Save(reg); });
    }
    SavePeople(reg);
}

void SavePeople(TRegistry& reg) {
    Bind(Stored::TotalPeople, PeopleCount).Save(reg);
    const TClockReading now = ReadClock();
    for (int n = 1; n <= PeopleCount; ++n) {
        TPerson& person = People[n];
        // A version without zones shows the present difference until the next change.
        UpdateFixedDifference(person, now);
        ForEachBoundPersonValue(person, n, [&reg](const auto& bound) {
            if (bound.Value.Group == TLoadGroup::Own)
                SaveOwn(reg, bound);
            else
                bound.Save(reg);
        });
    }

    // Values left over from a longer list go, person by person, until a person whose
    // values are not all there; a failure here only ends the clean-up. Slots beyond
    // MaxPeople were never loaded, so nothing there is a leftover.
    try {
        TPerson unused;
        for (int n = PeopleCount + 1; n <= MaxPeople; ++n) {
            bool all = true; // every value every version stores was there
            ForEachBoundPersonValue(unused, n, [&](const auto& bound) {
                if (bound.Value.Group == TLoadGroup::Own)
                    reg.DeleteValue(bound.Name);
                else
                    all = all && reg.DeleteValue(bound.Name);
            });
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

std::optional<QString> TLoadReport::ListDamage() const {
    if (Count)
        return Count;
    if (!PersonFailures.empty())
        return PersonFailures.front();
    return std::nullopt;
}

TLoadReport LoadStoreInOrder(TRegistry& reg, const TLoadPlan& plan) {
    TLoadReport report;
    if (plan.Placement) {
        LoadSavePos(reg);
        if (SavePos) {
            const TWindowBounds bounds = LoadBounds(reg);
            if (plan.BoundsRead)
                plan.BoundsRead(bounds);
        }
    }
    if (plan.Settings) {
        report.Planning = LoadSettings(reg);
        if (plan.SettingsRead)
            plan.SettingsRead();
    }
    if (!plan.People)
        return report;
    report.Count = LoadPeopleCount(reg);
    if (plan.CountRead)
        plan.CountRead();
    if (plan.StopAtDamage && report.Count)
        return report;
    // PeopleCount is read afresh each time: the hooks may let other work run.
    for (int n = 1; n <= PeopleCount; ++n) {
        const std::optional<QString> failure = LoadPerson(reg, n);
        if (failure)
            report.PersonFailures.push_back(*failure);
        if (plan.PersonRead)
            plan.PersonRead(n);
        if (failure && plan.StopAtDamage)
            break;
    }
    return report;
}
