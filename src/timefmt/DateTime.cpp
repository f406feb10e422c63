#include "DateTime.h"

#include "Exceptions.h"

#include <cmath>
#include <cstdint>

namespace {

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

// Days here count from 0000-03-01 and are never negative. Every division below is by a
// constant or a power of two, so the split costs a few multiplications: it runs once per
// formatted date, a hundred times a refresh. (Neri and Schneider's Euclidean affine form.)
void CivilFromDays(unsigned shiftedDays, TDateParts& parts) {
    const unsigned n1 = 4 * shiftedDays + 3;
    const unsigned century = n1 / unsigned(DaysPer400Years);
    const unsigned dayOfCentury = n1 % unsigned(DaysPer400Years) / 4;
    const std::uint64_t p2 = std::uint64_t(2939745) * (4 * dayOfCentury + 3);
    const auto yearOfCentury = unsigned(p2 >> 32);
    const unsigned dayOfYear = unsigned(p2 & 0xFFFF'FFFF) / 2939745 / 4; // from 1 March
    const unsigned n3 = 2141 * dayOfYear + 197913;
    const unsigned month = n3 >> 16; // 3 to 14: January and February close the year
    const bool nextYear = dayOfYear >= 306;
    parts.Day = int((n3 & 0xFFFF) / 2141 + 1);
    parts.Month = int(nextYear ? month - 12 : month);
    parts.Year = int(100 * century + yearOfCentury + (nextYear ? 1 : 0));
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

double DateTimeToDays(TDateTime value) {
    // Before day 0: the whole part counts back, the fraction forward from that day.
    return value >= 0 ? value : 2 * std::trunc(value) - value;
}

TDateTime DaysToDateTime(double days) {
    return days >= 0 ? days : 2 * std::floor(days) - days;
}

TDateTime IncDateTime(TDateTime value, double days) {
    return DaysToDateTime(DateTimeToDays(value) + days);
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    return date >= 0 ? date + time : date - time;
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

namespace {

// Out of line, so that the check in front of every decode stays small enough to inline.
[[noreturn]] void RefuseDateTime(TDateTime value) {
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("Invalid date and time value: not a finite number"));
    throw EConvertError(
        QStringLiteral("Invalid date and time value %1: outside the years 1 to 9999")
            .arg(value, 0, 'g', 15));
}

} // namespace

void ValidateDateTime(TDateTime value) {
    if (!(value >= MinDateTime && value <= MaxDateTime)) // true for NaN as well
        RefuseDateTime(value);
}

namespace {

// The whole days and the milliseconds into the day of a valid value. Rounding to the
// millisecond (half up: the fraction is never negative) before splitting keeps sums like
// hours/24 + minutes/1440, never exact in binary, from losing a second.
void SplitDateTime(TDateTime value, int& days, unsigned& msecs) {
    ValidateDateTime(value);
    days = int(value); // toward zero: the day; the fraction counts forward from it
    msecs = unsigned(std::fabs(value - days) * MSecsPerDay + 0.5);
    if (msecs == MSecsPerDay) {
        msecs = 0;
        ++days;
    }
}

void DecodeTime(unsigned msecs, TDateParts& parts) {
    const unsigned seconds = msecs / 1000;
    const unsigned minutes = seconds / 60;
    parts.MSec = int(msecs - seconds * 1000);
    parts.Second = int(seconds - minutes * 60);
    parts.Minute = int(minutes % 60);
    parts.Hour = int(minutes / 60);
}

} // namespace

void DecodeDateTime(TDateTime value, TDateParts& parts) {
    int days = 0;
    unsigned msecs = 0;
    SplitDateTime(value, days, msecs);
    const unsigned shiftedDays = unsigned(days + EpochShift);
    CivilFromDays(shiftedDays, parts);
    // 0000-03-01, shifted day 0, was a Wednesday.
    parts.DayOfWeek = int((shiftedDays + 3) % 7) + 1;
    DecodeTime(msecs, parts);
}

void DecodeTimeOfDay(TDateTime value, TDateParts& parts) {
    int days = 0;
    unsigned msecs = 0;
    SplitDateTime(value, days, msecs);
    DecodeTime(msecs, parts);
}

TDateParts DecodeDateTime(TDateTime value) {
    TDateParts parts;
    DecodeDateTime(value, parts);
    return parts;
}
