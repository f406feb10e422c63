// People who follow a time zone: their wall time at an instant, their difference from our
// clock, what the program says about it, and Time Preview through the instant. The clock is
// pinned to UTC instants and our own zone is set through TZ.

#include "Clock.h"
#include "FormatDateTime.h"
#include "FormatSettings.h"
#include "Unit6.h"
#include "WithinTime.h"
#include "ZonePreview.h"
#include "ZoneTestHelpers.h"
#include "ZoneTexts.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <limits>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The text must end in Z: Qt::ISODate reads a time without an offset as local time, so the instant
// would shift with whatever TZ a test has set. A text that does not parse stops the whole run
// through qFatal, since comparisons made with a bogus instant would only mislead.
qint64 Utc(const QString& iso) {
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODate);
    if (!at.isValid())
        qFatal("bad instant %s", qPrintable(iso));
    return at.toMSecsSinceEpoch();
}

// The pattern leaves out the seconds, so two values compare equal when they agree to the minute.
// In this notation nn is the minute and mm the month.
QString Shown(TDateTime value) {
    return FormatDateTime(u"yyyy-mm-dd hh:nn"_s, value);
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table whose rows
// its namesake is run with. init() and cleanup() wrap each row, so a row starts in UTC with
// English texts whatever the row before it did. Tests hand over an instant in one of two ways:
// ClockAt() builds a reading that is passed along, while PinInstant() fixes the clock that Now()
// and ReadClock() look at.
class TestZones : public QObject {
    Q_OBJECT

    std::optional<TLocalZoneGuard> ourZone_;

private Q_SLOTS:
    // The reset comes first so that it cannot undo the settings made after it. Expected texts such
    // as "Sun 29 Mar" depend on the English day and month names.
    void init() {
        ResetSharedState();
        FormatSettings = EnglishFormatSettings();
        ourZone_.emplace("UTC");
    }
    // QtTest calls this after a failed or skipped row too, so neither a pinned clock nor the zone
    // guard outlives the row that needed it.
    void cleanup() {
        PinNow(std::nullopt);
        ourZone_.reset();
    }

    void wallTimeAtAnInstant_data();
    void wallTimeAtAnInstant();
    void differenceFromOurClock_data();
    void differenceFromOurClock();
    void ourZoneChangingWhileRunning();
    void zoneThatDoesNotApply_data();
    void zoneThatDoesNotApply();
    void onlyListedZoneIdsReachTheDatabase_data();
    void onlyListedZoneIdsReachTheDatabase();
    void zoneFilesOutsideTheDatabaseAreNeverOpened_data();
    void zoneFilesOutsideTheDatabaseAreNeverOpened();
    void summary_data();
    void summary();
    void fixedDifferenceToolTip_data();
    void fixedDifferenceToolTip();
    void fixedDifferenceForOlderVersions_data();
    void fixedDifferenceForOlderVersions();
    void preview_data();
    void preview();
};

void TestZones::wallTimeAtAnInstant_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("wall");
    // Each change is looked at from a minute before and at its instant.
    QTest::newRow("Oslo, winter's last minute")
        << u"Europe/Oslo"_s << u"2026-03-29T00:59:00Z"_s << u"2026-03-29 01:59"_s;
    // Oslo goes from UTC+1 to UTC+2 at 01:00 UTC. A minute earlier 00:59 + 1 h gives 01:59; at the
    // change 01:00 + 2 h gives 03:00, so no wall time from 02:00 to 02:59 appears.
    QTest::newRow("Oslo, summer time")
        << u"Europe/Oslo"_s << u"2026-03-29T01:00:00Z"_s << u"2026-03-29 03:00"_s;
    QTest::newRow("Oslo, summer's last minute")
        << u"Europe/Oslo"_s << u"2026-10-25T00:59:00Z"_s << u"2026-10-25 02:59"_s;
    QTest::newRow("Oslo, back to winter")
        << u"Europe/Oslo"_s << u"2026-10-25T01:00:00Z"_s << u"2026-10-25 02:00"_s;
    QTest::newRow("New York, before spring")
        << u"America/New_York"_s << u"2026-03-08T06:59:00Z"_s << u"2026-03-08 01:59"_s;
    QTest::newRow("New York, spring")
        << u"America/New_York"_s << u"2026-03-08T07:00:00Z"_s << u"2026-03-08 03:00"_s;
    QTest::newRow("New York, before autumn")
        << u"America/New_York"_s << u"2026-11-01T05:59:00Z"_s << u"2026-11-01 01:59"_s;
    // The wall time runs backwards here: 05:59 UTC less 4 h is 01:59, and one minute later 06:00
    // UTC less 5 h is 01:00.
    QTest::newRow("New York, autumn")
        << u"America/New_York"_s << u"2026-11-01T06:00:00Z"_s << u"2026-11-01 01:00"_s;
    QTest::newRow("Kolkata") << u"Asia/Kolkata"_s << u"2026-07-01T12:00:00Z"_s
                             << u"2026-07-01 17:30"_s;
    QTest::newRow("Kolkata, by its old name")
        << u"Asia/Calcutta"_s << u"2026-07-01T12:00:00Z"_s << u"2026-07-01 17:30"_s;
    // An offset of 5 h 45 min, which code that counts in whole or half hours would get wrong.
    QTest::newRow("Kathmandu") << u"Asia/Kathmandu"_s << u"2026-07-01T12:00:00Z"_s
                               << u"2026-07-01 17:45"_s;
    QTest::newRow("Ciudad Juarez, summer")
        << u"America/Ciudad_Juarez"_s << u"2026-07-01T12:00:00Z"_s << u"2026-07-01 06:00"_s;
    QTest::newRow("Ciudad Juarez, winter")
        << u"America/Ciudad_Juarez"_s << u"2026-01-15T12:00:00Z"_s << u"2026-01-15 05:00"_s;
    QTest::newRow("Coyhaique, winter")
        << u"America/Coyhaique"_s << u"2026-07-01T12:00:00Z"_s << u"2026-07-01 09:00"_s;
    // Summer time moves this zone by 30 minutes only: UTC+11 in January, UTC+10:30 in July.
    QTest::newRow("Lord Howe, summer half hour")
        << u"Australia/Lord_Howe"_s << u"2026-01-15T00:00:00Z"_s << u"2026-01-15 11:00"_s;
    QTest::newRow("Lord Howe, winter")
        << u"Australia/Lord_Howe"_s << u"2026-07-15T00:00:00Z"_s << u"2026-07-15 10:30"_s;
    // At UTC+13, noon plus 13 h is 25:00, so both the day and the month have to carry: 30 June
    // becomes 1 July.
    QTest::newRow("Apia, across the date line")
        << u"Pacific/Apia"_s << u"2026-06-30T12:00:00Z"_s << u"2026-07-01 01:00"_s;
    // These years lie past January 2038, where a signed 32-bit count of seconds since 1970 ends,
    // and the summer time rule must still be applied.
    QTest::newRow("Oslo in 2045") << u"Europe/Oslo"_s << u"2045-07-01T12:00:00Z"_s
                                  << u"2045-07-01 14:00"_s;
    QTest::newRow("New York in 2045")
        << u"America/New_York"_s << u"2045-01-01T12:00:00Z"_s << u"2045-01-01 07:00"_s;
}

void TestZones::wallTimeAtAnInstant() {
    QFETCH(QString, zone);
    QFETCH(QString, instant);
    QFETCH(QString, wall);
    const TPerson person = ZonedPerson(u"Anna"_s, zone);
    // Checked first because PersonTime() falls back to the stored fixed difference when no zone
    // applies; a failure here names the cause instead of showing a wrong time.
    QVERIFY(PersonZone(person));
    QCOMPARE(Shown(PersonTime(person, ClockAt(Utc(instant)))), wall);
    // Asked again at once, from the cached offset, and in our own zone far from UTC.
    QCOMPARE(Shown(PersonTime(person, ClockAt(Utc(instant)))), wall);
    // A skip leaves the test function, so the checks that do not need a named zone of our own come
    // before this line.
    SKIP_ZONE_NAME_ON_WINDOWS("Pacific/Honolulu");
    // Our clock now stands at UTC-10, yet the expected text is unchanged: the person's wall time
    // depends on the instant and their zone, not on ours.
    SetLocalZone("Pacific/Honolulu");
    QCOMPARE(Shown(PersonTime(person, ClockAt(Utc(instant)))), wall);
}

// The value is their offset less ours. In winter -5 less +1 is -6; from 8 March New York is at -4,
// giving -5; on 29 March Oslo moves to +2 and it is -6 again. In autumn Oslo goes back first,
// which gives one more week of -5.
void TestZones::differenceFromOurClock_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<int>("hours"); // New York seen from Oslo
    QTest::newRow("both on winter time") << u"2026-03-07T12:00:00Z"_s << -6;
    QTest::newRow("New York has changed") << u"2026-03-08T07:00:00Z"_s << -5;
    QTest::newRow("three weeks later") << u"2026-03-28T12:00:00Z"_s << -5;
    QTest::newRow("Oslo has changed too") << u"2026-03-29T01:00:00Z"_s << -6;
    QTest::newRow("Oslo back first") << u"2026-10-25T01:00:00Z"_s << -5;
    QTest::newRow("New York back too") << u"2026-11-01T06:00:00Z"_s << -6;
}

void TestZones::differenceFromOurClock() {
    QFETCH(QString, instant);
    QFETCH(int, hours);
    SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
    SetLocalZone("Europe/Oslo");
    const TPerson person = ZonedPerson(u"Bob"_s, u"America/New_York"_s);
    QCOMPARE(PersonDifferenceSeconds(person, ClockAt(Utc(instant))), hours * 3600);
}

// One pinned instant is read under two zones of ours. Someone with a fixed difference moves along
// with our clock, from 14:00 to 22:00, while someone with a zone stays at 07:00, which is noon UTC
// less 5 h.
void TestZones::ourZoneChangingWhileRunning() {
    PinInstant(Utc(u"2026-01-10T12:00:00Z"_s));
    SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
    SetLocalZone("Europe/Oslo");
    const TPerson fixed(u"Fay"_s, 1, 0, u"Somewhere"_s, true);
    const TPerson zoned = ZonedPerson(u"Zed"_s, u"America/New_York"_s);
    QCOMPARE(Shown(Now()), u"2026-01-10 13:00"_s);
    QCOMPARE(Shown(PersonTime(fixed, ReadClock())), u"2026-01-10 14:00"_s);
    QCOMPARE(Shown(PersonTime(zoned, ReadClock())), u"2026-01-10 07:00"_s);

    // The environment is written directly instead of through SetLocalZone(), so the next checks
    // hold only if Now() and ReadClock() notice the new TZ by themselves.
    qputenv("TZ", "Asia/Tokyo"); // as a desktop's settings would, without telling the program
    QCOMPARE(Shown(Now()), u"2026-01-10 21:00"_s);
    QCOMPARE(Shown(PersonTime(fixed, ReadClock())), u"2026-01-10 22:00"_s);
    QCOMPARE(Shown(PersonTime(zoned, ReadClock())), u"2026-01-10 07:00"_s);
}

// There are two ways for a zone not to apply. A choice made for another name is ignored without a
// message, which the empty text stands for; an id the system does not list, chosen for Anna
// herself, is reported.
void TestZones::zoneThatDoesNotApply_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("zoneFor");
    QTest::addColumn<QString>("message");
    QTest::newRow("chosen for somebody else") << u"Asia/Tokyo"_s << u"Ben"_s << QString();
    const auto unknown = [](const QString& zone) {
        return u"This system does not know the time zone \"%1\" chosen for Anna; Anna's time "
               "follows the stored fixed difference."_s.arg(zone);
    };
    QTest::newRow("unknown here") << u"Mars/Olympus_Mons"_s << u"Anna"_s
                                  << unknown(u"Mars/Olympus_Mons"_s);
    // Qt reads these as rules or paths of their own; none is a zone the database lists.
    QTest::newRow("a city, not a zone id") << u"Tokyo"_s << u"Anna"_s << unknown(u"Tokyo"_s);
    QTest::newRow("a path out of the database")
        << u"../../../../etc/passwd"_s << u"Anna"_s << unknown(u"../../../../etc/passwd"_s);
    const QString withNul(u"Asia/Tokyo\0junk"_s.data(), 15);
    QTest::newRow("a zone id, a NUL and more")
        << withNul << u"Anna"_s << unknown(u"Asia/Tokyo\\u0000junk"_s);
}

// Either way the fixed difference holds, and the stored values are left as they are.
void TestZones::zoneThatDoesNotApply() {
    QFETCH(QString, zone);
    QFETCH(QString, zoneFor);
    QFETCH(QString, message);
    // The list is used from index 1. UnknownZonesMessage() takes no argument and looks at this
    // shared list, so a local person would not do here.
    PeopleCount = 1;
    People[1] = TPerson(u"Anna"_s, 2, 30, u"Oslo"_s, false);
    People[1].Zone = zone;
    People[1].ZoneFor = zoneFor;
    QVERIFY(!PersonZone(People[1]));
    const TClockReading clock = ClockAt(Utc(u"2026-06-01T12:00:00Z"_s));
    // Our zone is UTC, so noon less the stored 2 h 30 min gives 09:30.
    QCOMPARE(Shown(PersonTime(People[1], clock)), u"2026-06-01 09:30"_s);
    QCOMPARE(UnknownZonesMessage().value_or(QString()), message);
    // With no zone that applies there is nothing to derive a new difference from. Had the Tokyo
    // row been taken as valid, the 2 would have become 9.
    UpdateFixedDifference(People[1], clock);
    QCOMPARE(People[1].DiffH, 2);
    QCOMPARE(People[1].Zone, zone);
    QCOMPARE(PersonToolTip(People[1], clock), u"2 h 30 min behind you"_s);
}

// A stored id reaches Qt only when the database lists it, as a zone or as an old name.
void TestZones::onlyListedZoneIdsReachTheDatabase_data() {
    // Refused ids are expected to give offset 0, the same as UTC itself, so only the known column
    // tells the two apart.
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("offset"); // seconds east of UTC on 2026-01-10
    QTest::newRow("a zone") << u"Europe/Oslo"_s << true << 3600;
    QTest::newRow("an old name, linked") << u"Asia/Calcutta"_s << true << 19800;
    QTest::newRow("an old name in a folder of its own") << u"US/Eastern"_s << true << -18000;
    QTest::newRow("UTC") << u"UTC"_s << true << 0;
    QTest::newRow("a city") << u"Tokyo"_s << false << 0;
    // In POSIX notation this is a valid rule for nine hours east of UTC, so it must be turned down
    // for not being listed, not for being malformed.
    QTest::newRow("a rule, not an id") << u"JST-9"_s << false << 0;
    QTest::newRow("up and out") << u"../../../../etc/passwd"_s << false << 0;
    // As a path this leads to an existing zone. It is refused all the same, because the text of
    // the id itself has to be in the list.
    QTest::newRow("up and back in") << u"Asia/../Asia/Tokyo"_s << false << 0;
    QTest::newRow("a full path") << u"/usr/share/zoneinfo/Asia/Tokyo"_s << false << 0;
    QTest::newRow("a NUL and more") << QString(u"Asia/Tokyo\0junk"_s.data(), 15) << false << 0;
    QTest::newRow("an empty word") << u"Asia//Tokyo"_s << false << 0;
    QTest::newRow("a trailing slash") << u"Asia/Tokyo/"_s << false << 0;
    QTest::newRow("another letter case") << u"asia/tokyo"_s << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
}

void TestZones::onlyListedZoneIdsReachTheDatabase() {
    QFETCH(QString, id);
#ifdef Q_OS_WIN
    if (id.startsWith(u"US/"))
        QSKIP("Windows' zones list the old US/ names, yet open none of them");
#endif
    QTEST(IsKnownZoneId(id), "known");
    // The object is built even for ids that IsKnownZoneId() has just refused, so it has to reject
    // them on its own and answer 0 when asked for an offset.
    const TZoneOffsets zone(id);
    QTEST(zone.IsValid(), "known");
    QTEST(zone.OffsetAt(Utc(u"2026-01-10T12:00:00Z"_s)), "offset");
}

// Reached by "../", a copy of a real zone file is not followed, and a FIFO is not opened:
// opening one for reading waits for a writer, for good.
void TestZones::zoneFilesOutsideTheDatabaseAreNeverOpened_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("a copy of a zone file") << false;
    QTest::newRow("a FIFO") << true;
}

void TestZones::zoneFilesOutsideTheDatabaseAreNeverOpened() {
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tokyo"_s);
    if (fifo) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
        QSKIP("Linux only: a FIFO in the file system");
#endif
    } else {
        // The content is that of a real zone, so a refusal can come only from where the file lies.
        QVERIFY(QFile::copy(u"/usr/share/zoneinfo/Asia/Tokyo"_s, path));
    }
    // The path is absolute and so brings its own slash. From a folder such as /usr/share/zoneinfo
    // three steps up reach the root, and a fourth stays there, so the id leads to the file in the
    // temporary folder.
    const QString id = u"../../../.."_s + path;
    PeopleCount = 1;
    People[1] = ZonedPerson(u"Anna"_s, id);
    // Starting from true, the check below passes only if the lookup ran to its end and found no
    // zone.
    bool known = true;
#ifdef Q_OS_UNIX
    // Should the lookup open the FIFO after all, it would hang there; this is what ReturnsWithin()
    // is given to release it.
    const auto unblock = [&] { UnblockFifoReader(path); };
#else
    const std::function<void()> unblock;
#endif
    QVERIFY(ReturnsWithin(
        5000, [&] { known = PersonZone(People[1]) != nullptr; }, unblock));
    QVERIFY(!known);
    // The folder name differs from run to run, so the message is searched for the id instead of
    // being compared whole.
    QVERIFY(UnknownZonesMessage().value_or(QString()).contains(id));
}

// The first line gives their offset and the difference from us; a second follows when that
// difference is about to change. The moment is given in their wall time after the change: our
// change at 01:00 UTC on 29 March is 21:00 on Saturday the 28th in New York.
void TestZones::summary_data() {
    QTest::addColumn<QByteArray>("ourZone");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("summary");
    QTest::newRow("Oslo from UTC, change within two weeks")
        << QByteArray("UTC") << u"Europe/Oslo"_s << u"2026-03-20T12:00:00Z"_s
        << u"UTC+01:00, 1 h ahead of you\nchanges to 2 h ahead on Sun 29 Mar 03:00"_s;
    QTest::newRow("Oslo from UTC, change too far off")
        << QByteArray("UTC") << u"Europe/Oslo"_s << u"2026-03-01T12:00:00Z"_s
        << u"UTC+01:00, 1 h ahead of you"_s;
    QTest::newRow("New York from Oslo, their change")
        << QByteArray("Europe/Oslo") << u"America/New_York"_s << u"2026-03-05T12:00:00Z"_s
        << u"UTC-05:00, 6 h behind you\nchanges to 5 h behind on Sun 8 Mar 03:00"_s;
    QTest::newRow("New York from Oslo, our change")
        << QByteArray("Europe/Oslo") << u"America/New_York"_s << u"2026-03-20T12:00:00Z"_s
        << u"UTC-04:00, 5 h behind you\nchanges to 6 h behind on Sat 28 Mar 21:00"_s;
    // Both zones move at the same instant and the difference stays zero, so no change is announced
    // although their offset does change.
    QTest::newRow("Oslo from Berlin: both change at once")
        << QByteArray("Europe/Berlin") << u"Europe/Oslo"_s << u"2026-03-25T12:00:00Z"_s
        << u"UTC+01:00, the same time as you"_s;
    QTest::newRow("Kathmandu, no changes")
        << QByteArray("UTC") << u"Asia/Kathmandu"_s << u"2026-03-25T12:00:00Z"_s
        << u"UTC+05:45, 5 h 45 min ahead of you"_s;
    QTest::newRow("Lord Howe's half hour")
        << QByteArray("UTC") << u"Australia/Lord_Howe"_s << u"2026-03-30T12:00:00Z"_s
        << u"UTC+11:00, 11 h ahead of you\nchanges to 10 h 30 min ahead on Sun 5 Apr 01:30"_s;
}

void TestZones::summary() {
    QFETCH(QByteArray, ourZone);
    QFETCH(QString, zone);
    QFETCH(QString, instant);
    QFETCH(QString, summary);
    SKIP_ZONE_NAME_ON_WINDOWS(ourZone);
    SetLocalZone(ourZone);
    const TPerson person = ZonedPerson(u"Anna"_s, zone);
    QCOMPARE(ZoneSummary(person, ClockAt(Utc(instant))), summary);
    // For a person with a zone the tool tip is the very same text, second line included.
    QCOMPARE(PersonToolTip(person, ClockAt(Utc(instant))), summary);
}

// A person with a fixed difference is told as a length of time, not as a time of day.
void TestZones::fixedDifferenceToolTip_data() {
    QTest::addColumn<int>("diffH");
    QTest::addColumn<int>("diffM");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QString>("tip");
    QTest::newRow("hours and minutes") << 4 << 30 << true << u"4 h 30 min ahead of you"_s;
    QTest::newRow("whole hours") << 12 << 0 << true << u"12 h ahead of you"_s;
    QTest::newRow("minutes only") << 0 << 45 << false << u"45 min behind you"_s;
    QTest::newRow("none") << 0 << 0 << true << u"the same time as you"_s;
    QTest::newRow("none, behind") << 0 << 0 << false << u"the same time as you"_s;
    // The minutes are not limited to 59: 90 min are 1 h 30 min, and with the 30 h that makes 31 h
    // 30 min.
    QTest::newRow("beyond a day, as stored") << 30 << 90 << false << u"31 h 30 min behind you"_s;
    QTest::newRow("the largest hours stored")
        << std::numeric_limits<int>::max() << 0 << true << u"2147483647 h ahead of you"_s;
    // A negative count of hours turns the direction round, from ahead to behind. Its size,
    // 2147483648, does not fit an int, so negating it as an int would overflow.
    QTest::newRow("the smallest hours stored")
        << std::numeric_limits<int>::min() << 0 << true << u"2147483648 h behind you"_s;
}

void TestZones::fixedDifferenceToolTip() {
    QFETCH(int, diffH);
    QFETCH(int, diffM);
    QFETCH(bool, ahead);
    const TPerson person(u"Anna"_s, diffH, diffM, u"Oslo"_s, ahead);
    QTEST(PersonToolTip(person, ClockAt(Utc(u"2026-06-01T12:00:00Z"_s))), "tip");
}

// On 10 March New York is already at UTC-4 while Oslo is still at UTC+1, hence 5 h; by April Oslo
// is at UTC+2, hence 6 h.
void TestZones::fixedDifferenceForOlderVersions_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<int>("diffH");
    QTest::addColumn<int>("diffM");
    QTest::addColumn<bool>("ahead");
    QTest::newRow("New York from Oslo in March") << u"2026-03-10T12:00:00Z"_s << 5 << 0 << false;
    QTest::newRow("New York from Oslo in April") << u"2026-04-10T12:00:00Z"_s << 6 << 0 << false;
}

void TestZones::fixedDifferenceForOlderVersions() {
    QFETCH(QString, instant);
    SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
    SetLocalZone("Europe/Oslo");
    TPerson person = ZonedPerson(u"Bob"_s, u"America/New_York"_s);
    // Set to the wrong direction first, so that the expected false can only come from the update.
    person.Ahead = true;
    UpdateFixedDifference(person, ClockAt(Utc(instant)));
    QTEST(person.DiffH, "diffH");
    QTEST(person.DiffM, "diffM");
    QTEST(person.Ahead, "ahead");
}

// The offset has to be that of the typed date, not of the day of the preview: 10:00 becomes 12:00
// in July but 11:00 in January. With fromYours false the typed time is Anna's and the result is
// ours.
void TestZones::preview_data() {
    QTest::addColumn<bool>("fromYours");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("note");
    // Previewed in January, from UTC, for Anna in Oslo.
    QTest::newRow("a July date") << true << u"15/7/2026 10:00"_s << u"15/7/2026 12:00"_s
                                 << QString();
    QTest::newRow("a January date")
        << true << u"15/1/2026 10:00"_s << u"15/1/2026 11:00"_s << QString();
    QTest::newRow("back from Oslo")
        << false << u"15/7/2026 12:00"_s << u"15/7/2026 10:00"_s << QString();
    // A wall time that does not exist has no counterpart, so the result is empty and the note
    // alone explains why.
    QTest::newRow("skipped in Oslo")
        << false << u"31/3/2024 02:30"_s << QString()
        << u"02:30 does not exist in Oslo on 31/03/2024; clocks jump from 02:00 to 03:00"_s;
    // The first 02:30 is still at UTC+2 and gives 00:30; the second, an hour later at UTC+1, gives
    // 01:30. The result holds the first and the note names both.
    QTest::newRow("repeated in Oslo")
        << false << u"27/10/2024 02:30"_s << u"27/10/2024 00:30"_s
        << u"02:30 occurs twice in Oslo on 27/10/2024, as clocks go back from 03:00 to 02:00; "
           "this is the first, the second is 27/10/2024 01:30"_s;
}

void TestZones::preview() {
    QFETCH(bool, fromYours);
    QFETCH(QString, typed);
    PinInstant(Utc(u"2026-01-10T12:00:00Z"_s));
    // The typed text and the expected result are both in this format, so it must be set before the
    // preview is made.
    DFormat = u"d/m/yyyy hh:nn"_s;
    const TPreviewResult preview =
        ZonedPreview(typed, ZonedPerson(u"Anna"_s, u"Europe/Oslo"_s, u"Oslo"_s), fromYours);
    QTEST(preview.Text, "result");
    QTEST(preview.Note, "note");
}

// The main made here needs no display. Because the class with Q_OBJECT is defined in a .cpp, its
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestZones)
#include "tst_zones.moc"
