#pragma once

#include "Unit6.h"

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>

// Sets the process's own time zone, as the desktop would before the program starts; tzset
// makes the C library read it again at once.
inline void SetLocalZone(const QByteArray& zone) {
    qputenv("TZ", zone);
    tzset();
}

// Windows' C library reads TZ only as a rule such as "EST5EDT" (with US daylight-saving dates),
// never as a zone's name or a rule with a quoted name ("<+0545>-5:45"): a test that sets our own
// zone so runs on Linux only.
#ifdef Q_OS_WIN
#define SKIP_ZONE_NAME_ON_WINDOWS(zone)                                                            \
    do {                                                                                           \
        if (QByteArray(zone).contains('/') || QByteArray(zone).startsWith('<'))                    \
            QSKIP("Linux only: our own zone set through TZ as a name or a <+hh> rule");            \
    } while (false)
#else
#define SKIP_ZONE_NAME_ON_WINDOWS(zone)
#endif

// Puts the process's time zone back as it found it, so that no test leaves another's zone
// behind. Given a zone, it also sets that one.
class TLocalZoneGuard {
public:
    TLocalZoneGuard() : saved_(qgetenv("TZ")) {}
    explicit TLocalZoneGuard(const QByteArray& zone) : TLocalZoneGuard() { SetLocalZone(zone); }
    ~TLocalZoneGuard() {
        if (saved_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved_);
        tzset();
    }
    TLocalZoneGuard(const TLocalZoneGuard&) = delete;
    TLocalZoneGuard& operator=(const TLocalZoneGuard&) = delete;

private:
    QByteArray saved_;
};

// A person who follows zone (chosen for their present name, so it applies), with no fixed
// difference, at location, and with working hours of their own when given.
inline TPerson ZonedPerson(const QString& name, const QString& zone, const QString& location = {},
                           const std::optional<TWorkHours>& hours = std::nullopt) {
    TPerson person(name, 0, 0, location, true);
    person.Zone = zone;
    person.ZoneFor = name;
    SetOwnWorkHours(person, hours);
    return person;
}
