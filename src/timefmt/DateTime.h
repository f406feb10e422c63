#pragma once

// A date-time is a double: days since 1899-12-30 00:00, the time of day as the fraction
// (0.5 is noon). Negative values count back from that day, the fraction still forward.
using TDateTime = double;

// Days between 0001-01-01 and 9999-12-31 are the ones that encode and format.
constexpr double MinDateTime = -693593.0;        // 0001-01-01
constexpr double MaxDateTime = 2958465.99999999; // 9999-12-31 23:59:59.999
constexpr unsigned MSecsPerDay = 86'400'000;     // a value's resolution: decoding rounds to it

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
    int DayOfWeek = 0; // 1 = Sunday ... 7 = Saturday
};

// Throws EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);

// Throws EConvertError when the value is not finite or outside MinDateTime..MaxDateTime.
void ValidateDateTime(TDateTime value);

// Splits a value into its calendar and clock parts, rounded to the millisecond.
// Throws EConvertError when the value is not finite or outside MinDateTime..MaxDateTime.
TDateParts DecodeDateTime(TDateTime value);
void DecodeDateTime(TDateTime value, TDateParts& parts); // fills parts in place
// Only the clock parts, Hour to MSec, for formats that show no date.
void DecodeTimeOfDay(TDateTime value, TDateParts& parts);

bool IsLeapYear(int year);

// Before day 0 a value is not a straight line: -1.25 is 29 Dec 1899 06:00, later than -1.0.
// Sums and differences therefore go through the day count, where that moment is -0.75.
// Non-finite values stay non-finite.
double DateTimeToDays(TDateTime value);
TDateTime DaysToDateTime(double days);
// The value moved by a number of days, fractions included, on either side of day 0.
TDateTime IncDateTime(TDateTime value, double days);
// A date (whole days) and a time of day (from 0 up to 1) as one value.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
