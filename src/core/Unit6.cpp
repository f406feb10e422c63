/*
 * Holds the shared people and settings and turns a person's zone or fixed difference into their
 * time. PersonTime, PersonTimeAt and both difference functions ask PersonZone first and use DiffH,
 * DiffM and Ahead only when it returns nullptr. The zone, own work hours and team membership each
 * count only while the name stored beside them equals the person's name, so a rename switches them
 * off without erasing them.
 */
#include "Unit6.h"

#include "Clock.h"
#include "FormatDateTime.h"
#include "StoredValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

TPeopleTable People;
int PeopleCount = 0;
bool SavePos = false;
bool OnTop = false;
bool Hidden = false;
bool Tray = false;
bool PeopleMenu = false;
int Delay = 0;
int DelayM = 0;
QString DFormat;
TWorkHours DefaultWorkHours;
std::optional<TWorkHours> PlanningFallback;
QString TeamList;
int TeamEvery = 0;

void ResetSharedState() {
    People = TPeopleTable();
    PeopleCount = 0;
    ForEachSetting([](const auto&, auto& variable) {
        variable = std::remove_reference_t<decltype(variable)>();
    });
    // Has to follow the loop, which zeroes From, To and Days through their three rows.
    DefaultWorkHours = StandardWorkHours;
    PlanningFallback.reset();
}

double PersonOffset(const TPerson& person) {
    // Summed in the widest type at hand, then stored as a double; the sign goes on the sum.
    const long double sum = person.DiffH * (1.0L / 24.0L) + person.DiffM * (1.0L / 1440.0L);
    const auto offset = static_cast<double>(sum);
    // Subtracting from 0.0 keeps a zero difference at +0.0, where a plain minus would give -0.0.
    // DiffH 6, DiffM 0 and Ahead false give -0.25.
    return person.Ahead ? offset : 0.0 - offset;
}

bool HasOwnZone(const TPerson& person) {
    return !person.Zone.isEmpty() && person.ZoneFor == person.Name;
}

const TZoneOffsets* PersonZone(const TPerson& person) {
    if (!HasOwnZone(person))
        return nullptr;
    // Refills the cache even through a const person, as ZoneRules is mutable. The pointer returned
    // leads into the person, so it must not outlive them.
    if (person.ZoneRules.Id() != person.Zone)
        person.ZoneRules = TZoneOffsets(person.Zone);
    return person.ZoneRules.IsValid() ? &person.ZoneRules : nullptr;
}

bool IsTeamPerson(const TPerson& person) {
    return !person.TeamFor.isEmpty() && person.TeamFor == person.Name;
}

std::optional<TWorkHours> OwnWorkHours(const TPerson& person) {
    if (!person.WorkFrom || !person.WorkTo || !person.WorkDays || person.WorkFor != person.Name)
        return std::nullopt;
    const TWorkHours hours{*person.WorkFrom, *person.WorkTo, *person.WorkDays};
    return IsValidWorkHours(hours) ? std::optional(hours) : std::nullopt;
}

TWorkHours WorkHoursOf(const TPerson& person) {
    return OwnWorkHours(person).value_or(DefaultWorkHours);
}

void SetOwnWorkHours(TPerson& person, const std::optional<TWorkHours>& hours) {
    if (!hours) {
        person.WorkFrom = person.WorkTo = person.WorkDays = std::nullopt;
        person.WorkFor.clear();
        return;
    }
    person.WorkFrom = hours->From;
    person.WorkTo = hours->To;
    person.WorkDays = hours->Days;
    // Ties the hours to the present name, so a new name has to be set before this call.
    person.WorkFor = person.Name;
}

namespace {

TDateTime ZoneTime(const TZoneOffsets& zone, qint64 utcMSecs) {
    // Shifting the instant by the offset makes the UTC conversion yield the zone's wall time;
    // widening comes first so that the product cannot overflow int.
    return UtcDateTime(utcMSecs + qint64(zone.OffsetAt(utcMSecs)) * 1000);
}

} // namespace

TDateTime PersonTime(const TPerson& person, const TClockReading& clock) {
    if (const TZoneOffsets* zone = PersonZone(person))
        return ZoneTime(*zone, clock.UtcMSecs);
    return IncDateTime(clock.Local, PersonOffset(person));
}

TDateTime PersonTimeAt(const TPerson& person, qint64 utcMSecs) {
    if (const TZoneOffsets* zone = PersonZone(person))
        return ZoneTime(*zone, utcMSecs);
    return PersonTime(person, ClockAt(utcMSecs));
}

int PersonDifferenceSeconds(const TPerson& person, const TClockReading& clock) {
    if (const TZoneOffsets* zone = PersonZone(person))
        return zone->OffsetAt(clock.UtcMSecs) - LocalOffsetSeconds(clock);
    // Rounded, since a fraction of a day times 86400 can land just beside the whole second.
    return static_cast<int>(std::lround(PersonOffset(person) * 86400.0));
}

qint64 PersonDifferenceSeconds64(const TPerson& person, const TClockReading& clock) {
    if (const TZoneOffsets* zone = PersonZone(person))
        return qint64{zone->OffsetAt(clock.UtcMSecs)} - LocalOffsetSeconds(clock);
    const qint64 seconds = qint64{person.DiffH} * 3600 + qint64{person.DiffM} * 60;
    return person.Ahead ? seconds : -seconds;
}

void UpdateFixedDifference(TPerson& person, const TClockReading& clock) {
    if (!PersonZone(person))
        return;
    // The zone applies here, so the old fixed values do not enter the result. A difference of
    // -12600 seconds gives -210 minutes, stored as 3, 30 and Ahead false.
    const int minutes =
        static_cast<int>(std::lround(PersonDifferenceSeconds(person, clock) / 60.0));
    person.DiffH = std::abs(minutes) / 60;
    person.DiffM = std::abs(minutes) % 60;
    // At zero both signs mean the same, so Ahead keeps its value.
    if (minutes != 0)
        person.Ahead = minutes > 0;
}

QString PersonTimeText(const TPerson& person) {
    TFormattedText text;
    return PersonTimeText(person, ReadClock(), TDateTimeFormat(DFormat, FormatSettings), text)
        .toString();
}

QStringView PersonTimeText(const TPerson& person, const TClockReading& clock,
                           const TDateTimeFormat& format, TFormattedText& out) {
    return format.Format(PersonTime(person, clock), out);
}

int SecondsToInterval(int seconds) {
    const qint64 ms = static_cast<qint64>(seconds) * 1000;
    // Clamped while still 64 bits wide: 3000000 seconds make 3000000000 ms, which is held at
    // 2147483647.
    return static_cast<int>(
        std::clamp<qint64>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
