#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>

// Reads a date, and optionally a time after it, as a user types them under the regional
// settings:
// - two or three numbers split by the date separator, in the order of the short date format
//   (month-day-year unless it starts with the day or the year); two numbers take
//   currentYear, and a year below 100 goes into currentYear's century;
// - then optionally hours, minutes and seconds split by the time separator, with an AM or PM
//   marker (the regional one or "AM"/"PM", any case) before or after them;
// - the words and marks that the regional formats write around the numbers may stand where
//   they write them ("5.03.24 г.", "kl. 15:37", "15時37分09秒"), so that every date and time
//   the program writes under the regional formats reads back;
// - spaces may stand before and between the parts, and text after a valid time is ignored,
//   except a number right after the hours or minutes, which would otherwise be lost.
// Throws EConvertError "'<text>' is not a valid date and time" for anything else, and for
// dates and times that do not exist.
TDateTime StrToDateTime(const QString& text, int currentYear, const TFormatSettings& settings);
TDateTime StrToDateTime(const QString& text, int currentYear); // uses FormatSettings

// The date alone, under the regional short date format.
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString DateToStr(TDateTime value); // uses FormatSettings
