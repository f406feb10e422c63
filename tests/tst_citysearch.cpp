/*
 * Puts typed text through TCitySearch and checks which places come back, in what order and with
 * which zone, and how a match is written out as text. Slots ending in _data fill a table of rows,
 * and Qt Test runs the slot of the same name once for each row. Tests of real places share
 * builtIn_. The order of ranks is checked on ranked_, a small table written to dir_ where the
 * expected order can be worked out by hand. Tests of damaged or missing tables make a search of
 * their own, so that their failures leave the shared ones alone.
 */
#include "CitySearch.h"
#include "ZoneOffsets.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// rowTexts passes whole matches through a test data column, and a column's type must be known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(TCityMatch)

class TestCitySearch : public QObject {
    Q_OBJECT

    // One search over the built-in table for the whole suite: it is read once.
    TCitySearch builtIn_;
    // Must stay declared before ranked_: members are initialized in the order of declaration, and
    // ranked_'s initializer calls WriteTable, which needs this directory to exist.
    QTemporaryDir dir_;

    // A table in the generator's layout, compressed as the program reads it.
    QString WriteTable(const QString& name, const QByteArray& text, bool compress = true) {
        // A name used twice is the same file, and opening it for writing empties it first:
        // damagedTable writes damaged.dat anew for each of its rows.
        const QString path = dir_.filePath(name);
        QFile file(path);
        // Ends the whole run, since ranked_ is filled while the test object is being constructed,
        // before there is a test that could fail.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // qCompress puts the unpacked length in front of the zlib data, so plain text is not a
        // shorter form of the same format. The file is flushed and closed when it goes out of
        // scope, before the caller can read the path.
        file.write(compress ? qCompress(text) : text);
        return path;
    }

    // Places where match quality and population pull apart; most people first, as the table
    // is kept.
    TCitySearch ranked_{WriteTable(u"ranks.dat"_s, R"(#zones
Pacific/Oak
#countries
Oakland Islands
#regions
#cities
Northgate		Old Elm	-1	-1	9900000	0
Southgate		Old Elm	-1	-1	9800000	0
Riverside		Old Oak	-1	-1	9000000	0
Twin Elms			-1	-1	6000000	0
Smallfield		Oak Hill	-1	-1	5000000	0
Port Oakes		Oak	-1	-1	2000000	0
Big Oakton			-1	-1	1000000	0
Oakland			-1	-1	400000	0
Oak			-1	-1	10000	0
#zonerows
0	0		99000000
)"_ba)};

private Q_SLOTS:
    void firstMatch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("zone");
        QTest::newRow("city") << u"Pune"_s << u"Pune, Maharashtra, India"_s << u"Asia/Kolkata"_s;
        QTest::newRow("blanks and case")
            << u"  pUNE "_s << u"Pune, Maharashtra, India"_s << u"Asia/Kolkata"_s;
        QTest::newRow("accents typed")
            << u"São Paulo"_s << u"São Paulo, Brazil"_s << u"America/Sao_Paulo"_s;
        QTest::newRow("accents left out")
            << u"Sao Paulo"_s << u"São Paulo, Brazil"_s << u"America/Sao_Paulo"_s;
        QTest::newRow("umlaut") << u"Zürich"_s << u"Zürich, Switzerland"_s << u"Europe/Zurich"_s;
        QTest::newRow("umlaut left out")
            << u"zurich"_s << u"Zürich, Switzerland"_s << u"Europe/Zurich"_s;
        // Ł does not decompose into L and a mark, so dropping accents alone would turn Łódź into
        // Łodz, which Lodz does not match.
        QTest::newRow("letter with no accent to drop")
            << u"Lodz"_s << u"Łódź, Łódź Voivodeship, Poland"_s << u"Europe/Warsaw"_s;
        QTest::newRow("small place")
            << u"Apia"_s << u"Apia, Tuamasaga, Samoa"_s << u"Pacific/Apia"_s;
        // Many towns have this name whole, so match quality cannot tell them apart and population
        // decides.
        QTest::newRow("most people of one name")
            << u"Springfield"_s << u"Springfield, Missouri, United States"_s
            << u"America/Chicago"_s;
        QTest::newRow("prefix") << u"Springf"_s << u"Springfield, Missouri, United States"_s
                                << u"America/Chicago"_s;
        // The text typed finds the city, but the match carries the city's present name, not the
        // one that was typed.
        QTest::newRow("other name")
            << u"Calcutta"_s << u"Kolkata, West Bengal, India"_s << u"Asia/Kolkata"_s;
        QTest::newRow("zone's own name")
            << u"Kolkata"_s << u"Kolkata, West Bengal, India"_s << u"Asia/Kolkata"_s;
        // The id is typed without its leading America/, and the underscore stands for a blank.
        // What comes back is a zone's row, so City holds the country and the part of it the zone
        // covers.
        QTest::newRow("zone id with area")
            << u"Argentina/Buenos_Aires"_s << u"Argentina, Buenos Aires (BA, CF)"_s
            << u"America/Argentina/Buenos_Aires"_s;
        // A zone outside all countries has an empty City, so code that shows a match must be ready
        // to fall back on the zone id.
        QTest::newRow("zone of no country") << u"UTC"_s << QString() << u"UTC"_s;
        QTest::newRow("country") << u"Norway"_s << u"Norway"_s << u"Europe/Oslo"_s;
        QTest::newRow("hyphen typed as blank")
            << u"Winston Salem"_s << u"Winston-Salem, North Carolina, United States"_s
            << u"America/New_York"_s;
    }
    void firstMatch() {
        QFETCH(QString, typed);
        QFETCH(QString, city);
        QFETCH(QString, zone);
        const QList<TCityMatch> matches = builtIn_.Find(typed);
        // QVERIFY leaves the slot when it fails, so first() is not reached on an empty list.
        QVERIFY(!matches.isEmpty());
        QCOMPARE(matches.first().City, city);
        QCOMPARE(matches.first().ZoneId, zone);
    }

    // The row a person's place is first looked for by, as the list shows it: a city named
    // so comes first, most people first; a country or a zone's usual abbreviation when no
    // city is called that. No city is listed for another name of it while some place matches
    // by name.
    void firstRow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("zone");
        // False turns off the check at the end of firstRow that the listed cities have the typed
        // text in their names.
        QTest::addColumn<bool>("byName");
        QTest::newRow("New York") << u"New York"_s << u"New York City, United States — UTC−05:00"_s
                                  << u"America/New_York"_s << true;
        QTest::newRow("Sao Paulo") << u"Sao Paulo"_s << u"São Paulo, Brazil — UTC−03:00"_s
                                   << u"America/Sao_Paulo"_s << true;
        QTest::newRow("Pune") << u"Pune"_s << u"Pune, India — UTC+05:30"_s << u"Asia/Kolkata"_s
                              << true;
        // A misspelling: "londn" is not a part of "london", so the check by name cannot hold here.
        QTest::newRow("Londn") << u"Londn"_s << u"London, United Kingdom — UTC+00:00"_s
                               << u"Europe/London"_s << false;
        QTest::newRow("Kathmandu")
            << u"Kathmandu"_s << u"Kathmandu, Nepal — UTC+05:45"_s << u"Asia/Kathmandu"_s << true;
        QTest::newRow("Apia") << u"Apia"_s << u"Apia, Samoa — UTC+13:00"_s << u"Pacific/Apia"_s
                              << true;
        QTest::newRow("UTC") << u"UTC"_s << u"UTC — UTC+00:00"_s << u"UTC"_s << true;
        QTest::newRow("EST") << u"EST"_s << u"United States, Eastern (most areas) — UTC−05:00"_s
                             << u"America/New_York"_s << true;
        QTest::newRow("India") << u"India"_s << u"India — UTC+05:30"_s << u"Asia/Kolkata"_s << true;
    }
    void firstRow() {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, zone);
        QFETCH(bool, byName);
        // A set instant keeps the expected offsets true whatever day the tests run: New York is at
        // −05:00 in January but at −04:00 in July.
        const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        const QList<TCityMatch> matches = builtIn_.Find(typed);
        QVERIFY(!matches.isEmpty());
        QCOMPARE(CityMatchLine(matches.first(), winter), line);
        QCOMPARE(matches.first().ZoneId, zone);
        if (!byName)
            return;
        // Case, accents and separators aside, every city listed has the text in its name.
        const auto fold = [](const QString& text) {
            QString folded;
            // Form KD splits an accented letter into the letter and its marks, so it must come
            // before the marks are dropped: "São" becomes "Sa", a tilde and "o", then "sao".
            // Hyphens and underscores become blanks, so "Winston-Salem" gives "winston salem".
            for (QChar c : text.normalized(QString::NormalizationForm_KD).toCaseFolded())
                if (c.category() != QChar::Mark_NonSpacing)
                    folded += c == u'-' || c == u'_' ? u' ' : c;
            return folded;
        };
        // An empty Name marks a row for a country or zone instead of a city. Such a row may be
        // there for an abbreviation, as with EST, so it is let through.
        for (const TCityMatch& match : matches)
            QVERIFY2(match.Name.isEmpty() || fold(match.Name).contains(fold(typed)),
                     qPrintable(match.City));
    }

    // A row is the place, its country and its offset, cut at the end when too long; the
    // tooltip has the whole place and the zone.
    void rowTexts_data() {
        const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        const QDateTime summer(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
        QTest::addColumn<TCityMatch>("match");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("line");
        // City names the state as well, but the line is made from Name and the country alone, so
        // "New York" between the two does not show up in it.
        const TCityMatch newYork{u"New York City, New York, United States"_s, u"America/New_York"_s,
                                 8175133, u"New York City"_s, u"United States"_s};
        QTest::newRow("behind") << newYork << winter
                                << u"New York City, United States — UTC−05:00"_s;
        QTest::newRow("summer time")
            << newYork << summer << u"New York City, United States — UTC−04:00"_s;
        // The sign belongs to the whole offset: 210 minutes behind is −03:30, so rounding the
        // hours down to −4 would be wrong. These lines use the true minus sign, while
        // FormatCityMatch writes a plain hyphen.
        QTest::newRow("half hour behind")
            << TCityMatch{u"St. John's, Newfoundland and Labrador, Canada"_s, u"America/St_Johns"_s,
                          99182, u"St. John's"_s, u"Canada"_s}
            << winter << u"St. John's, Canada — UTC−03:30"_s;
        // With no Name the country takes its place, and no comma is left in front of it.
        QTest::newRow("zone of a country")
            << TCityMatch{u"India"_s, u"Asia/Kolkata"_s, 0, QString(), u"India"_s} << winter
            << u"India — UTC+05:30"_s;
        QTest::newRow("city of no country")
            << TCityMatch{u"Nowhere"_s, u"UTC"_s, 0, u"Nowhere"_s, QString()} << winter
            << u"Nowhere — UTC+00:00"_s;
        // An offset that cannot be worked out is left out together with its dash, so the line ends
        // after the place.
        QTest::newRow("unknown zone")
            << TCityMatch{u"Nowhere"_s, u"Mars/Olympus"_s, 0, u"Nowhere"_s, QString()} << winter
            << u"Nowhere"_s;
    }
    void rowTexts() {
        QFETCH(TCityMatch, match);
        QFETCH(QDateTime, instant);
        QFETCH(QString, line);
        QCOMPARE(CityMatchLine(match, instant), line);
    }

    void noMatch_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u"   "_s;
        // Separators count as blanks, so nothing is left to look for. An empty text is the start
        // of every name and must not list them all.
        QTest::newRow("separators only") << u"-_"_s;
        QTest::newRow("nothing like it") << u"Xqzvjw"_s;
        // Both halves are names of cities, but no single place has the whole text. A match may not
        // run from the end of one name into the next.
        QTest::newRow("two names run together") << u"PuneMumbai"_s;
    }
    void noMatch() {
        QFETCH(QString, typed);
        QCOMPARE(builtIn_.Find(typed), QList<TCityMatch>());
    }

    void atMostMax_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("count");
        // The count is written out instead of taken from DefaultMax, so lowering that constant
        // makes this row and the next fail.
        QTest::newRow("one letter") << u"a"_s << TCitySearch::DefaultMax << 12;
        QTest::newRow("common start") << u"San"_s << TCitySearch::DefaultMax << 12;
        QTest::newRow("fewer asked") << u"San"_s << 3 << 3;
        // Zero means no rows, not "no limit".
        QTest::newRow("none asked") << u"San"_s << 0 << 0;
        QTest::newRow("country of many zones") << u"United States"_s << 5 << 5;
    }
    void atMostMax() {
        QFETCH(QString, typed);
        QFETCH(int, max);
        QFETCH(int, count);
        const QList<TCityMatch> matches = builtIn_.Find(typed, max);
        QCOMPARE(matches.size(), count);
        // Compares each match with all those before it, starting from the second. A place that
        // matches in several ways, by its name and by another name, must still be listed once.
        for (qsizetype i = 1; i < matches.size(); ++i)
            QVERIFY2(!matches.mid(0, i).contains(matches[i]), qPrintable(matches[i].City));
    }

    // Match quality comes before population, cities before zones of the same rank (a zone's
    // id counts as another name of it): each rule flips here the order that population alone
    // would give. Cities found only by another name are listed only when nothing is found
    // by name.
    void rankOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Oak has the fewest people but is the whole name. Port Oakes has Oak as a whole other
        // name and goes before Oakland, which only starts with it. Oakland Islands is a zone's row
        // and follows both cities. Big Oakton comes last, with 1000000 people against Oakland's
        // 400000, because its match is in a later word. Riverside and Smallfield match only by
        // other names and are left out.
        QTest::newRow("all ranks") << u"oak"_s
                                   << QStringList{u"Oak"_s, u"Port Oakes"_s, u"Oakland"_s,
                                                  u"Oakland Islands"_s, u"Big Oakton"_s};
        // Northgate and Southgate have more people, but only their other name, Old Elm, has the
        // text.
        QTest::newRow("a word in a name leaves out other names")
            << u"elm"_s << QStringList{u"Twin Elms"_s};
        // No name of a place in this table has "old" in it, so the other names count, and the
        // three cities come by population: 9900000, 9800000, 9000000.
        QTest::newRow("nothing by name: other names")
            << u"old"_s << QStringList{u"Northgate"_s, u"Southgate"_s, u"Riverside"_s};
        QTest::newRow("nothing by name: a whole other name")
            << u"oak hill"_s << QStringList{u"Smallfield"_s};
    }
    void rankOrder() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QStringList cities;
        for (const TCityMatch& match : ranked_.Find(typed))
            cities.append(match.City);
        QCOMPARE(cities, expected);
    }

    // Asking for fewer gives the best of a longer list: stopping early and passing over places
    // that can no longer make the list must not change which ones do.
    void fewerAreTheBestOfMore_data() {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<QString>("typed");
        QTest::newRow("one letter") << true << u"a"_s;
        QTest::newRow("whole names and starts") << true << u"San"_s;
        QTest::newRow("whole names and words") << true << u"Victoria"_s;
        QTest::newRow("two words") << true << u"Santa Cruz"_s;
        QTest::newRow("words") << true << u"port"_s;
        QTest::newRow("zone ids") << true << u"America"_s;
        QTest::newRow("other names") << true << u"spring"_s;
        QTest::newRow("all ranks") << false << u"oak"_s;
        QTest::newRow("other names only") << false << u"old"_s;
    }
    void fewerAreTheBestOfMore() {
        QFETCH(bool, builtIn);
        QFETCH(QString, typed);
        TCitySearch& search = builtIn ? builtIn_ : ranked_;
        // The limit is far above DefaultMax, so this list is made with much less cutting short
        // than the ones compared with it.
        const QList<TCityMatch> all = search.Find(typed, 1000);
        // Guards the test itself: with one or two matches the loop below would compare almost
        // nothing.
        QVERIFY(all.size() > 2);
        // first(max) needs max to be no more than the size, hence the smaller of the two. "oak"
        // gives five places, so it is tried with 1 to 5. The explicit int is needed because the
        // size and DefaultMax differ in type.
        for (int max = 1; max <= std::min<int>(all.size(), TCitySearch::DefaultMax); ++max)
            QCOMPARE(search.Find(typed, max), all.first(max));
    }

    void damagedTable_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("compressed");
        // The text itself is well formed, with −1 for no country, so the missing compression is
        // the only thing wrong.
        QTest::newRow("not compressed") << "#zones\nUTC\n#zonerows\n0\t-1\t\t0\n"_ba << false;
        QTest::newRow("empty") << QByteArray() << true;
        // The last field is an index into #zones. UTC is the only zone there, at 0, so 1 points
        // past the end.
        QTest::newRow("zone out of range")
            << "#zones\nUTC\n#cities\nX\t\t\t-1\t-1\t5\t1\n"_ba << true;
        QTest::newRow("country out of range") << "#zones\nUTC\n#zonerows\n0\t3\t\t0\n"_ba << true;
        // One tab too few after the name leaves six fields where a city has seven.
        QTest::newRow("fields missing") << "#zones\nUTC\n#cities\nX\t\t-1\t-1\t5\t0\n"_ba << true;
        QTest::newRow("population no number")
            << "#zones\nUTC\n#cities\nX\t\t\t-1\t-1\tmany\t0\n"_ba << true;
    }
    void damagedTable() {
        QFETCH(QByteArray, text);
        QFETCH(bool, compressed);
        TCitySearch search(WriteTable(u"damaged.dat"_s, text, compressed));
        // Set after the search is constructed, because the table is read by the first Find and not
        // by the constructor. A message that is expected but does not come fails the test, so this
        // also checks that the warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"City table .* is damaged"_s));
        // X and UTC stand in several of these tables ahead of the bad field. Finding neither shows
        // that a damaged table is dropped whole, not kept up to the damage.
        QCOMPARE(search.Find(u"x"_s), QList<TCityMatch>());
        QCOMPARE(search.Find(u"utc"_s), QList<TCityMatch>());
        QVERIFY(search.ZoneIds().isEmpty());
    }

    // A city as an address names it: its own name whole, in a country when one is given.
    void findCity_data() {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("one place") << u"Oslo"_s << QString() << QStringList{u"Europe/Oslo"_s};
        QTest::newRow("namesakes, most people first")
            << u"Portland"_s << QString()
            << QStringList{u"America/Los_Angeles"_s, u"America/New_York"_s, u"America/Chicago"_s};
        QTest::newRow("by the country's name, accents left out")
            << u"sao paulo"_s << u"brazil"_s << QStringList{u"America/Sao_Paulo"_s};
        // The larger London is in another country; the code CA leaves the one in Ontario, which
        // keeps Toronto's time.
        QTest::newRow("by the country's code")
            << u"London"_s << u"CA"_s << QStringList{u"America/Toronto"_s};
        QTest::newRow("not in that country") << u"Oslo"_s << u"Sweden"_s << QStringList{};
        // FindCity is stricter than Find, which takes "Springf" for Springfield and "Calcutta" for
        // Kolkata: here neither the start of a name nor another name is enough.
        QTest::newRow("the start of a name is not the name")
            << u"Port"_s << QString() << QStringList{};
        QTest::newRow("another name of the city is not its own")
            << u"Bombay"_s << QString() << QStringList{};
    }
    void findCity() {
        QFETCH(QString, city);
        QFETCH(QString, country);
        QStringList zones;
        for (const TCityMatch& match : builtIn_.FindCity(city, country))
            zones << match.ZoneId;
        QTEST(zones, "found");
    }

    void missingTable() {
        TCitySearch search(dir_.filePath(u"none.dat"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"City table .*none.dat"_s));
        QCOMPARE(search.Find(u"Pune"_s), QList<TCityMatch>());
        // Asked after Find has already failed to read the table, Load must still report that there
        // is none.
        QVERIFY(!search.Load());
    }

    void everyZoneKnown() {
        const QStringList zones = builtIn_.ZoneIds();
        // An empty list would pass the loop below without a single zone checked.
        QVERIFY(zones.size() > 300);
        // Gathers all the zones that fail instead of stopping at the first, so that one run names
        // every one of them.
        QStringList unknown;
        for (const QString& zone : zones)
            if (!TZoneOffsets(zone).IsValid())
                unknown << zone;
#ifdef Q_OS_WIN
        // No Windows zone keeps Troll's clock (UTC, two hours ahead in Europe's summer): there
        // the station is found without an offset.
        unknown.removeOne(u"Antarctica/Troll"_s);
#endif
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u", "_s)));
        // Old names are brought up to date.
        QVERIFY(!zones.contains(u"Asia/Calcutta"_s));
    }

    void display_data() {
        const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        const QDateTime summer(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half hour ahead")
            << u"Pune, Maharashtra, India"_s << u"Asia/Kolkata"_s << winter
            << u"Pune, Maharashtra, India — Asia/Kolkata (UTC+05:30)"_s;
        QTest::newRow("behind") << u"New York"_s << u"America/New_York"_s << winter
                                << u"New York — America/New_York (UTC-05:00)"_s;
        QTest::newRow("summer time") << u"New York"_s << u"America/New_York"_s << summer
                                     << u"New York — America/New_York (UTC-04:00)"_s;
        QTest::newRow("half hour behind") << u"St. John's"_s << u"America/St_Johns"_s << winter
                                          << u"St. John's — America/St_Johns (UTC-03:30)"_s;
        QTest::newRow("quarter hour") << u"Kathmandu"_s << u"Asia/Kathmandu"_s << winter
                                      << u"Kathmandu — Asia/Kathmandu (UTC+05:45)"_s;
        // Without a city the zone id stands alone, with no dash before it.
        QTest::newRow("no country") << QString() << u"UTC"_s << winter << u"UTC (UTC+00:00)"_s;
        // For a zone that is not known the id is still shown, but the offset goes along with its
        // parentheses.
        QTest::newRow("unknown zone")
            << u"Nowhere"_s << u"Mars/Olympus"_s << winter << u"Nowhere — Mars/Olympus"_s;
    }
    void display() {
        QFETCH(QString, city);
        QFETCH(QString, zone);
        QFETCH(QDateTime, instant);
        QFETCH(QString, shown);
        // Name and country are left unset: this text is made from City and the zone id, unlike the
        // one from CityMatchLine.
        QCOMPARE(FormatCityMatch({city, zone, 0}, instant), shown);
    }

    void displayOfFoundCity() {
        const QDateTime instant(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        // The rows above build their matches by hand; this one takes a match from the search
        // itself, to show that its City has the region that the tooltip needs.
        const QList<TCityMatch> matches = builtIn_.Find(u"Pune"_s);
        QVERIFY(!matches.isEmpty());
        QCOMPARE(FormatCityMatch(matches.first(), instant),
                 u"Pune, Maharashtra, India — Asia/Kolkata (UTC+05:30)"_s);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file has to be included
// after the class, since a Q_OBJECT class defined in a source file gets its meta-object code from
// there.
QTEST_GUILESS_MAIN(TestCitySearch)
#include "tst_citysearch.moc"
