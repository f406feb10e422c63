/*
 * Checks the rules behind a person's caption, offset, shown texts and timer intervals by calling
 * the functions directly, with no window involved. Tests with a data slot of the same name run
 * once per row, and the setup and cleanup around each run put the shared state, the format
 * settings and the clock back to a known start. The text expectations depend on those English
 * settings, and a test that needs a certain moment pins the clock itself.
 */
#include "Clock.h"
#include "FormatDateTime.h"
#include "ShownTexts.h"
#include "Unit6.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

// The caption and offset rules that turn a person into a time.
class TestPeople : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as before each plain test. The reset comes first and the
    // English settings are laid over it, so a row cannot see names or formats left by the row
    // before.
    void init() {
        ResetSharedState();
        FormatSettings = EnglishFormatSettings();
    }
    void cleanup() { PinNow(std::nullopt); }

    void caption() {
        QCOMPARE(PersonCaption(u"Anna"_s, u"Oslo"_s), u"Anna in Oslo"_s);
        // Empty parts get no special case: the joining word stays, with a space on both sides.
        QCOMPARE(PersonCaption(QString(), QString()), u" in "_s);
    }

    void offset_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<double>("offsetHours");
        QTest::newRow("5:30 ahead") << 5 << 30 << true << 5.5;
        QTest::newRow("5:30 behind") << 5 << 30 << false << -5.5;
        // Minutes are added with their own sign before the direction is applied: 2 h and -30 min
        // make 1.5 h ahead.
        QTest::newRow("sign on the sum") << 2 << -30 << true << 1.5;
        QTest::newRow("minutes over an hour, behind") << 1 << 90 << false << -2.5;
        QTest::newRow("75 minutes") << 0 << 75 << true << 1.25;
        QTest::newRow("none, behind") << 0 << 0 << false << 0.0;
    }
    void offset() {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(bool, ahead);
        QFETCH(double, offsetHours);
        const TPerson person{u"A"_s, hours, minutes, u"B"_s, ahead};
        // The offset is a fraction of a day, so the row's hours are divided by 24: 5.5 h is about
        // 0.229.
        QCOMPARE(PersonOffset(person), offsetHours / 24.0);
    }

    void timeTextCrossesMidnight_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("diffH");
        QTest::addColumn<int>("diffM");
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<QString>("text");
        // 5:30 before 2:00 on 5 March is 20:30 on 4 March, so the date has to move with the time.
        QTest::newRow("behind, day before") << 2 << 0 << 5 << 30 << false << u"4/3/24 20:30"_s;
        QTest::newRow("ahead, next day") << 23 << 30 << 2 << 0 << true << u"6/3/24 1:30"_s;
        QTest::newRow("five hours ahead") << 10 << 0 << 5 << 0 << true << u"5/3/24 15:00"_s;
    }
    void timeTextCrossesMidnight() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, diffH);
        QFETCH(int, diffM);
        QFETCH(bool, ahead);
        PinNow(EncodeDate(2024, 3, 5) + EncodeTime(hour, minute, 0, 0));
        // The m after the day is the month, while the mm after h gives minutes.
        DFormat = u"d/m/y h:mm"_s;
        QTEST(PersonTimeText({u"A"_s, diffH, diffM, u"B"_s, ahead}), "text");
    }

    // The refresh skips a line when this says it is already right, so a wrong "yes" would
    // leave a stale time on screen.
    void recognisesItsLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same line") << u"Anna in Oslo = 14:05"_s << true;
        QTest::newRow("another time") << u"Anna in Oslo = 14:06"_s << false;
        QTest::newRow("a longer time") << u"Anna in Oslo = 14:05:09"_s << false;
        // This text is the beginning of the right one, and the longer time above begins with the
        // right one, so a comparison by prefix in either direction would fail here.
        QTest::newRow("a shorter time") << u"Anna in Oslo = 14:0"_s << false;
        QTest::newRow("another person") << u"Anne in Oslo = 14:05"_s << false;
        QTest::newRow("another place") << u"Anna in Bergen = 14:05"_s << false;
        QTest::newRow("the error line") << u"<Error>"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void recognisesItsLine() {
        QFETCH(QString, text);
        const TPerson anna{u"Anna"_s, 1, 0, u"Oslo"_s, true};
        QTEST(IsPersonLine(text, anna, u"14:05"), "same");
    }

    // Every text shown about a person comes from one place; an "&" must not become a
    // menu mnemonic, and a line built must be one the refresh recognises as unchanged.
    void shownTexts_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        const TPerson chen{u"Chen & Co"_s, 9, 30, u"Perth"_s, false};
        QTest::newRow("list line") << PersonLine(chen, u"14:05") << u"Chen & Co in Perth = 14:05"_s;
        QTest::newRow("start-up line")
            << StartupLine(chen) << u"Chen & Co in Perth (9 hours, 30 mins behind)"_s;
        QTest::newRow("waiting line") << WaitingLine(chen) << u"Chen & Co: <Wait>"_s;
        QTest::newRow("menu entry")
            << PeopleMenuEntry(chen, u"14:05") << u"Chen && Co in Perth = 14:05"_s;
        QTest::newRow("waiting entry")
            << WaitingMenuEntry(chen) << u"Chen && Co in Perth... <Wait>"_s;
        QTest::newRow("minimised title")
            << MinimisedTitle(chen, u"14:05") << u"Chen & Co in Perth: 14:05 - Orbilo"_s;
        QTest::newRow("shown title") << ShownTitle() << u"Orbilo"_s;
        QTest::newRow("minimising") << MinimisingTitle() << u"Please wait - Orbilo"_s;
        QTest::newRow("restored") << RestoredTitle() << u"Welcome back - Orbilo"_s;
        QTest::newRow("error title")
            << CalculationErrorTitle() << u"Error in calculation - Orbilo"_s;
        QTest::newRow("nobody") << NobodyTitle() << u"Orbilo2"_s;
        QTest::newRow("error line") << ErrorLine() << u"<Error>"_s;
    }
    void shownTexts() {
        QFETCH(QString, shown);
        QTEST(shown, "expected");
    }

    void builtLineIsRecognised() {
        const TPerson chen{u"Chen & Co"_s, 9, 30, u"Perth"_s, false};
        // Hands the builder's own output to the recogniser, so a change to the line's layout in
        // one of them alone shows up here.
        QVERIFY(IsPersonLine(PersonLine(chen, u"14:05"), chen, u"14:05"));
    }

    void slotsAreNumberedFromOne() {
        People[1].Name = u"first"_s;
        People[MaxPeople].Name = u"last"_s;
        QCOMPARE(People[1].Name, u"first"_s);
        // Slots run from 1 to MaxPeople, and one step outside either end throws instead of
        // reaching other memory.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, People[0]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, People[MaxPeople + 1]);
    }

    void intervalsStayInRange() {
        QCOMPARE(SecondsToInterval(2), 2000);
        // 3,000,000 s would be 3,000,000,000 ms, over the int limit of 2,147,483,647, so the
        // result stops at that limit. A negative number passes through, multiplied by 1000.
        QCOMPARE(SecondsToInterval(3000000), std::numeric_limits<int>::max());
        QCOMPARE(SecondsToInterval(-5), -5000);
    }
};

QTEST_GUILESS_MAIN(TestPeople)
#include "tst_people.moc"
