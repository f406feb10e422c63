// The running clock, unpinned: it must follow a change of the local zone while the program
// runs, since the windows refresh from it every second.

#include "Clock.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QTest>
#include <cmath>
#include <optional>

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ourZone_.emplace(); }
    void cleanup() { ourZone_.reset(); }
    void followsAZoneChange_data();
    void followsAZoneChange();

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

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
