#include "MeetingTexts.h"

#include "Clock.h"
#include "ShownTexts.h"

#include <QStringList>

namespace {

constexpr qint64 MinuteMSecs = 60 * 1000;

TDateTime WallDateTime(qint64 wallMinute) {
    return static_cast<double>(wallMinute) / MinutesPerDay;
}

} // namespace

QString ReachableTip(const TPerson& person, const TClockReading& clock) {
    const TReachable state = Reachability(person, clock);
    if (state.Inside)
        return {};
    QString tip = QStringLiteral("outside working hours (%1)").arg(HoursText(WorkHoursOf(person)));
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
        break;
    }
    return QStringLiteral("night");
}

QString MeetingLengthText(int minutes) {
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes % 60 == 0)
        return minutes == 60 ? QStringLiteral("1 hour")
                             : QStringLiteral("%1 hours").arg(minutes / 60);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString StartText(qint64 utcMSecs) {
    return ClockText(MinuteOfDay(WallMinutes(ClockAt(utcMSecs).Local)));
}

QString CellText(qint64 wallMinute) {
    return QString::number(MinuteOfDay(wallMinute) / 60);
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

QString SlotHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                     int lengthMinutes) {
    QString text = QStringLiteral("%1 of %2 in hours").arg(slot.InHours).arg(group.size());
    if (slot.Outside.empty())
        return text;
    QStringList outside;
    for (const int i : slot.Outside) {
        const TPerson& person = *group[static_cast<size_t>(i)];
        const qint64 from = PersonWallMinute(person, slot.Start);
        const qint64 to = PersonWallMinute(person, slot.Start + lengthMinutes * MinuteMSecs);
        outside << person.Name + u' ' + ClockText(MinuteOfDay(from)) + QChar(0x2013) +
                       ClockText(MinuteOfDay(to));
    }
    return text + QStringLiteral("; outside: ") + outside.join(QStringLiteral(", "));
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
    TFormattedText time;
    for (const TPerson* person : group)
        lines << PersonLine(*person, PersonTimeText(*person, clock, format, time));
    return lines.join(u'\n');
}
