#include "ZoneOffsets.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace {

// A name as the database spells one: words of letters, digits, '_', '+' and '-' joined by
// single '/'s. No dot, so no "..", and nothing that starts at the root.
bool IsZoneName(QByteArrayView name) {
    bool wordStart = true;
    for (const char c : name) {
        if (c == '/') {
            if (wordStart)
                return false;
            wordStart = true;
            continue;
        }
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
        if (!allowed)
            return false;
        wordStart = false;
    }
    return !wordStart;
}

// The line's field at the index, fields parted by spaces and tabs; empty past the last.
QByteArrayView Field(QByteArrayView line, int index) {
    qsizetype at = 0;
    for (int field = 0;; ++field) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        qsizetype end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (field == index || end == at)
            return line.sliced(at, end - at);
        at = end;
    }
}

// The zones and links of tzdata's compiled source ("Z name ...", "L target name") and of its
// "backward" file ("Link target name"): Qt lists only the zones of zone.tab, yet opens the
// old names too. Windows has neither file; there Qt's own list is the whole answer.
void AddDatabaseNames(QSet<QByteArray>& ids) {
    constexpr qint64 MaxListBytes = 4 << 20; // the compiled source is about 110 kB
    for (const char* folder :
         {"/usr/share/zoneinfo/", "/usr/lib/zoneinfo/", "/usr/share/lib/zoneinfo/"}) {
        for (const char* list : {"tzdata.zi", "backward"}) {
            const QString path = QLatin1String(folder) + QLatin1String(list);
            const QFileInfo info(path);
            QFile file(path);
            if (!info.isFile() || info.size() > MaxListBytes || !file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.read(MaxListBytes);
            for (qsizetype start = 0, end = 0; start < text.size(); start = end + 1) {
                end = text.indexOf('\n', start);
                if (end < 0)
                    end = text.size();
                // Most lines are rules: only a zone's or a link's fields are looked at.
                if (text[start] != 'Z' && text[start] != 'L')
                    continue;
                const QByteArrayView line(text.constData() + start, end - start);
                const QByteArrayView kind = Field(line, 0);
                QByteArrayView name;
                if (kind == "Z" || kind == "Zone")
                    name = Field(line, 1);
                else if (kind == "L" || kind == "Link")
                    name = Field(line, 2);
                if (IsZoneName(name))
                    ids.insert(name.toByteArray());
            }
        }
    }
}

// The database's own lists come first: they hold every id, and read faster than Qt's
// (bench: orbilo2 --list and the start-up). Qt's answers where there are none (Windows).
bool InDatabaseLists(const QByteArray& id) {
    static const QSet<QByteArray> ids = [] {
        QSet<QByteArray> listed;
        AddDatabaseNames(listed);
        return listed;
    }();
    return ids.contains(id);
}

// Zones Qt's Windows zones know only by another id, where a person's zone is opened by that
// id rather than lost: the ones the database has renamed, by their old spelling (the Unicode
// consortium's list keeps it), and the ones added since, by the zone that keeps the same
// clock and that Windows itself files them under.
QByteArray StandInZoneName(const QByteArray& id) {
    static const std::pair<QByteArrayView, const char*> renamed[] = {
        {"Africa/Asmara", "Africa/Asmera"},
        {"America/Atikokan", "America/Coral_Harbour"},
        {"America/Indiana/Knox", "America/Knox_IN"},
        {"Asia/Kolkata", "Asia/Calcutta"},
        {"Asia/Kathmandu", "Asia/Katmandu"},
        {"Asia/Yangon", "Asia/Rangoon"},
        {"Asia/Ho_Chi_Minh", "Asia/Saigon"},
        {"Europe/Kyiv", "Europe/Kiev"},
        {"America/Nuuk", "America/Godthab"},
        {"America/Argentina/Buenos_Aires", "America/Buenos_Aires"},
        {"America/Argentina/Catamarca", "America/Catamarca"},
        {"America/Argentina/Cordoba", "America/Cordoba"},
        {"America/Argentina/Jujuy", "America/Jujuy"},
        {"America/Argentina/Mendoza", "America/Mendoza"},
        {"America/Kentucky/Louisville", "America/Louisville"},
        {"America/Indiana/Indianapolis", "America/Indianapolis"},
        {"Atlantic/Faroe", "Atlantic/Faeroe"},
        {"Pacific/Pohnpei", "Pacific/Ponape"},
        {"Pacific/Chuuk", "Pacific/Truk"},
        {"Pacific/Kanton", "Pacific/Enderbury"},
        // US Mountain time since late 2022.
        {"America/Ciudad_Juarez", "America/Denver"},
        // UTC-3 all year since 2025, as Magallanes.
        {"America/Coyhaique", "America/Punta_Arenas"},
    };
    for (const auto& [now, before] : renamed)
        if (now == id)
            return before;
    return {};
}

// The zone by its name, or by its stand-in where only that is known.
QTimeZone OpenZone(const QByteArray& id) {
    QTimeZone zone(id);
    if (!zone.isValid())
        if (const QByteArray standIn = StandInZoneName(id); !standIn.isEmpty())
            zone = QTimeZone(standIn);
    return zone;
}

QDateTime Instant(qint64 utcMSecs) {
    return QDateTime::fromMSecsSinceEpoch(utcMSecs, QTimeZone::utc());
}

constexpr qint64 Forever = std::numeric_limits<qint64>::max();
constexpr qint64 MSecsPerHour = 3'600'000;

} // namespace

bool IsKnownZoneId(const QString& id) {
    if (id.isEmpty())
        return false;
    const QByteArray name = id.toUtf8();
    if (InDatabaseLists(name) || QTimeZone::isTimeZoneIdAvailable(name))
        return true;
    const QByteArray standIn = StandInZoneName(name);
    return !standIn.isEmpty() && QTimeZone::isTimeZoneIdAvailable(standIn);
}

TZoneOffsets::TZoneOffsets(const QString& id) : id_(id) {
    if (IsKnownZoneId(id))
        zone_ = OpenZone(id.toUtf8());
}

TZoneOffsets TZoneOffsets::SystemZone() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return TZoneOffsets(QString::fromUtf8(id), QTimeZone(id));
}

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
