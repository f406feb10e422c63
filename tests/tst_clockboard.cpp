#include "ClockBoard.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "Unit6.h"
#include "ZoneTestHelpers.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;

qint64 Instant(const QString& iso) {
    return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch();
}

// A board on a clock the test moves, with a list's view (everything) and a face's view
// (reach, no skip, no record of its own), as the main window has them.
struct TScene {
    qint64 now = Instant(u"2024-03-05T14:05:20Z"_s); // a Tuesday
    TClockBoard board{[this] { return ClockAt(now); }};
    TBoardView list{board};
    TBoardView face{board, {.Reach = true, .Skip = false, .Changes = false}};

    // One refresh of the list: every person given, then recorded.
    TBoardTurn& ShowList() {
        TBoardTurn& turn = list.Turn();
        for (int n = 1; n <= PeopleCount; ++n)
            turn.Person(n);
        list.Record();
        return turn;
    }
};

// The marks of who is outside their hours, "m" for each such person, "-" for the others.
QString Outside(const TClockBoard& board) {
    QString marks;
    for (int n = 1; n <= PeopleCount; ++n)
        marks += board.Outside(n) ? u'm' : u'-';
    return marks;
}

// The times the list's view gives now, "<" and the failure for one that cannot be shown.
QStringList Times(TBoardTurn& turn) {
    QStringList times;
    for (int n = 1; n <= PeopleCount; ++n) {
        const TShownPerson& shown = turn.Person(n);
        times << (shown.Shown ? shown.Time.toString() : u"<"_s + shown.Failure);
    }
    return times;
}

} // namespace

using Step = std::function<void(TScene&)>;
Q_DECLARE_METATYPE(Step)

// The clock board: the instant it shows, when a view's texts stand, what each view remembers,
// who is outside their hours, and a person's date and next clock change.
class TestClockBoard : public QObject {
    Q_OBJECT

    std::optional<TLocalZoneGuard> ourZone_;

private Q_SLOTS:
    void init() {
        ourZone_.emplace("UTC");
        ResetSharedState();
        FormatSettings = EnglishFormatSettings();
        DFormat = u"h:nn"_s;
        // Anna on our clock (9-17 UTC), Ben 6 h behind (15-23 UTC), Chen 7:30 ahead
        // (1:30-9:30 UTC): the standard hours, Monday to Friday.
        PeopleCount = 3;
        People[1] = {u"Anna"_s, 0, 0, u"Oslo"_s, true};
        People[2] = {u"Ben"_s, 6, 0, u"Lima"_s, false};
        People[3] = {u"Chen"_s, 7, 30, u"Perth"_s, true};
    }
    void cleanup() { ourZone_.reset(); }

    // The instant shown, as the clock moves on an hour: live follows it, a shift follows it
    // at its distance, a fixed instant stays. The notice comes once for each real change.
    void instant_data() {
        QTest::addColumn<Step>("show");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("anHourLater");
        QTest::addColumn<int>("notices");
        QTest::newRow("live") << Step([](TScene& scene) { scene.board.ShowLive(); })
                              << u"14:05:20"_s << u"15:05:20"_s << 0;
        QTest::newRow("90 min ahead")
            << Step([](TScene& scene) { scene.board.ShowShifted(90 * Minute); }) << u"15:35:20"_s
            << u"16:35:20"_s << 1;
        QTest::newRow("90 min back")
            << Step([](TScene& scene) { scene.board.ShowShifted(-90 * Minute); }) << u"12:35:20"_s
            << u"13:35:20"_s << 1;
        QTest::newRow("fixed") << Step([](TScene& scene) {
            scene.board.ShowFixed(Instant(u"2026-03-29T00:59:30Z"_s));
        }) << u"0:59:30"_s << u"0:59:30"_s
                               << 1;
    }
    void instant() {
        QFETCH(Step, show);
        QFETCH(QString, shown);
        QFETCH(QString, anHourLater);
        QFETCH(int, notices);
        TScene scene;
        QSignalSpy changed(&scene.board, &TClockBoard::Changed);
        // The local date-time is always the instant's, by our zone's rules.
        const auto text = [&scene] {
            const TClockReading reading = scene.board.Reading();
            return reading.Local == ClockAt(reading.UtcMSecs).Local
                       ? FormatDateTime(u"h:nn:ss"_s, reading.Local)
                       : u"not the instant's local time"_s;
        };
        show(scene);
        show(scene); // the same again is no change
        QCOMPARE(text(), shown);
        QCOMPARE(changed.count(), notices);
        QCOMPARE(scene.board.IsLive(), notices == 0);
        scene.now += 60 * Minute;
        QCOMPARE(text(), anHourLater);

        scene.board.ShowLive();
        QCOMPARE(text(), u"15:05:20"_s);
        QCOMPARE(changed.count(), 2 * notices);
    }

    // A view's texts stand only while nothing they were made from has changed: the same
    // minute, format, people and instant shown, and nothing written over them.
    void standsOnlyWhileNothingChanged_data() {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("change");
        QTest::addColumn<bool>("stands");
        const Step nothing = [](TScene&) {};
        const auto later = [](qint64 msecs) {
            return Step([msecs](TScene& scene) { scene.now += msecs; });
        };
        QTest::newRow("same minute") << nothing << later(30 * Second) << true;
        QTest::newRow("next minute") << nothing << later(40 * Second) << false;
        QTest::newRow("seconds format")
            << Step([](TScene&) { DFormat = u"h:nn:ss"_s; }) << nothing << false;
        QTest::newRow("another format given")
            << nothing << Step([](TScene& scene) { scene.board.UseFormat(u"hh:nn"_s); }) << false;
        QTest::newRow("person edited in place")
            << nothing << Step([](TScene&) { People[2].Name = u"Bea"_s; }) << false;
        QTest::newRow("texts written over")
            << nothing << Step([](TScene& scene) { scene.list.Forget(); }) << false;
        QTest::newRow("regional settings")
            << nothing << Step([](TScene& scene) { scene.board.ForgetShown(); }) << false;
        QTest::newRow("shifted") << nothing
                                 << Step([](TScene& scene) { scene.board.ShowShifted(Second); })
                                 << false;
        QTest::newRow("a fixed instant across live minutes")
            << Step([](TScene& scene) { scene.board.ShowFixed(scene.now); }) << later(5 * Minute)
            << true;
        QTest::newRow("the face's turns") << nothing << Step([](TScene& scene) {
            scene.face.Turn().Person(2);
            scene.face.Record();
        }) << true;
    }
    void standsOnlyWhileNothingChanged() {
        QFETCH(Step, before);
        QFETCH(Step, change);
        QFETCH(bool, stands);
        TScene scene;
        before(scene);
        QVERIFY(!scene.ShowList().Stands());
        change(scene);
        TBoardTurn& turn = scene.list.Turn();
        QCOMPARE(turn.Stands(), stands);
        // What stands is what would be given now.
        if (stands) {
            for (int n = 1; n <= PeopleCount; ++n)
                QVERIFY(!turn.Person(n).Changed);
        }
    }

    // Each view remembers what its own surface shows: a face that turns and records while
    // the list is away leaves the list's record as it was, so an edit meanwhile still shows
    // on the list's next turn, for that person only.
    void viewsKeepTheirOwnMemory() {
        TScene scene;
        TBoardView otherList(scene.board);
        scene.ShowList();
        People[2].Name = u"Bea"_s;
        scene.now += 10 * Second;
        TBoardTurn& other = otherList.Turn();
        QCOMPARE(other.Person(2).Changed, true);
        QCOMPARE(other.Person(2).Recorded, false); // a view that never recorded
        otherList.Record();
        const TShownPerson& again = otherList.Turn().Person(2);
        QVERIFY(!again.Changed);
        QVERIFY(again.Recorded);
        otherList.Record();

        TBoardTurn& turn = scene.list.Turn();
        QVERIFY(!turn.Stands());
        QCOMPARE(turn.Person(1).Changed, false);
        QCOMPARE(turn.Person(2).Changed, true);
        QCOMPARE(turn.Person(2).Changed, true); // asked again in the same turn
        QCOMPARE(turn.Person(3).Changed, false);
        QCOMPARE(turn.Person(2).Time, u"8:05"_s);
    }

    // A person whose time is past the last date that can be shown gives the engine's failure
    // and nothing else goes wrong; a later turn tries again, and tells the change.
    void personThatCannotBeShown() {
        TScene scene;
        People[3].DiffH = 100'000'000;
        QString failure;
        try {
            TFormattedText text;
            PersonTimeText(People[3], ClockAt(scene.now), TDateTimeFormat(DFormat, FormatSettings),
                           text);
        } catch (const Exception& error) {
            failure = error.Message();
        }
        QVERIFY(!failure.isEmpty());
        QCOMPARE(Times(scene.list.Turn()), (QStringList{u"14:05"_s, u"8:05"_s, u"<"_s + failure}));
        QVERIFY(!scene.list.Turn().Person(3).Shown);
        scene.list.Record();
        QVERIFY(!scene.list.Turn().Person(3).Changed);
        scene.list.Record();

        People[3].DiffH = 7;
        TBoardTurn& turn = scene.list.Turn();
        const TShownPerson& chen = turn.Person(3);
        QVERIFY(chen.Shown);
        QVERIFY(chen.Failure.isEmpty());
        QVERIFY(chen.Changed);
        QCOMPARE(chen.Time, u"21:35"_s);
        QCOMPARE(turn.DayFromOurs(3), 0);
    }

    // Who is outside their hours is worked out again only past an edge of someone's hours or
    // at the next quarter hour (our zone may change under fixed differences), when the
    // instant shown moves, and when the people are more or fewer.
    void reachAtTheEdges_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<Step>("change");
        QTest::addColumn<bool>("workedOut");
        QTest::addColumn<QString>("outside");
        const auto at = [](const QString& iso) {
            return Step([iso](TScene& scene) { scene.now = Instant(iso); });
        };
        QTest::newRow("a ms before Anna starts")
            << u"2024-03-05T08:59:00Z"_s << at(u"2024-03-05T08:59:59.999Z"_s) << false << u"mm-"_s;
        QTest::newRow("Anna starts")
            << u"2024-03-05T08:59:00Z"_s << at(u"2024-03-05T09:00:00Z"_s) << true << u"-m-"_s;
        QTest::newRow("inside the quarter hour")
            << u"2024-03-05T10:00:00Z"_s << at(u"2024-03-05T10:14:59.999Z"_s) << false << u"-mm"_s;
        QTest::newRow("the next quarter hour")
            << u"2024-03-05T10:00:00Z"_s << at(u"2024-03-05T10:15:00Z"_s) << true << u"-mm"_s;
        QTest::newRow("shifted across an edge")
            << u"2024-03-05T08:30:00Z"_s
            << Step([](TScene& scene) { scene.board.ShowShifted(30 * Minute); }) << true
            << u"-m-"_s;
        QTest::newRow("one more person") << u"2024-03-05T10:00:00Z"_s << Step([](TScene&) {
            People[++PeopleCount] = {u"Dee"_s, 0, 0, u"Rome"_s, true};
        }) << true << u"-mm-"_s;
        QTest::newRow("people changed") << u"2024-03-05T10:00:00Z"_s << Step([](TScene& scene) {
            People[1].Ahead = false;
            People[1].DiffH = 2;
            scene.board.ForgetReach();
        }) << true << u"mmm"_s;
    }
    void reachAtTheEdges() {
        QFETCH(QString, first);
        QFETCH(Step, change);
        QFETCH(bool, workedOut);
        QFETCH(QString, outside);
        TScene scene;
        scene.now = Instant(first);
        QVERIFY(scene.list.Turn().ReachChanged());
        QVERIFY(scene.face.Turn().ReachChanged()); // a view that had not looked yet
        const quint64 generation = scene.board.ReachGeneration();
        QVERIFY(!scene.list.Turn().ReachChanged());

        change(scene);
        QCOMPARE(scene.face.Turn().ReachChanged(), workedOut);
        QCOMPARE(scene.board.ReachGeneration() != generation, workedOut);
        QCOMPARE(scene.list.Turn().ReachChanged(), workedOut); // each view sees it once
        QCOMPARE(Outside(scene.board), outside);
        QCOMPARE(scene.face.Turn().Person(2).Outside, outside.at(1) == u'm');
    }

    // A person's date beside ours and their clock's next change, across the date line, on
    // both sides of it, and for a fixed difference (which changes with our clock).
    void dayAndNextChange_data() {
        QTest::addColumn<QByteArray>("ourZone");
        QTest::addColumn<QString>("zone"); // empty: the fixed difference below
        QTest::addColumn<int>("diffH");    // ahead when positive
        QTest::addColumn<QString>("at");
        QTest::addColumn<QVariant>("day"); // none: the time cannot be shown
        QTest::addColumn<QString>("nextChange");
        QTest::newRow("Apia, tomorrow, no changes left")
            << "UTC"_ba << u"Pacific/Apia"_s << 0 << u"2024-03-05T12:00:00Z"_s << QVariant(1)
            << QString();
        QTest::newRow("New York, yesterday")
            << "UTC"_ba << u"America/New_York"_s << 0 << u"2024-03-05T02:00:00Z"_s << QVariant(-1)
            << u"2024-03-10T07:00:00Z"_s;
        QTest::newRow("Oslo, today")
            << "UTC"_ba << u"Europe/Oslo"_s << 0 << u"2024-03-05T12:00:00Z"_s << QVariant(0)
            << u"2024-03-31T01:00:00Z"_s;
        QTest::newRow("10 h ahead, tomorrow, our clock never changes")
            << "UTC"_ba << QString() << 10 << u"2024-03-05T20:00:00Z"_s << QVariant(1) << QString();
        QTest::newRow("10 h behind while we keep US summer time")
            << "EST5EDT"_ba << QString() << -10 << u"2024-03-05T12:00:00Z"_s << QVariant(-1)
            << u"2024-03-10T07:00:00Z"_s;
        QTest::newRow("past the last date") << "UTC"_ba << QString() << 100'000'000
                                            << u"2024-03-05T12:00:00Z"_s << QVariant() << QString();
    }
    void dayAndNextChange() {
        QFETCH(QByteArray, ourZone);
        QFETCH(QString, zone);
        QFETCH(int, diffH);
        QFETCH(QString, at);
        QFETCH(QVariant, day);
        QFETCH(QString, nextChange);
        const TLocalZoneGuard ours(ourZone);
        People[1] = zone.isEmpty() ? TPerson(u"Anna"_s, std::abs(diffH), 0, u"Oslo"_s, diffH > 0)
                                   : ZonedPerson(u"Anna"_s, zone);
        TScene scene;
        scene.now = Instant(at);
        TBoardTurn& turn = scene.list.Turn();
        const std::optional<int> days = turn.DayFromOurs(1);
        QCOMPARE(days ? QVariant(*days) : QVariant(), day);
#ifdef Q_OS_WIN
        if (zone.isEmpty())
            QSKIP("Windows reads our own zone's changes from the system, not from TZ");
#endif
        const std::optional<qint64> change = turn.NextClockChange(1);
        QCOMPARE(change, nextChange.isEmpty() ? std::nullopt : std::optional(Instant(nextChange)));
    }
};

QTEST_GUILESS_MAIN(TestClockBoard)
#include "tst_clockboard.moc"
