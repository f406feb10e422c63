#include "timefmt/DateTime.h"

#include "platform/Exceptions.h"

#include <cmath>

namespace {

constexpr unsigned MSecsPerDay = 86'400'000;

// Days from 0000-03-01 to 1899-12-30 in the proleptic Gregorian calendar: the civil
// algorithm below counts from the former, date-time values from the latter.
constexpr int EpochShift = 693'899;
constexpr int DaysPer400Years = 146'097;

bool IsValidDate(int year, int month, int day) {
    static constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const int last = (month == 2 && IsLeapYear(year)) ? 29 : DaysInMonth[month - 1];
    return day <= last;
}

// Counts years from March so that the leap day is the last day of the counted year.
int DaysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400; // year >= 0 here, so no rounding toward zero to correct
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * DaysPer400Years + dayOfEra - EpochShift;
}

// Unsigned, as days here count from 0000-03-01 and are never negative: the divisions by
// constants are then plain multiplications.
void CivilFromDays(unsigned shiftedDays, TDateParts& parts) {
    const unsigned era = shiftedDays / unsigned(DaysPer400Years);
    const unsigned dayOfEra = shiftedDays - era * unsigned(DaysPer400Years);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthFromMarch = (5 * dayOfYear + 2) / 153;
    parts.Day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    parts.Month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    parts.Year = int(yearOfEra + era * 400) + (parts.Month <= 2 ? 1 : 0);
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (!IsValidDate(year, month, day))
        return false;
    result = DaysFromCivil(year, month, day);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999)
        return false;
    const int msecs = ((hour * 60 + minute) * 60 + second) * 1000 + msec;
    result = double(msecs) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

void ValidateDateTime(TDateTime value) {
    if (value >= MinDateTime && value <= MaxDateTime) // false for NaN as well
        return;
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("Invalid date and time value: not a finite number"));
    throw EConvertError(
        QStringLiteral("Invalid date and time value %1: outside the years 1 to 9999")
            .arg(value, 0, 'g', 15));
}

void DecodeDateTime(TDateTime value, TDateParts& parts) {
    ValidateDateTime(value);
    int days = int(value); // toward zero: the day; the fraction counts forward from it
    // Rounding to the millisecond (half up: the fraction is never negative) before splitting
    // keeps sums like hours/24 + minutes/1440, never exact in binary, from losing a second.
    unsigned msecs = unsigned(std::fabs(value - days) * MSecsPerDay + 0.5);
    if (msecs == MSecsPerDay) {
        msecs = 0;
        ++days;
    }

    const unsigned shiftedDays = unsigned(days + EpochShift);
    CivilFromDays(shiftedDays, parts);
    // 0000-03-01, shifted day 0, was a Wednesday.
    parts.DayOfWeek = int((shiftedDays + 3) % 7) + 1;

    const unsigned seconds = msecs / 1000;
    const unsigned minutes = seconds / 60;
    parts.MSec = int(msecs - seconds * 1000);
    parts.Second = int(seconds - minutes * 60);
    parts.Minute = int(minutes % 60);
    parts.Hour = int(minutes / 60);
}

TDateParts DecodeDateTime(TDateTime value) {
    TDateParts parts;
    DecodeDateTime(value, parts);
    return parts;
}
