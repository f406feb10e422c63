#pragma once

#include <QString>
#include <QTimeZone>
#include <optional>

// A time zone's offset from UTC, asked of the time-zone database once for each stretch
// between two of its transitions: a refresh every second then costs a comparison.
class TZoneOffsets {
public:
    TZoneOffsets() = default;
    // An id that IsKnownZoneId refuses gives an unknown zone, and Qt never sees it.
    explicit TZoneOffsets(const QString& id);
    // The system's own zone, as Qt reads it from the environment.
    static TZoneOffsets SystemZone();

    const QString& Id() const { return id_; }
    // Whether this system's time-zone database knows the id (old names included).
    bool IsValid() const { return zone_.isValid(); }
    // Seconds east of UTC at the instant; 0 for an unknown zone.
    int OffsetAt(qint64 utcMSecs) const;
    // The first instant after utcMSecs at which the offset changes, if any. Transitions that
    // change nothing (some zones list one in 2038) are passed over.
    std::optional<qint64> NextChange(qint64 utcMSecs) const;
    // The zone's offsets for a wall time on its clock: one when it occurs once, two (earlier
    // first) when the clocks go back over it, none when they skip it.
    QList<int> OffsetsForWallTime(qint64 wallMSecs) const;

private:
    TZoneOffsets(const QString& id, const QTimeZone& zone) : id_(id), zone_(zone) {}

    QString id_;
    QTimeZone zone_;
    // The offset holds from validFrom_ up to, not including, validUntil_.
    mutable qint64 validFrom_ = 1;
    mutable qint64 validUntil_ = 0;
    mutable int offset_ = 0;
};

// Whether the time-zone database lists the id, as a zone or as an old name linked to one.
// Checked against the lists alone: Qt builds a file path from the id it is given, so a stored
// "../../etc/passwd" or a FIFO reached that way must never get there.
bool IsKnownZoneId(const QString& id);

// The offset as "UTC+05:30", "UTC-03:00", "UTC+00:00".
QString UtcOffsetText(int offsetSeconds);
