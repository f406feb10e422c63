#include "Meeting.h"

#include "Clock.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MinuteMSecs = 60 * 1000;

qint64 PersonWallMSecs(const TPerson& person, qint64 utcMSecs) {
    return std::llround(DateTimeToDays(PersonTimeAt(person, utcMSecs)) * MSecsPerDay);
}

} // namespace

qint64 PersonWallMinute(const TPerson& person, qint64 utcMSecs) {
    return WallMinutes(PersonTimeAt(person, utcMSecs));
}

qint64 InstantOfWallMinute(const TPerson& person, qint64 from, qint64 wallMinute) {
    // Step by the wall-clock distance; a second step takes up a change of offset between.
    qint64 instant = from;
    for (int step = 0; step < 3; ++step) {
        const qint64 apart = wallMinute * MinuteMSecs - PersonWallMSecs(person, instant);
        if (apart == 0)
            break;
        instant += apart;
    }
    return instant;
}

TReachable Reachability(const TPerson& person, const TClockReading& clock) {
    const TWorkHours hours = WorkHoursOf(person);
    const qint64 wall = WallMinutes(PersonTime(person, clock));
    if (const std::optional<TShift> shift = ShiftAt(hours, wall))
        return {true, InstantOfWallMinute(person, clock.UtcMSecs, shift->End)};
    const std::optional<qint64> back = NextShiftStart(hours, wall);
    if (!back)
        return {false, std::nullopt};
    return {false, InstantOfWallMinute(person, clock.UtcMSecs, *back)};
}

THourKind HourKind(const TPerson& person, qint64 wallMinute) {
    if (ShiftAt(WorkHoursOf(person), wallMinute))
        return THourKind::Working;
    return ShiftAt(AwakeHours, wallMinute) ? THourKind::Awake : THourKind::Night;
}

bool CanShowTime(const TPerson& person, const TClockReading& clock) {
    const TDateTime wall = PersonTime(person, clock);
    return std::isfinite(wall) && wall >= MinDateTime && wall <= MaxDateTime;
}

std::vector<qint64> HalfHoursOfDay(QDate date) {
    TDateTime day = 0;
    if (!date.isValid() || !TryEncodeDate(date.year(), date.month(), date.day(), day))
        return {};
    // A day our clocks skip has no start: Qt gives an invalid one, or one on another date.
    const QDateTime first = date.startOfDay(Qt::LocalTime);
    if (!first.isValid())
        return {};
    // The half-hours on from there for as long as our clock shows the date. A day never
    // has more than two days' worth, whatever a zone's rules say.
    const qint64 ourDay = WallMinutes(day) / MinutesPerDay;
    std::vector<qint64> starts;
    for (qint64 start = first.toMSecsSinceEpoch(); starts.size() < 2 * 48; start += HalfHourMSecs) {
        const qint64 wall = WallMinutes(ClockAt(start).Local);
        if ((wall - MinuteOfDay(wall)) / MinutesPerDay != ourDay)
            break;
        starts.push_back(start);
    }
    return starts;
}

std::vector<TMeetingSlot> RankedSlots(const std::vector<const TPerson*>& group,
                                      const std::vector<qint64>& starts, int lengthMinutes) {
    std::vector<TMeetingSlot> ranked;
    ranked.reserve(starts.size());
    for (const qint64 start : starts) {
        TMeetingSlot slot;
        slot.Start = start;
        // Our clock read once for each end of the meeting: reading it asks the local zone.
        const TClockReading from = ClockAt(start);
        const TClockReading to = ClockAt(start + lengthMinutes * MinuteMSecs);
        for (size_t i = 0; i < group.size(); ++i) {
            const TPerson& person = *group[i];
            if (!CanShowTime(person, from) || !CanShowTime(person, to)) {
                slot.LeftOut.push_back(static_cast<int>(i));
                continue;
            }
            const qint64 first = WallMinutes(PersonTime(person, from));
            const qint64 end = WallMinutes(PersonTime(person, to));
            if (InsideThroughout(WorkHoursOf(person), first, end))
                ++slot.InHours;
            else
                slot.Outside.push_back(static_cast<int>(i));
            if (InsideThroughout(AwakeHours, first, end))
                ++slot.Awake;
        }
        ranked.push_back(std::move(slot));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.InHours != b.InHours)
            return a.InHours > b.InHours;
        if (a.Awake != b.Awake)
            return a.Awake > b.Awake;
        return a.Start < b.Start;
    });
    return ranked;
}
