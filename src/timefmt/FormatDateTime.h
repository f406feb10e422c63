#pragma once

#include "timefmt/DateTime.h"
#include "timefmt/FormatSettings.h"

#include <QString>

// The text of a date-time under a format string (see the date format help text for the
// codes). Any format is accepted; the result holds at most 256 characters. Throws
// EConvertError for a value that is not a valid date-time.
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);
QString FormatDateTime(const QString& format, TDateTime value); // uses FormatSettings

// FormatDateTime with "c": the short date, and the long time unless it is midnight.
QString DateTimeToStr(TDateTime value);
