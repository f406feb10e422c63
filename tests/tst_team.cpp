/*
 * Checks a team list's whole path: reading bytes of CSV, vCard or JSON into rows and problems,
 * merging or syncing those rows into people, and writing people back to a file. Most tests are
 * data driven: a _data slot fills a table, and the slot of the same name runs once per table row.
 * Small helpers build people and rows from short strings and turn results back into strings, so
 * that a failure prints something readable. Some tests work on a local vector, others on the
 * shared People and PeopleCount, which are cleared before each run. Differences are worked out
 * against a fixed clock reading one hour east of UTC, so the machine's own zone does not enter
 * into the expected numbers.
 */
#include "TeamFiles.h"
#include "TeamImport.h"
#include "TeamMerge.h"
#include "TeamSync.h"
#include "WithinTime.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

using namespace Qt::StringLiterals;

// Test columns are kept as QVariant values, so the format type has to be known to Qt's meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(TTeamFormat)

namespace {

// A reading of the clock so many minutes east of UTC, whatever the machine's zone: fixed
// differences are from our clock, files give offsets from UTC.
TClockReading ClockEastOfUtc(int localOffsetMinutes) {
    const qint64 utc = Q_INT64_C(1765000000000); // December 2025: no summer time in Oslo
    // The local reading is counted in days, so minutes are divided by 1440: 60 minutes add 1/24 of
    // a day. The divisor must stay a floating-point number, as 60 / 1440 in integers would be 0
    // and the clock would read UTC.
    return {UtcDateTime(utc) + localOffsetMinutes / 1440.0, utc};
}
// A file's offset becomes a difference by taking 60 minutes off: +05:30 is 330 minutes east of UTC
// and so 270 ahead of this clock, while +01:00 gives 0. The expected numbers in the tests below
// rest on this.
const TClockReading OneHourEast = ClockEastOfUtc(60);

// One line per row, "row 2: Anna | Oslo | Europe/Oslo | 09:00-17:00 Mon-Fri", then one per
// problem, or the reason the file was refused.
QStringList Described(const TTeamList& list) {
    // Rows come first and problems after them, whatever their row numbers. Expected lists
    // therefore start with the good rows, even where a bad row stands earlier in the file.
    QStringList lines;
    if (!list.Refused.isEmpty())
        lines << u"refused: "_s + list.Refused;
    for (const TTeamRow& row : list.Rows) {
        // The number is filled in first and the three texts together in one call, so a name that
        // itself holds something like %3 is not taken for a place to fill. An empty location
        // leaves two spaces between its bars, as in "Anna |  | UTC".
        QString line = u"row %1: %2 | %3 | %4"_s.arg(row.Row).arg(
            row.Name, row.Location,
            row.Zone.isEmpty() ? UtcOffsetMinutesText(row.OffsetMinutes) : row.Zone);
        // Hours are optional in a row. Without them the line ends at the zone, which lets the
        // expected text tell a row without hours from one whose hours were filled in.
        if (row.Hours)
            line +=
                u" | %1-%2 %3"_s.arg(ClockTimeText(row.Hours->From), ClockTimeText(row.Hours->To),
                                     WorkDaysText(row.Hours->Days));
        lines << line;
    }
    for (const TTeamProblem& problem : list.Problems)
        lines << problem.Text();
    return lines;
}

// A person as they come out of a file again: name, location, zone or signed difference in
// minutes, own hours.
QString PersonShown(const TPerson& person) {
    // Hours and minutes are stored without a sign and Ahead gives the direction: 4 h 30 ahead
    // shows as 270, 3 h behind as -180.
    const int difference = (person.DiffH * 60 + person.DiffM) * (person.Ahead ? 1 : -1);
    // HasOwnZone decides, not whether Zone holds text: a person whose ZoneFor is somebody else's
    // name is shown by their difference, although the zone's text is still there.
    QString shown = person.Name + u" | "_s + person.Location + u" | "_s +
                    (HasOwnZone(person) ? person.Zone : QString::number(difference));
    // Start and end are minutes after midnight and the days a bit set, Monday being 1. 09:00 to
    // 17:00 on Monday to Friday shows as "540 1020 31", where 31 is 1 + 2 + 4 + 8 + 16.
    if (const std::optional<TWorkHours> hours = OwnWorkHours(person))
        shown += u" | %1 %2 %3"_s.arg(hours->From).arg(hours->To).arg(hours->Days);
    return shown;
}

// The zone applies only while ZoneFor equals the person's name, so both are set here. Tests that
// need a zone which no longer applies overwrite ZoneFor afterwards.
TPerson Zoned(const QString& name, const QString& location, const QString& zone) {
    TPerson person(name, 0, 0, location, true);
    person.Zone = zone;
    person.ZoneFor = name;
    return person;
}

// These people are on UTC while the rows of RowsNamed are on Asia/Tokyo, so a matched row does
// change its person. The shared location "Here" turns up in the expected texts about ambiguous
// names.
std::vector<TPerson> Named(const QStringList& names) {
    std::vector<TPerson> people;
    for (const QString& name : names)
        people.push_back(Zoned(name, u"Here"_s, u"UTC"_s));
    return people;
}

// Names are given exactly as stored, with their spaces and case, so a comparison also shows
// whether a merge respelled somebody.
QStringList NamesOf(const std::vector<TPerson>& people) {
    QStringList names;
    for (const TPerson& person : people)
        names << person.Name;
    return names;
}

// Rows named as given, numbered as CSV rows after the header.
TTeamList RowsNamed(const QStringList& names) {
    TTeamList list;
    for (int i = 0; i < names.size(); ++i) {
        TTeamRow row;
        row.Row = i + 2;
        // Rows are built here without the reader, which trims names, so the trimming is done by
        // hand. A row given as "cy " is then reported as "cy".
        row.Name = names[i].trimmed();
        row.Zone = u"Asia/Tokyo"_s;
        list.Rows.push_back(row);
    }
    return list;
}

// Counts from 1 up to and including count, so Numbered("P", 98) ends with P98 and leaves two
// places below the limit of 100.
QStringList Numbered(const QString& stem, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

// People written as "Anna" (the user's own) or "*Anna" (the team list's).
std::vector<TPerson> Marked(const QStringList& names) {
    // replaceInStrings changes the list it is called on, so it works on a copy. The given names
    // keep their stars, which the loop below still needs.
    std::vector<TPerson> people = Named(QStringList(names).replaceInStrings(u"*"_s, QString()));
    for (size_t i = 0; i < people.size(); ++i)
        if (names[qsizetype(i)].startsWith(u'*'))
            people[i].TeamFor = people[i].Name;
    return people;
}

// The reverse of Marked. It asks IsTeamPerson rather than looking at TeamFor itself, so the star
// shows what the program takes the person for.
QStringList MarksOf(const std::vector<TPerson>& people) {
    QStringList names;
    for (const TPerson& person : people)
        names << (IsTeamPerson(person) ? u"*"_s : QString()) + person.Name;
    return names;
}

// QVERIFY leaves the function it stands in with a plain return, so the helper has to return
// nothing. A failure ends the helper and marks the test as failed, but does not by itself end the
// calling test. Closing the file, which happens as the QFile goes out of scope, puts the bytes on
// disk.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

#ifdef Q_OS_UNIX
// What is at a path: "nothing", "file", "folder", "FIFO" or "device", or for a link
// "link to NAME, " and what is at its target.
QString WhatIsAt(const QString& path) {
    // Links have to be handled before stat, which follows them and would report the target without
    // saying that a link led there. The function calls itself on the target, so a dangling link
    // reads "link to absent.csv, nothing".
    const QFileInfo info(path);
    if (info.isSymLink())
        return u"link to %1, "_s.arg(QFileInfo(info.symLinkTarget()).fileName()) +
               WhatIsAt(info.symLinkTarget());
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return u"nothing"_s;
    if (S_ISREG(status.st_mode))
        return u"file"_s;
    if (S_ISDIR(status.st_mode))
        return u"folder"_s;
    if (S_ISFIFO(status.st_mode))
        return u"FIFO"_s;
    // Whatever is not a regular file, folder or FIFO ends up here. The tests reach it with
    // character devices.
    return u"device"_s;
}
#endif

// Loading and exporting end their messages with this same reason, so the expected texts of both
// tests are put together from it.
const QString NotARegularFile = u"it is not a regular file"_s;

// People written as "Max@Berlin" ("Max" alone: no location), with "*" before a team list's
// person; all of them on UTC.
std::vector<TPerson> Placed(const QStringList& written) {
    std::vector<TPerson> people;
    for (const QString& text : written) {
        // remove works on a copy, so the star is still in text for the check below. "*Max@Berlin"
        // gives the fields Max and Berlin; for "Max" alone, value(1) gives an empty location
        // instead of reading past the end.
        const QStringList fields = QString(text).remove(u'*').split(u'@');
        people.push_back(Zoned(fields[0], fields.value(1), u"UTC"_s));
        if (text.startsWith(u'*'))
            people.back().TeamFor = people.back().Name;
    }
    return people;
}

// The reverse of Placed: a person without a location is written without the @, so expected lists
// can use the same notation as the input.
QStringList PlacesOf(const std::vector<TPerson>& people) {
    QStringList written;
    for (const TPerson& person : people)
        written << (IsTeamPerson(person) ? u"*"_s : QString()) + person.Name +
                       (person.Location.isEmpty() ? QString() : u"@"_s + person.Location);
    return written;
}

// Rows written as "Max@Tokyo", numbered as CSV rows after the header, all on Asia/Tokyo.
TTeamList RowsPlaced(const QStringList& written) {
    TTeamList list;
    for (const QString& text : written) {
        TTeamRow row;
        // The size is taken before the row is added, so the first row gets number 2, the one after
        // the header.
        row.Row = int(list.Rows.size()) + 2;
        // Nothing is trimmed here, unlike in RowsNamed. A row written " max@SYDNEY" reaches the
        // merge with its space and must still find Max in Sydney.
        row.Name = text.section(u'@', 0, 0);
        row.Location = text.section(u'@', 1);
        row.Zone = u"Asia/Tokyo"_s;
        list.Rows.push_back(row);
    }
    return list;
}

// Unlike Described, this takes the problems alone, which is the form in which the merge and the
// sync hand over what they skipped.
QStringList ProblemTexts(const std::vector<TTeamProblem>& problems) {
    QStringList texts;
    for (const TTeamProblem& problem : problems)
        texts << problem.Text();
    return texts;
}

} // namespace

// The team's list as files, and its merge into the people.
class TestTeam : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each of its data rows. Tests
    // that fill People and PeopleCount rely on it: importReportsUnusedColumns expects exactly one
    // person after adding one, which holds only when the table starts empty.
    void init() { ResetSharedState(); }

    // The numbers in the expected lines depend on the format. A CSV header is row 1, so its first
    // person is row 2; cards and JSON entries have no header and start at 1.
    void read_data() {
        QTest::addColumn<TTeamFormat>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        const auto csv = TTeamFormat::Csv;
        const auto vcf = TTeamFormat::VCard;
        const auto json = TTeamFormat::Json;

        QTest::newRow("csv: zones and offsets")
            << csv
            << "name,location,zone,offset\nAnna,Oslo,Europe/Oslo,\nBo,Pune,,+05:30\n"
               "Cy,Rio,,-3\nDee,Lima,,UTC-05:00\nEd,Accra,,UTC\n"_ba
            << QStringList{u"row 2: Anna | Oslo | Europe/Oslo"_s, u"row 3: Bo | Pune | +05:30"_s,
                           u"row 4: Cy | Rio | -03:00"_s, u"row 5: Dee | Lima | -05:00"_s,
                           u"row 6: Ed | Accra | +00:00"_s};
        // The row after a field with a line break is still the spreadsheet's next row.
        QTest::newRow("csv: quoted commas, quotes and line breaks")
            << csv
            << "name,location,zone,notes\n\"Smith, Anna\",\"Oslo \"\"Old\"\" Town\",Europe/Oslo,"
               "\"two\nlines, \"\"quoted\"\"\"\nBo,Pune,Asia/Kolkata,x\n"_ba
            << QStringList{u"row 2: Smith, Anna | Oslo \"Old\" Town | Europe/Oslo"_s,
                           u"row 3: Bo | Pune | Asia/Kolkata"_s};
        // A mark left in place would become part of the first column's name, and Name would no
        // longer be found. The last row has no line break and must still be read.
        QTest::newRow("csv: BOM, CRLF, header in capitals")
            << csv << "\xEF\xBB\xBFName,ZONE\r\nAnna,Europe/Oslo\r\nBo,Asia/Tokyo"_ba
            << QStringList{u"row 2: Anna |  | Europe/Oslo"_s, u"row 3: Bo |  | Asia/Tokyo"_s};
        // With semicolons between fields, the comma in "Oslo, Norway" is plain text. An end at
        // 24:00 is kept as midnight and shown as 00:00, hours without days get Mon-Fri, and
        // fri-mon runs over the end of the week, so it is written back as Mon,Fri-Sun.
        QTest::newRow("csv: semicolons and working hours")
            << csv
            << "name;location;offset;work_from;work_to;work_days\n"
               "Anna;Oslo, Norway;+01:00;09:00;17:00;Mon-Fri\n"
               "Bo;Pune;+05:30;8:30;16:30:00;\"Mon,Wed,Fri\"\n"
               "Cy;Rio;-3;22:00;06:00;fri-mon\n"
               "Dee;Lima;-5;09:00;24:00;\n"_ba
            << QStringList{u"row 2: Anna | Oslo, Norway | +01:00 | 09:00-17:00 Mon-Fri"_s,
                           u"row 3: Bo | Pune | +05:30 | 08:30-16:30 Mon,Wed,Fri"_s,
                           u"row 4: Cy | Rio | -03:00 | 22:00-06:00 Mon,Fri-Sun"_s,
                           u"row 5: Dee | Lima | -05:00 | 09:00-00:00 Mon-Fri"_s};
        // Header names are matched without regard to case or surrounding spaces, and the values
        // are trimmed too: "  Kenji " is read as Kenji.
        QTest::newRow("csv: columns in any order, city and tz, others ignored")
            << csv << "Team,TZ, Name ,City\nx,Asia/Tokyo,  Kenji ,Tokyo \n"_ba
            << QStringList{u"row 2: Kenji | Tokyo | Asia/Tokyo"_s};
        QTest::newRow("csv: blank lines keep the numbering")
            << csv << "name,zone\n\n  \nAnna,UTC\n"_ba << QStringList{u"row 4: Anna |  | UTC"_s};
        // One bad row does not cost the others: Kim's short row, with its last fields left out, is
        // still read. A name holding control characters is not repeated in its message, and the
        // line break inside Jo's quoted name does not start a new row, which is why Kim is row 13.
        QTest::newRow("csv: bad rows")
            << csv
            << "name,zone,offset,work_from,work_to,work_days\n"
               ",Europe/Oslo,,,,\n"
               "Anna,Mars/Base,,,,\n"
               "Bo,,,,,\n"
               "Cy,,+25:00,,,\n"
               "Dee,Europe/Oslo,,09:10,17:00,\n"
               "Ed,Europe/Oslo,,09:00,,\n"
               "Fay,Europe/Oslo,,09:00,17:00,Mon-Fry\n"
               "\"Gus\x01\",Europe/Oslo,,,,\n"
               "Hal,../../etc/passwd,,,,\n"
               "Ida,Europe/Oslo,,9am,5pm,\n"
               "\"Jo\nJo\",UTC,,,,\n"
               "Kim,UTC\n"_ba
            << QStringList{u"row 13: Kim |  | UTC"_s,
                           u"row 2: no name"_s,
                           u"row 3 (Anna): unknown zone 'Mars/Base'"_s,
                           u"row 4 (Bo): no zone or offset"_s,
                           u"row 5 (Cy): unreadable offset '+25:00'"_s,
                           u"row 6 (Dee): working hours not on quarter hours"_s,
                           u"row 7 (Ed): working hours without a start or an end"_s,
                           u"row 8 (Fay): unreadable working days 'Mon-Fry'"_s,
                           u"row 9: the name holds control characters"_s,
                           u"row 10 (Hal): unknown zone '../../etc/passwd'"_s,
                           u"row 11 (Ida): unreadable working hours '9am'"_s,
                           u"row 12: the name holds control characters"_s};
        // 200 characters pass and 201 do not. An overlong name is left out of its own message,
        // while a row with an overlong location can still be named by its person.
        QTest::newRow("csv: names and locations up to 200 characters")
            << csv
            << "name,location,zone\n" + QByteArray(200, 'a') + ",x,UTC\n" + QByteArray(201, 'b') +
                   ",x,UTC\nCy," + QByteArray(201, 'c') + ",UTC\n"
            << QStringList{u"row 2: "_s + QString(200, u'a') + u" | x | UTC"_s,
                           u"row 3: the name is longer than 200 characters"_s,
                           u"row 4 (Cy): the location is longer than 200 characters"_s};

        // The locality is the fourth part of ADR, after post-office box, extended address and
        // street, here Boston. The displayed name comes from FN, not from the parts in N.
        QTest::newRow("vcard 3.0: offset by default, ADR's locality")
            << vcf
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nFN:Anna Smith\r\n"
               "ADR;TYPE=work:;;1 Main St;Boston;MA;02101;USA\r\nTZ:-05:00\r\nEND:VCARD\r\n"_ba
            << QStringList{u"row 1: Anna Smith | Boston | -05:00"_s};
        // The card has no address, so the last part of the zone's name serves as the location:
        // Europe/Oslo gives Oslo.
        QTest::newRow("vcard 3.0: VALUE=text, the zone's city for the location")
            << vcf
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nTZ;VALUE=text:Europe/Oslo\r\n"
               "END:VCARD\r\n"_ba
            << QStringList{u"row 1: Anna | Oslo | Europe/Oslo"_s};
        // TZ with no VALUE is read as a zone name here, and an offset is accepted without its
        // colon, so +0530 is +05:30. The lines end in LF alone.
        QTest::newRow("vcard 4.0: several cards, text and utc-offset, LF")
            << vcf
            << "BEGIN:VCARD\nVERSION:4.0\nFN:Kenji\nTZ:Asia/Tokyo\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nFN:Bo\nADR:;;;Pune;;;\nTZ;VALUE=utc-offset:+0530\n"
               "END:VCARD\n"_ba
            << QStringList{u"row 1: Kenji | Tokyo | Asia/Tokyo"_s, u"row 2: Bo | Pune | +05:30"_s};
        // A line break and the one space or tab after it vanish, so "Anna Sm" and " ith" join as
        // "Anna Smith". The zone joins across a tab to America/New_York, and its underscore
        // becomes a space in the location.
        QTest::newRow("vcard: folded lines, with a space and with a tab")
            << vcf
            << "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Sm\r\n ith\r\n"
               "TZ;VALUE=text:America/New\r\n\t_York\r\nEND:VCARD\r\n"_ba
            << QStringList{u"row 1: Anna Smith | New York | America/New_York"_s};
        // The byte-order mark is a literal of its own because the b of begin is a hexadecimal
        // digit and would otherwise be read as part of the escape before it. Escaped commas and
        // semicolons belong to the value and do not split it.
        QTest::newRow("vcard: groups, lower case, escapes, UTF-8 with BOM")
            << vcf
            << "\xEF\xBB\xBF"
               "begin:vcard\nversion:3.0\nitem1.fn:Smith\\, Zo\xC3\xA9\n"
               "item1.adr:;;;Lyon\\; Centre;;;\ntz:+01:00\nend:vcard\n"_ba
            << QStringList{u"row 1: Smith, Zoé | Lyon; Centre | +01:00"_s};
        // N alone does not count as a name, so the first card is refused for lacking FN. The last
        // card runs into the end of the file, which is reported for that card and does not refuse
        // the whole file.
        QTest::newRow("vcard: bad cards")
            << vcf
            << "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Anna;;;\nTZ:-05:00\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nFN:Bo\nTZ:Mars/Base\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nFN:Cy\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:3.0\nFN:Dee\nTZ:-05:99\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nFN:Ed\nTZ:UTC\n"_ba
            << QStringList{u"card 1: no name"_s, u"card 2 (Bo): unknown zone 'Mars/Base'"_s,
                           u"card 3 (Cy): no time zone, and no address to find one"_s,
                           u"card 4 (Dee): unreadable offset '-05:99'"_s,
                           u"card 5 (Ed): the card has no END"_s};

        QTest::newRow("json: zone, hours")
            << json << R"([{"name": "Anna", "location": "Oslo", "zone": "Europe/Oslo",
                    "workFrom": "09:00", "workTo": "17:00", "workDays": "Mon-Fri"}])"_ba
            << QStringList{u"row 1: Anna | Oslo | Europe/Oslo | 09:00-17:00 Mon-Fri"_s};
        QTest::newRow("json: city and tz")
            << json << R"([{"name": "Kenji", "city": "Tokyo", "tz": "Asia/Tokyo"}])"_ba
            << QStringList{u"row 1: Kenji | Tokyo | Asia/Tokyo"_s};
        // A number is taken as hours and may have a fraction: 5.75 is 345 minutes, shown as
        // +05:45. Text goes through the same forms as in a CSV file.
        QTest::newRow("json: offsets as text and as hours")
            << json << R"([{"name": "Bo", "offset": "+05:30"}, {"name": "Cy", "offset": -3},
                   {"name": "Dee", "offset": 5.75}, {"name": "Ed", "offset": "UTC-03:00"}])"_ba
            << QStringList{u"row 1: Bo |  | +05:30"_s, u"row 2: Cy |  | -03:00"_s,
                           u"row 3: Dee |  | +05:45"_s, u"row 4: Ed |  | -03:00"_s};
        // The list may sit under the key people of an outer object, and the days may be a list of
        // names instead of one text.
        QTest::newRow("json: an object with people, BOM, days as a list")
            << json
            << "\xEF\xBB\xBF{\"people\": [{\"name\": \"Anna\", \"tz\": \"UTC\", \"workFrom\": "
               "\"08:00\", \"workTo\": \"12:00\", \"workDays\": [\"Mon\", \"Tue\"]}]}"_ba
            << QStringList{u"row 1: Anna |  | UTC | 08:00-12:00 Mon,Tue"_s};
        // Byte-order marks around a text, as some exporters leave them, go with the spaces.
        QTest::newRow("json: byte-order marks around texts")
            << json
            << "[{\"name\": \"\xEF\xBB\xBF Anna\\u00e9\", \"location\": \"Oslo\xEF\xBB\xBF\", "
               "\"zone\": \"UTC\"}, {\"name\": \"B\xEF\xBB\xBF"
               "o\", \"zone\": \"UTC\"}]"_ba
            << QStringList{u"row 1: Anna\u00e9 | Oslo | UTC"_s, u"row 2: B\uFEFFo |  | UTC"_s};
        QTest::newRow("json: bad entries")
            << json << R"([1, {"name": 5, "zone": "UTC"}, {"zone": "UTC"},
                   {"name": "A", "tz": "Mars/Base"}, {"name": "B", "offset": 5.51},
                   {"name": "C\u0000", "zone": "UTC"}, {"name": "D", "offset": true},
                   {"name": "E", "zone": "UTC", "workDays": [1]}])"_ba
            << QStringList{u"row 1: not an object"_s,
                           u"row 2: 'name' is not text"_s,
                           u"row 3: no name"_s,
                           u"row 4 (A): unknown zone 'Mars/Base'"_s,
                           u"row 5 (B): unreadable offset 5.51"_s,
                           u"row 6: the name holds control characters"_s,
                           u"row 7 (D): 'offset' is not text"_s,
                           u"row 8 (E): 'workDays' is not a list of days"_s};
    }
    void read() {
        QFETCH(TTeamFormat, format);
        QFETCH(QByteArray, file);
        // QTEST fetches the named column of the current data row and compares it with the result,
        // so expected needs no QFETCH of its own.
        QTEST(Described(ReadTeam(format, file)), "expected");
    }

    // Whole files refused, and quickly: a team list is text from elsewhere.
    void refused_data() {
        // The reason need only be the beginning of the message, so a case can leave out what
        // follows, such as a parser's own detail.
        QTest::addColumn<TTeamFormat>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const auto csv = TTeamFormat::Csv;
        const auto vcf = TTeamFormat::VCard;
        const auto json = TTeamFormat::Json;
        // 2 << 20 is 2,097,152 bytes of one letter. The same bytes go in under each format and
        // must give the same reason, although they are neither a card nor JSON: size counts before
        // content.
        const QByteArray twoMegabytes = "name,zone\n" + QByteArray(2 << 20, 'a');
        QTest::newRow("csv: 2 MB") << csv << twoMegabytes << u"the file is larger than 1 MB"_s;
        QTest::newRow("vcard: 2 MB") << vcf << twoMegabytes << u"the file is larger than 1 MB"_s;
        QTest::newRow("json: 2 MB") << json << twoMegabytes << u"the file is larger than 1 MB"_s;
        // A million bytes are not over the 1 MB limit, so it is the number of columns that has to
        // stop this file.
        QTest::newRow("csv: a million columns")
            << csv << QByteArray(1000000, ',') << u"row 1 has more than 64 columns"_s;
        // "name,zone" has one comma and 62 more make 63, which is 64 columns and allowed. The next
        // row has 1 + 63 = 64 commas, so 65 columns, and is the one refused.
        QTest::newRow("csv: 64 columns, then 65")
            << csv << "name,zone" + QByteArray(62, ',') + "\nA,UTC" + QByteArray(63, ',')
            << u"row 2 has more than 64 columns"_s;
        QTest::newRow("csv: a long row") << csv << "name,zone\n" + QByteArray(20000, 'a') + ",UTC\n"
                                         << u"row 2 is longer than 16384 characters"_s;
        QTest::newRow("csv: 10,001 rows")
            << csv << "name,zone\n" + QByteArray("A,UTC\n").repeated(10001)
            << u"the file has more than 10000 rows"_s;
        // The open quote swallows the rest of the file, and the message names row 3, where it was
        // opened, not the row where the text ran out.
        QTest::newRow("csv: a quote never closed")
            << csv << "name,zone\nAnna,UTC\n\"Bo,UTC\nCy,UTC\n"_ba
            << u"row 3: a quoted field is never closed"_s;
        QTest::newRow("csv: no header") << csv << "\n"_ba << u"the file has no header row"_s;
        QTest::newRow("csv: no name column")
            << csv << "who,zone\nAnna,UTC\n"_ba << u"the header has no 'name' column"_s;
        QTest::newRow("csv: no zone column") << csv << "name,location\nAnna,Oslo\n"_ba
                                             << u"the header has no 'zone' or 'offset' column"_s;
        // E9 is an accented e in Latin-1. In UTF-8 it would have to be followed by two
        // continuation bytes, and the n after it is not one.
        QTest::newRow("csv: not UTF-8")
            << csv << "name,zone\nR\xE9ne,UTC\n"_ba << u"the file is not UTF-8 text"_s;
        QTest::newRow("vcard: no card") << vcf << "hello\n"_ba << u"the file holds no vCard"_s;
        QTest::newRow("vcard: a long folded line")
            << vcf << "BEGIN:VCARD\nN:A;\n B\nFN:" + QByteArray(" a\n").repeated(20000)
            << u"line 4 is longer than 16384 characters"_s;
        QTest::newRow("vcard: 10,001 cards")
            << vcf << QByteArray("BEGIN:VCARD\nFN:A\nTZ:UTC\nEND:VCARD\n").repeated(10001)
            << u"the file has more than 10000 cards"_s;
        // The depth is held to 8 levels, so brackets that are perfectly balanced are still refused
        // when they go 1000 deep.
        QTest::newRow("json: 1000 levels deep")
            << json << QByteArray(1000, '[') + QByteArray(1000, ']')
            << u"the file nests deeper than 8 levels"_s;
        // The string holds well over eight opening brackets and an escaped quote, which must not
        // end it. Being refused as invalid JSON, for the unfinished object at the end, shows that
        // the file got past the depth check.
        QTest::newRow("json: brackets in strings do not count")
            << json << "[{\"name\": \"[[[[[[[[[[\\\"{{{{{{{{\", \"zone\": \"UTC\"}, {"_ba
            << u"the file is not valid JSON"_s;
        QTest::newRow("json: not a list")
            << json << R"({"name": "Anna"})"_ba << u"the file holds no list of people"_s;
        // 10,000 times an object and a comma, then one more object, makes 10,001 entries, one over
        // the limit.
        QTest::newRow("json: 10,001 entries")
            << json << "[" + QByteArray("{},").repeated(10000) + "{}]"
            << u"the file has more than 10000 people"_s;
    }
    void refused() {
        QFETCH(TTeamFormat, format);
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QElapsedTimer timer;
        timer.start();
        const TTeamList list = ReadTeam(format, file);
        // The bound is generous, meant to catch work that grows out of proportion to the file and
        // not a slow machine.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(u"%1 ms"_s.arg(timer.elapsed())));
        QVERIFY2(list.Refused.startsWith(reason), qPrintable(list.Refused));
        // A refused file gives no rows at all, even where good rows came before the fault, as
        // Anna's does before the quote that is never closed. Callers can then not take part of a
        // file for the whole of it.
        QVERIFY(list.Rows.empty());
    }

    // The largest list a file may hold is read whole.
    void readsTenThousandRows() {
        // Together with the refused file of 10,001 rows this fixes the limit from both sides. The
        // header does not count towards it.
        const TTeamList list =
            ReadTeamCsv("name,zone\n" + QByteArray("A,Europe/Oslo\n").repeated(MaxTeamRows));
        QVERIFY2(list.Refused.isEmpty(), qPrintable(list.Refused));
        QCOMPARE(list.Rows.size(), size_t(MaxTeamRows));
    }

    void offsets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1 000: unreadable
        const int none = -1000;
        QTest::newRow("+05:30") << u"+05:30"_s << 330;
        QTest::newRow("-3") << u"-3"_s << -180;
        QTest::newRow("UTC-03:00") << u"UTC-03:00"_s << -180;
        QTest::newRow("GMT+1") << u"GMT+1"_s << 60;
        QTest::newRow("-0500") << u"-0500"_s << -300;
        QTest::newRow("UTC") << u"UTC"_s << 0;
        QTest::newRow("Z") << u"Z"_s << 0;
        // The furthest offset accepted is 18 hours, 1080 minutes; the row after this one is a
        // single minute further and unreadable.
        QTest::newRow("+18:00") << u"+18:00"_s << 18 * 60;
        QTest::newRow("+18:01") << u"+18:01"_s << none;
        QTest::newRow("-05:60") << u"-05:60"_s << none;
        // Digits without a colon need all four places: -0500 is read, but +530 is not, as it is
        // not clear where the hours end.
        QTest::newRow("+530") << u"+530"_s << none;
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("sign only") << u"-"_s << none;
        QTest::newRow("text") << u"five"_s << none;
        QTest::newRow("+5:3") << u"+5:3"_s << none;
    }
    void offsets() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(ParseUtcOffset(text).value_or(-1000), minutes);
    }

    void workDays_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days"); // -1: unreadable
        QTest::newRow("Mon-Fri") << u"Mon-Fri"_s << MondayToFriday;
        // Each day is one bit, from Monday as 1 to Sunday as 64, so Monday, Wednesday and Friday
        // are 1 + 4 + 16 = 21.
        QTest::newRow("Mon,Wed,Fri") << u"Mon,Wed,Fri"_s << (1 | 4 | 16);
        QTest::newRow("full names, spaces") << u"monday , Tuesday"_s << 3;
        // A range may run over the end of the week: Saturday 32, Sunday 64 and Monday 1 give 97.
        QTest::newRow("past Sunday") << u"Sat-Mon"_s << (32 | 64 | 1);
        QTest::newRow("one day") << u"Sun"_s << Sunday;
        // No working days is a valid answer with the value 0, which is why unreadable text needs a
        // value of its own, -1.
        QTest::newRow("none") << u"none"_s << 0;
        QTest::newRow("two letters") << u"Mo"_s << -1;
        QTest::newRow("unknown") << u"Mon-Fry"_s << -1;
        QTest::newRow("empty part") << u"Mon,,Fri"_s << -1;
    }
    void workDays() {
        QFETCH(QString, text);
        QFETCH(int, days);
        QCOMPARE(ParseWorkDays(text).value_or(-1), days);
        if (days >= 0) // and written so that it reads the same
            QCOMPARE(ParseWorkDays(WorkDaysText(days)), days);
    }

    void merge_data() {
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("updated");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("after");
        // The row says bo but the person stays Bo: a merge finds people without regard to case and
        // leaves their own spelling. The updated column lists the person's name, not the row's.
        QTest::newRow("update and add")
            << QStringList{u"Anna"_s, u"Bo"_s} << QStringList{u"bo"_s, u"Cy"_s}
            << QStringList{u"Cy"_s} << QStringList{u"Bo"_s} << QStringList{}
            << QStringList{u"Anna"_s, u"Bo"_s, u"Cy"_s};
        QTest::newRow("case and spaces in names")
            << QStringList{u" Anna Smith"_s} << QStringList{u"  ANNA SMITH "_s} << QStringList{}
            << QStringList{u" Anna Smith"_s} << QStringList{} << QStringList{u" Anna Smith"_s};
        QTest::newRow("nobody removed")
            << QStringList{u"A"_s, u"B"_s, u"C"_s} << QStringList{u"B"_s} << QStringList{}
            << QStringList{u"B"_s} << QStringList{} << QStringList{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("a name twice in the file")
            << QStringList{} << QStringList{u"Cy"_s, u"cy "_s} << QStringList{u"Cy"_s}
            << QStringList{} << QStringList{u"row 3 (cy): the same name as row 2"_s}
            << QStringList{u"Cy"_s};
        // The people differ in case alone and share a location, and the row gives no location, so
        // nothing can decide between them. The row is skipped rather than applied to the first
        // match.
        QTest::newRow("neither of two people with the name")
            << QStringList{u"Al"_s, u"al"_s} << QStringList{u"AL"_s} << QStringList{}
            << QStringList{} << QStringList{u"row 2: 'AL' could be Al in Here or al in Here"_s}
            << QStringList{u"Al"_s, u"al"_s};
        // 98 people leave room for X1 and X2. X3 in row 4 is over the limit, yet p5 in row 5 still
        // updates P5, since an update needs no room; X4 is then skipped like X3.
        QTest::newRow("up to 100, then updates only")
            << Numbered(u"P"_s, 98) << QStringList{u"X1"_s, u"X2"_s, u"X3"_s, u"p5"_s, u"X4"_s}
            << QStringList{u"X1"_s, u"X2"_s} << QStringList{u"P5"_s}
            << QStringList{u"row 4 (X3): over 100 people"_s, u"row 6 (X4): over 100 people"_s}
            << Numbered(u"P"_s, 98) + QStringList{u"X1"_s, u"X2"_s};
        QTest::newRow("a full list")
            << Numbered(u"P"_s, 100) << QStringList{u"New"_s, u"P100"_s} << QStringList{}
            << QStringList{u"P100"_s} << QStringList{u"row 2 (New): over 100 people"_s}
            << Numbered(u"P"_s, 100);
    }
    void merge() {
        QFETCH(QStringList, people);
        QFETCH(QStringList, rows);
        std::vector<TPerson> list = Named(people);
        // The plan refers to people by their index in this list, so the list must not be reordered
        // or shortened before the plan is applied.
        const TMergePlan plan = PlanMerge(list, RowsNamed(rows), OneHourEast);

        QStringList added;
        for (const TTeamRow& row : plan.Added)
            added << row.Name;
        QStringList updated;
        for (const TMergeUpdate& update : plan.Updated)
            updated << list[size_t(update.Person)].Name;
        QTEST(added, "added");
        QTEST(updated, "updated");
        QTEST(ProblemTexts(plan.Skipped), "skipped");
        QCOMPARE(NamesOf(list), people); // the plan alone changes nothing

        ApplyMerge(plan, list, OneHourEast);
        QTEST(NamesOf(list), "after");
        // The indexes still hold after applying, because new people are appended and nobody is
        // removed.
        for (const TMergeUpdate& update : plan.Updated)
            QCOMPARE(list[size_t(update.Person)].Zone, u"Asia/Tokyo"_s);
    }

    // What an update and an add set: a zone tied to the person's own name, or a fixed
    // difference from our clock; a row without a location or hours keeps the person's.
    void mergedFields_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("after");
        // 08:00 to 16:00 is 480 to 960 minutes, and Mon-Thu is 1 + 2 + 4 + 8 = 15. Bo has no row
        // and stays as he was.
        QTest::newRow("a zone replaces a difference")
            << "name,location,zone,work_from,work_to,work_days\n"
               "anna,Bergen,Europe/Oslo,08:00,16:00,Mon-Thu\n"_ba
            << QStringList{u"Anna | Bergen | Europe/Oslo | 480 960 15"_s,
                           u"Bo | Pune | Asia/Kolkata | 540 1020 31"_s};
        // With the clock at +01:00, +05:30 becomes 330 - 60 = 270, -03:00 becomes -180 - 60 = -240
        // and +01:00 becomes 0. Bo loses his zone but keeps his location and hours, which the file
        // does not mention.
        QTest::newRow("an offset replaces a zone, from our clock one hour east")
            << "name,offset\nBO,+05:30\nCy,-03:00\nDee,+01:00\n"_ba
            << QStringList{u"Anna | Oslo | 120"_s, u"Bo | Pune | 270 | 540 1020 31"_s,
                           u"Cy |  | -240"_s, u"Dee |  | 0"_s};
    }
    void mergedFields() {
        QFETCH(QByteArray, file);
        TPerson anna(u"Anna"_s, 2, 0, u"Oslo"_s, true);
        TPerson bo = Zoned(u"Bo"_s, u"Pune"_s, u"Asia/Kolkata"_s);
        SetOwnWorkHours(bo, StandardWorkHours);
        // The shared table is filled from index 1, and PeopleCount is also the index of the last
        // person. The PlanMerge and ApplyMerge used below take no list and work on this table.
        People[1] = anna;
        People[2] = bo;
        PeopleCount = 2;

        const TTeamList list = ReadTeamCsv(file);
        QVERIFY(list.Problems.empty());
        const TMergePlan plan = PlanMerge(list, OneHourEast);
        // Planning has to leave the shared table alone: the number of people and Anna's location
        // are checked before the plan is applied.
        QCOMPARE(PeopleCount, 2);
        QCOMPARE(People[1].Location, u"Oslo"_s);
        ApplyMerge(plan, OneHourEast);

        QStringList after;
        for (int n = 1; n <= PeopleCount; ++n)
            after << PersonShown(People[n]);
        QTEST(after, "after");
        for (int n = 1; n <= PeopleCount; ++n) {
            // ZoneFor must follow Zone: the person's own name while there is a zone, and empty
            // once an offset has replaced it. Working hours are tied to the name through WorkFor
            // in the same way.
            QCOMPARE(People[n].ZoneFor, People[n].Zone.isEmpty() ? QString() : People[n].Name);
            if (People[n].WorkFrom)
                QCOMPARE(People[n].WorkFor, People[n].Name);
        }
    }

    // Following a list: the list says who the team people are; own people stay where they
    // are, untouched, and count towards the 100 first.
    void sync_data() {
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("counts"); // added, updated, taken over, removed
        QTest::addColumn<QStringList>("skipped");
        QTest::newRow("update and add, own people untouched")
            << QStringList{u"Me"_s, u"*Anna"_s, u"You"_s} << QStringList{u"Anna"_s, u"Bo"_s}
            << QStringList{u"Me"_s, u"*Anna"_s, u"You"_s, u"*Bo"_s} << QList<int>{1, 1, 0, 0}
            << QStringList{};
        // B is missing from the rows and goes. A and C stay in the order of the people, not in
        // that of the rows, and Me and You keep their places around them.
        QTest::newRow("removed when the list drops them, order kept")
            << QStringList{u"*A"_s, u"Me"_s, u"*B"_s, u"*C"_s, u"You"_s}
            << QStringList{u"C"_s, u"A"_s} << QStringList{u"*A"_s, u"Me"_s, u"*C"_s, u"You"_s}
            << QList<int>{0, 2, 0, 1} << QStringList{};
        // Unlike a merge, a sync takes over the list's spelling of the name, trimmed as the reader
        // would have it.
        QTest::newRow("the list's spelling of a name")
            << QStringList{u"*Anna Smith"_s} << QStringList{u"  ANNA SMITH "_s}
            << QStringList{u"*ANNA SMITH"_s} << QList<int>{0, 1, 0, 0} << QStringList{};
        // Taking somebody over is counted apart from an update. The person keeps their place, gets
        // the list's spelling and becomes a team person.
        QTest::newRow("an own person of the name is taken over")
            << QStringList{u"Me"_s, u" bo"_s} << QStringList{u"Bo"_s}
            << QStringList{u"Me"_s, u"*Bo"_s} << QList<int>{0, 0, 1, 0} << QStringList{};
        // When the user's own Bo and the team's Bo could both be meant, the team's is taken and
        // the own one stays untouched, although he stands first.
        QTest::newRow("a team person of the name before an own one")
            << QStringList{u"Bo"_s, u"*Bo"_s} << QStringList{u"bo"_s}
            << QStringList{u"Bo"_s, u"*bo"_s} << QList<int>{0, 1, 0, 0} << QStringList{};
        QTest::newRow("a name twice in the list")
            << QStringList{} << QStringList{u"Cy"_s, u"cy "_s} << QStringList{u"*Cy"_s}
            << QList<int>{1, 0, 0, 0} << QStringList{u"row 3 (cy): the same name as row 2"_s};
        QTest::newRow("an empty list removes the team, not the own people")
            << QStringList{u"*A"_s, u"Me"_s} << QStringList{} << QStringList{u"Me"_s}
            << QList<int>{0, 0, 0, 1} << QStringList{};
        // own5 in row 6 is taken over in place, so the 97 own people still fill 97 places and
        // leave three. T1, T2 and T3 get them in the order of the rows. T4 has no place left and
        // is removed, although already there: 2 added, 1 updated, 1 taken over, 1 removed.
        QTest::newRow("100: own people kept, the team's last rows left out")
            << Numbered(u"Own"_s, 97) + QStringList{u"*T1"_s, u"*T4"_s}
            << QStringList{u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s, u"own5"_s}
            << Numbered(u"Own"_s, 4) + QStringList{u"*own5"_s} + Numbered(u"Own"_s, 97).mid(5) +
                   QStringList{u"*T1"_s, u"*T2"_s, u"*T3"_s}
            << QList<int>{2, 1, 1, 1} << QStringList{u"row 5 (T4): over 100 people"_s};
        // Taking over Own100 needs no extra place, so it works in a full table, while T1 would be
        // person 101.
        QTest::newRow("100 own people: the whole team left out")
            << Numbered(u"Own"_s, 100) << QStringList{u"T1"_s, u"Own100"_s}
            << Numbered(u"Own"_s, 99) + QStringList{u"*Own100"_s} << QList<int>{0, 0, 1, 0}
            << QStringList{u"row 2 (T1): over 100 people"_s};
    }
    void sync() {
        QFETCH(QStringList, people);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, counts);
        std::vector<TPerson> list = Marked(people);
        const TTeamSyncResult result = SyncTeam(list, RowsNamed(rows), OneHourEast);
        QTEST(MarksOf(list), "after");
        // The extra brackets keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{result.Added, result.Updated, result.TakenOver, result.Removed}),
                 counts);
        QTEST(ProblemTexts(result.Skipped), "skipped");
        for (const TPerson& person : list) {
            // The list's zone on its people; own people keep theirs.
            QCOMPARE(person.Zone, IsTeamPerson(person) ? u"Asia/Tokyo"_s : u"UTC"_s);
            QCOMPARE(person.ZoneFor, person.Name);
        }
        // TeamPeople is the number of team people after the sync, including those who were there
        // before, not the number changed.
        QCOMPARE(result.TeamPeople, int(std::count_if(list.cbegin(), list.cend(), IsTeamPerson)));
    }

    // A team person is what the list says, all of it: what a row leaves out, they lose.
    void syncedFields() {
        TPerson anna = Zoned(u"Anna"_s, u"Oslo"_s, u"Europe/Oslo"_s);
        // TeamFor holding the person's own name is what makes them a team person; without this
        // line Anna would be taken over and not updated.
        anna.TeamFor = anna.Name;
        SetOwnWorkHours(anna, StandardWorkHours);
        TPerson own = Zoned(u"Me"_s, u"Home"_s, u"Europe/Oslo"_s);
        SetOwnWorkHours(own, StandardWorkHours);
        People[1] = anna;
        People[2] = own;
        PeopleCount = 2;
        // The file has neither locations nor hours, so Anna loses both, her zone gives way to a
        // difference of 330 - 60 = 270, and her name takes the file's lower case. A merge would
        // have kept her location and hours.
        const TTeamList list = ReadTeamCsv("name,offset\nanna,+05:30\n"_ba);
        const TTeamSyncResult result = SyncTeam(list, OneHourEast);
        QCOMPARE(result.Updated, 1);
        QCOMPARE(PersonShown(People[1]), u"anna |  | 270"_s);
        QVERIFY(IsTeamPerson(People[1]));
        QCOMPARE(PersonShown(People[2]), u"Me | Home | Europe/Oslo | 540 1020 31"_s);

        // A refused list changes nothing.
        const TTeamSyncResult refused = SyncTeam(ReadTeamJson("{"_ba), OneHourEast);
        // An unreadable list must not be mistaken for an empty one, which would remove the whole
        // team.
        QVERIFY(!refused.Changed());
        QCOMPARE(PeopleCount, 2);
        QCOMPARE(PersonShown(People[1]), u"anna |  | 270"_s);

        // Giving the list up keeps its people as the user's own.
        ReleaseTeamPeople();
        // Releasing changes whose people they are and not how many there are: the count of team
        // people falls to 0 while the table still holds two.
        QCOMPARE(TeamPeopleCount(), 0);
        QCOMPARE(PeopleCount, 2);
    }

    void exportThenImport_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("csv") << u"team.csv"_s;
        QTest::newRow("vcard") << u"Team.VCF"_s;
        QTest::newRow("json") << u"people.json"_s;
    }
    // People are written, read back into an empty list and compared as text, so whatever
    // PersonShown gives has to survive each format: order, spelling, zone or difference, and
    // hours.
    void exportThenImport() {
        QFETCH(QString, fileName);
        const std::optional<TTeamFormat> format = TeamFormatOf(fileName);
        QVERIFY(format);

        std::vector<TPerson> people;
        people.push_back(Zoned(u"Anna"_s, u"Oslo, Norway"_s, u"Europe/Oslo"_s));
        SetOwnWorkHours(people.back(), StandardWorkHours);
        // Semicolon, comma, quote and backslash each mean something in at least one of the formats
        // and have to be escaped there. The difference of 4 h 30 from a clock at +01:00 is written
        // as the offset +05:30 and must come back as 270.
        people.emplace_back(u"Smith; \"Bo\", Jr."_s, 4, 30, u"Pune\\India"_s, true);
        people.emplace_back(u"Cy"_s, 3, 0, u"Rio"_s, false);
        // Hours over midnight on Monday, Wednesday, Friday and Saturday: start after end, and days
        // that are not one range, both have to come back unchanged.
        SetOwnWorkHours(people.back(), TWorkHours{22 * 60, 6 * 60, 1 | 4 | 16 | 32});
        // A long name of two-byte characters: vCard folds it, never inside a character.
        people.emplace_back(QString(100, u'ü') + u"😀"_s + QString(97, u'é'), 0, 0, u"Z"_s, true);
        // No working days is a setting of its own and must not come back as having no hours. The
        // name above is 100 + 2 + 97 = 199 UTF-16 units, the emoji taking two, which keeps it
        // under the reader's limit of 200 characters.
        SetOwnWorkHours(people.back(), TWorkHours{0, 0, 0});
        // Moved by a version without zones: the zone no longer applies, the difference does.
        people.push_back(Zoned(u"Dee"_s, u"Lima"_s, u"America/Lima"_s));
        people.back().ZoneFor = u"Someone else"_s;
        people.back().DiffH = 6;
        people.push_back(Zoned(u"Ed"_s, u"Kathmandu"_s, u"Asia/Kathmandu"_s));
        // A second Anna, elsewhere: two people, in their order.
        people.push_back(Zoned(u"Anna"_s, u"Lima"_s, u"America/Lima"_s));
        // A zone and no location: the zone's city is not theirs.
        people.push_back(Zoned(u"Flo"_s, QString(), u"Asia/Tokyo"_s));
        // Neither a zone nor a location: two hours behind a clock at +01:00 is written as -01:00
        // and must be read back as -120 with the location still empty.
        people.emplace_back(u"Gus"_s, 2, 0, QString(), false);
        // Cells a spreadsheet would run as formulas.
        people.emplace_back(u"=HYPERLINK(\"http://x\",\"y\")"_s, 1, 0, u"+cmd|' /C calc'!A0"_s,
                            true);
        people.emplace_back(u"-Hal"_s, 1, 0, u"@Home"_s, true);
        // This name already has a quote before its equals sign. The writer's added quote and the
        // reader's removal have to cancel out exactly, or the name would lose one.
        people.emplace_back(u"'=Ida"_s, 1, 0, u"'Quoted"_s, true);

        const QByteArray file = WriteTeam(*format, people, OneHourEast);
        const TTeamList list = ReadTeam(*format, file);
        QVERIFY2(list.Refused.isEmpty(), qPrintable(list.Refused));
        // A list is put together with nothing but the problems in it, so a failure prints their
        // texts and not just their number.
        QCOMPARE(Described({{}, list.Problems, {}}), QStringList{});

        std::vector<TPerson> imported;
        ApplyMerge(PlanMerge(imported, list, OneHourEast), imported, OneHourEast);
        QStringList before;
        for (const TPerson& person : people)
            before << PersonShown(person);
        QStringList after;
        for (const TPerson& person : imported)
            after << PersonShown(person);
        QCOMPARE(after, before);

        // And into the same people again: everyone is as the file says, nothing changes.
        std::vector<TPerson> again = imported;
        const TMergePlan plan = PlanMerge(again, list, OneHourEast);
        // Reading a file of the same people finds each of them again, the two Annas by their
        // locations, and plans no change. Importing an export twice therefore neither adds people
        // nor counts as updates.
        QCOMPARE(plan.Unchanged.size(), people.size());
        QVERIFY(plan.Updated.empty());
        ApplyMerge(plan, again, OneHourEast);
        QStringList twice;
        for (const TPerson& person : again)
            twice << PersonShown(person);
        QCOMPARE(twice, after);
    }

    // --- People who share a name; rows that change nobody; formula cells ---

    // Where a name names more than one person, in the file or in the list, the location
    // tells them apart; a row that fits several and none by its location is left out.
    void mergeSharedNames_data() {
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("report");
        // Where the rows give the same name with different locations, they are taken as two people
        // and not as a repeated row.
        QTest::newRow("two of one name in the file are two people")
            << QStringList{} << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << u"2 added, 0 updated, 0 unchanged, 0 skipped\n"_s;
        // The location picks the person without regard to case or spaces. The name stays as the
        // person has it, but the location takes the row's spelling.
        QTest::newRow("one of two people, by the location")
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s} << QStringList{u" max@SYDNEY"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@SYDNEY"_s}
            << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        QTest::newRow("neither of two people: left out, naming them")
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s} << QStringList{u"Max@Tokyo"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << u"0 added, 0 updated, 0 unchanged, 1 skipped\n"
               u"row 2: 'Max' could be Max in Berlin or Max in Sydney\n"_s;
        QTest::newRow("a person with no location is named alone")
            << QStringList{u"Max"_s, u"Max@Sydney"_s, u"Max@Oslo"_s} << QStringList{u"Max@Tokyo"_s}
            << QStringList{u"Max"_s, u"Max@Sydney"_s, u"Max@Oslo"_s}
            << u"0 added, 0 updated, 0 unchanged, 1 skipped\n"
               u"row 2: 'Max' could be Max, Max in Sydney or Max in Oslo\n"_s;
        // Two rows share the name, so the location decides for both: row 2 fits nobody and is
        // added, row 3 updates Max in Berlin. Taken by name alone, row 2 would have moved him to
        // Sydney.
        QTest::newRow("a second row of the name is somebody else")
            << QStringList{u"Max@Berlin"_s} << QStringList{u"Max@Sydney"_s, u"Max@Berlin"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << u"1 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        // With one person and one row of the name there is nothing to tell apart, so a different
        // location means that the person has moved.
        QTest::newRow("one person, one row: the name alone, and they move")
            << QStringList{u"Max@Berlin"_s} << QStringList{u"max@Tokyo"_s}
            << QStringList{u"Max@Tokyo"_s} << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        QTest::newRow("one name and location twice in the file")
            << QStringList{} << QStringList{u"Max@Berlin"_s, u"MAX@berlin "_s}
            << QStringList{u"Max@Berlin"_s}
            << u"1 added, 0 updated, 0 unchanged, 1 skipped\n"
               u"row 3 (MAX): the same name and location as row 2\n"_s;
    }
    void mergeSharedNames() {
        QFETCH(QStringList, people);
        QFETCH(QStringList, rows);
        std::vector<TPerson> list = Placed(people);
        const TMergePlan plan = PlanMerge(list, RowsPlaced(rows), OneHourEast);
        // The report is made from the plan alone, before anything is applied.
        QTEST(MergeReport(plan), "report");
        ApplyMerge(plan, list, OneHourEast);
        QTEST(PlacesOf(list), "after");
        for (const TMergeUpdate& update : plan.Updated)
            QCOMPARE(list[size_t(update.Person)].Zone, u"Asia/Tokyo"_s);
    }

    // What the merge says of a card calls it a card, as the reader does.
    void mergeNamesCards() {
        // The two cards differ only in the case of the name, and both get their location from the
        // same zone. The second is therefore a repeat, and the message must speak of cards where a
        // CSV file would have rows.
        const QByteArray cards =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Max\r\nTZ;VALUE=text:Asia/Tokyo\r\n"
            "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:max\r\n"
            "TZ;VALUE=text:Asia/Tokyo\r\nEND:VCARD\r\n";
        const TMergePlan plan = PlanMerge({}, ReadTeamVCard(cards), OneHourEast);
        QCOMPARE(MergeReport(plan), u"1 added, 0 updated, 0 unchanged, 1 skipped\n"
                                    u"card 2 (max): the same name and location as card 1\n"_s);
    }

    // A followed list matches its rows in the same way; people a row could be but does not
    // say which stay as they are, and each keeps the list's name as given.
    void syncSharedNames_data() {
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("counts"); // added, updated, taken over, removed
        QTest::addColumn<QStringList>("skipped");
        QTest::newRow("two of one name added")
            << QStringList{} << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << QStringList{u"*Max@Berlin"_s, u"*Max@Sydney"_s} << QList<int>{2, 0, 0, 0}
            << QStringList{};
        // The rows come in the opposite order, yet each finds its person by the location and the
        // people keep their order. The first one takes the row's lower-case spelling.
        QTest::newRow("each kept up by their row")
            << QStringList{u"*Max@Berlin"_s, u"*Max@Sydney"_s}
            << QStringList{u"Max@Sydney"_s, u"max@Berlin"_s}
            << QStringList{u"*max@Berlin"_s, u"*Max@Sydney"_s} << QList<int>{0, 2, 0, 0}
            << QStringList{};
        QTest::newRow("one dropped, the other kept")
            << QStringList{u"*Max@Berlin"_s, u"*Max@Sydney"_s} << QStringList{u"Max@Sydney"_s}
            << QStringList{u"*Max@Sydney"_s} << QList<int>{0, 1, 0, 1} << QStringList{};
        // No row settles on either person, but one might mean them, so they are not removed as
        // dropped. All four counts stay 0 and the row is reported.
        QTest::newRow("a row that could be either changes neither")
            << QStringList{u"*Max@Berlin"_s, u"*Max@Sydney"_s} << QStringList{u"Max@Tokyo"_s}
            << QStringList{u"*Max@Berlin"_s, u"*Max@Sydney"_s} << QList<int>{0, 0, 0, 0}
            << QStringList{u"row 2: 'Max' could be Max in Berlin or Max in Sydney"_s};
        // Each row has its own match by location: the team's Max in Berlin is updated, and the
        // user's own Max in Sydney is taken over in his place.
        QTest::newRow("the team's one, then the user's own of the name")
            << QStringList{u"Max@Sydney"_s, u"*Max@Berlin"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s}
            << QStringList{u"*Max@Sydney"_s, u"*Max@Berlin"_s} << QList<int>{0, 1, 1, 0}
            << QStringList{};
        QTest::newRow("two own people of the name: none taken by guess")
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s} << QStringList{u"Max@Tokyo"_s}
            << QStringList{u"Max@Berlin"_s, u"Max@Sydney"_s} << QList<int>{0, 0, 0, 0}
            << QStringList{u"row 2: 'Max' could be Max in Berlin or Max in Sydney"_s};
    }
    void syncSharedNames() {
        QFETCH(QStringList, people);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, counts);
        std::vector<TPerson> list = Placed(people);
        const TTeamSyncResult result = SyncTeam(list, RowsPlaced(rows), OneHourEast);
        QTEST(PlacesOf(list), "after");
        QCOMPARE((QList<int>{result.Added, result.Updated, result.TakenOver, result.Removed}),
                 counts);
        QTEST(ProblemTexts(result.Skipped), "skipped");
        for (const TPerson& person : list)
            if (IsTeamPerson(person))
                QCOMPARE(person.TeamFor, person.Name);
    }

    // A row that would leave its person exactly as they are is counted, not updated: the
    // zone that applies, the difference at the clock's instant, the location and hours.
    void unchangedRows_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        const QByteArray header = "name,location,zone,offset,work_from,work_to,work_days\n";
        // Bo is 4 h 30 ahead of a clock at +01:00, which is the +05:30 the file gives, so his row
        // changes nothing. The lower-case anna does not count as a change either.
        QTest::newRow("as they are")
            << header + "anna,Oslo,Europe/Oslo,,08:00,16:00,Mon-Fri\nBo,Pune,,UTC+05:30,,,\n"
            << u"0 added, 0 updated, 2 unchanged, 0 skipped\n"_s;
        QTest::newRow("no location or hours keep theirs")
            << header + "Anna,,Europe/Oslo,,,,\nBo,,,+05:30,,,\n"
            << u"0 added, 0 updated, 2 unchanged, 0 skipped\n"_s;
        // Case does not matter for finding a person, but it does in the location's text: oslo
        // would replace Oslo, so this is an update.
        QTest::newRow("another location") << header + "Anna,oslo,Europe/Oslo,,,,\n"
                                          << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        QTest::newRow("other hours") << header + "Anna,,Europe/Oslo,,08:00,16:00,Mon-Thu\n"
                                     << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        // +01:00 is what Europe/Oslo has at the clock's December instant, so the time shown would
        // be the same. Anna would still lose her zone, and with it summer time, so it counts as an
        // update.
        QTest::newRow("the zone's offset, but no zone")
            << header + "Anna,,,+01:00,,,\n"
            << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        QTest::newRow("another difference") << header + "Bo,,,+05:45,,,\n"
                                            << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
        // Cy's difference of 8 hours from +01:00 already gives Tokyo's +09:00, but his zone does
        // not apply. The row makes it apply again, which is a change.
        QTest::newRow("a zone that no longer applied")
            << header + "Cy,,Asia/Tokyo,,,,\n"
            << u"0 added, 1 updated, 0 unchanged, 0 skipped\n"_s;
    }
    void unchangedRows() {
        QFETCH(QByteArray, file);
        std::vector<TPerson> people;
        people.push_back(Zoned(u"Anna"_s, u"Oslo"_s, u"Europe/Oslo"_s));
        SetOwnWorkHours(people.back(), TWorkHours{8 * 60, 16 * 60, MondayToFriday});
        people.emplace_back(u"Bo"_s, 4, 30, u"Pune"_s, true); // +05:30 from our clock at +01:00
        // Moved by a version without zones: the zone is kept but does not apply.
        people.push_back(Zoned(u"Cy"_s, QString(), u"Asia/Tokyo"_s));
        people.back().ZoneFor = u"Someone else"_s;
        people.back().DiffH = 8;

        const TTeamList list = ReadTeamCsv(file);
        QCOMPARE(ProblemTexts(list.Problems), QStringList{});
        const TMergePlan plan = PlanMerge(people, list, OneHourEast);
        QTEST(MergeReport(plan), "report");
        // The plan is applied to a copy, so each updated person can be compared with the one at
        // the same index before. A row counted as an update must have changed something
        // PersonShown gives.
        std::vector<TPerson> applied = people;
        ApplyMerge(plan, applied, OneHourEast);
        for (const TMergeUpdate& update : plan.Updated)
            QVERIFY(PersonShown(applied[size_t(update.Person)]) !=
                    PersonShown(people[size_t(update.Person)]));
    }

    // A cell a spreadsheet would run as a formula is written with one ' before it, which the
    // reader takes off again; other cells are written as they are.
    void csvFormulaCells_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell"); // as the file holds it
        // The added quote goes inside the field's own double quotes, and those within the text are
        // doubled as CSV requires.
        QTest::newRow("=") << u"=HYPERLINK(\"http://x\")"_s
                           << u"\"'=HYPERLINK(\"\"http://x\"\")\""_s;
        QTest::newRow("+") << u"+cmd|' /C calc'!A0"_s << u"'+cmd|' /C calc'!A0"_s;
        QTest::newRow("-") << u"-2+3"_s << u"'-2+3"_s;
        QTest::newRow("@") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        // A name that already starts with a quote and a formula sign gets a second quote, because
        // the reader takes one off. 'Tis has no formula sign after its quote and is left alone.
        QTest::newRow("quoted already") << u"'=A1"_s << u"''=A1"_s;
        QTest::newRow("a quote, no formula") << u"'Tis"_s << u"'Tis"_s;
        QTest::newRow("inside") << u"Anna=Bo"_s << u"Anna=Bo"_s;
    }
    void csvFormulaCells() {
        QFETCH(QString, name);
        const QByteArray file = WriteTeamCsv({TPerson(name, 0, 0, u"Oslo"_s, true)}, OneHourEast);
        // The first line is the header, so index 1 is the person. value gives an empty text and
        // not a crash if the writer produced fewer lines.
        const QString line = QString::fromUtf8(file).split(u"\r\n"_s).value(1);
        // The name may hold commas and quotes, so the cell is cut off at the last ",Oslo," and not
        // split at commas.
        QTEST(line.left(line.lastIndexOf(u",Oslo,"_s)), "cell");
        const TTeamList list = ReadTeamCsv(file);
        QCOMPARE(Described(list), QStringList{u"row 2: %1 | Oslo | +01:00"_s.arg(name)});
    }

    // A team file is read only when it is a regular file, and reading never waits: a FIFO
    // would hang the import for good, a device might never end.
    void loadTeamFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem"); // %1 for the path; empty when read
        const QString notAFile = u"'%1' could not be opened: "_s + NotARegularFile;
        QTest::newRow("a file") << u"file"_s << QString();
        // The file is made exactly one byte longer than MaxTeamFileBytes, so the case sits right
        // at the limit.
        QTest::newRow("larger than 1 MB")
            << u"huge"_s << u"'%1' cannot be used: the file is larger than 1 MB"_s;
        QTest::newRow("a folder") << u"folder"_s << notAFile;
#ifdef Q_OS_UNIX
        QTest::newRow("a FIFO") << u"FIFO"_s << notAFile;
        QTest::newRow("a link to a device that never ends") << u"zeros"_s << notAFile;
#endif
    }
    void loadTeamFile() {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        const QByteArray bytes =
            kind == u"huge" ? QByteArray(MaxTeamFileBytes + 1, 'x') : "name,zone\nAnna,UTC\n"_ba;
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"FIFO") {
#ifdef Q_OS_UNIX
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#endif
        } else if (kind == u"zeros") {
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else {
            WriteFile(path, bytes);
        }

        TTeamFile file;
        // The result is kept in file through the reference, because ReturnsWithin is handed just
        // something to call. It also gets a way to free a reader stuck on the FIFO, so a blocked
        // read fails the test instead of hanging it.
        const auto load = [&] { file = LoadTeamFile(path); };
#ifdef Q_OS_UNIX
        QVERIFY2(ReturnsWithin(5000, load, [&] { UnblockFifoReader(path); }),
                 "reading the file blocked");
#else
        load();
#endif
        // replace leaves a text without %1 as it is, so the empty problem of a readable file can
        // go through the same line; arg would warn about a missing marker.
        QCOMPARE(file.Problem, QString(problem).replace(u"%1"_s, path));
        // A file with a problem hands over no bytes, not even those read before the limit was
        // noticed.
        QCOMPARE(file.Bytes, problem.isEmpty() ? bytes : QByteArray());
    }

#ifdef Q_OS_UNIX
    // Export makes a file where there is nothing and replaces a regular file, through a link
    // too, which stays a link. Anything else is left as it was: writing a file in its place
    // would replace a device node, a FIFO or a folder.
    void exportReplacesOnlyFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem"); // %1 for the path; empty when written
        QTest::addColumn<QString>("after");   // what is at the path afterwards
        const QString notAFile = u"'%1' could not be written: "_s + NotARegularFile;
        QTest::newRow("nothing") << u"nothing"_s << QString() << u"file"_s;
        QTest::newRow("a file") << u"file"_s << QString() << u"file"_s;
        // The link has to survive while the file it points to gets the new contents. Replacing the
        // path itself would turn the link into a regular file and leave other.csv with the old
        // list.
        QTest::newRow("a link to a file")
            << u"link to a file"_s << QString() << u"link to other.csv, file"_s;
        QTest::newRow("a link to a device")
            << u"link to a device"_s << notAFile << u"link to null, device"_s;
        QTest::newRow("a FIFO") << u"FIFO"_s << notAFile << u"FIFO"_s;
        QTest::newRow("a folder") << u"folder"_s << notAFile << u"folder"_s;
        // The file would be made wherever the link points.
        QTest::newRow("a link to nothing")
            << u"link to nothing"_s << u"'%1' could not be written: it is a link to no file"_s
            << u"link to absent.csv, nothing"_s;
    }
    void exportReplacesOnlyFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.csv"_s);
        const QString other = dir.filePath(u"other.csv"_s);
        if (kind == u"file") {
            WriteFile(path, "name,zone\nOld,UTC\n"_ba);
        } else if (kind == u"link to a file") {
            WriteFile(other, "name,zone\nOld,UTC\n"_ba);
            QVERIFY(QFile::link(other, path));
        } else if (kind == u"link to a device") {
            // A node of our own, so that a faulty export run as root harms nothing; without the
            // right to make one, the system's null device, which only root could replace.
            QString device = dir.filePath(u"null"_s);
            const QByteArray node = QFile::encodeName(device);
            if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                if (::geteuid() == 0)
                    QSKIP("no device node can be made here, and /dev/null is not risked as root");
                // Both devices are called null, so the expected "link to null, device" fits
                // whichever one is used.
                device = u"/dev/null"_s;
            }
            QVERIFY(QFile::link(device, path));
        } else if (kind == u"FIFO") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"link to nothing") {
            QVERIFY(QFile::link(dir.filePath(u"absent.csv"_s), path));
        }

        const std::vector<TPerson> people = Named({u"Anna"_s, u"Bo"_s});
        // An empty text means that the file was written. The format is not passed, and the
        // comparison with CSV output below shows that it follows from the name team.csv.
        QCOMPARE(SaveTeamFile(path, people, OneHourEast), QString(problem).replace(u"%1"_s, path));
        // What stands at the path is checked after a refusal too: a message that the file could
        // not be written is not enough if the FIFO or folder is gone.
        QTEST(WhatIsAt(path), "after");
        if (problem.isEmpty()) {
            // Opening the path follows a link, so for a linked file this reads the target and
            // shows that the new contents went there.
            QFile written(path);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), WriteTeam(TTeamFormat::Csv, people, OneHourEast));
        }
    }
#endif

    // Lists as phones, mail programs and spreadsheets export them.

    // Cards without TZ take the zone of their address's city. The instant is pinned in July,
    // when Oslo is two hours east of UTC.
    void cardsFindTheirCity_data() {
        QTest::addColumn<QByteArray>("cards");
        QTest::addColumn<QStringList>("expected");
        // The END line follows the given lines directly, so each of them has to bring its own line
        // break. Cards can then be joined with + into one file.
        const auto card = [](const QByteArray& lines) {
            return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
        };
        // The name before the dot only groups lines and is not part of the property. The city is
        // the fourth part of ADR and the country the seventh; the label line is passed over.
        QTest::newRow("grouped ADR with a label, and a country")
            << card("FN:Jo\xC3\xA3o Silva\r\nitem1.ADR:;;Rua X;S\xC3\xA3o Paulo;SP;01000;Brazil\r\n"
                    "item1.X-ABLabel:_$!<Work>!$_\r\n")
            << QStringList{u"row 1: João Silva | São Paulo | America/Sao_Paulo"_s};
        QTest::newRow("a country by its code; accents left out")
            << card("FN:Ana\r\nADR;TYPE=home:;;;Sao Paulo;;;BR\r\n")
            << QStringList{u"row 1: Ana | Sao Paulo | America/Sao_Paulo"_s};
        QTest::newRow("a name far bigger in one place than elsewhere")
            << card("FN:Liz\r\nADR:;;;London;;;\r\n")
            << QStringList{u"row 1: Liz | London | Europe/London"_s};
        // Without a country London means the one in Europe, as in the case before; Canada as the
        // seventh part of ADR selects the other, which is on America/Toronto.
        QTest::newRow("the country picks among namesakes")
            << card("FN:Liz\r\nADR:;;;London;;;Canada\r\n")
            << QStringList{u"row 1: Liz | London | America/Toronto"_s};
        QTest::newRow("no address")
            << card("FN:Olivia Brown\r\nTEL:+1 555 0100\r\n")
            << QStringList{u"card 1 (Olivia Brown): no time zone, and no address to find one"_s};
        // The state IL is not used to choose, and the message quotes just the city and the
        // country. Portland shows that a bare name is not settled when no place of that name
        // stands out enough.
        QTest::newRow("several places of the name")
            << card("FN:Pat Lee\r\nADR:;;;Springfield;IL;;US\r\n") +
                   card("FN:Kim\r\nADR:;;;Portland;;;\r\n")
            << QStringList{u"card 1 (Pat Lee): 'Springfield, US' names several places"_s,
                           u"card 2 (Kim): 'Portland' names several places"_s};
        // Port is only the beginning of some place names and must not be taken for one of them.
        QTest::newRow("no place of the name")
            << card("FN:Ann Sea\r\nADR:;;;Atlantis;;;Greece\r\n") +
                   card("FN:Bo\r\nADR:;;;Port;;;\r\n")
            << QStringList{u"card 1 (Ann Sea): 'Atlantis, Greece' names no place known here"_s,
                           u"card 2 (Bo): 'Port' names no place known here"_s};
        // On the pinned day Oslo is at +02:00 and Tokyo at +09:00, the offsets in the cards, so
        // the zones are kept and will follow summer time. The next case gives Oslo +01:00, which
        // is not its offset in July, so it stays a fixed one.
        QTest::newRow("an offset the city's zone has now keeps the zone")
            << card("FN:Kenji\r\nADR:;;;Tokyo;;;Japan\r\nTZ:+09:00\r\n") +
                   card("FN:Anna\r\nADR:;;;Oslo;;;\r\nTZ:+02:00\r\n")
            << QStringList{u"row 1: Kenji | Tokyo | Asia/Tokyo"_s,
                           u"row 2: Anna | Oslo | Europe/Oslo"_s};
        // An offset typed as one (as this program writes a fixed difference) stays one.
        QTest::newRow("an offset the city's zone has not now, or typed, stays fixed")
            << card("FN:Anna\r\nADR:;;;Oslo;;;\r\nTZ:+01:00\r\n") +
                   card("FN:Bo\r\nADR:;;;Atlantis;;;\r\nTZ:+03:00\r\n") +
                   card("FN:Cy\r\nADR:;;;Oslo;;;\r\nTZ;VALUE=utc-offset:+02:00\r\n")
            << QStringList{u"row 1: Anna | Oslo | +01:00"_s, u"row 2: Bo | Atlantis | +03:00"_s,
                           u"row 3: Cy | Oslo | +02:00"_s};
    }
    void cardsFindTheirCity() {
        QFETCH(QByteArray, cards);
        PinInstant(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        const TTeamList list = ReadTeam(TTeamFormat::VCard, cards);
        // The instant is released before the comparison, because a failing QTEST returns at once
        // and would leave the clock pinned behind it.
        PinInstant(std::nullopt);
        QTEST(Described(list), "expected");
    }

    // vCard 2.1 as Android and older mail programs write it.
    void cardsOfVersionTwoOne_data() {
        QTest::addColumn<QByteArray>("cards");
        QTest::addColumn<QStringList>("expected");
        // The = at the end of the FN line joins it to the next, which does not start with a space
        // as a folded line would. =C3=BC is one letter in two bytes, so the bytes have to be
        // decoded before they are read as UTF-8. ADR names its encoding without ENCODING= in
        // front.
        QTest::newRow("quoted-printable UTF-8 with a soft line break, bare types")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3="
               "BCller;J=C3=B6rg\r\n"
               "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg=20M=\r\n=C3=BCller\r\n"
               "TEL;CELL:+49 30 1234\r\nADR;HOME;QUOTED-PRINTABLE:;;Stra=C3=9Fe 1;Berlin;;;\r\n"
               "TZ:+05:00\r\nEND:VCARD\r\n"_ba
            << QStringList{u"row 1: Jörg Müller | Berlin | +05:00"_s};
        // In Latin-1 E9 is a complete letter, so the character set named on the line has to be
        // applied to the decoded bytes; as UTF-8 they would be invalid.
        QTest::newRow("quoted-printable Latin-1, lower case")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;charset=iso-8859-1;encoding=quoted-printable:"
               "Ren=E9 L=E9a\r\nTZ:-05:00\r\nEND:VCARD\r\n"_ba
            << QStringList{u"row 1: René Léa |  | -05:00"_s};
        // The first card cannot be named in its message, since its name is the very value that is
        // unreadable. The second names no character set, so its bytes are held to UTF-8, where F6
        // is not valid; its FN was readable and identifies it.
        QTest::newRow("an unknown character set, bytes that are not UTF-8")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-NOPE;ENCODING=QUOTED-PRINTABLE:Ren="
               "E9\r\n"
               "TZ:UTC\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Bo\r\nADR;ENCODING=QUOTED-PRINTABLE:;;;K=F6ln;;;"
               "\r\n"
               "TZ:UTC\r\nEND:VCARD\r\n"_ba
            << QStringList{u"card 1: the character set 'X-NOPE' is not known here"_s,
                           u"card 2 (Bo): a value is not UTF-8 text"_s};
    }
    void cardsOfVersionTwoOne() {
        QFETCH(QByteArray, cards);
        QTEST(Described(ReadTeam(TTeamFormat::VCard, cards)), "expected");
    }

    // Columns under the names people give them, and those still not used.
    void columnNames_data() {
        QTest::addColumn<TTeamFormat>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("csv: a spreadsheet's headers")
            << TTeamFormat::Csv
            << "Full Name,City,Time zone,Start,End,Days,Team,Email\n"
               "Anna,Oslo,Europe/Oslo,09:00,17:00,Mon-Thu,Core,a@x\n"_ba
            << QStringList{u"row 2: Anna | Oslo | Europe/Oslo | 09:00-17:00 Mon-Thu"_s,
                           u"unused: Team, Email"_s};
        // Dashes, underscores and case make no difference to a header, and since each column is
        // recognised here, no line about unused ones is expected.
        QTest::newRow("csv: dashes, underscores, any case")
            << TTeamFormat::Csv
            << "DISPLAY-NAME;office;UTC_Offset;works from;Works-To;work days\n"
               "Bo;Pune;+05:30;08:00;12:00;Mon\n"_ba
            << QStringList{u"row 2: Bo | Pune | +05:30 | 08:00-12:00 Mon"_s};
        // tz and IANA both mean the zone. The first column wins, so Cy is on UTC, and the second
        // is reported as unused instead of quietly replacing it.
        QTest::newRow("csv: the second column of a name is not used")
            << TTeamFormat::Csv << "name,tz,IANA,from,until\nCy,UTC,Asia/Tokyo,22:00,06:00\n"_ba
            << QStringList{u"row 2: Cy |  | UTC | 22:00-06:00 Mon-Fri"_s, u"unused: IANA"_s};
        // Keys differ from entry to entry, so the unused ones are gathered over the whole list:
        // team occurs in both entries and is named once.
        QTest::newRow("json: the same names as keys")
            << TTeamFormat::Json
            << R"([{"Full name": "Dee", "place": "Lima", "timezone": "America/Lima",
                    "hours from": "09:00", "to": "17:00", "team": "Core"},
                   {"name": "Ed", "GMT offset": "-3", "team": "Ops", "email": "e@x"}])"_ba
            << QStringList{u"row 1: Dee | Lima | America/Lima | 09:00-17:00 Mon-Fri"_s,
                           u"row 2: Ed |  | -03:00"_s, u"unused: team, email"_s};
    }
    void columnNames() {
        QFETCH(TTeamFormat, format);
        QFETCH(QByteArray, file);
        const TTeamList list = ReadTeam(format, file);
        QStringList lines = Described(list);
        // The line is added after the rows and problems and is left out when there is nothing to
        // name, so cases without unused columns need not mention it.
        if (!list.UnusedColumns.isEmpty())
            lines << u"unused: "_s + list.UnusedColumns.join(u", "_s);
        QTEST(lines, "expected");
    }

    // The command line's report names the columns it did not use.
    void importReportsUnusedColumns() {
        const TTeamList list =
            ReadTeam(TTeamFormat::Csv, "Name,City,Zone,Team,Email\nAnna,Oslo,UTC,Core,a@x\n"_ba);
        // This merges into the shared table and gives back the report. The report ends with a line
        // break, so the last part after splitting is empty and the last real line is the one
        // before it.
        const QStringList lines = MergeIntoTable(list, OneHourEast).split(u'\n');
        QCOMPARE(lines.value(lines.size() - 2), u"columns not used: Team, Email"_s);
        QCOMPARE(PeopleCount, 1);
    }

    // What the bytes plainly are counts over what the file's name says.
    void contentOverName_data() {
        QTest::addColumn<TTeamFormat>("named");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        // Spaces and line breaks before the first bracket are passed over in telling what the
        // bytes are. The person is row 1, counted as a JSON entry, where CSV would say row 2.
        QTest::newRow("JSON in .csv")
            << TTeamFormat::Csv << " \n[{\"name\": \"Anna\", \"zone\": \"UTC\"}]"_ba
            << QStringList{u"row 1: Anna |  | UTC"_s};
        // The byte-order mark is kept in a literal of its own, since the B of BEGIN is a
        // hexadecimal digit and would be drawn into the escape.
        QTest::newRow("a vCard in .json") << TTeamFormat::Json
                                          << "\xEF\xBB\xBF"
                                             "BEGIN:VCARD\nFN:Bo\nTZ:+01:00\nEND:VCARD\n"_ba
                                          << QStringList{u"row 1: Bo |  | +01:00"_s};
        QTest::newRow("CSV in .vcf") << TTeamFormat::VCard << "name,zone\nCy,UTC\n"_ba
                                     << QStringList{u"row 2: Cy |  | UTC"_s};
        // A sign-in page saved in place of the list is a likely mix-up, so it gets a reason of its
        // own instead of a complaint about missing columns.
        QTest::newRow("a web page in .csv")
            << TTeamFormat::Csv << "\xEF\xBB\xBF  \r\n<!DOCTYPE html>\n<title>Sign in</title>"_ba
            << QStringList{u"refused: a web page, not a team list"_s};
        // The page holds an empty JSON list, but it is judged by how it begins, so it is refused
        // and not read as a list of nobody.
        QTest::newRow("a web page in .json")
            << TTeamFormat::Json << "<HTML><body>[]</body></HTML>"_ba
            << QStringList{u"refused: a web page, not a team list"_s};
    }
    void contentOverName() {
        QFETCH(TTeamFormat, named);
        QFETCH(QByteArray, file);
        QTEST(Described(ReadTeam(named, file)), "expected");
    }

    // Only the extension counts, in any case. A name that is just csv has no dot, so it has no
    // extension and no format.
    void formatByExtension() {
        QCOMPARE(TeamFormatOf(u"/tmp/a.CSV"_s), TTeamFormat::Csv);
        QCOMPARE(TeamFormatOf(u"a.vcf"_s), TTeamFormat::VCard);
        QCOMPARE(TeamFormatOf(u"people.Json"_s), TTeamFormat::Json);
        QVERIFY(!TeamFormatOf(u"people.txt"_s));
        QVERIFY(!TeamFormatOf(u"csv"_s));
    }
};

// This main function makes a QCoreApplication, so the tests run without a display. The include
// after it is needed because TestTeam is declared with Q_OBJECT in a .cpp file, whose generated
// code has to be compiled in here.
QTEST_GUILESS_MAIN(TestTeam)
#include "tst_team.moc"
