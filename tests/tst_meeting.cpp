// Working hours: the rules at their edges, who is reachable at a pinned instant, the
// ranking of meeting starts for small groups across zones, and the stored values.

#include "Clock.h"
#include "FormatSettings.h"
#include "MeetingTexts.h"
#include "Registry.h"
#include "StoreFixture.h"
#include "StoreIO.h"
#include "Unit6.h"
#include "WorkHours.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QTest>
#include <cmath>
#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A wall minute from a date and a time of day.
qint64 Wall(int y, int mo, int d, int h, int mi) {
    return WallMinutes(EncodeDate(y, mo, d)) + h * 60 + mi;
}

qint64 Instant(const QString& iso) {
    return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch();
}

// Working hours as the table rows write them: from and to in minutes after midnight, days as bits.
TWorkHours Hours(int from, int to, int days) {
    return TWorkHours{from, to, days};
}

} // namespace

Q_DECLARE_METATYPE(TWorkHours)
Q_DECLARE_METATYPE(QList<TPerson>)

class TestMeeting : public QObject {
    Q_OBJECT

    std::optional<TLocalZoneGuard> ourZone_;

private Q_SLOTS:
    void init() {
        ResetSharedState();
        FormatSettings = EnglishFormatSettings();
        ourZone_.emplace("UTC0");
    }
    void cleanup() { ourZone_.reset(); }
    void cleanupTestCase() { PinInstant(std::nullopt); }

    void shiftEdges_data();
    void shiftEdges();
    void throughout_data();
    void throughout();
    void reachable_data();
    void reachable();
    void ranking_data();
    void ranking();
    void slotTexts();
    void slotTextsCarryTheTime_data();
    void slotTextsCarryTheTime();
    void cellTexts_data();
    void cellTexts();
    void timeThatCannotBeShownIsLeftOut();
    void userDayWithClockChange();
    void userDaySkippedOrShort_data();
    void userDaySkippedOrShort();
    void storeRoundTrip();
    void storeValuesOfAnotherPerson();
    void planningHoursStoredOnlyWhenChanged();
    void damagedValuesFallBack_data();
    void damagedValuesFallBack();
};

void TestMeeting::shiftEdges_data() {
    QTest::addColumn<TWorkHours>("hours");
    QTest::addColumn<qint64>("wall");
    QTest::addColumn<bool>("inside");
    const TWorkHours office = StandardWorkHours;
    const TWorkHours night = Hours(22 * 60, 6 * 60, MondayToFriday);
    // 2026-06-15 is a Monday; 2026-06-19 a Friday.
    QTest::newRow("minute before") << office << Wall(2026, 6, 15, 8, 59) << false;
    QTest::newRow("first minute") << office << Wall(2026, 6, 15, 9, 0) << true;
    QTest::newRow("last minute") << office << Wall(2026, 6, 15, 16, 59) << true;
    QTest::newRow("end") << office << Wall(2026, 6, 15, 17, 0) << false;
    QTest::newRow("saturday") << office << Wall(2026, 6, 20, 10, 0) << false;
    QTest::newRow("sunday") << office << Wall(2026, 6, 21, 10, 0) << false;
    QTest::newRow("friday") << office << Wall(2026, 6, 19, 10, 0) << true;
    QTest::newRow("night starts") << night << Wall(2026, 6, 15, 22, 0) << true;
    QTest::newRow("night after midnight") << night << Wall(2026, 6, 16, 5, 59) << true;
    QTest::newRow("night ends") << night << Wall(2026, 6, 16, 6, 0) << false;
    // Friday's shift runs into Saturday; Sunday's does not exist, so Monday 02:00 is free.
    QTest::newRow("friday night into saturday") << night << Wall(2026, 6, 20, 3, 0) << true;
    QTest::newRow("no sunday night shift") << night << Wall(2026, 6, 15, 2, 0) << false;
    QTest::newRow("sunday only") << Hours(9 * 60, 17 * 60, Sunday) << Wall(2026, 6, 21, 9, 0)
                                 << true;
    QTest::newRow("from equals to: all day")
        << Hours(0, 0, Monday) << Wall(2026, 6, 15, 23, 59) << true;
    QTest::newRow("all day ends with the day")
        << Hours(0, 0, Monday) << Wall(2026, 6, 16, 0, 0) << false;
    QTest::newRow("no days") << Hours(9 * 60, 17 * 60, 0) << Wall(2026, 6, 15, 10, 0) << false;
}

void TestMeeting::shiftEdges() {
    QFETCH(TWorkHours, hours);
    QFETCH(qint64, wall);
    QFETCH(bool, inside);
    QCOMPARE(ShiftAt(hours, wall).has_value(), inside);
}

void TestMeeting::throughout_data() {
    QTest::addColumn<TWorkHours>("hours");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("inside");
    const TWorkHours office = StandardWorkHours;
    const TWorkHours night = Hours(22 * 60, 6 * 60, MondayToFriday);
    QTest::newRow("ends with the hours") << office << Wall(2026, 6, 15, 16, 0) << 60 << true;
    QTest::newRow("runs past the end") << office << Wall(2026, 6, 15, 16, 30) << 60 << false;
    QTest::newRow("starts before") << office << Wall(2026, 6, 15, 8, 45) << 30 << false;
    QTest::newRow("across midnight") << night << Wall(2026, 6, 15, 23, 30) << 60 << true;
    // All-day shifts on days in a row touch: a meeting across the join is inside.
    QTest::newRow("from one all-day shift into the next")
        << Hours(0, 0, EveryDay) << Wall(2026, 6, 15, 23, 30) << 60 << true;
    QTest::newRow("all day from 9:00, across the join")
        << Hours(9 * 60, 9 * 60, EveryDay) << Wall(2026, 6, 15, 8, 30) << 60 << true;
    QTest::newRow("all day on days in a row, for two days")
        << Hours(9 * 60, 9 * 60, EveryDay) << Wall(2026, 6, 15, 8, 30) << 2 * MinutesPerDay << true;
    // Monday's shift ends at Tuesday's midnight, and Tuesday is no working day.
    QTest::newRow("all day into a day off")
        << Hours(0, 0, Monday) << Wall(2026, 6, 15, 23, 30) << 60 << false;
    QTest::newRow("night shifts do not touch")
        << Hours(22 * 60, 6 * 60, EveryDay) << Wall(2026, 6, 16, 5, 30) << 60 << false;
    QTest::newRow("nothing long") << office << Wall(2026, 6, 15, 10, 0) << 0 << false;
}

void TestMeeting::throughout() {
    QFETCH(TWorkHours, hours);
    QFETCH(qint64, start);
    QFETCH(int, length);
    QFETCH(bool, inside);
    QCOMPARE(InsideThroughout(hours, start, start + length), inside);
}

void TestMeeting::reachable_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("changesAt");
    QTest::newRow("a minute before")
        << u"UTC"_s << u"2026-06-15T08:59:00Z"_s
        << u"outside working hours (9:00–17:00), back in 1 min"_s << u"2026-06-15T09:00:00Z"_s;
    QTest::newRow("half a minute before, rounded up")
        << u"UTC"_s << u"2026-06-15T08:59:30Z"_s
        << u"outside working hours (9:00–17:00), back in 1 min"_s << u"2026-06-15T09:00:00Z"_s;
    QTest::newRow("start") << u"UTC"_s << u"2026-06-15T09:00:00Z"_s << QString()
                           << u"2026-06-15T17:00:00Z"_s;
    QTest::newRow("last second") << u"UTC"_s << u"2026-06-15T16:59:59Z"_s << QString()
                                 << u"2026-06-15T17:00:00Z"_s;
    QTest::newRow("end") << u"UTC"_s << u"2026-06-15T17:00:00Z"_s
                         << u"outside working hours (9:00–17:00), back in 16 h 0 min"_s
                         << u"2026-06-16T09:00:00Z"_s;
    QTest::newRow("friday evening")
        << u"UTC"_s << u"2026-06-19T17:07:00Z"_s
        << u"outside working hours (9:00–17:00), back in 2 d 15 h 53 min"_s
        << u"2026-06-22T09:00:00Z"_s;
    // New York's clocks go forward on Sunday 8 March 2026: the weekend is an hour shorter.
    QTest::newRow("over a spring-forward weekend")
        << u"America/New_York"_s << u"2026-03-06T22:00:00Z"_s
        << u"outside working hours (9:00–17:00), back in 2 d 15 h 0 min"_s
        << u"2026-03-09T13:00:00Z"_s;
    QTest::newRow("kathmandu's quarter hour")
        << u"Asia/Kathmandu"_s << u"2026-06-15T03:00:00Z"_s
        << u"outside working hours (9:00–17:00), back in 15 min"_s << u"2026-06-15T03:15:00Z"_s;
}

void TestMeeting::reachable() {
    QFETCH(QString, zone);
    QFETCH(QString, at);
    QFETCH(QString, tip);
    QFETCH(QString, changesAt);
    // The user's own zone must not matter for a zoned person.
    SetLocalZone("<+03>-3");
    const TPerson person = ZonedPerson(u"Anna"_s, zone);
    const TClockReading clock = ClockAt(Instant(at));
    QCOMPARE(ReachableTip(person, clock), tip);
    const TReachable state = Reachability(person, clock);
    QCOMPARE(state.Inside, tip.isEmpty());
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(*state.ChangesAt, QTimeZone::utc()),
             QDateTime::fromString(changesAt, Qt::ISODate));
}

void TestMeeting::ranking_data() {
    QTest::addColumn<QByteArray>("userZone");
    QTest::addColumn<QList<TPerson>>("group");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("best");     // the best start, UTC
    QTest::addColumn<QString>("headline"); // its headline

    // Fixed differences from the user in Oslo: Bob is six hours behind.
    QTest::newRow("six hours apart")
        << QByteArray("Europe/Oslo")
        << QList<TPerson>{TPerson(u"Anna"_s, 0, 0, u"Oslo"_s, true),
                          TPerson(u"Bob"_s, 6, 0, u"Chicago"_s, false)}
        << QDate(2026, 6, 15) << 60 << u"2026-06-15T13:00:00Z"_s << u"2 of 2 in hours"_s;
    // Apia is a day ahead of Honolulu and an hour ahead of Auckland.
    QTest::newRow("across the date line")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Sina"_s, u"Pacific/Apia"_s),
                          ZonedPerson(u"Mere"_s, u"Pacific/Auckland"_s),
                          ZonedPerson(u"Kai"_s, u"Pacific/Honolulu"_s)}
        << QDate(2026, 6, 15) << 60 << u"2026-06-15T21:00:00Z"_s << u"3 of 3 in hours"_s;
    // Nobody overlaps Oslo's day: the best leaves out one, and says who and when.
    QTest::newRow("no slot fits everyone")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Olav"_s, u"Europe/Oslo"_s),
                          ZonedPerson(u"Mere"_s, u"Pacific/Auckland"_s),
                          ZonedPerson(u"Kai"_s, u"Pacific/Honolulu"_s)}
        << QDate(2026, 6, 15) << 60 << u"2026-06-15T21:00:00Z"_s
        << u"2 of 3 in hours; outside: Olav 23:00–0:00"_s;
    // New York has moved to summer time on 8 March, Oslo not until the 29th: five hours
    // apart, so three hours fit inside both days...
    QTest::newRow("new york changed, oslo not")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Olav"_s, u"Europe/Oslo"_s),
                          ZonedPerson(u"Nora"_s, u"America/New_York"_s)}
        << QDate(2026, 3, 16) << 180 << u"2026-03-16T13:00:00Z"_s << u"2 of 2 in hours"_s;
    // ...which they do not a month earlier, six hours apart. The earliest starts that keep
    // Olav in his hours have Nora asleep, so the best is the first with both awake.
    QTest::newRow("both in winter time")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Olav"_s, u"Europe/Oslo"_s),
                          ZonedPerson(u"Nora"_s, u"America/New_York"_s)}
        << QDate(2026, 2, 16) << 180 << u"2026-02-16T12:00:00Z"_s
        << u"1 of 2 in hours; outside: Nora 7:00–10:00"_s;
    // In autumn Oslo goes back first (25 October), New York a week later: five hours again.
    QTest::newRow("oslo changed, new york not")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Olav"_s, u"Europe/Oslo"_s),
                          ZonedPerson(u"Nora"_s, u"America/New_York"_s)}
        << QDate(2026, 10, 26) << 180 << u"2026-10-26T13:00:00Z"_s << u"2 of 2 in hours"_s;
    // A night shift from Monday 22:00 is still on in Tokyo's Tuesday morning...
    QTest::newRow("hours past midnight")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Nina"_s, u"UTC"_s, {},
                                      Hours(22 * 60, 6 * 60, MondayToFriday)),
                          ZonedPerson(u"Ken"_s, u"Asia/Tokyo"_s)}
        << QDate(2026, 6, 16) << 60 << u"2026-06-16T00:00:00Z"_s << u"2 of 2 in hours"_s;
    // ...but not when Monday is not one of her days.
    // Anna works all day from 9:00 to 9:00, Ben only 8:30-9:30: the hour across Anna's
    // join of two shifts suits both.
    QTest::newRow("across the join of all-day shifts")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Anna"_s, u"UTC"_s, {}, Hours(9 * 60, 9 * 60, EveryDay)),
                          ZonedPerson(u"Ben"_s, u"UTC"_s, {},
                                      Hours(8 * 60 + 30, 9 * 60 + 30, EveryDay))}
        << QDate(2026, 6, 15) << 60 << u"2026-06-15T08:30:00Z"_s << u"2 of 2 in hours"_s;
    QTest::newRow("past midnight from a day off")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Nina"_s, u"UTC"_s, {},
                                      Hours(22 * 60, 6 * 60, MondayToFriday & ~Monday)),
                          ZonedPerson(u"Ken"_s, u"Asia/Tokyo"_s)}
        << QDate(2026, 6, 16) << 60 << u"2026-06-16T07:00:00Z"_s
        << u"1 of 2 in hours; outside: Nina 7:00–8:00"_s;
    // Two people of one name are told apart by their places; a name nobody shares is not.
    QTest::newRow("two of one name")
        << QByteArray("UTC0")
        << QList<TPerson>{ZonedPerson(u"Max"_s, u"Europe/Berlin"_s, u"Berlin"_s),
                          ZonedPerson(u"Max"_s, u"Australia/Sydney"_s, u"Sydney"_s),
                          ZonedPerson(u"Ola"_s, u"Europe/Oslo"_s, u"Oslo"_s)}
        << QDate(2026, 6, 15) << 60 << u"2026-06-15T07:00:00Z"_s
        << u"2 of 3 in hours; outside: Max in Sydney 17:00–18:00"_s;
}

void TestMeeting::ranking() {
    QFETCH(QByteArray, userZone);
    QFETCH(QList<TPerson>, group);
    QFETCH(QDate, date);
    QFETCH(int, length);
    QFETCH(QString, best);
    QFETCH(QString, headline);
    SKIP_ZONE_NAME_ON_WINDOWS(userZone);
    SetLocalZone(userZone);
    std::vector<const TPerson*> chosen;
    for (const TPerson& person : group)
        chosen.push_back(&person);
    const std::vector<TMeetingSlot> slots = RankedSlots(chosen, HalfHoursOfDay(date), length);
    QCOMPARE(slots.size(), size_t(48));
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(slots.front().Start, QTimeZone::utc()),
             QDateTime::fromString(best, Qt::ISODate));
    QCOMPARE(SlotHeadline(slots.front(), chosen, length), headline);
    for (size_t i = 1; i < slots.size(); ++i) {
        const TMeetingSlot& a = slots[i - 1];
        const TMeetingSlot& b = slots[i];
        QVERIFY(a.InHours > b.InHours || (a.InHours == b.InHours && a.Awake >= b.Awake));
    }
}

void TestMeeting::slotTexts() {
    SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
    SetLocalZone("Europe/Oslo");
    const TPerson anna(u"Anna"_s, 0, 0, u"Oslo"_s, true);
    const TPerson bob = ZonedPerson(u"Bob"_s, u"America/New_York"_s, u"America/New_York"_s);
    const std::vector<const TPerson*> group{&anna, &bob};
    const TMeetingSlot slot{Instant(u"2026-06-15T13:00:00Z"_s), 2, 2, {}, {}};
    QCOMPARE(SlotText(slot, group, TDateTimeFormat(u"ddd h:nn"_s, FormatSettings)),
             u"Anna in Oslo = Mon 15:00\nBob in America/New_York = Mon 9:00"_s);
}

// A start at someone's midnight under a format that leaves the time out there ("c") or
// everywhere (a date alone): the short time follows, so a copied plan always says when.
void TestMeeting::slotTextsCarryTheTime_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    // Los Angeles is eight hours behind UTC in December.
    QTest::newRow("c at midnight")
        << u"c"_s << u"2026-12-16T08:00:00Z"_s << u"Bob in Los Angeles, USA = 16/12/2026 0:00"_s;
    QTest::newRow("c at another time") << u"c"_s << u"2026-12-16T09:30:00Z"_s
                                       << u"Bob in Los Angeles, USA = 16/12/2026 01:30:00"_s;
    QTest::newRow("a date alone") << u"ddd d mmm yyyy"_s << u"2026-12-16T17:00:00Z"_s
                                  << u"Bob in Los Angeles, USA = Wed 16 Dec 2026 9:00"_s;
    QTest::newRow("a date alone at midnight") << u"dd/mm/yy"_s << u"2026-12-16T08:00:00Z"_s
                                              << u"Bob in Los Angeles, USA = 16/12/26 0:00"_s;
    QTest::newRow("a time at midnight")
        << u"h:nn"_s << u"2026-12-16T08:00:00Z"_s << u"Bob in Los Angeles, USA = 0:00"_s;
    QTest::newRow("am/pm at midnight") << u"dd/mm h:nn am/pm"_s << u"2026-12-16T08:00:00Z"_s
                                       << u"Bob in Los Angeles, USA = 16/12 12:00 am"_s;
}

void TestMeeting::slotTextsCarryTheTime() {
    QFETCH(QString, format);
    QFETCH(QString, start);
    QFETCH(QString, text);
    TPerson bob = ZonedPerson(u"Bob"_s, u"America/Los_Angeles"_s);
    bob.Location = u"Los Angeles, USA"_s;
    const TMeetingSlot slot{Instant(start), 1, 1, {}, {}};
    QCOMPARE(SlotText(slot, {&bob}, TDateTimeFormat(format, FormatSettings)), text);
}

// A cell shows the person's hour, and their minutes whenever they are not on the hour.
void TestMeeting::cellTexts_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("kolkata") << u"Asia/Kolkata"_s << u"14:30"_s << u"Anna, 14:30, working hours"_s;
    QTest::newRow("kathmandu") << u"Asia/Kathmandu"_s << u"14:45"_s
                               << u"Anna, 14:45, working hours"_s;
    QTest::newRow("chatham") << u"Pacific/Chatham"_s << u"21:45"_s << u"Anna, 21:45, awake"_s;
    QTest::newRow("oslo") << u"Europe/Oslo"_s << u"11"_s << u"Anna, 11:00, working hours"_s;
}

void TestMeeting::cellTexts() {
    QFETCH(QString, zone);
    QFETCH(QString, text);
    QFETCH(QString, name);
    const TPerson anna = ZonedPerson(u"Anna"_s, zone);
    const qint64 instant = Instant(u"2026-06-15T09:00:00Z"_s); // a Monday
    const qint64 wall = PersonWallMinute(anna, instant);
    QCOMPARE(CellText(wall), text);
    QCOMPARE(CellName(anna, wall, HourKind(anna, wall), false), name);
}

// A difference stored far out of range: Zed's time is past any date that can be shown. He
// is left out of the ranking, and said to be; the others are planned as before.
void TestMeeting::timeThatCannotBeShownIsLeftOut() {
    const TPerson anna = ZonedPerson(u"Anna"_s, u"UTC"_s, u"UTC"_s);
    const TPerson zed(u"Zed"_s, 0x7fffffff, 0x7fffffff, u"Nowhere"_s, true);
    const std::vector<const TPerson*> group{&anna, &zed};
    const qint64 nine = Instant(u"2026-06-15T09:00:00Z"_s);
    QVERIFY(CanShowTime(anna, ClockAt(nine)));
    QVERIFY(!CanShowTime(zed, ClockAt(nine)));
    const std::vector<TMeetingSlot> slots =
        RankedSlots(group, HalfHoursOfDay(QDate(2026, 6, 15)), 60);
    QCOMPARE(slots.front().Start, nine);
    QCOMPARE(SlotHeadline(slots.front(), group, 60),
             u"1 of 1 in hours; left out, time cannot be shown: Zed"_s);
    QCOMPARE(SlotText(slots.front(), group, TDateTimeFormat(u"c"_s, FormatSettings)),
             u"Anna in UTC = 15/06/2026 09:00:00\nZed in Nowhere = <Error>"_s);
}

// Our own clock changes on the day: the columns are the day's real half-hours.
void TestMeeting::userDayWithClockChange() {
    SKIP_ZONE_NAME_ON_WINDOWS("Europe/Oslo");
    SetLocalZone("Europe/Oslo");
    const std::vector<qint64> spring = HalfHoursOfDay(QDate(2026, 3, 29));
    QCOMPARE(spring.size(), size_t(46));
    QCOMPARE(ClockAt(spring[4]).Local, EncodeDate(2026, 3, 29) + EncodeTime(3, 0, 0, 0));
    QCOMPARE(HalfHoursOfDay(QDate(2026, 10, 25)).size(), size_t(50));
}

// Apia skipped Friday 30 December 2011 whole, from Thursday's end to Saturday; São Paulo's
// summer time began at midnight, so its 4 November 2018 began at 1:00.
void TestMeeting::userDaySkippedOrShort_data() {
    QTest::addColumn<QByteArray>("userZone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first"); // our time at the first start
    QTest::newRow("skipped") << QByteArray("Pacific/Apia") << QDate(2011, 12, 30) << 0 << QString();
    QTest::newRow("the day before the skip")
        << QByteArray("Pacific/Apia") << QDate(2011, 12, 29) << 48 << u"0:00"_s;
    QTest::newRow("the day after the skip")
        << QByteArray("Pacific/Apia") << QDate(2011, 12, 31) << 48 << u"0:00"_s;
    QTest::newRow("starts at 1:00")
        << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4) << 46 << u"1:00"_s;
}

void TestMeeting::userDaySkippedOrShort() {
    QFETCH(QByteArray, userZone);
    QFETCH(QDate, date);
    QFETCH(int, count);
    QFETCH(QString, first);
    SKIP_ZONE_NAME_ON_WINDOWS(userZone);
    SetLocalZone(userZone);
    const std::vector<qint64> starts = HalfHoursOfDay(date);
    QCOMPARE(int(starts.size()), count);
    if (starts.empty())
        return;
    QCOMPARE(StartText(starts.front()), first);
    QCOMPARE(StartText(starts.back()), u"23:30"_s);
    const TDateTime day = EncodeDate(date.year(), date.month(), date.day());
    for (const qint64 start : starts)
        QCOMPARE(std::floor(ClockAt(start).Local), day);
}

namespace {

void SaveTo(const QString& path) {
    TRegistry reg(path);
    reg.OpenKey(ProgramKey, true);
    SaveState(reg, std::nullopt);
    reg.CloseKey();
}

void LoadFrom(const QString& path) {
    TRegistry reg(path);
    reg.OpenKey(ProgramKey, false);
    LoadSettings(reg);
    LoadPeopleCount(reg);
    for (int n = 1; n <= PeopleCount; ++n)
        LoadPerson(reg, n);
}

} // namespace

void TestMeeting::storeRoundTrip() {
    StoreFixture store;
    PeopleCount = 2;
    People[1] = TPerson(u"Anna"_s, 1, 0, u"Oslo"_s, true);
    People[2] = TPerson(u"Bob"_s, 5, 0, u"Boston"_s, false);
    SetOwnWorkHours(People[1], Hours(22 * 60 + 15, 6 * 60 + 45, Monday | Sunday));
    SaveTo(store.Path());
    const QString text = store.ReadFile();
    QVERIFY(text.contains(u"\"WorkFrom1\"=dword:00000537"_s));
    QVERIFY(text.contains(u"\"WorkFor1\"=\"Anna\""_s));
    // Bob has none and writes none.
    QVERIFY(!text.contains(u"WorkFrom2"_s));
    QVERIFY(!text.contains(u"WorkFor2"_s));

    ResetSharedState();
    LoadFrom(store.Path());
    QCOMPARE(OwnWorkHours(People[1]), Hours(22 * 60 + 15, 6 * 60 + 45, Monday | Sunday));
    QCOMPARE(OwnWorkHours(People[2]), std::nullopt);
    QCOMPARE(WorkHoursOf(People[2]), StandardWorkHours);
}

// An older version removed someone and moved the five values up; the hours stayed at
// slot 1 with the name they were set for.
void TestMeeting::storeValuesOfAnotherPerson() {
    StoreFixture store;
    store.WriteProgramKey(u"\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Bob\"\n"
                          "\"Location1\"=\"Boston\"\n\"DiffH1\"=dword:00000005\n"
                          "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000000\n"
                          "\"WorkFrom1\"=dword:00000000\n\"WorkTo1\"=dword:00000168\n"
                          "\"WorkDays1\"=dword:0000007f\n\"WorkFor1\"=\"Anna\"\n"_s);
    LoadFrom(store.Path());
    QCOMPARE(OwnWorkHours(People[1]), std::nullopt);
    QCOMPARE(WorkHoursOf(People[1]), StandardWorkHours);
    SaveTo(store.Path());
    QString text = store.ReadFile();
    QVERIFY(text.contains(u"\"WorkTo1\"=dword:00000168"_s));
    QVERIFY(text.contains(u"\"WorkDays1\"=dword:0000007f"_s));
    QVERIFY(text.contains(u"\"WorkFor1\"=\"Anna\""_s));

    // Removing someone cleans up their hours with their other values.
    store.WriteFile(
        text.replace(u"\"TotalPeople\"=dword:00000001"_s, u"\"TotalPeople\"=dword:00000000"_s));
    ResetSharedState();
    LoadFrom(store.Path());
    SaveTo(store.Path());
    QVERIFY(!store.ReadFile().contains(u"Work"_s));
}

void TestMeeting::planningHoursStoredOnlyWhenChanged() {
    StoreFixture store;
    SaveTo(store.Path());
    QVERIFY(!store.ReadFile().contains(u"Work"_s));

    DefaultWorkHours = Hours(8 * 60, 16 * 60 + 30, MondayToFriday);
    SaveTo(store.Path());
    QVERIFY(store.ReadFile().contains(u"\"WorkFrom\"=dword:000001e0"_s));
    QVERIFY(store.ReadFile().contains(u"\"WorkTo\"=dword:000003de"_s));
    QVERIFY(!store.ReadFile().contains(u"\"WorkDays\""_s));
    ResetSharedState();
    LoadFrom(store.Path());
    QCOMPARE(DefaultWorkHours, Hours(8 * 60, 16 * 60 + 30, MondayToFriday));

    // Set back to the defaults, they leave the store again.
    DefaultWorkHours = StandardWorkHours;
    SaveTo(store.Path());
    QVERIFY(!store.ReadFile().contains(u"Work"_s));
}

void TestMeeting::damagedValuesFallBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::newRow("not a number") << u"WorkFrom"_s << u"\"nine\""_s;
    QTest::newRow("not a quarter hour") << u"WorkFrom"_s << u"dword:00000007"_s;
    QTest::newRow("negative") << u"WorkFrom"_s << u"dword:ffffffc4"_s;
    QTest::newRow("past the day") << u"WorkTo"_s << u"dword:000005a0"_s;
    QTest::newRow("an eighth day") << u"WorkDays"_s << u"dword:00000080"_s;
}

void TestMeeting::damagedValuesFallBack() {
    QFETCH(QString, name);
    QFETCH(QString, data);
    StoreFixture store;
    // The planning hours fall back to the standard ones...
    store.WriteProgramKey(u"\"%1\"=%2\n"_s.arg(name, data));
    LoadFrom(store.Path());
    QCOMPARE(DefaultWorkHours, StandardWorkHours);

    // ...and a person's own hours to the planning ones.
    QString person;
    const QList<std::pair<QString, QString>> values{{u"WorkFrom"_s, u"dword:0000021c"_s},
                                                    {u"WorkTo"_s, u"dword:000003fc"_s},
                                                    {u"WorkDays"_s, u"dword:0000001f"_s}};
    for (const auto& [stem, stored] : values)
        person += u"\""_s + stem + u"1\"="_s + (stem == name ? data : stored) + u'\n';
    ResetSharedState();
    store.WriteProgramKey(u"\"TotalPeople\"=dword:00000001\n\"Name1\"=\"Anna\"\n"
                          "\"Location1\"=\"Oslo\"\n\"DiffH1\"=dword:00000000\n"
                          "\"DiffM1\"=dword:00000000\n\"Ahead1\"=dword:00000001\n"
                          "\"WorkFor1\"=\"Anna\"\n"_s +
                          person);
    LoadFrom(store.Path());
    QCOMPARE(PeopleCount, 1);
    QCOMPARE(People[1].Name, u"Anna"_s);
    QCOMPARE(OwnWorkHours(People[1]), std::nullopt);
    QCOMPARE(WorkHoursOf(People[1]), StandardWorkHours);
}

QTEST_GUILESS_MAIN(TestMeeting)
#include "tst_meeting.moc"
