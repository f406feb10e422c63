#pragma once

#include <QString>

// Number conversions under the user's regional settings. Failures throw EConvertError with
// the texts "'%s' is not a valid integer value" and "'%s' is not a valid floating point
// value".

// Decimal with optional sign and leading blanks, or hexadecimal after "$" or "0x";
// 32-bit signed range (hexadecimal up to FFFFFFFF, read as the signed value).
int StrToInt(const QString& text);
// Optional sign, digits with the regional decimal separator, optional exponent;
// blanks around the number are ignored.
double StrToFloat(const QString& text);
QString IntToStr(int value);
