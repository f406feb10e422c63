/*
 * Reads the clock, or a pinned value in its place, and converts between UTC instants and local
 * date-times. One variant holds the pin, so pinning a date-time drops a pinned instant and the
 * other way round. ReadClock works out whichever half of the reading is not given. TLocalOffsets
 * answers from the system zone, or else from the offset of the reading it was made with.
 */
#include "Clock.h"

#include "LocalTime.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <variant>

namespace {

using TPinned = std::variant<std::monostate, TDateTime, qint64>;

TPinned& Pinned() {
    static TPinned pinned;
    return pinned;
}

constexpr qint64 MSecsPerDayL = MSecsPerDay;
constexpr double UnixEpochDay = 25569.0; // 1970-01-01 as a date-time

// The local wall time of an instant, the local zone read again each time (a few
// microseconds), so that a zone changed while the program runs is followed.
TDateTime LocalDateTime(qint64 utcMSecs) {
    // Rounded down before 1970 too: -1 ms gives second -1, which leaves 999 for msec rather than a
    // negative number.
    const std::time_t seconds =
        static_cast<std::time_t>(utcMSecs >= 0 ? utcMSecs / 1000 : -((-utcMSecs + 999) / 1000));
    const auto msec = static_cast<int>(utcMSecs - static_cast<qint64>(seconds) * 1000);
    const std::tm local = LocalTm(seconds);
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min,
                                      std::min(local.tm_sec, 59), // no leap second
                                      msec));
}

// The instant of a local wall time, by the local zone's rules now.
qint64 LocalInstant(TDateTime local) {
    const TDateParts parts = DecodeDateTime(local);
    ReadLocalZoneAgain();
    // A wall time that a clock change skips or repeats has no single instant; the choice is left
    // to Qt.
    const QDateTime wall(QDate(parts.Year, parts.Month, parts.Day),
                         QTime(parts.Hour, parts.Minute, parts.Second, parts.MSec), Qt::LocalTime);
    return wall.toMSecsSinceEpoch();
}

} // namespace

void PinNow(std::optional<TDateTime> value) {
    Pinned() = value ? TPinned(*value) : TPinned();
}

void PinInstant(std::optional<qint64> utcMSecs) {
    Pinned() = utcMSecs ? TPinned(*utcMSecs) : TPinned();
}

TDateTime UtcDateTime(qint64 utcMSecs) {
    // Whole days rounded down, so that the rest is a time of day from midnight on: -1 ms is day -1
    // and 86399999 ms, the last millisecond of 1969-12-31.
    const qint64 days =
        utcMSecs >= 0 ? utcMSecs / MSecsPerDayL : -((-utcMSecs + MSecsPerDayL - 1) / MSecsPerDayL);
    const qint64 msecs = utcMSecs - days * MSecsPerDayL;
    return ComposeDateTime(UnixEpochDay + static_cast<double>(days),
                           static_cast<double>(msecs) / static_cast<double>(MSecsPerDayL));
}

int LocalOffsetSeconds(const TClockReading& reading) {
    // Wall time less UTC, in days: two hours east is 2/24 of a day, or 7200 seconds. Rounding
    // matters, as the fraction is seldom exact and cutting it off could lose a second.
    const double days =
        DateTimeToDays(reading.Local) - DateTimeToDays(UtcDateTime(reading.UtcMSecs));
    return static_cast<int>(std::lround(days * 86400.0));
}

TClockReading ClockAt(qint64 utcMSecs) {
    return {LocalDateTime(utcMSecs), utcMSecs};
}

TClockReading ReadClock() {
    const TPinned& pinned = Pinned();
    if (const auto* local = std::get_if<TDateTime>(&pinned))
        return {*local, LocalInstant(*local)};
    qint64 utc = 0;
    if (const auto* instant = std::get_if<qint64>(&pinned)) {
        utc = *instant;
    } else {
        using namespace std::chrono;
        utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    return {LocalDateTime(utc), utc};
}

TDateTime Now() {
    if (const auto* local = std::get_if<TDateTime>(&Pinned()))
        return *local; // the common case in tests, without the zone lookup
    return ReadClock().Local;
}

TLocalOffsets::TLocalOffsets(const TClockReading& clock)
    : zone_(TZoneOffsets::SystemZone()), now_(LocalOffsetSeconds(clock)) {}

int TLocalOffsets::OffsetAt(qint64 utcMSecs) const {
    return zone_.IsValid() ? zone_.OffsetAt(utcMSecs) : now_;
}

std::optional<qint64> TLocalOffsets::NextChange(qint64 utcMSecs) const {
    return zone_.NextChange(utcMSecs);
}

QList<int> TLocalOffsets::OffsetsForWallTime(qint64 wallMSecs) const {
    // The steady offset gives a wall time exactly one answer, with no skipped or repeated hours.
    return zone_.IsValid() ? zone_.OffsetsForWallTime(wallMSecs) : QList<int>{now_};
}
