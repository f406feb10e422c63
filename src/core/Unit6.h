#pragma once

#include "Clock.h"
#include "DateTime.h"
#include "FormatDateTime.h"
#include "WorkHours.h"
#include "ZoneOffsets.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

struct TPerson {
    TPerson() = default;
    // The five values every version stores; the rest start empty.
    TPerson(QString name, qint32 diffH, qint32 diffM, QString location, bool ahead)
        : Name(std::move(name)), DiffH(diffH), DiffM(diffM), Location(std::move(location)),
          Ahead(ahead) {}

    QString Name;
    qint32 DiffH = 0; // whole hours
    qint32 DiffM = 0; // minutes, added to the hours
    QString Location;
    bool Ahead = false; // the person's clock is ahead of ours
    // The time zone the person follows, and the name it was chosen for. A version that
    // knows no zones moves the five values above but leaves these two behind, so a zone
    // applies only while ZoneFor is still the person's name; otherwise both are kept as
    // they are and the fixed difference above holds.
    QString Zone;
    QString ZoneFor;
    // The zone's offsets, looked up again only when Zone changes.
    mutable TZoneOffsets ZoneRules;
    // Working hours on the person's own clock, tied to the name they were set for in the
    // same way as the zone: they apply only while WorkFor is still the person's name.
    std::optional<int> WorkFrom; // minutes after midnight
    std::optional<int> WorkTo;
    std::optional<int> WorkDays; // Monday = 1 ... Sunday = 64
    QString WorkFor;
    // The name the team list gave the person: they are the list's (kept up by it, read-only
    // here) only while it is still their name, so an older version's moves do no harm.
    QString TeamFor;
};

// Whether the person's zone was chosen for them (it may still be unknown here).
bool HasOwnZone(const TPerson& person);
// The person's own zone when it applies and this system knows it, otherwise nullptr.
const TZoneOffsets* PersonZone(const TPerson& person);
// The person's own hours when they were set for this person and make sense; otherwise none.
std::optional<TWorkHours> OwnWorkHours(const TPerson& person);
// The person's own hours, or the default ones planning assumes.
TWorkHours WorkHoursOf(const TPerson& person);
// Gives the person hours of their own (tied to their present name), or takes them away.
void SetOwnWorkHours(TPerson& person, const std::optional<TWorkHours>& hours);

// Whether the person came from the team list and is kept up by it.
bool IsTeamPerson(const TPerson& person);

constexpr int MaxPeople = 100;

// The person slots, numbered 1 to MaxPeople. A number outside that range throws
// std::out_of_range instead of touching memory that is not there.
class TPeopleTable {
public:
    TPerson& operator[](int n) { return slots_.at(static_cast<size_t>(n - 1)); }
    const TPerson& operator[](int n) const { return slots_.at(static_cast<size_t>(n - 1)); }

private:
    std::array<TPerson, MaxPeople> slots_;
};

// The shared state every window reads and writes directly. Slots 1 to PeopleCount are in
// use, in display order.
extern TPeopleTable People;
extern int PeopleCount;

// Settings, named after their stored values.
extern bool SavePos;
extern bool OnTop;
extern bool Hidden; // the main window is minimised
extern bool Tray;
extern bool PeopleMenu;
extern int Delay;  // seconds between refreshes while shown
extern int DelayM; // seconds between refreshes while minimised
extern QString DFormat;
// The hours planning assumes for people who have none of their own.
extern TWorkHours DefaultWorkHours;
// The hours the load fell back on when the stored planning hours could not all be used.
// While DefaultWorkHours is still these, a save leaves the stored values as they are.
extern std::optional<TWorkHours> PlanningFallback;
// The team list the people follow (empty: none) and how often an address is read, minutes.
extern QString TeamList;
extern int TeamEvery;

// Puts every variable back to its zero value, as at program start.
void ResetSharedState();

// The person's signed difference in days: hours/24 + minutes/1440, negated when behind.
double PersonOffset(const TPerson& person);
// The person's wall time at the clock's instant: their zone's when they follow one,
// otherwise our local time plus their fixed difference.
TDateTime PersonTime(const TPerson& person, const TClockReading& clock);
// The same at any instant. Only a fixed difference reads the local clock there, which costs
// a look at the system's zone each time.
TDateTime PersonTimeAt(const TPerson& person, qint64 utcMSecs);
// The person's difference from our clock at the instant, in seconds (positive = ahead).
int PersonDifferenceSeconds(const TPerson& person, const TClockReading& clock);
// The same, exact for every difference the store can hold (hours up to 2^31 overflow int).
qint64 PersonDifferenceSeconds64(const TPerson& person, const TClockReading& clock);
// Sets a zoned person's fixed difference to the present one, for versions without zones.
void UpdateFixedDifference(TPerson& person, const TClockReading& clock);
// The person's present time under DFormat.
QString PersonTimeText(const TPerson& person);
// The person's time at the clock's instant, under a format read once for a whole refresh,
// written into out. A refresh reads the clock once, so that all its lines show one instant.
QStringView PersonTimeText(const TPerson& person, const TClockReading& clock,
                           const TDateTimeFormat& format, TFormattedText& out);
// A timer interval in milliseconds for a number of seconds, kept within the int range.
int SecondsToInterval(int seconds);
