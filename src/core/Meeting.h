#pragma once

#include "Unit6.h"
#include "WorkHours.h"

#include <QDate>
#include <optional>
#include <vector>

// Working hours applied to people: who can be reached now, and when a meeting suits a group.
// Every time is the person's wall time at the instant in question (PersonTime at ClockAt),
// so a day on which either side changes its clocks is exact.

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

enum class THourKind { Working, Awake, Night };
// What the person's wall minute is for them.
THourKind HourKind(const TPerson& person, qint64 wallMinute);

constexpr int HalfHourMSecs = 30 * 60 * 1000;
constexpr int ShortestMeeting = 15; // minutes
constexpr int LongestMeeting = 240; // minutes

// Whether the person's wall time at the instant is one that can be shown and planned with:
// a difference stored far out of range puts it past the last date a time can have.
bool CanShowTime(const TPerson& person, const TClockReading& clock);

// The instants of the half-hours of our local day on the date: 48 of them, 46 or 50 when our
// clocks change that day, fewer when the day starts or ends late, and none when our clocks
// skip the whole day.
std::vector<qint64> HalfHoursOfDay(QDate date);

struct TMeetingSlot {
    qint64 Start = 0;
    int InHours = 0;          // people inside their working hours for the whole meeting
    int Awake = 0;            // people awake for the whole meeting
    std::vector<int> Outside; // the others, as indexes into the group
    std::vector<int> LeftOut; // people whose time cannot be shown: neither counted nor outside
};

// Every start, best first: most people inside working hours for the whole meeting, then
// most awake, then the earliest. People whose time cannot be shown are left out.
std::vector<TMeetingSlot> RankedSlots(const std::vector<const TPerson*>& group,
                                      const std::vector<qint64>& starts, int lengthMinutes);
