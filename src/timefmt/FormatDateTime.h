#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <array>
#include <optional>

// The longest text a format gives; the rest is cut.
constexpr qsizetype MaxFormattedLength = 256;
// The most of a format that is read: far beyond any real one, and a bound on the cost of
// one that is not. The rest is ignored, never removed from where the format is kept.
constexpr qsizetype MaxCompiledFormatLength = 4096;
using TFormattedText = std::array<char16_t, MaxFormattedLength>;

// A format string (see the date format help text for the codes) read once, to format many
// values: the list refresh shows every person's time under the same format. Any format is
// accepted. It reads the names and am/pm texts from settings when it formats, so settings
// must outlive it. Its writer is hot: it guards the bench rows "format engine in a refresh"
// and "refresh 100 people, shown, every line changes (CPU)".
class TDateTimeFormat {
public:
    TDateTimeFormat(QStringView format, const TFormatSettings& settings);

    // The text of value, written into out. Throws EConvertError for a value that is not a
    // valid date-time.
    QStringView Format(TDateTime value, TFormattedText& out) const;
    QString Format(TDateTime value) const;

    // Whether two values in the same minute can have different texts: the format shows
    // seconds, or leaves the time out only at midnight itself.
    bool ShowsSeconds() const { return showsSeconds_; }

private:
    enum class Code : quint8 {
        Text, // text_[Begin, End)
        Char, // the character Begin
        // The date's parts.
        Year,      // Digits 2 or 4
        Month,     // Digits 1 or 2
        MonthName, // Digits 3 short, 4 long
        Day,       // Digits 1 or 2
        DayName,   // Digits 3 short, 4 long
        // The time's parts.
        Hour,           // Digits 1 or 2
        Hour12,         // Digits 1 or 2
        Minute,         // Digits 1 or 2
        Second,         // Digits 1 or 2
        AmPmChoice,     // the am text text_[Begin, End), the pm text right after it
        AmPmStrings,    // the settings' AM or PM text
        SkipAtMidnight, // at 00:00:00, go on at step End
    };
    struct Step {
        Code Kind;
        quint8 Digits;
        qint32 Begin, End;
    };

    void Compile(QStringView format, bool insideRegional);
    void AddStep(Code kind, int digits);
    void AddText(QStringView text);
    qsizetype LongestOutput(Code kind) const;
    template <bool Capped> QStringView Write(const TDateParts& parts, TFormattedText& out) const;

    const TFormatSettings& settings_;
    QVarLengthArray<Step, 24> steps_;
    QVarLengthArray<char16_t, 48> text_;
    qsizetype longestText_ = 0;    // the most a format can write: at most the cap needs no checks
    qsizetype firstMergeable_ = 0; // text may join the step before only from here on
    bool needsDate_ = false;
    bool needsTime_ = false;
    bool showsSeconds_ = false;
};

// A format read once and used again while its text and the settings stay the same: the main
// window refreshes every second, and reading a format is much dearer than writing one.
class TCompiledFormat {
public:
    // The format read under settings, which must outlive the result.
    const TDateTimeFormat& Get(const QString& format, const TFormatSettings& settings);

private:
    QString format_;
    TFormatSettings settings_;
    std::optional<TDateTimeFormat> compiled_;
};

// The text of a date-time under a format string; the result holds at most 256 characters.
// Throws EConvertError for a value that is not a valid date-time.
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);
QString FormatDateTime(const QString& format, TDateTime value); // uses FormatSettings

// FormatDateTime with "c": the short date, and the long time unless it is midnight.
QString DateTimeToStr(TDateTime value);
