/*
 * Turns typed text into numbers and back. Both readers scan from left to right with one index, and
 * a character that does not fit ends in an EConvertError quoting the text as given. The integer
 * reader builds the value itself, while the floating point reader checks the form and leaves the
 * arithmetic to strtod. Its decimal separator comes from the shared FormatSettings at each call.
 */
#include "Conversions.h"

#include "Exceptions.h"
#include "FormatSettings.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

[[noreturn]] void ThrowNotInteger(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void ThrowNotFloat(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Gives -1 for a character that is no digit in either base; decimal callers must also turn down 10
// to 15.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

int StrToInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Without this, "", "-" and "0x" would skip the loop and read as 0.
    if (i == n)
        ThrowNotInteger(text);

    // Decimal values must fit a signed 32-bit number; hexadecimal ones may use all 32 bits.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    qint64 value = 0;
    for (; i < n; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            ThrowNotInteger(text);
        value = value * base + digit;
        // Checking after each digit keeps value small enough that the next multiplication cannot
        // overflow, however long the text.
        if (value > limit)
            ThrowNotInteger(text);
    }
    // The low 32 bits are kept and reread as signed: "$FFFFFFFF" gives -1.
    const auto bits = static_cast<quint32>(negative ? -value : value);
    return static_cast<int>(bits);
}

double StrToFloat(const QString& text) {
    const QString trimmed = text.trimmed();
    const QChar separator = FormatSettings.DecimalSeparator;
    // Rebuild the number in the C locale's spelling, accepting only the regional separator.
    std::string number;
    number.reserve(static_cast<size_t>(trimmed.size()));
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    auto sign = [&] {
        if (i < n && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            number += static_cast<char>(trimmed[i++].unicode());
    };
    auto digits = [&] {
        qsizetype count = 0;
        for (; i < n && trimmed[i].unicode() >= u'0' && trimmed[i].unicode() <= u'9'; ++i, ++count)
            number += static_cast<char>(trimmed[i].unicode());
        return count;
    };
    sign();
    // Digits on both sides of the separator count together, so "5." and ".5" pass but a lone
    // separator fails.
    qsizetype mantissa = digits();
    if (i < n && trimmed[i] == separator) {
        ++i;
        number += '.';
        mantissa += digits();
    }
    if (mantissa == 0)
        ThrowNotFloat(text);
    if (i < n && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        ++i;
        number += 'e';
        sign();
        if (digits() == 0)
            ThrowNotFloat(text);
    }
    if (i != n)
        ThrowNotFloat(text);
    const double value = std::strtod(number.c_str(), nullptr);
    // "1e999" is well formed but overflows to infinity.
    if (!std::isfinite(value))
        ThrowNotFloat(text);
    return value;
}

QString IntToStr(int value) {
    return QString::number(value);
}
