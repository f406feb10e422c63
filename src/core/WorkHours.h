#pragma once

#include "DateTime.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Working hours on a person's own clock, and the rules that tell whether a wall time lies
// inside them. Times are whole minutes of wall time counted from day 0 of TDateTime
// (1899-12-30), so that a shift past midnight is one stretch and no day boundary splits it.

constexpr int MinutesPerDay = 24 * 60;
constexpr int QuarterHour = 15;

// Days as a bit set: Monday = 1, Tuesday = 2 ... Sunday = 64.
constexpr int Monday = 1;
constexpr int Sunday = 64;
constexpr int MondayToFriday = 31;
constexpr int EveryDay = 127;

struct TWorkHours {
    int From = 9 * 60; // minutes after midnight
    int To = 17 * 60;  // before From when the hours run past midnight; equal to From: all day
    int Days = MondayToFriday; // the days a shift starts on

    bool operator==(const TWorkHours&) const = default;
};

// The hours used when nobody set any: 09:00-17:00, Monday to Friday.
inline constexpr TWorkHours StandardWorkHours{};
// When people are awake, whatever their hours: 07:00-22:00 every day.
inline constexpr TWorkHours AwakeHours{7 * 60, 22 * 60, EveryDay};

// Whether from and to are quarter hours of a day and the days a set of the seven.
bool IsValidWorkHours(const TWorkHours& hours);

// A wall time as whole minutes; seconds are dropped, so 16:59:59 is still 16:59.
qint64 WallMinutes(TDateTime wall);
// The minute of its day, 0 to 1439, of a wall minute.
int MinuteOfDay(qint64 wallMinute);
// The day's bit (Monday = 1 ... Sunday = 64) of a wall minute.
int DayBit(qint64 wallMinute);

// A shift: from its first minute up to, not including, its end.
struct TShift {
    qint64 Start = 0;
    qint64 End = 0;
};

// The shift that holds the wall minute: one that started on a working day at From, that day
// or the day before when the hours run past midnight.
std::optional<TShift> ShiftAt(const TWorkHours& hours, qint64 wallMinute);
// The first shift start after the wall minute; none when no day is a working day.
std::optional<qint64> NextShiftStart(const TWorkHours& hours, qint64 wallMinute);
// Whether the stretch from start up to end (wall minutes) lies inside working hours
// throughout: inside one shift, or shifts that touch (all day on days in a row).
bool InsideThroughout(const TWorkHours& hours, qint64 start, qint64 end);

// "9:00", "17:30": minutes after midnight as the hours are shown.
QString ClockText(int minuteOfDay);
// "9:00–17:00".
QString HoursText(const TWorkHours& hours);
// "14 h 53 min", "53 min", "2 d 3 h 0 min": a wait, rounded up to the minute.
QString WaitText(qint64 msecs);
