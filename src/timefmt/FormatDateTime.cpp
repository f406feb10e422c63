#include "FormatDateTime.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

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

// "00" to "99", so that a number is one copy instead of a division and two stores.
constexpr std::array<std::array<char16_t, 2>, 100> TwoDigits = [] {
    std::array<std::array<char16_t, 2>, 100> digits{};
    for (int n = 0; n < 100; ++n)
        digits[size_t(n)] = {char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
    return digits;
}();

QStringView CharView(const QChar& c) {
    return c.isNull() ? QStringView() : QStringView(&c, 1);
}

// Writes into a fixed buffer. Capped, it silently stops at the buffer's end; uncapped, the
// caller knows the text fits, and every check drops out. The texts are short: a plain loop
// beats a call to memmove.
template <bool Capped> class TextWriter {
public:
    explicit TextWriter(TFormattedText& buffer)
        : begin_(buffer.data()), out_(begin_), limit_(begin_ + buffer.size()) {}

    bool Full() const { return Capped && out_ == limit_; }

    void Put(char16_t c) {
        if (!Full())
            *out_++ = c;
    }

    void Put(const char16_t* text, qsizetype length) {
        if constexpr (Capped)
            length = std::min(length, qsizetype(limit_ - out_));
        for (const char16_t* const end = text + length; text != end;)
            *out_++ = *text++;
    }

    void Put(const QString& text) {
        Put(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    }

    // number is 0 to 99; minDigits 2 pads it with a zero.
    void PutNumber(int number, int minDigits) {
        const char16_t* digits = TwoDigits[size_t(number)].data();
        if (number >= 10 || minDigits >= 2)
            Put(digits, 2);
        else
            Put(digits[1]);
    }

    QStringView Text() const {
        // The cap must not cut a character written as a surrogate pair in half.
        const char16_t* end = out_;
        if (Full() && QChar::isHighSurrogate(end[-1]))
            --end;
        return QStringView(begin_, end);
    }

private:
    char16_t* const begin_;
    char16_t* out_;
    char16_t* const limit_;
};

qsizetype LongestText(const auto& texts) {
    qsizetype longest = 0;
    for (const QString& text : texts)
        longest = std::max(longest, text.size());
    return longest;
}

} // namespace

TDateTimeFormat::TDateTimeFormat(QStringView format, const TFormatSettings& settings)
    : settings_(settings) {
    if (format.isEmpty())
        format = u"c";
    Compile(format.first(std::min(format.size(), MaxCompiledFormatLength)), false);
}

// The most a step of this kind writes, apart from text held in the format.
qsizetype TDateTimeFormat::LongestOutput(Code kind) const {
    switch (kind) {
    case Code::MonthName:
        return std::max(LongestText(settings_.ShortMonthNames),
                        LongestText(settings_.LongMonthNames));
    case Code::DayName:
        return std::max(LongestText(settings_.ShortDayNames), LongestText(settings_.LongDayNames));
    case Code::AmPmStrings:
        return std::max(settings_.TimeAMString.size(), settings_.TimePMString.size());
    case Code::Text:
    case Code::Char:
    case Code::AmPmChoice:
    case Code::SkipAtMidnight:
        return 0;
    default: // a number
        return 4;
    }
}

Q_ALWAYS_INLINE void TDateTimeFormat::AddStep(Code kind, int digits) {
    const auto at = qint32(text_.size());
    steps_.push_back({kind, quint8(digits), at, at});
    if (kind >= Code::Year && kind <= Code::DayName)
        needsDate_ = true;
    else if (kind > Code::DayName)
        needsTime_ = true;
    if (kind == Code::Second || kind == Code::SkipAtMidnight)
        showsSeconds_ = true;
    longestText_ += LongestOutput(kind);
}

// Text right after text joins it: one copy instead of two when formatting. A lone character,
// mostly a separator, is kept in its step.
Q_ALWAYS_INLINE void TDateTimeFormat::AddText(QStringView text) {
    if (text.isEmpty())
        return;
    longestText_ += text.size();
    const bool joins = steps_.size() > firstMergeable_ &&
                       (steps_.back().Kind == Code::Text || steps_.back().Kind == Code::Char);
    if (!joins) {
        if (text.size() == 1) {
            steps_.push_back({Code::Char, 0, text.front().unicode(), 0});
            return;
        }
        AddStep(Code::Text, 0);
    } else if (steps_.back().Kind == Code::Char) {
        Step& step = steps_.back();
        text_.push_back(char16_t(step.Begin));
        step = {Code::Text, 0, qint32(text_.size() - 1), 0};
    }
    for (const QChar c : text) // mostly short: cheaper than a block append
        text_.push_back(c.unicode());
    steps_.back().End = qint32(text_.size());
}

// A regional format is read by the same rules, except that the codes that print regional
// formats print nothing inside one.
void TDateTimeFormat::Compile(QStringView format, bool insideRegional) {
    const char16_t* p = format.utf16();
    const char16_t* const end = p + format.size();
    bool afterHour = false; // the nearest letter before, outside quotes, was h
    bool twelveHour = false;
    while (p != end) {
        const char16_t c = *p;
        // These read on from the character itself, so a run of them is not measured: done for
        // each of 400,000 '/', that made reading quadratic.
        switch (c) {
        case u'"':
        case u'\'': {
            const char16_t* const close = std::find(p + 1, end, c);
            AddText(QStringView(p + 1, close));
            p = close == end ? end : close + 1;
            continue;
        }
        case u'/':
            AddText(CharView(settings_.DateSeparator));
            ++p;
            continue;
        case u':':
            AddText(CharView(settings_.TimeSeparator));
            ++p;
            continue;
        case u'a':
        case u'A': {
            const qsizetype length = AmPmCodeLength(p, end);
            if (length == 0) {
                AddText(QStringView(p, 1));
            } else if (length == 4) {
                AddStep(Code::AmPmStrings, 0);
            } else {
                // "am/pm" and "a/p": the am text, then the pm text of the same length.
                const qsizetype half = length / 2;
                AddStep(Code::AmPmChoice, 0);
                longestText_ += half;
                text_.append(p, half);
                steps_.back().End = qint32(text_.size());
                text_.append(p + length - half, half);
            }
            if (length != 0)
                twelveHour = true;
            afterHour = false;
            p += std::max<qsizetype>(length, 1);
            continue;
        }
        default:
            break;
        }

        // A run of the same character, in the same case, is one code.
        const char16_t* runEnd = p + 1;
        while (runEnd != end && *runEnd == c)
            ++runEnd;
        const qsizetype run = runEnd - p;
        const int digits = run >= 2 ? 2 : 1;

        switch (c) {
        case u'y':
        case u'Y':
            AddStep(Code::Year, run > 2 ? 4 : 2);
            break;
        case u'm':
        case u'M':
            if (afterHour)
                AddStep(Code::Minute, digits);
            else if (run <= 2)
                AddStep(Code::Month, digits);
            else
                AddStep(Code::MonthName, run == 3 ? 3 : 4);
            break;
        case u'd':
        case u'D':
            if (run <= 2)
                AddStep(Code::Day, digits);
            else if (run <= 4)
                AddStep(Code::DayName, int(run));
            else if (!insideRegional)
                Compile(run == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, true);
            break;
        case u'h':
        case u'H':
            AddStep(twelveHour || AmPmFollows(runEnd, end) ? Code::Hour12 : Code::Hour, digits);
            break;
        case u'n':
        case u'N':
            AddStep(Code::Minute, digits);
            break;
        case u's':
        case u'S':
            AddStep(Code::Second, digits);
            break;
        case u't':
        case u'T':
            if (!insideRegional)
                Compile(run == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, true);
            break;
        case u'c':
        case u'C':
            if (!insideRegional) {
                Compile(settings_.ShortDateFormat, true);
                const qsizetype skip = steps_.size();
                AddStep(Code::SkipAtMidnight, 0);
                AddText(u" ");
                Compile(settings_.LongTimeFormat, true);
                steps_[skip].End = qint32(steps_.size());
                firstMergeable_ = steps_.size(); // text after this is printed at midnight too
            }
            break;
        default: // not a code: copied, and a letter ends the reach of an h
            if (IsAsciiLetter(c) || (c >= 0x80 && QChar(c).isLetter()))
                afterHour = false;
            AddText(QStringView(p, runEnd));
            p = runEnd;
            continue;
        }
        afterHour = c == u'h' || c == u'H';
        p = runEnd;
    }
}

QStringView TDateTimeFormat::Format(TDateTime value, TFormattedText& out) const {
    TDateParts parts;
    if (needsDate_)
        DecodeDateTime(value, parts);
    else if (needsTime_)
        DecodeTimeOfDay(value, parts);
    else
        ValidateDateTime(value);
    if (longestText_ <= MaxFormattedLength)
        return Write<false>(parts, out);
    return Write<true>(parts, out);
}

template <bool Capped>
QStringView TDateTimeFormat::Write(const TDateParts& parts, TFormattedText& out) const {
    TextWriter<Capped> writer(out);
    const char16_t* const text = text_.data();
    const Step* const end = steps_.end();
    for (const Step* step = steps_.begin(); step != end && !writer.Full(); ++step) {
        switch (step->Kind) {
        case Code::Char:
            writer.Put(char16_t(step->Begin));
            break;
        case Code::Text:
            writer.Put(text + step->Begin, step->End - step->Begin);
            break;
        case Code::Year:
            if (step->Digits == 4)
                writer.PutNumber(parts.Year / 100, 2);
            writer.PutNumber(parts.Year % 100, 2);
            break;
        case Code::Month:
            writer.PutNumber(parts.Month, step->Digits);
            break;
        case Code::MonthName:
            writer.Put((step->Digits == 3 ? settings_.ShortMonthNames
                                          : settings_.LongMonthNames)[size_t(parts.Month - 1)]);
            break;
        case Code::Day:
            writer.PutNumber(parts.Day, step->Digits);
            break;
        case Code::DayName:
            writer.Put((step->Digits == 3 ? settings_.ShortDayNames
                                          : settings_.LongDayNames)[size_t(parts.DayOfWeek - 1)]);
            break;
        case Code::Hour:
            writer.PutNumber(parts.Hour, step->Digits);
            break;
        case Code::Hour12:
            writer.PutNumber(parts.Hour % 12 == 0 ? 12 : parts.Hour % 12, step->Digits);
            break;
        case Code::Minute:
            writer.PutNumber(parts.Minute, step->Digits);
            break;
        case Code::Second:
            writer.PutNumber(parts.Second, step->Digits);
            break;
        case Code::AmPmChoice: {
            const qsizetype length = step->End - step->Begin;
            writer.Put(text + step->Begin + (parts.Hour >= 12 ? length : 0), length);
            break;
        }
        case Code::AmPmStrings:
            writer.Put(parts.Hour >= 12 ? settings_.TimePMString : settings_.TimeAMString);
            break;
        case Code::SkipAtMidnight:
            if (parts.Hour == 0 && parts.Minute == 0 && parts.Second == 0)
                step = steps_.begin() + step->End - 1;
            break;
        }
    }
    return writer.Text();
}

QString TDateTimeFormat::Format(TDateTime value) const {
    TFormattedText buffer;
    return Format(value, buffer).toString();
}

const TDateTimeFormat& TCompiledFormat::Get(const QString& format,
                                            const TFormatSettings& settings) {
    // The same text is mostly the same string: comparing its address spares a long compare.
    const bool sameFormat =
        (format.constData() == format_.constData() && format.size() == format_.size()) ||
        format == format_;
    if (!compiled_ || !sameFormat || !(settings == settings_)) {
        compiled_.reset();
        compiled_.emplace(format, settings);
        format_ = format;
        settings_ = settings;
    }
    return *compiled_;
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    return TDateTimeFormat(format, settings).Format(value);
}

QString FormatDateTime(const QString& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings);
}

QString DateTimeToStr(TDateTime value) {
    return FormatDateTime(QStringLiteral("c"), value, FormatSettings);
}
