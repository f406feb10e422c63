#include "DateParse.h"

#include "Exceptions.h"
#include "FormatDateTime.h"

#include <algorithm>
#include <optional>

namespace {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order follows the first day, month or year code of the short date format, quoted
// text skipped.
DateOrder OrderOf(const QString& shortDateFormat) {
    QChar quote;
    for (const QChar c : shortDateFormat) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'"':
        case u'\'':
            quote = c;
            break;
        case u'd':
            return DateOrder::DayMonthYear;
        case u'y':
            return DateOrder::YearMonthDay;
        case u'm':
            return DateOrder::MonthDayYear;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

// Reads the text from left to right; each Read* skips the spaces before what it reads and
// moves on only when it found it.
class DateTimeReader {
public:
    DateTimeReader(const QString& text, const TFormatSettings& settings)
        : text_(text), settings_(settings) {}

    std::optional<TDateTime> Read(int currentYear) {
        const std::optional<TDateTime> date = ReadDate(currentYear);
        if (!date)
            return std::nullopt;
        SkipSpaces();
        if (AtEnd())
            return date;
        const std::optional<TDateTime> time = ReadTime();
        if (!time)
            return std::nullopt;
        // Before 1899-12-30 the day counts down while the time of day still counts forward.
        return *date >= 0 ? *date + *time : *date - *time;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipSpaces() {
        while (!AtEnd() && text_[pos_] == u' ')
            ++pos_;
    }

    bool ReadChar(QChar c) {
        SkipSpaces();
        if (AtEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    bool ReadWord(const QString& word) {
        SkipSpaces();
        if (word.isEmpty() ||
            QStringView(text_).mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    std::optional<int> ReadNumber() {
        SkipSpaces();
        // Any number past this limit is out of every range; stopping there avoids overflow.
        constexpr int Limit = 100'000;
        int value = 0;
        const qsizetype start = pos_;
        for (; !AtEnd() && text_[pos_] >= u'0' && text_[pos_] <= u'9'; ++pos_)
            value = std::min(value * 10 + (text_[pos_].unicode() - u'0'), Limit);
        if (pos_ == start)
            return std::nullopt;
        return value;
    }

    std::optional<TDateTime> ReadDate(int currentYear) {
        const QChar separator = settings_.DateSeparator;
        const std::optional<int> first = ReadNumber();
        if (!first || !ReadChar(separator))
            return std::nullopt;
        const std::optional<int> second = ReadNumber();
        if (!second)
            return std::nullopt;

        const DateOrder order = OrderOf(settings_.ShortDateFormat);
        int year = currentYear;
        int month = 0;
        int day = 0;
        if (ReadChar(separator)) {
            const std::optional<int> third = ReadNumber();
            if (!third)
                return std::nullopt;
            switch (order) {
            case DateOrder::MonthDayYear:
                month = *first;
                day = *second;
                year = *third;
                break;
            case DateOrder::DayMonthYear:
                day = *first;
                month = *second;
                year = *third;
                break;
            case DateOrder::YearMonthDay:
                year = *first;
                month = *second;
                day = *third;
                break;
            }
            if (year < 100)
                year += currentYear / 100 * 100;
            // Short date formats that end with the separator ("2024. 03. 05.") read back.
            ReadChar(separator);
        } else if (order == DateOrder::DayMonthYear) {
            day = *first;
            month = *second;
        } else {
            month = *first;
            day = *second;
        }
        TDateTime date = 0;
        if (!TryEncodeDate(year, month, day, date))
            return std::nullopt;
        return date;
    }

    // The hour that a morning or afternoon marker starts from, if one stands here.
    std::optional<int> ReadMarker() {
        if (ReadWord(settings_.TimeAMString) || ReadWord(QStringLiteral("AM")))
            return 0;
        if (ReadWord(settings_.TimePMString) || ReadWord(QStringLiteral("PM")))
            return 12;
        return std::nullopt;
    }

    std::optional<TDateTime> ReadTime() {
        const QChar separator = settings_.TimeSeparator;
        std::optional<int> baseHour = ReadMarker();
        std::optional<int> hour = ReadNumber();
        if (!hour)
            return std::nullopt;
        int minute = 0;
        int second = 0;
        if (ReadChar(separator)) {
            const std::optional<int> minutes = ReadNumber();
            if (!minutes)
                return std::nullopt;
            minute = *minutes;
            if (ReadChar(separator)) {
                const std::optional<int> seconds = ReadNumber();
                if (!seconds)
                    return std::nullopt;
                second = *seconds;
            }
        }
        if (!baseHour)
            baseHour = ReadMarker();
        if (baseHour) {
            if (*hour < 1 || *hour > 12)
                return std::nullopt;
            hour = *hour % 12 + *baseHour; // 12 AM is midnight, 12 PM noon
        }
        TDateTime time = 0;
        if (!TryEncodeTime(*hour, minute, second, 0, time))
            return std::nullopt;
        return time;
    }

    const QString& text_;
    const TFormatSettings& settings_;
    qsizetype pos_ = 0;
};

} // namespace

TDateTime StrToDateTime(const QString& text, int currentYear, const TFormatSettings& settings) {
    const std::optional<TDateTime> value = DateTimeReader(text, settings).Read(currentYear);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return *value;
}

TDateTime StrToDateTime(const QString& text, int currentYear) {
    return StrToDateTime(text, currentYear, FormatSettings);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString DateToStr(TDateTime value) {
    return DateToStr(value, FormatSettings);
}
