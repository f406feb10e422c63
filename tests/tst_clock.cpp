// The running clock, unpinned: it must follow a change of the local zone while the program
// runs, since the windows refresh from it every second.

#include "Clock.h"
#include "FormatDateTime.h"
#include "FormatSettings.h"
#include "Unit6.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QTest>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ourZone_.emplace(); }
    void cleanup() { ourZone_.reset(); }
    void followsAZoneChange_data();
    void followsAZoneChange();
    void instantsOnBothSidesOfDayZero_data();
    void instantsOnBothSidesOfDayZero();

private:
    std::optional<TLocalZoneGuard> ourZone_;
};

void TestClock::followsAZoneChange_data() {
    // Zones spelled out in full, so that no time zone database is needed.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offsetMinutes"); // east of UTC
    QTest::newRow("quarter hour east") << QByteArray("<+0545>-5:45") << 5 * 60 + 45;
    QTest::newRow("half hour west") << QByteArray("<-0330>3:30") << -(3 * 60 + 30);
    QTest::newRow("across the date line") << QByteArray("<+14>-14") << 14 * 60;
    QTest::newRow("back to UTC") << QByteArray("UTC0") << 0;
}

void TestClock::followsAZoneChange() {
    QFETCH(QByteArray, zone);
    QFETCH(int, offsetMinutes);

    SKIP_ZONE_NAME_ON_WINDOWS(zone);
    // The clock has read the zone before the change, as in a program already running.
    qputenv("TZ", "<+03>-3");
    Now();
    qputenv("TZ", zone);
    const TDateTime now = Now();

    const QDateTime expected = QDateTime::currentDateTimeUtc().addSecs(offsetMinutes * 60);
    const QDate date = expected.date();
    const QTime time = expected.time();
    const TDateTime wanted = EncodeDate(date.year(), date.month(), date.day()) +
                             EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
    const double apartSeconds = std::abs(now - wanted) * 86400.0;
    QVERIFY2(apartSeconds < 1.0, qPrintable(QStringLiteral("%1 s apart").arg(apartSeconds)));
}

// An instant's UTC and local date-time, and a person's time from them, before 30 Dec 1899 as
// after it: there a date-time's fraction counts forward from a day that counts back.
void TestClock::instantsOnBothSidesOfDayZero_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("local");  // at UTC+05:00
    QTest::addColumn<QString>("person"); // 3:30 behind our clock
    QTest::newRow("1850") << u"1850-06-15T09:00:00Z"_s << u"1850-06-15 09:00"_s
                          << u"1850-06-15 14:00"_s << u"1850-06-15 10:30"_s;
    QTest::newRow("the day before day 0, late")
        << u"1899-12-29T20:00:00Z"_s << u"1899-12-29 20:00"_s << u"1899-12-30 01:00"_s
        << u"1899-12-29 21:30"_s;
    QTest::newRow("day 0, early") << u"1899-12-30T02:00:00Z"_s << u"1899-12-30 02:00"_s
                                  << u"1899-12-30 07:00"_s << u"1899-12-30 03:30"_s;
    QTest::newRow("2026") << u"2026-06-15T09:00:00Z"_s << u"2026-06-15 09:00"_s
                          << u"2026-06-15 14:00"_s << u"2026-06-15 10:30"_s;
}

void TestClock::instantsOnBothSidesOfDayZero() {
    QFETCH(QString, instant);
    FormatSettings = EnglishFormatSettings();
    SKIP_ZONE_NAME_ON_WINDOWS("<+05>-5");
    qputenv("TZ", "<+05>-5"); // spelled out: no time zone database needed
    const qint64 utc = QDateTime::fromString(instant, Qt::ISODate).toMSecsSinceEpoch();
    const auto shown = [](TDateTime value) {
        return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), value);
    };
    QTEST(shown(UtcDateTime(utc)), "utc");
    const TClockReading clock = ClockAt(utc);
    QTEST(shown(clock.Local), "local");
    QCOMPARE(LocalOffsetSeconds(clock), 5 * 3600);
    const TPerson behind(QStringLiteral("Anna"), 3, 30, QString(), false);
    QTEST(shown(PersonTime(behind, clock)), "person");
    QCOMPARE(PersonDifferenceSeconds(behind, clock), -(3 * 3600 + 30 * 60));
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
