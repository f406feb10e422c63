#include "FormatDateTime.h"
#include "ShownLines.h"
#include "Unit6.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString MinuteFormat = u"dddd d/m/yyyy h:nn am/pm"_s;
const TDateTime HalfPastTwo = EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 30, 0);
constexpr double MSec = 1.0 / 86'400'000.0;

// A reading of the clock at a local time; fixed differences never look at the instant.
TClockReading At(TDateTime local) {
    return {local, 0};
}

void SetPeople(const std::vector<TPerson>& people) {
    PeopleCount = int(people.size());
    for (int n = 1; n <= PeopleCount; ++n)
        People[n] = people[size_t(n - 1)];
}

// Every person's line at now, as the refresh makes it.
QStringList Texts(TDateTime now, const TDateTimeFormat& format) {
    QStringList texts;
    for (int n = 1; n <= PeopleCount; ++n) {
        try {
            texts << format.Format(now + PersonOffset(People[n]));
        } catch (const std::exception&) {
            texts << u"<Error>"_s;
        }
    }
    return texts;
}

} // namespace

using Change = std::function<void(TShownLines&, TDateTime&, QString&)>;
Q_DECLARE_METATYPE(Change)

// When a refresh may leave the list alone: never when a line could read differently.
class TestShownLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        ResetSharedState();
        FormatSettings = EnglishFormatSettings();
        SetPeople({{u"Anna"_s, 0, 0, u"Oslo"_s, true},
                   {u"Ben"_s, 6, 0, u"Lima"_s, false},
                   {u"Chen"_s, 7, 30, u"Perth"_s, true}});
    }

    // Each change after a recorded refresh, and whether the lines still stand after it.
    void standOnlyWhileNothingChanged_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("stands");
        const auto later = [](double days) {
            return Change([days](TShownLines&, TDateTime& now, QString&) { now += days; });
        };
        QTest::newRow("nothing") << Change([](auto&...) {}) << true;
        QTest::newRow("29.9 s on, same minute") << later(29'900 * MSec) << true;
        QTest::newRow("back to the minute's start") << later(-30'000 * MSec + 2 * MSec) << true;
        QTest::newRow("next minute") << later(30'000 * MSec) << false;
        QTest::newRow("a millisecond before the next minute") << later(29'999 * MSec) << false;
        QTest::newRow("the minute's first millisecond") << later(-29'999 * MSec) << false;
        QTest::newRow("the list changed")
            << Change([](TShownLines& lines, auto&...) { lines.Forget(); }) << false;
        QTest::newRow("format") << Change([](auto&, auto&, QString& format) { format = u"h:nn"_s; })
                                << false;
        QTest::newRow("renamed to the same text") << Change([](auto&...) {
            People[2].Name = QString(u"Ben"_s).toLower().replace(u'b', u'B');
        }) << false;
        QTest::newRow("moved") << Change([](auto&...) { People[3].Location = u"Darwin"_s; })
                               << false;
        QTest::newRow("an hour more") << Change([](auto&...) { ++People[2].DiffH; }) << false;
        QTest::newRow("a minute more") << Change([](auto&...) { ++People[3].DiffM; }) << false;
        QTest::newRow("behind now") << Change([](auto&...) { People[3].Ahead = false; }) << false;
        QTest::newRow("one more person") << Change([](auto&...) {
            People[++PeopleCount] = {u"Dee"_s, 1, 0, u"Rome"_s, true};
        }) << false;
        QTest::newRow("one fewer person") << Change([](auto&...) { --PeopleCount; }) << false;
    }
    void standOnlyWhileNothingChanged() {
        QFETCH(Change, change);
        QFETCH(bool, stands);
        TShownLines lines;
        lines.Record(At(HalfPastTwo), MinuteFormat, false);
        TDateTime now = HalfPastTwo;
        QString format = MinuteFormat;
        change(lines, now, format);
        QCOMPARE(lines.StillStand(now, format), stands);
    }

    // Lines shown with seconds change every second; lines never recorded never stand.
    void secondsAndNothingRecordedNeverStand() {
        TShownLines lines;
        QVERIFY(!lines.StillStand(HalfPastTwo, MinuteFormat));
        lines.Record(At(HalfPastTwo), u"h:nn:ss"_s, true);
        QVERIFY(!lines.StillStand(HalfPastTwo, u"h:nn:ss"_s));
    }

    // The one promise that matters: whenever the lines stand, every line would read as it
    // did. Random instants across the whole range, a second either way and right at minute
    // ends, and people far ahead or behind, some past the last date that can be shown.
    void standingLinesWouldReadTheSame() {
        const TDateTimeFormat format(MinuteFormat, FormatSettings);
        QVERIFY(!format.ShowsSeconds());
        QRandomGenerator random(20241205);
        int stood = 0;
        for (int round = 0; round < 20'000; ++round) {
            const bool nearMinuteEnd = round % 2 == 0;
            TDateTime recorded =
                MinDateTime + random.generateDouble() * (MaxDateTime - MinDateTime);
            if (nearMinuteEnd)
                recorded = std::round(recorded * 1440) / 1440 + (random.bounded(7) - 3) * MSec;
            const TDateTime later = recorded + (random.bounded(2001) - 1000) * MSec * 40;
            SetPeople({{u"A"_s, random.bounded(-200'000, 200'000), random.bounded(-90, 90), u"B"_s,
                        random.bounded(2) == 1},
                       {u"C"_s, 0, random.bounded(-3000, 3000), u"D"_s, true}});
            TShownLines lines;
            lines.Record(At(recorded), MinuteFormat, false);
            if (!lines.StillStand(later, MinuteFormat))
                continue;
            ++stood;
            QCOMPARE(Texts(later, format), Texts(recorded, format));
        }
        QVERIFY(stood > 1000); // the check above ran on many standing lines
    }

    // The last date that can be shown ends inside a minute, so lines there never stand.
    void notAtTheEndOfTheRange() {
        SetPeople({{u"A"_s, 0, 1, u"B"_s, true}});
        const TDateTime lastMinute = EncodeDate(9999, 12, 31) + EncodeTime(23, 58, 30, 0);
        TShownLines lines;
        lines.Record(At(lastMinute), MinuteFormat, false);
        QVERIFY(!lines.StillStand(lastMinute, MinuteFormat));
    }
};

QTEST_GUILESS_MAIN(TestShownLines)
#include "tst_shownlines.moc"
