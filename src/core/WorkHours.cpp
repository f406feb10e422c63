#include "WorkHours.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 FloorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int Length(const TWorkHours& hours) {
    const int length = hours.To - hours.From;
    return length > 0 ? length : length + MinutesPerDay; // To == From: the whole day
}

bool IsQuarterOfDay(int minutes) {
    return minutes >= 0 && minutes < MinutesPerDay && minutes % QuarterHour == 0;
}

} // namespace

bool IsValidWorkHours(const TWorkHours& hours) {
    return IsQuarterOfDay(hours.From) && IsQuarterOfDay(hours.To) && hours.Days >= 0 &&
           hours.Days <= EveryDay;
}

qint64 WallMinutes(TDateTime wall) {
    // A little slack, so that 15:00 computed as 14:59:59.9999 in floating point is 15:00.
    return static_cast<qint64>(std::floor(DateTimeToDays(wall) * MinutesPerDay + 1e-6));
}

int MinuteOfDay(qint64 wallMinute) {
    return static_cast<int>(wallMinute - FloorDiv(wallMinute, MinutesPerDay) * MinutesPerDay);
}

int DayBit(qint64 wallMinute) {
    // Day 0, 1899-12-30, was a Saturday: the sixth day from Monday.
    const qint64 day = FloorDiv(wallMinute, MinutesPerDay);
    return 1 << static_cast<int>(((day + 5) % 7 + 7) % 7);
}

std::optional<TShift> ShiftAt(const TWorkHours& hours, qint64 wallMinute) {
    const qint64 day = FloorDiv(wallMinute, MinutesPerDay);
    // A shift that started the day before may still run (past midnight, or all day).
    for (qint64 startDay = day - 1; startDay <= day; ++startDay) {
        const qint64 start = startDay * MinutesPerDay + hours.From;
        const qint64 end = start + Length(hours);
        if ((hours.Days & DayBit(start)) && wallMinute >= start && wallMinute < end)
            return TShift{start, end};
    }
    return std::nullopt;
}

std::optional<qint64> NextShiftStart(const TWorkHours& hours, qint64 wallMinute) {
    const qint64 day = FloorDiv(wallMinute, MinutesPerDay);
    for (qint64 startDay = day; startDay <= day + 7; ++startDay) {
        const qint64 start = startDay * MinutesPerDay + hours.From;
        if (start > wallMinute && (hours.Days & DayBit(start)))
            return start;
    }
    return std::nullopt;
}

bool InsideThroughout(const TWorkHours& hours, qint64 start, qint64 end) {
    if (end <= start)
        return false;
    // All-day hours on days in a row touch: a shift that starts where the one before ends
    // carries the stretch on. Each step moves a whole day, so this ends.
    std::optional<TShift> shift = ShiftAt(hours, start);
    while (shift && shift->End < end)
        shift = ShiftAt(hours, shift->End);
    return shift.has_value();
}

QString ClockText(int minuteOfDay) {
    return QStringLiteral("%1:%2")
        .arg(minuteOfDay / 60)
        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'));
}

QString HoursText(const TWorkHours& hours) {
    return ClockText(hours.From) + QChar(0x2013) + ClockText(hours.To);
}

QString WaitText(qint64 msecs) {
    const qint64 minutes = std::max<qint64>(0, (msecs + 59999) / 60000);
    const qint64 days = minutes / MinutesPerDay;
    const qint64 h = minutes % MinutesPerDay / 60;
    const qint64 m = minutes % 60;
    if (days > 0)
        return QStringLiteral("%1 d %2 h %3 min").arg(days).arg(h).arg(m);
    if (h > 0)
        return QStringLiteral("%1 h %2 min").arg(h).arg(m);
    return QStringLiteral("%1 min").arg(m);
}
