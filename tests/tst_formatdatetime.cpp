/*
 * Checks date-time values stored as doubles (whole days from 30 December 1899 plus a fraction for
 * the time of day): how they are formatted, decoded, encoded and added up, and how format settings
 * are drawn from a locale. The larger tests are tables: a function ending in _data names typed
 * columns and fills rows, and QtTest runs the function of the same name once per row, which
 * fetches the columns by name. initTestCase comes first and puts fixed English settings into the
 * global FormatSettings. Tests that need other settings work on local objects, so the global stays
 * the same for the rest of the run.
 */
#include "DateTime.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "FormatSettings.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Tuesday 5 March 2024, the day the examples are written for.
TDateTime March5(int hour, int minute, int second) {
    // A plain sum is right here because the day lies after day 0: 45356 + 50829 / 86400 for
    // 14:07:09. For dates before day 0 the fraction would pull the wrong way, and ComposeDateTime
    // is used instead.
    return EncodeDate(2024, 3, 5) + EncodeTime(hour, minute, second, 0);
}

// Built during static initialisation, before initTestCase has run, so it must not depend on
// FormatSettings. The hour is past noon and the day, month, minute and second are different single
// digits, so a wrong clock, a missing zero or a swapped code shows in the text.
const TDateTime Afternoon = March5(14, 7, 9);

} // namespace

// QtTest finds tests through the meta-object: a new test has to be declared under private Q_SLOTS,
// and its table must bear the same name with _data added, or it is not run or gets no rows.
class TestFormatDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void formats_data();
    void formats();
    void regionalCodesPrintNothingInsideRegionalFormats();
    void formatReadOnceServesManyValues();
    void refusesInvalidValues();
    void readingIsLinear_data();
    void readingIsLinear();
    void readsNoFurtherThanTheCap();
    void compiledFormatFollowsItsInputs();

    void decodes_data();
    void decodes();
    void decodeAgreesWithCalendar();
    void decodeRefusesInvalidValues_data();
    void decodeRefusesInvalidValues();
    void encodesDates_data();
    void encodesDates();
    void refusesInvalidDates_data();
    void refusesInvalidDates();
    void refusesInvalidTimes_data();
    void refusesInvalidTimes();
    void encodesTimes();
    void leapYears();
    void sumsAcrossDayZero_data();
    void sumsAcrossDayZero();

    void settingsFromLocale_data();
    void settingsFromLocale();
};

void TestFormatDateTime::initTestCase() {
    // Without this the expected texts would depend on the settings the program starts with. It is
    // never restored, as no test changes the global afterwards.
    FormatSettings = EnglishFormatSettings();
}

void TestFormatDateTime::formats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<TDateTime>("value");
    QTest::addColumn<QString>("expected");

    // QtTest matches streamed values to the columns by order and exact type. The typed parameters
    // bring each argument to its column's type before it is streamed.
    const auto row = [](const char* name, const QString& format, TDateTime value,
                        const QString& expected) {
        QTest::newRow(name) << format << value << expected;
    };
    // Hour 0 is the case where the two clocks differ most: 0 on the 24-hour clock, 12 with an
    // am/pm code.
    const TDateTime earlyMorning = March5(0, 5, 0);
    const TDateTime halfPastNoon = March5(12, 30, 0);
    const TDateTime midnight = March5(0, 0, 0);

    // The ready-made formats of the date format dialog.
    row("preset 1", u"ddd d/m/yy h:mm.sa/p"_s, Afternoon, u"Tue 5/3/24 2:07.9p"_s);
    // Both meanings of m in one format: the m after d is the month, 3, and the mm after h is the
    // minute, 07. The a/p at the end turns hour 14 into 2.
    row("preset 2", u"d/m/y h:mm:ssa/p"_s, Afternoon, u"5/3/24 2:07:09p"_s);
    row("preset 3", u"d/m/y hh:mm:ss"_s, Afternoon, u"5/3/24 14:07:09"_s);
    row("preset 4", u"h:mm:ssam/pm (d/m/y)"_s, Afternoon, u"2:07:09pm (5/3/24)"_s);
    // The m in the brackets is the month again although an h stands earlier, since the nearest
    // letter before it is d. The am/pm is taken as one code, so its own letters are not read as
    // months.
    row("preset 5", u"hh:mm:ss d/m/y"_s, Afternoon, u"14:07:09 5/3/24"_s);
    row("preset 6", u"h:mm"_s, Afternoon, u"14:07"_s);
    row("preset 7", u"d/m/y h:mm"_s, Afternoon, u"5/3/24 14:07"_s);
    row("preset 4 just after midnight", u"h:mm:ssam/pm (d/m/y)"_s, earlyMorning,
        u"12:05:00am (5/3/24)"_s);
    // Hour 12 stays 12 in the afternoon; taking 12 off every hour from noon on would print 0:30.
    row("preset 2 just after noon", u"d/m/y h:mm:ssa/p"_s, halfPastNoon, u"5/3/24 12:30:00p"_s);
    row("AM/PM in capitals", u"h:mm AM/PM"_s, Afternoon, u"2:07 PM"_s);
    row("AM/PM in capitals, morning", u"h:mm AM/PM"_s, earlyMorning, u"12:05 AM"_s);

    // c, and the empty format that stands for it.
    row("c", u"c"_s, Afternoon, u"5/03/2024 14:07:09"_s);
    // c leaves out the time, and the space before it, when the value is exactly midnight. One
    // second later the time is back, as the next row shows.
    row("c at midnight", u"c"_s, midnight, u"5/03/2024"_s);
    row("c at one second past midnight", u"c"_s, March5(0, 0, 1), u"5/03/2024 00:00:01"_s);
    // Only the time of c is dropped at midnight, not the rest of the format after it.
    row("text after c at midnight", u"c!"_s, midnight, u"5/03/2024!"_s);
    row("empty format", QString(), Afternoon, u"5/03/2024 14:07:09"_s);
    row("empty format at midnight", QString(), midnight, u"5/03/2024"_s);

    // A person's time is the local time plus whole hours and minutes as fractions of a day.
    row("2 hours ahead at 23:30 is the next day", u"d/m/y h:mm"_s, March5(23, 30, 0) + 2.0 / 24,
        u"6/3/24 1:30"_s);
    // 9/24 and the other fractions have no exact binary form, so the sum can end just under
    // 09:37:09. Cutting it off instead of rounding would then print 08 seconds.
    row("9:30 ahead lands on the exact second", u"hh:nn:ss"_s,
        March5(0, 7, 9) + 9.0 / 24 + 30.0 / 1440, u"09:37:09"_s);
    // The value is a ten-thousandth of a millisecond short of second 9. It is rounded before it is
    // split into parts, so the carry reaches the seconds.
    row("a hair before the second rounds up", u"hh:nn:ss"_s, March5(19, 37, 8) + 0.9999999 / 86400,
        u"19:37:09"_s);
    // 86399999.9 ms rounds to 86400000, a whole day, so the date has to move too: 29 February
    // becomes 1 March. Rounding the time alone would give hour 24 or midnight of the wrong day.
    row("a hair before midnight rounds into the next day", u"d/m/yyyy hh:nn:ss"_s,
        EncodeDate(2024, 2, 29) + 86399999.9 / 86400000, u"1/3/2024 00:00:00"_s);
    // The whole part -1 is 29 December and the .25 counts forward from its midnight to 06:00. Read
    // as a plain number line, -1.25 would be 18:00 on 28 December.
    row("negative value: the time counts forward", u"d/m/yyyy hh:nn"_s, -1.25,
        u"29/12/1899 06:00"_s);

    // m is the minute only when the nearest letter before it is h.
    row("month, hour, minute", u"m h m"_s, Afternoon, u"3 14 7"_s);
    row("h:m", u"h:m"_s, Afternoon, u"14:7"_s);
    row("hmm", u"hmm"_s, Afternoon, u"1407"_s);
    row("long run after h is two-digit minute", u"h mmmm"_s, Afternoon, u"14 07"_s);
    // The x begins no code, yet it still parts the m from the h, so m is the month.
    row("another letter between", u"h x m"_s, Afternoon, u"14 x 3"_s);
    // The first m is the minute because h precedes it; the nearest letter before the second is
    // that m, not h, so it prints the month.
    row("second m follows an m", u"h m m"_s, Afternoon, u"14 7 3"_s);
    // Letters outside ASCII count as well, so a test for a to z alone would print 7 here.
    row("any letter between", u"hém"_s, Afternoon, u"14é3"_s);
    row("quoted letters do not count", uR"(h"x"m)"_s, Afternoon, u"14x7"_s);
    row("month variants", u"m mm mmm mmmm mmmmm"_s, Afternoon, u"3 03 Mar March March"_s);
    row("upper case codes", u"D/M/YY HH:NN:SS"_s, Afternoon, u"5/3/24 14:07:09"_s);
    // The two letters are two runs of one, each printing 5; joined into one run they would print
    // 05.
    row("runs change at a change of case", u"dD"_s, Afternoon, u"55"_s);

    // Runs of h, n and s stop at two digits; runs of y pick two or four.
    row("long runs", u"hhh:nnn:sss"_s, Afternoon, u"14:07:09"_s);
    row("single letters", u"h:n:s"_s, Afternoon, u"14:7:9"_s);
    row("hour 0 on the 24-hour clock", u"h hh"_s, earlyMorning, u"0 00"_s);
    // One or two letters give two digits, three or more give four.
    row("year runs", u"y yy yyy yyyy yyyyy"_s, Afternoon, u"24 24 2024 2024 2024"_s);
    row("two-digit year keeps its zero", u"y"_s, EncodeDate(2007, 1, 2), u"07"_s);
    row("four-digit year keeps its zeros", u"yy yyyy"_s, EncodeDate(5, 6, 7), u"05 0005"_s);

    // Day codes and the regional formats.
    row("day variants", u"d dd ddd dddd"_s, Afternoon, u"5 05 Tue Tuesday"_s);
    row("ddddd", u"ddddd"_s, Afternoon, u"5/03/2024"_s);
    // Five d print the short date, six or more the long date. In the same way one t is the short
    // time and two or more the long time.
    row("dddddd", u"dddddd"_s, Afternoon, u"Tuesday, 5 March 2024"_s);
    row("ddddddd", u"ddddddd"_s, Afternoon, u"Tuesday, 5 March 2024"_s);
    row("t", u"t"_s, Afternoon, u"14:07"_s);
    row("t just after midnight", u"t"_s, earlyMorning, u"0:05"_s);
    row("tt", u"tt"_s, Afternoon, u"14:07:09"_s);
    row("ttt", u"ttt"_s, Afternoon, u"14:07:09"_s);

    // Quotes.
    row("quoted codes", uR"("h" 'm' h)"_s, Afternoon, u"h m 14"_s);
    row("one quote inside the other", uR"("it's" h)"_s, Afternoon, u"it's 14"_s);
    // The second quote closes the first text and the third opens another, so nothing is printed
    // between them.
    row("doubled quote is no escape", u"'it''s'"_s, Afternoon, u"its"_s);
    // An unclosed quote makes the rest of the format plain text, codes included, and the quote
    // itself is not printed.
    row("unclosed single quote", u"h 'nn:ss"_s, Afternoon, u"14 nn:ss"_s);
    row("unclosed double quote", uR"(dd "mm)"_s, Afternoon, u"05 mm"_s);

    // am/pm codes and the 12-hour clock.
    row("a/p", u"h:nn a/p"_s, Afternoon, u"2:07 p"_s);
    row("A/P before noon", u"h:nn A/P"_s, earlyMorning, u"12:05 A"_s);
    // The half that applies is copied as written, so 14:07 prints pM and the morning row prints
    // aM.
    row("am/pm keeps the case written", u"h:nn Am/pM"_s, Afternoon, u"2:07 pM"_s);
    row("am/pm keeps the case written, morning", u"h:nn aM/Pm"_s, earlyMorning, u"12:05 aM"_s);
    // Unlike am/pm with a slash, this code takes its text from the settings, so the case in which
    // it is written has no effect.
    row("AMPM prints the regional strings", u"h AMPM"_s, Afternoon, u"2 PM"_s);
    row("ampm in any case", u"h ampm"_s, earlyMorning, u"12 AM"_s);
    row("12 at noon", u"h a/p"_s, halfPastNoon, u"12 p"_s);
    row("morning hour keeps its zero", u"hh a/p"_s, March5(9, 0, 0), u"09 a"_s);
    row("evening hour", u"hh a/p"_s, March5(23, 0, 0), u"11 p"_s);
    // The code also works on an hour that follows it.
    row("am/pm earlier in the format", u"a/p h"_s, Afternoon, u"p 2"_s);
    // The first h has another h between it and the code, so it stays on the 24-hour clock: 14,
    // then 2.
    row("only the hour nearest the am/pm", u"h h a/p"_s, Afternoon, u"14 2 p"_s);
    // The first unquoted a after the h begins no am/pm code, and that settles the hour as 14 even
    // though a/p follows. The next row puts the a in quotes, where it is passed over and the hour
    // becomes 2.
    row("the first a decides", u"h (a) a/p"_s, Afternoon, u"14 (a) p"_s);
    row("quoted a is skipped", uR"(h "a" a/p)"_s, Afternoon, u"2 a p"_s);

    // Everything else is copied.
    row("letters that begin no code", u"b f i j k l o p q r u v w x"_s, Afternoon,
        u"b f i j k l o p q r u v w x"_s);
    row("undocumented codes", u"aaa aaaa e gg z zzz"_s, Afternoon, u"aaa aaaa e gg z zzz"_s);
    row("other characters", u"[d] 1.5 é!"_s, Afternoon, u"[5] 1.5 é!"_s);

    // At most 256 characters.
    row("cap inside a name", QString(255, u'.') + u"dddd"_s, Afternoon,
        QString(255, u'.') + u"T"_s);
    // Six places are left after the 250 full stops, so the date is cut in the middle of its year.
    row("cap inside a regional format", QString(250, u'.') + u"c"_s, Afternoon,
        QString(250, u'.') + u"5/03/2"_s);
    row("cap on plain text", QString(300, u'x'), Afternoon, QString(256, u'x'));
    // The 130 repeats would give 260 characters; 128 repeats of two fill the 256 exactly.
    row("cap on many short codes", u"d."_s.repeated(130), Afternoon, u"5."_s.repeated(128));
    // One place is left but the character needs two UTF-16 units. Half a pair would be invalid
    // text, so the result stops at 255.
    row("cap keeps surrogate pairs whole", QString(255, u'.') + u"\U0001F600"_s, Afternoon,
        QString(255, u'.'));
}

void TestFormatDateTime::formats() {
    QFETCH(QString, format);
    QFETCH(TDateTime, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTime(format, value), expected);
}

void TestFormatDateTime::regionalCodesPrintNothingInsideRegionalFormats() {
    TFormatSettings settings = EnglishFormatSettings();
    // The date format names codes that would expand to itself. They have to print nothing, or the
    // expansion would never end: five empty codes leave just the four bars between them.
    settings.ShortDateFormat = u"d/m[c|t|tt|ddddd|dddddd]"_s;
    settings.LongTimeFormat = u"hh:nn[c|t]"_s;
    // c is the short date, a space and the long time, so both nested formats show in one text.
    QCOMPARE(FormatDateTime(u"c"_s, Afternoon, settings), u"5/3[||||] 14:07[|]"_s);
    QCOMPARE(FormatDateTime(u"ddddd|tt"_s, Afternoon, settings), u"5/3[||||]|14:07[|]"_s);
}

// A refresh reads the format once and formats every person's time with it: nothing of one
// value may carry over to the next.
void TestFormatDateTime::formatReadOnceServesManyValues() {
    const TFormatSettings settings = EnglishFormatSettings();
    for (const QString& format : {u"c"_s, u"ddd d/m/yy h:mm.sa/p"_s, u"dddd h:nnampm tt"_s}) {
        const TDateTimeFormat compiled(format, settings);
        // One buffer serves all the values, so text left over from a longer result would show in a
        // shorter one. With the format c, midnight drops the time and follows a value that prints
        // it.
        TFormattedText buffer;
        for (const TDateTime value : {Afternoon, March5(0, 0, 0), March5(23, 59, 59),
                                      EncodeDate(1999, 12, 31) + EncodeTime(9, 5, 0, 0)}) {
            // The reference text is made from a fresh reading of the format, which cannot hold
            // anything from an earlier value.
            const QString expected = FormatDateTime(format, value, settings);
            QCOMPARE(compiled.Format(value, buffer), expected);
            QCOMPARE(compiled.Format(value), expected);
        }
    }
}

void TestFormatDateTime::refusesInvalidValues() {
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             FormatDateTime(u"c"_s, std::numeric_limits<double>::quiet_NaN()));
    // The value is refused even though the format would print nothing of it, so the check cannot
    // be left to the date and time codes.
    QVERIFY_THROWS_EXCEPTION(EConvertError, FormatDateTime(u"no codes"_s, MaxDateTime + 1));
    QVERIFY_THROWS_EXCEPTION(EConvertError, DateTimeToStr(MinDateTime - 1));
}

// Reading a format costs in proportion to its length, whatever it repeats: 400,000 '/' once
// took 35 s. Only the first MaxCompiledFormatLength characters are read at all.
void TestFormatDateTime::readingIsLinear_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("start"); // of the text at Afternoon
    constexpr qsizetype Long = 400'000;
    QTest::newRow("date separators") << QString(Long, u'/') << u"////"_s;
    QTest::newRow("time separators") << QString(Long, u':') << u"::::"_s;
    // Quotes print nothing, so there is no start to compare: every text starts with the empty
    // string, and this row tests the time alone.
    QTest::newRow("quotes") << QString(Long, u'"') << QString();
    QTest::newRow("a, not am/pm") << QString(Long, u'a') << u"aaaa"_s;
    // No am/pm code follows the hour however far one looks, so it stays 14.
    QTest::newRow("hour, then text") << u"h"_s + QString(Long, u'x') << u"14xx"_s;
}

void TestFormatDateTime::readingIsLinear() {
    QFETCH(QString, format);
    QFETCH(QString, start);
    QElapsedTimer timer;
    timer.start();
    // The timer covers the reading alone; formatting is done after the elapsed time is taken.
    const TDateTimeFormat compiled(format, FormatSettings);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < 250, qPrintable(u"%1 ms"_s.arg(elapsed)));
    QVERIFY(compiled.Format(Afternoon).startsWith(start));
}

void TestFormatDateTime::readsNoFurtherThanTheCap() {
    // The two s are the last characters inside the cap here, and in the next format the first two
    // beyond it. ShowsSeconds tells whether they were read.
    const QString before = QString(MaxCompiledFormatLength - 2, u' ') + u"ss"_s;
    const QString after = QString(MaxCompiledFormatLength, u' ') + u"ss"_s;
    QVERIFY(TDateTimeFormat(before, FormatSettings).ShowsSeconds());
    QVERIFY(!TDateTimeFormat(after, FormatSettings).ShowsSeconds());
}

// The main window keeps its format read; it is read again when the text or the settings
// change, and only then.
void TestFormatDateTime::compiledFormatFollowsItsInputs() {
    TCompiledFormat cache;
    TFormatSettings settings = EnglishFormatSettings();
    QString format = u"d/m hh:nn"_s;
    // The pointer leads to what Get returned, so it is used before the next call, which may
    // replace that object.
    const TDateTimeFormat* first = &cache.Get(format, settings);
    QCOMPARE(first->Format(Afternoon), u"5/3 14:07"_s);
    QCOMPARE(cache.Get(QString(format), settings).Format(Afternoon), u"5/3 14:07"_s);
    format = u"hh:nn:ss"_s;
    QCOMPARE(cache.Get(format, settings).Format(Afternoon), u"14:07:09"_s);
    QVERIFY(cache.Get(format, settings).ShowsSeconds());
    // The settings object is changed in place, so the cache has to notice its contents and cannot
    // go by its address.
    settings.TimeSeparator = u'.';
    QCOMPARE(cache.Get(format, settings).Format(Afternoon), u"14.07.09"_s);
}

void TestFormatDateTime::decodes_data() {
    QTest::addColumn<TDateTime>("value");
    // year, month, day, hour, minute, second, msec, day of the week (1 = Sunday)
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("day 0") << 0.0 << QList<int>{1899, 12, 30, 0, 0, 0, 0, 7};
    QTest::newRow("noon of day 0") << 0.5 << QList<int>{1899, 12, 30, 12, 0, 0, 0, 7};
    // A whole part of zero carries no sign, so -0.5 and 0.5 are the same moment.
    QTest::newRow("-0.5 is noon of day 0") << -0.5 << QList<int>{1899, 12, 30, 12, 0, 0, 0, 7};
    QTest::newRow("-1.25") << -1.25 << QList<int>{1899, 12, 29, 6, 0, 0, 0, 6};
    QTest::newRow("Tuesday afternoon") << Afternoon << QList<int>{2024, 3, 5, 14, 7, 9, 0, 3};
    QTest::newRow("leap day") << 45351.75 << QList<int>{2024, 2, 29, 18, 0, 0, 0, 5};
    // 1 January 1900 is day 2 and 1 February day 33; 28 days later comes day 61. With a leap day,
    // 1 March would be day 62.
    QTest::newRow("1900 has no leap day") << 61.0 << QList<int>{1900, 3, 1, 0, 0, 0, 0, 5};
    QTest::newRow("milliseconds") << 45356 + 1234.0 / 86400000
                                  << QList<int>{2024, 3, 5, 0, 0, 1, 234, 3};
    QTest::newRow("rounds up to the second") << 45356 + (19 * 3600 + 37 * 60 + 8.9999999) / 86400
                                             << QList<int>{2024, 3, 5, 19, 37, 9, 0, 3};
    QTest::newRow("carries into the next day")
        << 45356 + 86399999.9 / 86400000 << QList<int>{2024, 3, 6, 0, 0, 0, 0, 4};
    // The whole part is -1, 29 December, and the fraction rounds up to a full day. The carry must
    // go towards day 0, not on to -2.
    QTest::newRow("negative value carries forward")
        << -1.99999999999 << QList<int>{1899, 12, 30, 0, 0, 0, 0, 7};
    QTest::newRow("first day") << MinDateTime << QList<int>{1, 1, 1, 0, 0, 0, 0, 2};
    QTest::newRow("last moment") << MaxDateTime << QList<int>{9999, 12, 31, 23, 59, 59, 999, 6};
}

void TestFormatDateTime::decodes() {
    QFETCH(TDateTime, value);
    QFETCH(QList<int>, expected);
    const TDateParts p = DecodeDateTime(value);
    // The extra brackets keep the commas of the list from being read as separate macro arguments.
    QCOMPARE((QList<int>{p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec, p.DayOfWeek}),
             expected);
}

// Every day of the range against Qt's calendar, both ways.
void TestFormatDateTime::decodeAgreesWithCalendar() {
    const QDate dayZero(1899, 12, 30);
    // The cast drops the time of day from MaxDateTime, so the loop ends with 31 December 9999
    // itself.
    for (int day = int(MinDateTime); day <= int(MaxDateTime); ++day) {
        const QDate date = dayZero.addDays(day);
        const TDateParts parts = DecodeDateTime(day);
        // Qt counts Monday as 1 and Sunday as 7, the decoder Sunday as 1: 7 % 7 + 1 is 1, and
        // Saturday's 6 becomes 7.
        if (parts.Year != date.year() || parts.Month != date.month() || parts.Day != date.day() ||
            parts.DayOfWeek != date.dayOfWeek() % 7 + 1)
            QFAIL(qPrintable(u"day %1 decodes wrongly"_s.arg(day)));
        if (EncodeDate(date.year(), date.month(), date.day()) != day)
            QFAIL(qPrintable(u"%1 encodes wrongly"_s.arg(date.toString(Qt::ISODate))));
    }
}

void TestFormatDateTime::decodeRefusesInvalidValues_data() {
    QTest::addColumn<TDateTime>("value");
    // NaN compares false with everything, so a test for "below the least or above the greatest"
    // alone would let it through.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("year 10000") << 2958466.0;
    QTest::newRow("year 0") << MinDateTime - 1;
    // Far beyond any integer type: the range has to be checked before the value is converted, as
    // the conversion itself would be undefined.
    QTest::newRow("huge") << 1e300;
}

void TestFormatDateTime::decodeRefusesInvalidValues() {
    QFETCH(TDateTime, value);
    QVERIFY_THROWS_EXCEPTION(EConvertError, DecodeDateTime(value));
}

void TestFormatDateTime::encodesDates_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<TDateTime>("expected");
    QTest::newRow("day 0") << 1899 << 12 << 30 << 0.0;
    QTest::newRow("day before") << 1899 << 12 << 29 << -1.0;
    QTest::newRow("1900-03-01") << 1900 << 3 << 1 << 61.0;
    QTest::newRow("leap day") << 2024 << 2 << 29 << 45351.0;
    QTest::newRow("first") << 1 << 1 << 1 << MinDateTime;
    // The whole number, not MaxDateTime, which also holds the last day's time up to 23:59:59.999.
    QTest::newRow("last") << 9999 << 12 << 31 << 2958465.0;
}

void TestFormatDateTime::encodesDates() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(TDateTime, expected);
    QCOMPARE(EncodeDate(year, month, day), expected);
}

void TestFormatDateTime::refusesInvalidDates_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("29 Feb 2023") << 2023 << 2 << 29;
    // 1900 divides by 100 but not by 400, so a rule that looks at 4 alone would accept this date.
    QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
    QTest::newRow("31 Apr") << 2024 << 4 << 31;
    QTest::newRow("32 Jan") << 2024 << 1 << 32;
    QTest::newRow("day 0") << 2024 << 1 << 0;
    QTest::newRow("month 0") << 2024 << 0 << 10;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
}

void TestFormatDateTime::refusesInvalidDates() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    TDateTime result = 42;
    // The two forms refuse the same dates in different ways: this one returns false, EncodeDate
    // throws.
    QVERIFY(!TryEncodeDate(year, month, day, result));
    QVERIFY_THROWS_EXCEPTION(EConvertError, EncodeDate(year, month, day));
}

void TestFormatDateTime::refusesInvalidTimes_data() {
    QTest::addColumn<QList<int>>("time");
    // Hour 24 is refused rather than taken as midnight of the next day.
    QTest::newRow("hour 24") << QList<int>{24, 0, 0, 0};
    QTest::newRow("negative hour") << QList<int>{-1, 0, 0, 0};
    QTest::newRow("minute 60") << QList<int>{0, 60, 0, 0};
    QTest::newRow("second 60") << QList<int>{0, 0, 60, 0};
    QTest::newRow("msec 1000") << QList<int>{0, 0, 0, 1000};
}

void TestFormatDateTime::refusesInvalidTimes() {
    QFETCH(QList<int>, time);
    TDateTime result = 42;
    QVERIFY(!TryEncodeTime(time[0], time[1], time[2], time[3], result));
    QVERIFY_THROWS_EXCEPTION(EConvertError, EncodeTime(time[0], time[1], time[2], time[3]));
}

void TestFormatDateTime::encodesTimes() {
    QCOMPARE(EncodeTime(18, 0, 0, 0), 0.75);
    QCOMPARE(EncodeTime(0, 0, 0, 1), 1.0 / 86400000);
    // QCOMPARE allows doubles a tiny relative difference, about one part in 10^12. The last
    // millisecond is some 10^-8 short of a whole day, so it is still told apart from 1.
    QCOMPARE(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000);
}

void TestFormatDateTime::leapYears() {
    QVERIFY(IsLeapYear(2024));
    QVERIFY(IsLeapYear(2000));
    QVERIFY(!IsLeapYear(1900));
    QVERIFY(!IsLeapYear(2023));
}

// Before day 0 the whole part counts back and the fraction forward, so a sum or a difference
// goes through the day count; a plain sum of doubles lands on the wrong day and hour.
void TestFormatDateTime::sumsAcrossDayZero_data() {
    QTest::addColumn<TDateTime>("value");
    QTest::addColumn<double>("days"); // the value as a day count
    QTest::addColumn<double>("added");
    QTest::addColumn<QString>("sum");
    // The parts are -18095 and 0.375, which make the value -18095.375 but the day count
    // -18094.625. A plain sum, read as a value, would be 16 June at 15:00.
    const TDateTime morning1850 = ComposeDateTime(EncodeDate(1850, 6, 15), EncodeTime(9, 0, 0, 0));
    QTest::newRow("1850, five hours on")
        << morning1850 << -18095.0 + 0.375 << 5.0 / 24 << u"1850-06-15 14:00"_s;
    // -18094.625 - 1.5 is -18096.125, which lies in day -18097 at 0.875 of the day: 13 June,
    // 21:00.
    QTest::newRow("1850, a day and a half back")
        << morning1850 << -18095.0 + 0.375 << -1.5 << u"1850-06-13 21:00"_s;
    QTest::newRow("-1.25 into day 0") << -1.25 << -0.75 << 1.0 << u"1899-12-30 06:00"_s;
    QTest::newRow("-1.25 to midnight") << -1.25 << -0.75 << 0.75 << u"1899-12-30 00:00"_s;
    // The count -0.25 is a quarter of a day before midnight, hence day -1 at 0.75, 18:00; as a
    // value it is written -1.75.
    QTest::newRow("day 0 back over midnight") << 0.25 << 0.25 << -0.5 << u"1899-12-29 18:00"_s;
    QTest::newRow("whole day before") << -1.0 << -1.0 << 0.25 << u"1899-12-29 06:00"_s;
    // From day 0 on, value and day count are the same number.
    QTest::newRow("2024, an hour on")
        << Afternoon << Afternoon << 1.0 / 24 << u"2024-03-05 15:07"_s;
}

void TestFormatDateTime::sumsAcrossDayZero() {
    QFETCH(TDateTime, value);
    QFETCH(double, days);
    QFETCH(double, added);
    QCOMPARE(DateTimeToDays(value), days);
    // The way back is compared by decoded parts, so a difference in the last bits of the doubles
    // does not matter.
    QCOMPARE(DecodeDateTime(DaysToDateTime(days)).Hour, DecodeDateTime(value).Hour);
    QCOMPARE(DecodeDateTime(DaysToDateTime(days)).Day, DecodeDateTime(value).Day);
    // IncDateTime on the value and an ordinary sum on the day count have to reach the same minute,
    // so both are held against the row's one expected text.
    QTEST(FormatDateTime(u"yyyy-mm-dd hh:nn"_s, IncDateTime(value, added)), "sum");
    QTEST(FormatDateTime(u"yyyy-mm-dd hh:nn"_s, DaysToDateTime(days + added)), "sum");
}

void TestFormatDateTime::settingsFromLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("formats"); // short date, long date, short time, long time
    QTest::addColumn<QString>("separators");  // date, time, decimal
    QTest::addColumn<QString>("c");           // "c" on Tuesday afternoon
    QTest::addColumn<QString>("sunday");      // "dddddd t" on Sunday 3 March 2024, 09:05

    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << QStringList{u"m/d/yy"_s, u"dddd, mmmm d, yyyy"_s,
                                                 u"h:nn AMPM"_s, u"h:nn:ss AMPM"_s}
                                  << u"/:."_s << u"3/5/24 2:07:09 PM"_s
                                  << u"Sunday, March 3, 2024 9:05 AM"_s;
    // The / in a format stands for the locale's date separator, so "d/ mmmm" prints "3. März".
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringList{u"dd/mm/yy"_s, u"dddd, d/ mmmm yyyy"_s, u"hh:nn"_s,
                                           u"hh:nn:ss"_s}
                            << u".:,"_s << u"05.03.24 14:07:09"_s
                            << u"Sonntag, 3. März 2024 09:05"_s;
    // Quoted words, and a time zone in brackets.
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain)
                             << QStringList{u"d/m/yy"_s, uR"(dddd, d "de" mmmm "de" yyyy)"_s,
                                            u"h:nn"_s, u"h:nn:ss"_s}
                             << u"/:,"_s << u"5/3/24 14:07:09"_s
                             << u"domingo, 3 de marzo de 2024 9:05"_s;
    // No time separator between the codes: ":" is kept.
    QTest::newRow("French (Canada)")
        << QLocale(QLocale::French, QLocale::Canada)
        << QStringList{u"yyyy/mm/dd"_s, u"dddd d mmmm yyyy"_s, uR"(hh "h" nn)"_s,
                       uR"(hh "h" nn "min" ss "s")"_s}
        << u"-:,"_s << u"2024-03-05 14 h 07 min 09 s"_s << u"dimanche 3 mars 2024 09 h 05"_s;
    // The full stop of an abbreviation stays when the time zone after it goes.
    QTest::newRow("Bulgarian") << QLocale(QLocale::Bulgarian, QLocale::Bulgaria)
                               << QStringList{uR"(d/mm/yy "г"/)"_s, uR"(dddd, d mmmm yyyy "г"/)"_s,
                                              uR"(h:nn "ч".)"_s, uR"(h:nn:ss "ч".)"_s}
                               << u".:,"_s << u"5.03.24 г. 14:07:09 ч."_s
                               << u"неделя, 3 март 2024 г. 9:05 ч."_s;
    // Words between the codes, in another script.
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan)
                              << QStringList{u"yyyy/mm/dd"_s, uR"(yyyy"年"m"月"d"日"dddd)"_s,
                                             u"h:nn"_s, uR"(h"時"nn"分"ss"秒")"_s}
                              << u"/:."_s << u"2024/03/05 14時07分09秒"_s
                              << u"2024年3月3日日曜日 9:05"_s;
}

void TestFormatDateTime::settingsFromLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, formats);
    QFETCH(QString, separators);
    QFETCH(QString, c);
    QFETCH(QString, sunday);

    // Newer locale data puts a narrow no-break space before AM/PM; these checks read it as one.
    const auto plain = [](QString text) { return text.replace(QChar(0x202F), u' '); };
    const TFormatSettings settings = FormatSettingsFromLocale(locale);
    QCOMPARE((QStringList{plain(settings.ShortDateFormat), plain(settings.LongDateFormat),
                          plain(settings.ShortTimeFormat), plain(settings.LongTimeFormat)}),
             formats);
    // Beginning with a QString makes each + append a character.
    QCOMPARE((QString(settings.DateSeparator) + settings.TimeSeparator + settings.DecimalSeparator),
             separators);
    QCOMPARE(plain(FormatDateTime(u"c"_s, Afternoon, settings)), c);
    // A single-digit hour and minute show whether the locale pads the hour: 9:05 in Spanish, 09:05
    // in German.
    const TDateTime sundayMorning = EncodeDate(2024, 3, 3) + EncodeTime(9, 5, 0, 0);
    QCOMPARE(plain(FormatDateTime(u"dddddd t"_s, sundayMorning, settings)), sunday);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFormatDateTime)
#include "tst_formatdatetime.moc"
