/*
 * Checks that dates and times, typed or written in the styles of many locales, are read to the
 * right moment or refused with an exact message. The tables name their settings by a short word or
 * a locale name, which Settings turns into a TFormatSettings, and At builds the expected value.
 * The first half feeds typed texts to StrToDateTime; the second half writes a moment with
 * DateToStr or FormatDateTime and reads the text back with the same settings, which are passed as
 * an argument to each call.
 */
#include "DateParse.h"
#include "Exceptions.h"
#include "FormatDateTime.h"

#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The year given to a text with only two numbers: "5/3" reads as 5 March 2024. It is fixed so that
// the results do not change with the clock.
constexpr int ThisYear = 2024;

// The fixed English settings in the orders a locale can give, and one with full stops for
// both separators and its own morning and afternoon texts; a locale's, by its name.
TFormatSettings Settings(const QString& kind) {
    // An underscore marks a locale name such as "ja_JP"; the short words have none. A word matched
    // by no branch below, as "dmy" is, gets the English settings unchanged, so a misspelt one
    // would test the day-first order without a complaint.
    if (kind.contains(u'_'))
        return FormatSettingsFromLocale(QLocale(kind));
    TFormatSettings settings = EnglishFormatSettings(); // day first: "d/mm/yyyy"
    if (kind == u"mdy"_s) {
        settings.ShortDateFormat = u"m/d/yyyy"_s;
    } else if (kind == u"ymd"_s) {
        settings.ShortDateFormat = u"yyyy/mm/dd"_s;
    } else if (kind == u"dots"_s) {
        // The slashes in the pattern stand for DateSeparator, so a date here looks like
        // 05.03.2024. With the same mark in the time, the mark alone no longer tells a date from a
        // time.
        settings.ShortDateFormat = u"dd/mm/yyyy"_s;
        settings.DateSeparator = u'.';
        settings.TimeSeparator = u'.';
        settings.TimeAMString = u"a.m."_s;
        settings.TimePMString = u"p.m."_s;
    }
    return settings;
}

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, 0);
    // A value before day zero is negative, yet its fraction still counts forward from midnight, so
    // the time is taken away: day -2 at 6:00 is -2.25, where adding would give -1.75, which stands
    // for 18:00 on day -1.
    return date >= 0 ? date + time : date - time;
}

// The value read, or nothing when the reader refuses the text.
std::optional<TDateTime> TryRead(const QString& text, const TFormatSettings& settings) {
    // Only EConvertError becomes an empty result, so the tests that go through many texts can name
    // the one refused; another exception still leaves the function.
    try {
        return StrToDateTime(text, ThisYear, settings);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

class TestDateParse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        // Day first.
        QTest::newRow("dmy date") << u"dmy"_s << u"5/3/2024"_s << At(2024, 3, 5);
        QTest::newRow("dmy spaces before and between")
            << u"dmy"_s << u"  5 / 03 /2024   10 : 07"_s << At(2024, 3, 5, 10, 7);
        QTest::newRow("dmy two numbers: day, month, this year")
            << u"dmy"_s << u"5/3"_s << At(2024, 3, 5);
        // A year below 100 is taken in the 2000s: 99 gives 2099 and 7 gives 2007, while 100 is
        // kept as written.
        QTest::newRow("dmy two-digit year") << u"dmy"_s << u"5/3/99"_s << At(2099, 3, 5);
        QTest::newRow("dmy one-digit year") << u"dmy"_s << u"5/3/7"_s << At(2007, 3, 5);
        QTest::newRow("dmy year 100 stays") << u"dmy"_s << u"5/3/100"_s << At(100, 3, 5);
        QTest::newRow("dmy hours only") << u"dmy"_s << u"5/3/2024 10"_s << At(2024, 3, 5, 10);
        QTest::newRow("dmy seconds")
            << u"dmy"_s << u"5/3/2024 10:07:09"_s << At(2024, 3, 5, 10, 7, 9);
        QTest::newRow("dmy pm after, lower case")
            << u"dmy"_s << u"5/3/2024 2:07:09 pm"_s << At(2024, 3, 5, 14, 7, 9);
        QTest::newRow("dmy PM before")
            << u"dmy"_s << u"5/3/2024 PM 2:07"_s << At(2024, 3, 5, 14, 7);
        QTest::newRow("dmy marker without space")
            << u"dmy"_s << u"5/3/2024 9:15AM"_s << At(2024, 3, 5, 9, 15);
        // With a marker the hour runs from 1 to 12, and 12 counts as 0 before PM adds its 12
        // hours: 12 AM is 0:00, 12:30 PM is 12:30 and 2:07 PM is 14:07.
        QTest::newRow("dmy 12 AM is midnight") << u"dmy"_s << u"5/3/2024 12 AM"_s << At(2024, 3, 5);
        QTest::newRow("dmy 12:30 PM is past noon")
            << u"dmy"_s << u"5/3/2024 12:30 PM"_s << At(2024, 3, 5, 12, 30);
        // Words after a complete time are passed over, but a further number set off by a blank is
        // not: refuses_data has "10 07" and "10:07 09".
        QTest::newRow("dmy text after the time ignored")
            << u"dmy"_s << u"5/3/2024 10:00 (Oslo)"_s << At(2024, 3, 5, 10);
        QTest::newRow("dmy fraction of a second ignored")
            << u"dmy"_s << u"5/3/2024 10:00:00.750"_s << At(2024, 3, 5, 10);
        QTest::newRow("dmy leap day") << u"dmy"_s << u"29/2/2024"_s << At(2024, 2, 29);
        QTest::newRow("dmy before 1900 keeps the time of day")
            << u"dmy"_s << u"1/1/1800 6:00"_s << At(1800, 1, 1, 6);

        // Month first.
        QTest::newRow("mdy date") << u"mdy"_s << u"3/5/2024"_s << At(2024, 3, 5);
        QTest::newRow("mdy two numbers: month, day, this year")
            << u"mdy"_s << u"3/5"_s << At(2024, 3, 5);
        QTest::newRow("mdy end of year")
            << u"mdy"_s << u"12/31/24 11:59:59 PM"_s << At(2024, 12, 31, 23, 59, 59);

        // Year first.
        QTest::newRow("ymd date") << u"ymd"_s << u"2024/3/5"_s << At(2024, 3, 5);
        QTest::newRow("ymd short year") << u"ymd"_s << u"24/3/5"_s << At(2024, 3, 5);
        // With two numbers the year is the one missing, whatever the order, so a year-first
        // pattern reads them as month and day.
        QTest::newRow("ymd two numbers: month, day") << u"ymd"_s << u"3/5"_s << At(2024, 3, 5);

        // The locale's own separators and markers, and a date written with a closing
        // separator as some short date formats end.
        QTest::newRow("dots") << u"dots"_s << u"05.03.2024 10.30"_s << At(2024, 3, 5, 10, 30);
        // A closing separator after the third number is accepted, unlike "5/3/" in refuses_data,
        // where the separator promises a year that never comes.
        QTest::newRow("dots closing separator")
            << u"dots"_s << u"05.03.2024. 10.30"_s << At(2024, 3, 5, 10, 30);
        QTest::newRow("dots locale marker, any case")
            << u"dots"_s << u"05.03.2024 10.30 P.M."_s << At(2024, 3, 5, 22, 30);
        QTest::newRow("dots English marker too")
            << u"dots"_s << u"05.03.2024 10.30 pm"_s << At(2024, 3, 5, 22, 30);

        // A locale's own words and marks may be left out when typing.
        QTest::newRow("ar_EG typed without marks")
            << u"ar_EG"_s << u"5/3/2024 15:37"_s << At(2024, 3, 5, 15, 37);
        QTest::newRow("nn_NO typed without kl.")
            << u"nn_NO"_s << u"05.03.2024 15:37:09"_s << At(2024, 3, 5, 15, 37, 9);
        QTest::newRow("ja_JP typed with separators")
            << u"ja_JP"_s << u"2024/03/05 15:37"_s << At(2024, 3, 5, 15, 37);
    }
    void reads() {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE lets doubles differ by about one part in 10^12, which for a date in 2024, a
        // value near 45000 days, is some 4 ms, so a wrong second still shows.
        QCOMPARE(StrToDateTime(text, ThisYear, Settings(settings)), expected);
    }

    void refuses_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << u"dmy"_s << QString();
        QTest::newRow("words") << u"dmy"_s << u"tomorrow"_s;
        QTest::newRow("time alone") << u"dmy"_s << u"10:00"_s;
        QTest::newRow("one number") << u"dmy"_s << u"5"_s;
        QTest::newRow("other separator") << u"dmy"_s << u"5-3-2024"_s;
        QTest::newRow("no third number") << u"dmy"_s << u"5/3/"_s;
        QTest::newRow("month 13") << u"dmy"_s << u"5/13/2024"_s;
        QTest::newRow("31 April") << u"dmy"_s << u"31/4/2024"_s;
        QTest::newRow("29 February in a common year") << u"dmy"_s << u"29/2/2023"_s;
        QTest::newRow("day 0") << u"dmy"_s << u"0/3/2024"_s;
        QTest::newRow("year beyond 9999") << u"dmy"_s << u"5/3/20245"_s;
        QTest::newRow("huge number") << u"dmy"_s << u"5/3/99999999999999999999"_s;
        QTest::newRow("hour 24") << u"dmy"_s << u"5/3/2024 24:00"_s;
        QTest::newRow("minute 60") << u"dmy"_s << u"5/3/2024 10:60"_s;
        QTest::newRow("second 60") << u"dmy"_s << u"5/3/2024 10:00:60"_s;
        QTest::newRow("13 PM") << u"dmy"_s << u"5/3/2024 13 PM"_s;
        QTest::newRow("0 AM") << u"dmy"_s << u"5/3/2024 0:30 AM"_s;
        QTest::newRow("separator without minutes") << u"dmy"_s << u"5/3/2024 10:"_s;
        QTest::newRow("words after the date") << u"dmy"_s << u"5/3/2024 noon"_s;
        QTest::newRow("weekday first") << u"dmy"_s << u"Tue 5/3/2024"_s;
        // The order is not guessed from the numbers: with the month first, 13 is a month out of
        // range, though day first it would be 13 May.
        QTest::newRow("month first read day first") << u"mdy"_s << u"13/5/2024"_s;

        // A number the reader cannot place is not dropped.
        QTest::newRow("number after the hour without separator") << u"dmy"_s << u"5/3/2024 10 07"_s;
        QTest::newRow("number after the minutes without separator")
            << u"dmy"_s << u"5/3/2024 10:07 09"_s;
        QTest::newRow("ja_JP hour word without minutes") << u"ja_JP"_s << u"2024/03/05 15時"_s;
        QTest::newRow("ja_JP minutes without their word")
            << u"ja_JP"_s << u"2024/03/05 15時37 09"_s;
        // The locale itself writes "15 h 37 min 09 s"; with the words gone, nothing but a blank
        // follows the hour and nothing says that 37 means minutes.
        QTest::newRow("fr_BE hour and minutes without a word") << u"fr_BE"_s << u"5/03/24 15 37"_s;
    }
    void refuses() {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        try {
            StrToDateTime(text, ThisYear, Settings(settings));
            QFAIL("read without an error");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), u"'%1' is not a valid date and time"_s.arg(text));
        }
    }

    // DateToStr writes the locale's short date, which the reader takes back, for locales
    // of each order and with their own separators.
    void dateToStrReadsBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("fixed English") << QString() << u"5/03/2024"_s;
        QTest::newRow("en_US") << u"en_US"_s << u"3/5/24"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"05.03.24"_s;
        QTest::newRow("hu_HU") << u"hu_HU"_s << u"2024. 03. 05."_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"2024/03/05"_s;
    }
    void dateToStrReadsBack() {
        QFETCH(QString, locale);
        QFETCH(QString, written);
        const TFormatSettings settings =
            locale.isEmpty() ? EnglishFormatSettings() : FormatSettingsFromLocale(QLocale(locale));
        const TDateTime date = At(2024, 3, 5);
        // The time of day is added only to show that DateToStr leaves it out; the text then reads
        // back to midnight.
        QCOMPARE(DateToStr(date + EncodeTime(14, 7, 9, 0), settings), written);
        QCOMPARE(StrToDateTime(written, ThisYear, settings), date);
    }

    // The short date and long time ("c") read back as well, AM/PM included.
    void dateTimeTextReadsBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fixed English") << QString();
        QTest::newRow("en_US") << u"en_US"_s;
        QTest::newRow("en_GB") << u"en_GB"_s;
        QTest::newRow("de_DE") << u"de_DE"_s;
    }
    void dateTimeTextReadsBack() {
        QFETCH(QString, locale);
        const TFormatSettings settings =
            locale.isEmpty() ? EnglishFormatSettings() : FormatSettingsFromLocale(QLocale(locale));
        const TDateTime moment = At(2024, 3, 5, 14, 7, 9);
        const QString text = FormatDateTime(u"c"_s, moment, settings);
        QCOMPARE(StrToDateTime(text, ThisYear, settings), moment);
    }

    // Every text the program writes of a date and a time reads back to what it showed, in
    // every locale Qt knows, whatever words and marks its patterns put around the numbers.
    void everyLocaleReadsBackWhatItWrites() {
        // A format and what survives it: 15:37:09 written with "ddddd t" keeps 15:37, so the
        // expected second is 0, and "ddddd" alone reads back as midnight.
        struct Form {
            QString format;
            bool minutes, seconds; // what of the time the text keeps
        };
        const Form forms[] = {{u"ddddd"_s, false, false},
                              {u"ddddd t"_s, true, false},
                              {u"ddddd tt"_s, true, true},
                              {u"c"_s, true, true}};
        // An afternoon, whose hour needs the marker in 12-hour locales; midnight, where every part
        // of the time is 0; and the last day of a year, with two digits in both day and month.
        const TDateParts instants[] = {
            {2024, 3, 5, 15, 37, 9}, {2024, 3, 5, 0, 0, 0}, {2023, 12, 31, 23, 59, 58}};

        // One line per locale that fails, with its first wrong reading.
        QStringList failures;
        const QList<QLocale> locales = QLocale::matchingLocales(
            QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            const TFormatSettings settings = FormatSettingsFromLocale(locale);
            // Stops at the first wrong reading of this locale and gives it as text; an empty
            // string means that every form and instant read back.
            const auto firstFailure = [&]() -> QString {
                for (const Form& form : forms) {
                    for (const TDateParts& at : instants) {
                        const QString text = FormatDateTime(
                            form.format,
                            At(at.Year, at.Month, at.Day, at.Hour, at.Minute, at.Second), settings);
                        const TDateTime expected =
                            At(at.Year, at.Month, at.Day, form.minutes ? at.Hour : 0,
                               form.minutes ? at.Minute : 0, form.seconds ? at.Second : 0);
                        const std::optional<TDateTime> value = TryRead(text, settings);
                        if (!value)
                            return u"%1: '%2' refused"_s.arg(form.format, text);
                        // An exact comparison, without the leeway of QCOMPARE, so the reader must
                        // put date and time together to the very same double as At does.
                        if (*value != expected)
                            return u"%1: '%2' read as %3"_s.arg(
                                form.format, text,
                                FormatDateTime(u"yyyy-mm-dd hh:nn:ss"_s, *value, settings));
                    }
                }
                return QString();
            };
            if (const QString failure = firstFailure(); !failure.isEmpty())
                failures += u"%1 (%2): %3"_s.arg(locale.name(), locale.bcp47Name(), failure);
        }
        // All failures are written out before the one check, so a single run shows each failing
        // locale.
        for (const QString& failure : failures)
            qWarning().noquote() << failure;
        QVERIFY2(failures.isEmpty(),
                 qPrintable(u"%1 of %2 locales fail"_s.arg(failures.size()).arg(locales.size())));
    }

    // What the program writes in locales whose texts are more than numbers and separators
    // reads back to the value written, to the second.
    void localeTextsReadBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("written");
        QTest::addColumn<double>("value");

        const TDateTime afternoon = At(2024, 3, 5, 15, 37, 9);
        const TDateTime yearEnd = At(2023, 12, 31, 23, 59, 58);
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"c"_s << u"2024/03/05 15時37分09秒"_s << afternoon;
        QTest::newRow("ja_JP year end")
            << u"ja_JP"_s << u"c"_s << u"2023/12/31 23時59分58秒"_s << yearEnd;
        QTest::newRow("fr_CH") << u"fr_CH"_s << u"c"_s << u"05.03.24 15.37:09 h"_s << afternoon;
        QTest::newRow("fr_BE") << u"fr_BE"_s << u"c"_s << u"5/03/24 15 h 37 min 09 s"_s
                               << afternoon;
        QTest::newRow("fr_CA short time")
            << u"fr_CA"_s << u"ddddd t"_s << u"2024-03-05 15 h 37"_s << At(2024, 3, 5, 15, 37);
        // The marker comes before the hour, so it has to be kept until the 3 can be read as 15.
        QTest::newRow("ko_KR marker first")
            << u"ko_KR"_s << u"c"_s << u"24. 3. 5. 오후 3시 37분 9초"_s << afternoon;
        // The word after the date ends in a full stop, which is also this locale's date separator,
        // and must not be taken for the start of another number.
        QTest::newRow("bg_BG date")
            << u"bg_BG"_s << u"ddddd"_s << u"5.03.24 г."_s << At(2024, 3, 5);
        QTest::newRow("bg_BG") << u"bg_BG"_s << u"c"_s << u"31.12.23 г. 23:59:58 ч."_s << yearEnd;
        // Invisible right-to-left marks stand between the digits and the slashes; the typed row in
        // reads_data shows that they may be missing.
        QTest::newRow("ar_EG right-to-left marks")
            << u"ar_EG"_s << u"ddddd"_s << u"5\u200F/3\u200F/2024"_s << At(2024, 3, 5);
        QTest::newRow("ar_EG") << u"ar_EG"_s << u"c"_s << u"5\u200F/3\u200F/2024 3:37:09 م"_s
                               << afternoon;
        QTest::newRow("nn_NO") << u"nn_NO"_s << u"c"_s << u"05.03.2024 kl. 15:37:09"_s << afternoon;
        QTest::newRow("zh_TW") << u"zh_TW"_s << u"c"_s << u"2024/3/5 B15:37:09"_s << afternoon;
        QTest::newRow("th_TH") << u"th_TH"_s << u"c"_s << u"31/12/23 23 นาฬิกา 59 นาที 58 วินาที"_s
                               << yearEnd;
    }
    void localeTextsReadBack() {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QString, written);
        QFETCH(double, value);
        const TFormatSettings settings = Settings(locale);
        // Pins the exact text, which rests on Qt's locale data: a failure here can come from a
        // changed pattern rather than from the reader.
        QCOMPARE(FormatDateTime(format, value, settings), written);
        const std::optional<TDateTime> read = TryRead(written, settings);
        QVERIFY2(read, "refused");
        QCOMPARE(*read, value);
    }

    // Midnight on 5 March shifted to someone 1:30 ahead and back is midnight on 5 March
    // again, as Time Preview shows it: written with "c", read, shifted, written again.
    void aheadAndBackAgain_data() {
        QTest::addColumn<QString>("locale");
        for (const char* locale :
             {"ja_JP", "fr_CH", "fr_BE", "ko_KR", "bg_BG", "ar_EG", "nn_NO", "zh_TW", "th_TH"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void aheadAndBackAgain() {
        QFETCH(QString, locale);
        const TFormatSettings settings = Settings(locale);
        // 1:30 is 0.0625 of a day, an exact binary fraction, so adding it and taking it away
        // leaves no rounding remainder that could show as 23:59:59.
        const TDateTime offset = EncodeTime(1, 30, 0, 0);
        const QString shown = DateToStr(At(2024, 3, 5), settings);
        const std::optional<TDateTime> yours = TryRead(shown, settings);
        QVERIFY2(yours, qPrintable(shown));
        const QString ahead = FormatDateTime(u"c"_s, *yours + offset, settings);
        QCOMPARE(ahead, FormatDateTime(u"c"_s, At(2024, 3, 5, 1, 30), settings));
        const std::optional<TDateTime> theirs = TryRead(ahead, settings);
        QVERIFY2(theirs, qPrintable(ahead));
        // Back at midnight, "c" writes the date alone; otherwise this could not equal shown, which
        // DateToStr wrote without a time.
        QCOMPARE(FormatDateTime(u"c"_s, *theirs - offset, settings), shown);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestDateParse)

#include "tst_dateparse.moc"
