/*
 * Converts a typed wall time between two clocks by way of the instant it names, and explains times
 * that a clock change skips or repeats. ZonedPreview wraps each clock in a TSide, asks the source
 * side which UTC offsets fit the typed time, and renders the resulting instant with the target
 * side's offset at that instant. No fitting offset leaves only a note, several give the first
 * reading plus a note, and Jump supplies the clock times those notes quote. ShiftedTimeText stays
 * apart from this and adds a fixed number of days.
 */
#include "ZonePreview.h"

#include "Clock.h"
#include "DateParse.h"
#include "FormatDateTime.h"
#include "ZoneTexts.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerHour = 3'600'000;
constexpr double UnixEpochDay = 25569.0;

// Milliseconds since 1970 as if the wall time were UTC, so day 25569.5 gives 43,200,000. Rounding
// matters because a fraction of a day is seldom an exact millisecond in floating point.
qint64 WallMSecs(TDateTime value) {
    return std::llround((DateTimeToDays(value) - UnixEpochDay) * double(MSecsPerDay));
}

// A wall time shown as a date-time: the instant plus the side's offset then.
TDateTime Wall(qint64 utcMSecs, int offsetSeconds) {
    return UtcDateTime(utcMSecs + qint64(offsetSeconds) * 1000);
}

// One side of the conversion: our clock or the person's zone.
struct TSide {
    const TZoneOffsets* Zone = nullptr; // the person's; nullptr for ours
    const TLocalOffsets* Local = nullptr;
    QString Where; // "in Oslo", "on your clock"

    int OffsetAt(qint64 utc) const { return Zone ? Zone->OffsetAt(utc) : Local->OffsetAt(utc); }
    std::optional<qint64> NextChange(qint64 utc) const {
        return Zone ? Zone->NextChange(utc) : Local->NextChange(utc);
    }
    QList<int> OffsetsFor(qint64 wall) const {
        return Zone ? Zone->OffsetsForWallTime(wall) : Local->OffsetsForWallTime(wall);
    }
};

QString Clock(TDateTime value) {
    return FormatDateTime(QStringLiteral("hh:nn"), value);
}

// The side's clocks around a change near a wall time: from what to what they go.
std::pair<TDateTime, TDateTime> Jump(const TSide& side, qint64 wall) {
    const int before = side.OffsetAt(wall - 26 * MSecsPerHour);
    // Starting 26 hours early puts the search before the change. For 02:30 on a day when +1 h
    // becomes +2 h at 01:00 UTC, from is 23:30 UTC two days earlier, and the pair is 02:00 and
    // 03:00.
    const qint64 from = wall - qint64(before) * 1000 - 26 * MSecsPerHour;
    const qint64 at = side.NextChange(from).value_or(wall);
    return {Wall(at, before), Wall(at, side.OffsetAt(at))};
}

QString PlaceOf(const TPerson& person) {
    const QString location = person.Location.trimmed();
    if (!location.isEmpty() && location != QStringLiteral("<Unknown>"))
        return QStringLiteral("in ") + location;
    return QStringLiteral("in ") + person.Zone.section(u'/', -1).replace(u'_', u' ');
}

} // namespace

QString ShiftedTimeText(const QString& text, double offset) {
    const int currentYear = DecodeDateTime(Now()).Year;
    return FormatDateTime(DFormat, StrToDateTime(text, currentYear) + offset);
}

TPreviewResult ZonedPreview(const QString& text, const TPerson& person, bool fromYours) {
    const TClockReading now = ReadClock();
    const TDateTime typed = StrToDateTime(text, DecodeDateTime(now.Local).Year);
    const TZoneOffsets* zone = PersonZone(person);
    const TLocalOffsets local(now);
    const TSide ours{nullptr, &local, QStringLiteral("on your clock")};
    // With a null zone this side would read our own offsets and the time would come back
    // unconverted.
    const TSide theirs{zone, &local, PlaceOf(person)};
    const TSide& source = fromYours ? ours : theirs;
    const TSide& target = fromYours ? theirs : ours;

    const qint64 wall = WallMSecs(typed);
    const QList<int> offsets = source.OffsetsFor(wall);
    const auto shown = [&](int offset) {
        const qint64 instant = wall - qint64(offset) * 1000;
        return FormatDateTime(DFormat, Wall(instant, target.OffsetAt(instant)));
    };
    const QString day = DateToStr(typed);
    if (offsets.isEmpty()) {
        const auto [from, to] = Jump(source, wall);
        return {QString(), QStringLiteral("%1 does not exist %2 on %3; clocks jump from %4 to %5")
                               .arg(Clock(typed), source.Where, day, Clock(from), Clock(to))};
    }
    // The list has to begin with the earlier instant, since the note below calls this one the
    // first.
    TPreviewResult result{shown(offsets.first()), QString()};
    if (offsets.size() > 1) {
        const auto [from, to] = Jump(source, wall);
        result.Note = QStringLiteral("%1 occurs twice %2 on %3, as clocks go back from %4 to %5; "
                                     "this is the first, the second is %6")
                          .arg(Clock(typed), source.Where, day, Clock(from), Clock(to),
                               shown(offsets.last()));
    }
    return result;
}
