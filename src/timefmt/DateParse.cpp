#include "DateParse.h"

#include "Exceptions.h"
#include "FormatDateTime.h"

#include <algorithm>
#include <array>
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

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Stands for the morning and afternoon texts in a formatted sample, to tell them from the
// words around the numbers.
constexpr char16_t MarkerStandIn = u'\uFFFC';

// The texts that a value formatted under format holds before, between and after its
// numbers; nothing when it holds other than `numbers` numbers.
std::optional<QStringList> TextsAroundNumbers(const QString& format, int numbers,
                                              const TFormatSettings& settings) {
    const TDateTime sample = EncodeDate(2024, 3, 5) + EncodeTime(15, 37, 9, 0);
    const QString text = FormatDateTime(format, sample, settings);
    QStringList texts(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i]))
            texts.last() += text[i];
        else if (i + 1 == text.size() || !IsAsciiDigit(text[i + 1]))
            texts.append(QString());
    }
    if (texts.size() != numbers + 1)
        return std::nullopt;
    return texts;
}

// Adds the parts of text on either side of a marker, longest first so that no text is read
// cut short by another that starts it.
void AddTexts(QStringList& list, const QString& text, bool keepSpacesOnly) {
    for (const QString& part : text.split(MarkerStandIn)) {
        const QString trimmed = part.trimmed();
        if ((!keepSpacesOnly && trimmed.isEmpty()) || list.contains(trimmed))
            continue;
        const auto shorter = std::find_if(list.cbegin(), list.cend(), [&](const QString& other) {
            return other.size() < trimmed.size();
        });
        list.insert(shorter - list.cbegin(), trimmed);
    }
}

// What may stand around the numbers of a date and a time: the separators anyone types, and
// the words and marks the regional formats write around them ("5.03.24 г.", "kl. 15:37",
// "15時37分09秒"), so that the program reads back whatever it writes. "" between two
// numbers stands for spaces alone.
struct TLocaleTexts {
    // Before the date's first number, and after its first, second and third.
    std::array<QStringList, 4> Date;
    QStringList BeforeHour, HourMinute, MinuteSecond, AfterTime;

    explicit TLocaleTexts(const TFormatSettings& settings) {
        const QString dateSeparator(settings.DateSeparator);
        const QString timeSeparator(settings.TimeSeparator);
        Date = {QStringList(), {dateSeparator}, {dateSeparator}, {dateSeparator}};
        HourMinute = {timeSeparator};
        MinuteSecond = {timeSeparator};

        TFormatSettings sampleSettings = settings;
        sampleSettings.TimeAMString = sampleSettings.TimePMString = QString(MarkerStandIn);
        if (const auto texts = TextsAroundNumbers(settings.ShortDateFormat, 3, sampleSettings)) {
            for (qsizetype i = 0; i < 4; ++i)
                AddTexts(Date[i], texts->at(i), i == 1 || i == 2);
        }
        if (const auto texts = TextsAroundNumbers(settings.ShortTimeFormat, 2, sampleSettings)) {
            AddTexts(BeforeHour, texts->at(0), false);
            AddTexts(HourMinute, texts->at(1), true);
            AddTexts(AfterTime, texts->at(2), false);
        }
        if (const auto texts = TextsAroundNumbers(settings.LongTimeFormat, 3, sampleSettings)) {
            AddTexts(BeforeHour, texts->at(0), false);
            AddTexts(HourMinute, texts->at(1), true);
            AddTexts(MinuteSecond, texts->at(2), true);
            AddTexts(AfterTime, texts->at(3), false);
        }
    }
};

// Reads the text from left to right; each Read* skips the spaces before what it reads and
// moves on only when it found it.
class DateTimeReader {
public:
    DateTimeReader(const QString& text, const TFormatSettings& settings)
        : text_(text), settings_(settings), localeTexts_(settings) {}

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

    // Any white space: a locale may write a no-break space.
    void SkipSpaces() {
        while (!AtEnd() && text_[pos_].isSpace())
            ++pos_;
    }

    bool AtDigit() {
        SkipSpaces();
        return !AtEnd() && IsAsciiDigit(text_[pos_]);
    }

    // One of texts; "" is read when a number follows.
    bool ReadOneOf(const QStringList& texts) {
        return std::any_of(texts.cbegin(), texts.cend(), [this](const QString& text) {
            return text.isEmpty() ? AtDigit() : ReadWord(text);
        });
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
        for (; !AtEnd() && IsAsciiDigit(text_[pos_]); ++pos_)
            value = std::min(value * 10 + (text_[pos_].unicode() - u'0'), Limit);
        if (pos_ == start)
            return std::nullopt;
        return value;
    }

    std::optional<TDateTime> ReadDate(int currentYear) {
        const std::array<QStringList, 4>& texts = localeTexts_.Date;
        ReadOneOf(texts[0]);
        const std::optional<int> first = ReadNumber();
        if (!first || !ReadOneOf(texts[1]))
            return std::nullopt;
        const std::optional<int> second = ReadNumber();
        if (!second)
            return std::nullopt;

        const DateOrder order = OrderOf(settings_.ShortDateFormat);
        int year = currentYear;
        int month = 0;
        int day = 0;
        if (ReadOneOf(texts[2])) {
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
            // Short date formats that end with the separator or a word ("2024. 03. 05.",
            // "5.03.24 г.") read back.
            ReadOneOf(texts[3]);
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

    // A number after the hour or the minutes with no separator between would be lost, so
    // it makes the text no time at all.
    std::optional<TDateTime> ReadTime() {
        // The locale's words stand on either side of a marker ("kl. 15:37", "오후 3시").
        ReadOneOf(localeTexts_.BeforeHour);
        std::optional<int> baseHour = ReadMarker();
        ReadOneOf(localeTexts_.BeforeHour);
        std::optional<int> hour = ReadNumber();
        if (!hour)
            return std::nullopt;
        int minute = 0;
        int second = 0;
        if (ReadOneOf(localeTexts_.HourMinute)) {
            const std::optional<int> minutes = ReadNumber();
            if (!minutes)
                return std::nullopt;
            minute = *minutes;
            if (ReadOneOf(localeTexts_.MinuteSecond)) {
                const std::optional<int> seconds = ReadNumber();
                if (!seconds)
                    return std::nullopt;
                second = *seconds;
            } else if (AtDigit()) {
                return std::nullopt;
            }
        } else if (AtDigit()) {
            return std::nullopt;
        }
        ReadOneOf(localeTexts_.AfterTime);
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
    const TLocaleTexts localeTexts_;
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
