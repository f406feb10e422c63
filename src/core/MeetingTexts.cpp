/*
 * Turns the figures of Meeting.h into words: wall minutes become clock and day texts, and a ranked
 * slot becomes a headline or one line per person. StartText and SlotHeadline are joined into both
 * kinds of best-start line, while SlotText goes through the chosen format and PersonLine instead.
 * A slot's Outside and LeftOut hold indexes into the group, so a slot must come with the group it
 * was ranked from, in the same order.
 */
#include "MeetingTexts.h"

#include "Clock.h"
#include "ShownTexts.h"

#include <QStringList>

namespace {

constexpr qint64 MinuteMSecs = 60 * 1000;

TDateTime WallDateTime(qint64 wallMinute) {
    // The cast comes first, since a whole-number division would drop the time of day: minute 2160
    // gives 1.5, noon of day 1.
    return static_cast<double>(wallMinute) / MinutesPerDay;
}

// Whether the format writes the time of day of a wall time that is a whole minute. Asked of
// the format's texts: two times of one day that differ in every part give one text when it
// shows no time at all; at midnight, "c" writes the date alone, and a second later the date
// and the time, a longer text (where a time is written, the two have the same length).
bool WritesTimeOfDay(const TDateTimeFormat& format, TDateTime wall) {
    const qint64 minute = WallMinutes(wall);
    // The probes below stay on the wall time's own date, so a difference between their texts comes
    // from the time alone.
    const qint64 midnight = minute - MinuteOfDay(minute);
    const auto at = [&](int hour, int min, int sec, int msec) {
        return format.Format(WallDateTime(midnight) +
                             ((hour * 60 + min) * 60 + sec + msec / 1000.0) / 86400.0);
    };
    // The hours differ on a 12-hour clock too (1 and 2), as do the halves of the day, so showing
    // any one part is enough to tell the two apart.
    if (at(13, 37, 41, 123) == at(2, 14, 25, 456))
        return false;
    // At midnight "hh:nn" gives 00:00 for both probes, equally long, so the time counts as
    // written.
    return minute != midnight || at(0, 0, 0, 0).size() >= at(0, 0, 1, 0).size();
}

} // namespace

QString ReachableTip(const TPerson& person, const TClockReading& clock) {
    const TReachable state = Reachability(person, clock);
    if (state.Inside)
        return {};
    QString tip = QStringLiteral("outside working hours (%1)").arg(HoursText(WorkHoursOf(person)));
    // Outside the hours the next change is the return to them; when no change is known, the tip
    // ends after the hours.
    if (state.ChangesAt)
        tip += QStringLiteral(", back in ") + WaitText(*state.ChangesAt - clock.UtcMSecs);
    return tip;
}

QString HourKindText(THourKind kind) {
    switch (kind) {
    case THourKind::Working:
        return QStringLiteral("working hours");
    case THourKind::Awake:
        return QStringLiteral("awake");
    case THourKind::Night:
        // Night leaves the switch for the return at the end, so that every path gives a text.
        break;
    }
    return QStringLiteral("night");
}

QString MeetingLengthText(int minutes) {
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    // Zero never gets here, as the branch above takes everything under 60; 120 gives 2 hours, and
    // 90 falls through to 1 h 30 min.
    if (minutes % 60 == 0)
        return minutes == 60 ? QStringLiteral("1 hour")
                             : QStringLiteral("%1 hours").arg(minutes / 60);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString StartText(qint64 utcMSecs) {
    // The clock is read at the start itself, so the offset in force then decides the text, not the
    // present one.
    return ClockText(MinuteOfDay(WallMinutes(ClockAt(utcMSecs).Local)));
}

QString CellText(qint64 wallMinute) {
    const int minute = MinuteOfDay(wallMinute);
    // Minute 780 is on the hour and gives 13; minute 825 is not and gives the full 13:45.
    return minute % 60 == 0 ? QString::number(minute / 60) : ClockText(minute);
}

QString UnshownCellText() {
    return QStringLiteral("?");
}

QString CellDayText(qint64 wallMinute) {
    return FormatDateTime(QStringLiteral("ddd"), WallDateTime(wallMinute));
}

QString CellName(const TPerson& person, qint64 wallMinute, THourKind kind, bool otherDate) {
    QString when = ClockText(MinuteOfDay(wallMinute));
    if (otherDate)
        when += u' ' + FormatDateTime(QStringLiteral("ddd d mmm"), WallDateTime(wallMinute));
    return person.Name + QStringLiteral(", ") + when + QStringLiteral(", ") + HourKindText(kind);
}

QString UnshownCellName(const TPerson& person) {
    return person.Name + QStringLiteral(", time cannot be shown");
}

QString MissingDayText(QDate date) {
    TDateTime day = 0;
    // A date that cannot be encoded is still named, in ISO form such as 2011-12-30, rather than as
    // day 0.
    const QString shown = TryEncodeDate(date.year(), date.month(), date.day(), day)
                              ? FormatDateTime(QStringLiteral("ddd d mmm yyyy"), day)
                              : date.toString(Qt::ISODate);
    return shown + QStringLiteral(" does not exist here: the clocks skip that day.");
}

QString SlotHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                     int lengthMinutes) {
    // People left out are taken off the total: a group of 40 with 3 left out and 30 inside reads
    // "30 of 37 in hours".
    QString text = QStringLiteral("%1 of %2 in hours")
                       .arg(slot.InHours)
                       .arg(group.size() - slot.LeftOut.size());
    QStringList outside;
    for (const int i : slot.Outside) {
        // This must stay a reference into the group: DistinctName passes over the person by
        // address and would take a copy for a namesake.
        const TPerson& person = *group[static_cast<size_t>(i)];
        const qint64 from = PersonWallMinute(person, slot.Start);
        // The end is converted on its own, so a clock change during the meeting shows in it.
        const qint64 to = PersonWallMinute(person, slot.Start + lengthMinutes * MinuteMSecs);
        outside << DistinctName(person, group) + u' ' + ClockText(MinuteOfDay(from)) +
                       QChar(0x2013) + ClockText(MinuteOfDay(to));
    }
    if (!outside.empty())
        text += QStringLiteral("; outside: ") + outside.join(QStringLiteral(", "));
    QStringList leftOut;
    for (const int i : slot.LeftOut)
        leftOut << DistinctName(*group[static_cast<size_t>(i)], group);
    if (!leftOut.empty())
        text += QStringLiteral("; left out, time cannot be shown: ") +
                leftOut.join(QStringLiteral(", "));
    return text;
}

QString BestStartText(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                      int lengthMinutes) {
    return StartText(slot.Start) + QStringLiteral(": ") + SlotHeadline(slot, group, lengthMinutes);
}

QString YourTimeHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                         int lengthMinutes) {
    return StartText(slot.Start) + QStringLiteral(" your time: ") +
           SlotHeadline(slot, group, lengthMinutes);
}

QString SlotText(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                 const TDateTimeFormat& format) {
    const TClockReading clock = ClockAt(slot.Start);
    QStringList lines;
    for (const TPerson* person : group) {
        if (!CanShowTime(*person, clock)) {
            // The person keeps a line, so the text has one line for each member of the group, in
            // the group's order.
            lines << PersonLine(*person, ErrorLine());
            continue;
        }
        const TDateTime wall = PersonTime(*person, clock);
        QString time = format.Format(wall);
        // Asked for each person, because one start can be midnight for one of them and not for
        // another.
        if (!WritesTimeOfDay(format, wall))
            time += u' ' + FormatDateTime(QStringLiteral("t"), wall);
        lines << PersonLine(*person, time);
    }
    return lines.join(u'\n');
}
