#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <array>

// The regional settings that formatting and number conversion read. Date and time formats
// are in this program's own format-code language ("d/mm/yyyy", "hh:nn:ss").
struct TFormatSettings {
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar DecimalSeparator;
    QString TimeAMString;
    QString TimePMString;
    std::array<QString, 7> ShortDayNames; // Sunday first
    std::array<QString, 7> LongDayNames;
    std::array<QString, 12> ShortMonthNames; // January first
    std::array<QString, 12> LongMonthNames;

    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The user's settings, read from the system locale at start and again when the system
// announces a change.
extern TFormatSettings FormatSettings;

// Translates a locale's date and time patterns into format codes.
TFormatSettings FormatSettingsFromLocale(const QLocale& locale);

// Fixed English settings with "/" and ":" separators, for tests and benchmarks:
// short date "d/mm/yyyy", long date "dddd, d mmmm yyyy", short time "h:nn",
// long time "hh:nn:ss", "AM"/"PM", decimal ".".
TFormatSettings EnglishFormatSettings();
