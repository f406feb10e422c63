#pragma once

#include "DateTime.h"
#include "ZoneOffsets.h"

#include <QList>
#include <QtGlobal>
#include <optional>

// One reading of the clock: our local date-time and the same instant in milliseconds since
// 1970-01-01 UTC. A refresh reads the clock once, so that all its lines show one instant.
struct TClockReading {
    TDateTime Local = 0;
    qint64 UtcMSecs = 0;
};

// The present local date-time.
TDateTime Now();
// The present local date-time and instant.
TClockReading ReadClock();

// The clock as it will read (or read) at another instant, by the local zone's rules.
TClockReading ClockAt(qint64 utcMSecs);

// The instant as a date-time on the UTC wall clock.
TDateTime UtcDateTime(qint64 utcMSecs);
// Our local offset from UTC at the reading's instant, in seconds east.
int LocalOffsetSeconds(const TClockReading& reading);

// Our own zone's offsets: the system zone's when Qt knows it, otherwise the present offset
// held steady (a zone given as a rule in TZ, say).
class TLocalOffsets {
public:
    explicit TLocalOffsets(const TClockReading& clock);
    int OffsetAt(qint64 utcMSecs) const;
    std::optional<qint64> NextChange(qint64 utcMSecs) const;
    QList<int> OffsetsForWallTime(qint64 wallMSecs) const;

private:
    TZoneOffsets zone_;
    int now_;
};

// Tests pin the clock; std::nullopt lets it run again. PinNow fixes our local date-time
// (its instant follows from the local zone); PinInstant fixes the instant, and our local
// date-time then follows the local zone, as the running clock does.
void PinNow(std::optional<TDateTime> value);
void PinInstant(std::optional<qint64> utcMSecs);
