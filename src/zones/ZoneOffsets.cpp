#include "ZoneOffsets.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

QDateTime Instant(qint64 utcMSecs) {
    return QDateTime::fromMSecsSinceEpoch(utcMSecs, QTimeZone::utc());
}

constexpr qint64 Forever = std::numeric_limits<qint64>::max();
constexpr qint64 MSecsPerHour = 3'600'000;

} // namespace

TZoneOffsets::TZoneOffsets(const QString& id) : id_(id), zone_(id.toUtf8()) {}

int TZoneOffsets::OffsetAt(qint64 utcMSecs) const {
    if (!zone_.isValid())
        return 0;
    if (utcMSecs >= validFrom_ && utcMSecs < validUntil_)
        return offset_;
    const QDateTime at = Instant(utcMSecs);
    offset_ = zone_.offsetFromUtc(at);
    const QTimeZone::OffsetData previous = zone_.previousTransition(at.addMSecs(1));
    validFrom_ = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch()
                                          : std::numeric_limits<qint64>::min();
    const QTimeZone::OffsetData next = zone_.nextTransition(at);
    validUntil_ = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : Forever;
    if (validFrom_ > utcMSecs || validUntil_ <= utcMSecs) // a database that answers oddly
        validFrom_ = validUntil_ = utcMSecs;
    return offset_;
}

std::optional<qint64> TZoneOffsets::NextChange(qint64 utcMSecs) const {
    if (!zone_.isValid())
        return std::nullopt;
    const int now = OffsetAt(utcMSecs);
    QDateTime after = Instant(utcMSecs);
    // A few steps are enough: a no-op transition is followed by a real one or by none.
    for (int step = 0; step < 8; ++step) {
        const QTimeZone::OffsetData next = zone_.nextTransition(after);
        if (!next.atUtc.isValid())
            return std::nullopt;
        if (next.offsetFromUtc != now)
            return next.atUtc.toMSecsSinceEpoch();
        after = next.atUtc;
    }
    return std::nullopt;
}

QList<int> TZoneOffsets::OffsetsForWallTime(qint64 wallMSecs) const {
    QList<int> offsets;
    if (!zone_.isValid())
        return offsets;
    // Every offset the zone uses within a day of the wall time is a candidate; each one
    // whose instant reads back as that wall time is an answer.
    for (qint64 probe : {wallMSecs - 26 * MSecsPerHour, wallMSecs, wallMSecs + 26 * MSecsPerHour}) {
        const int offset = OffsetAt(probe);
        const qint64 instant = wallMSecs - static_cast<qint64>(offset) * 1000;
        if (!offsets.contains(offset) && OffsetAt(instant) == offset)
            offsets << offset;
    }
    std::sort(offsets.begin(), offsets.end(), std::greater<int>()); // larger offset = earlier
    return offsets;
}

QString UtcOffsetText(int offsetSeconds) {
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
