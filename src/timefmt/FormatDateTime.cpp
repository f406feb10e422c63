#include "timefmt/FormatDateTime.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr qsizetype MaxFormattedLength = 256;

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t ToLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// The length of the am/pm code that starts at p ("am/pm", "a/p" or "ampm" in any letter
// case), or 0.
qsizetype AmPmCodeLength(const char16_t* p, const char16_t* end) {
    static constexpr std::array<std::u16string_view, 3> Codes = {u"am/pm", u"a/p", u"ampm"};
    for (const std::u16string_view code : Codes) {
        const auto sameLetters = [](char16_t a, char16_t b) { return a == ToLowerAscii(b); };
        if (end - p >= qsizetype(code.size()) &&
            std::equal(code.begin(), code.end(), p, sameLetters))
            return qsizetype(code.size());
    }
    return 0;
}

// Whether an hour code followed by [p, end) shows the 12-hour clock: the first "a" outside
// quotes, before any further hour code, decides.
bool AmPmFollows(const char16_t* p, const char16_t* end) {
    char16_t quote = 0;
    for (; p != end; ++p) {
        const char16_t c = *p;
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'h' || c == u'H') {
            return false;
        } else if (c == u'a' || c == u'A') {
            return AmPmCodeLength(p, end) > 0;
        }
    }
    return false;
}

// Formats one value into a fixed buffer of the longest text allowed. The value is split into
// its parts at most once, and only when a code needs them. The write position is passed
// along rather than kept in a member, so that it can live in a register.
class DateTimeFormatter {
public:
    DateTimeFormatter(TDateTime value, const TFormatSettings& settings)
        : value_(value), settings_(settings) {}

    QString Format(QStringView format) {
        const char16_t* end = Append(format, false, buffer_.data());
        // The cap must not cut a character written as a surrogate pair in half.
        if (Full(end) && QChar::isHighSurrogate(end[-1]))
            --end;
        return QStringView(buffer_.data(), end).toString();
    }

private:
    // Appends format at out and returns the new end of the text. A regional format is
    // formatted by the same rules, except that the codes that print regional formats print
    // nothing inside one.
    char16_t* Append(QStringView format, bool insideRegional, char16_t* out);

    const TDateParts& Parts() {
        if (!decoded_) {
            DecodeDateTime(value_, parts_);
            decoded_ = true;
        }
        return parts_;
    }

    bool Full(const char16_t* out) const { return out == buffer_.data() + buffer_.size(); }

    void AppendChar(char16_t*& out, char16_t c) const {
        if (!Full(out))
            *out++ = c;
    }

    // Texts here are short: a plain loop beats a call to memmove.
    void AppendText(char16_t*& out, const char16_t* begin, const char16_t* end) const {
        for (; begin != end && !Full(out); ++begin)
            *out++ = *begin;
    }

    void AppendText(char16_t*& out, QStringView text) const {
        AppendText(out, text.utf16(), text.utf16() + text.size());
    }

    // number is 0 to 99; minDigits 2 pads it with a zero.
    void AppendNumber(char16_t*& out, int number, qsizetype minDigits) const {
        if (number >= 10 || minDigits >= 2)
            AppendChar(out, char16_t(u'0' + number / 10));
        AppendChar(out, char16_t(u'0' + number % 10));
    }

    void AppendSeparator(char16_t*& out, QChar separator) const {
        if (!separator.isNull())
            AppendChar(out, separator.unicode());
    }

    char16_t* AppendRegional(const QString& format, bool insideRegional, char16_t* out) {
        return insideRegional ? out : Append(format, true, out);
    }

    TDateTime value_;
    const TFormatSettings& settings_;
    TDateParts parts_;
    bool decoded_ = false;
    std::array<char16_t, MaxFormattedLength> buffer_;
};

char16_t* DateTimeFormatter::Append(QStringView format, bool insideRegional, char16_t* out) {
    const char16_t* p = format.utf16();
    const char16_t* const end = p + format.size();
    bool afterHour = false; // the nearest letter before, outside quotes, was h
    bool twelveHour = false;
    while (p != end && !Full(out)) {
        // A run of the same character, in the same case, is one code.
        const char16_t c = *p;
        const char16_t* runEnd = p + 1;
        while (runEnd != end && *runEnd == c)
            ++runEnd;
        const qsizetype run = runEnd - p;

        switch (c) {
        case u'"':
        case u'\'': {
            const char16_t* const close = std::find(p + 1, end, c);
            AppendText(out, p + 1, close);
            p = close == end ? end : close + 1;
            continue;
        }
        case u'/':
            AppendSeparator(out, settings_.DateSeparator);
            ++p;
            continue;
        case u':':
            AppendSeparator(out, settings_.TimeSeparator);
            ++p;
            continue;
        case u'a':
        case u'A': {
            const qsizetype length = AmPmCodeLength(p, end);
            if (length == 0) {
                AppendChar(out, c);
            } else {
                const bool pm = Parts().Hour >= 12;
                if (length == 4)
                    AppendText(out, pm ? settings_.TimePMString : settings_.TimeAMString);
                else if (length == 5)
                    AppendText(out, p + (pm ? 3 : 0), p + (pm ? 5 : 2));
                else
                    AppendChar(out, p[pm ? 2 : 0]);
                twelveHour = true;
            }
            afterHour = false;
            p += std::max<qsizetype>(length, 1);
            continue;
        }
        case u'y':
        case u'Y':
            if (run > 2)
                AppendNumber(out, Parts().Year / 100, 2);
            AppendNumber(out, Parts().Year % 100, 2);
            break;
        case u'm':
        case u'M':
            if (afterHour)
                AppendNumber(out, Parts().Minute, run);
            else if (run <= 2)
                AppendNumber(out, Parts().Month, run);
            else if (run == 3)
                AppendText(out, settings_.ShortMonthNames[Parts().Month - 1]);
            else
                AppendText(out, settings_.LongMonthNames[Parts().Month - 1]);
            break;
        case u'd':
        case u'D':
            if (run <= 2)
                AppendNumber(out, Parts().Day, run);
            else if (run == 3)
                AppendText(out, settings_.ShortDayNames[Parts().DayOfWeek - 1]);
            else if (run == 4)
                AppendText(out, settings_.LongDayNames[Parts().DayOfWeek - 1]);
            else
                out =
                    AppendRegional(run == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat,
                                   insideRegional, out);
            break;
        case u'h':
        case u'H': {
            int hour = Parts().Hour;
            if (twelveHour || AmPmFollows(runEnd, end)) {
                if (hour == 0)
                    hour = 12;
                else if (hour > 12)
                    hour -= 12;
            }
            AppendNumber(out, hour, run);
            break;
        }
        case u'n':
        case u'N':
            AppendNumber(out, Parts().Minute, run);
            break;
        case u's':
        case u'S':
            AppendNumber(out, Parts().Second, run);
            break;
        case u't':
        case u'T':
            out = AppendRegional(run == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat,
                                 insideRegional, out);
            break;
        case u'c':
        case u'C':
            if (!insideRegional) {
                out = Append(settings_.ShortDateFormat, true, out);
                const TDateParts& parts = Parts();
                if (parts.Hour != 0 || parts.Minute != 0 || parts.Second != 0) {
                    AppendChar(out, u' ');
                    out = Append(settings_.LongTimeFormat, true, out);
                }
            }
            break;
        default: // not a code: copied, and a letter ends the reach of an h
            if (IsAsciiLetter(c) || (c >= 0x80 && QChar(c).isLetter()))
                afterHour = false;
            AppendText(out, p, runEnd);
            p = runEnd;
            continue;
        }
        afterHour = c == u'h' || c == u'H';
        p = runEnd;
    }
    return out;
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    ValidateDateTime(value); // here too for formats that never need the value's parts
    DateTimeFormatter formatter(value, settings);
    return formatter.Format(format.isEmpty() ? QStringView(u"c") : QStringView(format));
}

QString FormatDateTime(const QString& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings);
}

QString DateTimeToStr(TDateTime value) {
    return FormatDateTime(QStringLiteral("c"), value, FormatSettings);
}
