#include "ZoneTexts.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint64 LookAheadMSecs = 14LL * 24 * 3'600'000;

// "4 h 30 min", "12 h", "45 min": a length of time, which "4:30" next to clock times is not.
QString HoursAndMinutes(qint64 seconds) {
    const qint64 minutes = (seconds < 0 ? -seconds : seconds) / 60;
    if (minutes % 60 == 0)
        return QStringLiteral("%1 h").arg(minutes / 60);
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

// The first change of the difference between the person's zone and ours within the look
// ahead: its instant and the difference after it.
std::optional<std::pair<qint64, int>>
NextDifferenceChange(const TZoneOffsets& zone, const TClockReading& clock, int difference) {
    const TLocalOffsets local(clock);
    const qint64 limit = clock.UtcMSecs + LookAheadMSecs;
    qint64 from = clock.UtcMSecs;
    // Both sides may change on the same day and leave the difference as it was.
    for (int step = 0; step < 8; ++step) {
        const std::optional<qint64> theirs = zone.NextChange(from);
        const std::optional<qint64> ours = local.NextChange(from);
        if (!theirs && !ours)
            return std::nullopt;
        const qint64 next = std::min(theirs.value_or(limit + 1), ours.value_or(limit + 1));
        if (next > limit)
            return std::nullopt;
        const int after = zone.OffsetAt(next) - local.OffsetAt(next);
        if (after != difference)
            return std::pair(next, after);
        from = next;
    }
    return std::nullopt;
}

// A stored id as a message shows it: control characters, a NUL among them, are written as
// \uXXXX, so that nothing after them goes missing from the text.
QString ShownZoneId(const QString& id) {
    QString shown;
    shown.reserve(id.size());
    for (const QChar c : id) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

QString DifferenceText(qint64 differenceSeconds) {
    if (differenceSeconds / 60 == 0)
        return QStringLiteral("the same time as you");
    return differenceSeconds > 0
               ? QStringLiteral("%1 ahead of you").arg(HoursAndMinutes(differenceSeconds))
               : QStringLiteral("%1 behind you").arg(HoursAndMinutes(differenceSeconds));
}

QString ZoneSummary(const TPerson& person, const TClockReading& clock) {
    const TZoneOffsets* zone = PersonZone(person);
    if (!zone)
        return {};
    const int difference = PersonDifferenceSeconds(person, clock);
    QString summary = UtcOffsetText(zone->OffsetAt(clock.UtcMSecs)) + QStringLiteral(", ") +
                      DifferenceText(difference);
    if (const auto change = NextDifferenceChange(*zone, clock, difference)) {
        const auto [at, after] = *change;
        const TDateTime theirTime = UtcDateTime(at + qint64(zone->OffsetAt(at)) * 1000);
        const QString direction =
            after / 60 == 0 ? QStringLiteral("the same time")
                            : HoursAndMinutes(after) + (after > 0 ? QStringLiteral(" ahead")
                                                                  : QStringLiteral(" behind"));
        summary +=
            QStringLiteral("\nchanges to %1 on %2")
                .arg(direction, FormatDateTime(QStringLiteral("ddd d mmm hh:nn"), theirTime));
    }
    return summary;
}

QString PersonToolTip(const TPerson& person, const TClockReading& clock) {
    if (PersonZone(person))
        return ZoneSummary(person, clock);
    // A fixed difference (or a zone this system does not know, which falls back to it), in
    // 64 bits: the stored hours may be any 32-bit number.
    const qint64 seconds = qint64(person.DiffH) * 3600 + qint64(person.DiffM) * 60;
    return DifferenceText(person.Ahead ? seconds : -seconds);
}

std::optional<QString> UnknownZonesMessage() {
    QStringList lines;
    for (int n = 1; n <= PeopleCount; ++n) {
        const TPerson& person = People[n];
        if (HasOwnZone(person) && !PersonZone(person))
            lines << QStringLiteral("This system does not know the time zone \"%1\" chosen for "
                                    "%2; %2's time follows the stored fixed difference.")
                         .arg(ShownZoneId(person.Zone), person.Name);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u'\n');
}
