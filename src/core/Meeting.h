#pragma once

#include "FormatDateTime.h"
#include "Unit6.h"
#include "WorkHours.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// Working hours applied to people: who can be reached now, and when a meeting suits a group.
// Every time is the person's wall time at the instant in question (PersonTime at ClockAt),
// so a day on which either side changes its clocks is exact.

// The person's own hours when they were set for this person and make sense; otherwise none.
std::optional<TWorkHours> OwnWorkHours(const TPerson& person);
// The person's own hours, or the default ones planning assumes.
TWorkHours WorkHoursOf(const TPerson& person);
// Gives the person hours of their own (tied to their present name), or takes them away.
void SetOwnWorkHours(TPerson& person, const std::optional<TWorkHours>& hours);

// The person's wall time at an instant, in whole minutes.
qint64 PersonWallMinute(const TPerson& person, qint64 utcMSecs);
// The first instant from about `from` on at which the person's clock shows the wall minute.
qint64 InstantOfWallMinute(const TPerson& person, qint64 from, qint64 wallMinute);

struct TReachable {
    bool Inside = true;
    // When Inside next changes, if it ever does.
    std::optional<qint64> ChangesAt;
};
TReachable Reachability(const TPerson& person, const TClockReading& clock);
// "outside working hours (9:00–17:00), back in 14 h 53 min"; empty inside the hours.
QString ReachableTip(const TPerson& person, const TClockReading& clock);

enum class THourKind { Working, Awake, Night };
// What the person's wall minute is for them.
THourKind HourKind(const TPerson& person, qint64 wallMinute);
// "working hours", "awake", "night".
QString HourKindText(THourKind kind);

constexpr int HalfHourMSecs = 30 * 60 * 1000;
constexpr int ShortestMeeting = 15; // minutes
constexpr int LongestMeeting = 240; // minutes

// The instants of the half-hours of our local day on the date: 48 of them, 46 or 50 when our
// clocks change that day.
std::vector<qint64> HalfHoursOfDay(QDate date);

struct TMeetingSlot {
    qint64 Start = 0;
    int InHours = 0;          // people inside their working hours for the whole meeting
    int Awake = 0;            // people awake for the whole meeting
    std::vector<int> Outside; // the others, as indexes into the group
};

// Every start, best first: most people inside working hours for the whole meeting, then
// most awake, then the earliest.
std::vector<TMeetingSlot> RankedSlots(const std::vector<const TPerson*>& group,
                                      const std::vector<qint64>& starts, int lengthMinutes);
// "37 of 40 in hours; outside: Ravi 18:30–19:00".
QString SlotHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                     int lengthMinutes);
// The start in every person's time, one main-window line each.
QString SlotText(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                 const TDateTimeFormat& format);
