#include "FormatSettings.h"

#include <QList>
#include <algorithm>

TFormatSettings FormatSettings = EnglishFormatSettings();

TFormatSettings EnglishFormatSettings() {
    TFormatSettings settings;
    settings.ShortDateFormat = QStringLiteral("d/mm/yyyy");
    settings.LongDateFormat = QStringLiteral("dddd, d mmmm yyyy");
    settings.ShortTimeFormat = QStringLiteral("h:nn");
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    settings.DateSeparator = u'/';
    settings.TimeSeparator = u':';
    settings.DecimalSeparator = u'.';
    settings.TimeAMString = QStringLiteral("AM");
    settings.TimePMString = QStringLiteral("PM");
    settings.ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                              QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                              QStringLiteral("Sat")};
    settings.LongDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                             QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                             QStringLiteral("Thursday"), QStringLiteral("Friday"),
                             QStringLiteral("Saturday")};
    settings.ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    settings.LongMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return settings;
}

namespace {

// One piece of a Qt date or time pattern, on its way to our format codes.
struct PatternPiece {
    enum Kind {
        Code,    // text holds our code
        Dropped, // a Qt code we have no code for (time zone, milliseconds)
        Plain,   // unquoted spaces, punctuation and symbols, as Qt wrote them
        Literal  // quoted text, and other text that is no Qt code: printed as it is
    };
    Kind kind;
    QString text;
};

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

void AddPiece(QList<PatternPiece>& pieces, PatternPiece::Kind kind, const QString& text) {
    if ((kind == PatternPiece::Plain || kind == PatternPiece::Literal) && !pieces.isEmpty() &&
        pieces.last().kind == kind)
        pieces.last().text += text;
    else
        pieces.append({kind, text});
}

// Qt quotes with ', and '' is a quote character in or out of quoted text.
qsizetype ReadQuoted(const QString& pattern, qsizetype i, QString& text) {
    const qsizetype n = pattern.size();
    if (i + 1 < n && pattern[i + 1] == u'\'') {
        text = QStringLiteral("'");
        return i + 2;
    }
    for (++i; i < n; ++i) {
        if (pattern[i] != u'\'') {
            text += pattern[i];
        } else if (i + 1 < n && pattern[i + 1] == u'\'') {
            text += u'\'';
            ++i;
        } else {
            return i + 1;
        }
    }
    return n; // an unclosed quote runs to the end, as in Qt
}

QList<PatternPiece> SplitPattern(const QString& pattern) {
    QList<PatternPiece> pieces;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            QString text;
            i = ReadQuoted(pattern, i, text);
            AddPiece(pieces, PatternPiece::Literal, text);
            continue;
        }
        if (!IsAsciiLetter(c)) {
            // Spaces, punctuation and symbols join codes; words in other scripts are text.
            const bool joins = c.isSpace() || c.isPunct() || c.isSymbol();
            AddPiece(pieces, joins ? PatternPiece::Plain : PatternPiece::Literal, QString(c));
            ++i;
            continue;
        }
        if (c == u'a' || c == u'A') { // a, A, ap, AP, Ap, aP
            i += (i + 1 < n && (pattern[i + 1] == u'p' || pattern[i + 1] == u'P')) ? 2 : 1;
            pieces.append({PatternPiece::Code, QStringLiteral("AMPM")});
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        i += run;
        // Longer runs than Qt knows are clamped: in our language they would mean another code.
        const auto code = [&](char16_t letter, qsizetype longest) {
            pieces.append({PatternPiece::Code, QString(std::min(run, longest), letter)});
        };
        switch (c.unicode()) {
        case u'd':
            code(u'd', 4);
            break;
        case u'M':
            code(u'm', 4);
            break;
        case u'y':
            code(u'y', 4);
            break;
        case u'h':
        case u'H':
            code(u'h', 2);
            break;
        case u'm':
            code(u'n', 2);
            break;
        case u's':
            code(u's', 2);
            break;
        case u'z':
        case u't':
            pieces.append({PatternPiece::Dropped, QString()});
            break;
        default:
            AddPiece(pieces, PatternPiece::Literal, QString(run, c));
        }
    }
    return pieces;
}

// How much of the separator before a dropped code stays: none, except that punctuation
// right after a word belongs to the word ("'ч'. t" keeps its full stop).
qsizetype KeptBeforeDropped(const QList<PatternPiece>& pieces, qsizetype plain) {
    if (plain == 0 || pieces[plain - 1].kind != PatternPiece::Literal)
        return 0;
    const QString& text = pieces[plain].text;
    const auto space =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    return space - text.cbegin();
}

// Removes the dropped codes with the separators that only joined them to the rest:
// "h:mm:ss AP t" loses " t", "H:mm:ss (t)" loses " (t)", "t HH:mm" loses "t ".
void RemoveDropped(QList<PatternPiece>& pieces) {
    qsizetype i = 0;
    while (i < pieces.size()) {
        if (pieces[i].kind != PatternPiece::Dropped) {
            ++i;
            continue;
        }
        const bool plainBefore = i > 0 && pieces[i - 1].kind == PatternPiece::Plain;
        const bool plainAfter = i + 1 < pieces.size() && pieces[i + 1].kind == PatternPiece::Plain;
        const bool keptBefore = i - (plainBefore ? 1 : 0) > 0;
        const bool keptAfter = i + (plainAfter ? 2 : 1) < pieces.size();
        // Between two kept pieces one separator must stay: the one after the code.
        if (plainAfter && !(keptBefore && keptAfter))
            pieces.removeAt(i + 1);
        pieces.removeAt(i);
        if (plainBefore) {
            const qsizetype kept = KeptBeforeDropped(pieces, i - 1);
            if (kept > 0) {
                pieces[i - 1].text.truncate(kept);
            } else {
                pieces.removeAt(i - 1);
                --i;
            }
        }
    }
}

// The first character other than a space or a quote between two codes; fallback if none.
QChar FindSeparator(const QList<PatternPiece>& pieces, QChar fallback) {
    const auto lastCode = std::find_if(pieces.crbegin(), pieces.crend(), [](const auto& piece) {
        return piece.kind == PatternPiece::Code;
    });
    bool afterCode = false;
    for (auto it = pieces.cbegin(); it != lastCode.base(); ++it) {
        if (it->kind == PatternPiece::Code) {
            afterCode = true;
        } else if (afterCode && it->kind == PatternPiece::Plain) {
            for (const QChar c : it->text)
                if (!c.isSpace() && c != u'"')
                    return c;
        }
    }
    return fallback;
}

// Quotes literal text for our language; a double quote itself goes inside single quotes.
void AppendQuoted(QString& out, const QString& text) {
    qsizetype start = 0;
    while (start < text.size()) {
        const QChar quote = text[start] == u'"' ? u'\'' : u'"';
        qsizetype end = start;
        while (end < text.size() && (text[end] == u'"') == (quote == u'\''))
            ++end;
        out += quote;
        out += QStringView(text).mid(start, end - start);
        out += quote;
        start = end;
    }
}

// Joins the pieces into our format; the regional separator becomes separatorCode ("/" or
// ":"), and any other character our language reads as a code is quoted.
QString JoinPieces(const QList<PatternPiece>& pieces, QChar separator, QChar separatorCode) {
    QString result;
    for (const PatternPiece& piece : pieces) {
        if (piece.kind == PatternPiece::Code) {
            result += piece.text;
        } else if (piece.kind == PatternPiece::Literal) {
            AppendQuoted(result, piece.text);
        } else {
            for (const QChar c : piece.text) {
                if (c == separator)
                    result += separatorCode;
                else if (c == u'/' || c == u':' || c == u'"')
                    AppendQuoted(result, QString(c));
                else
                    result += c;
            }
        }
    }
    return result;
}

QList<PatternPiece> Pieces(const QString& qtPattern) {
    QList<PatternPiece> pieces = SplitPattern(qtPattern);
    RemoveDropped(pieces);
    return pieces;
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    // The C locale (LANG unset or C) writes its short date with a month name, which no
    // date typed back can match; it gets the plain numeric English settings instead.
    if (locale.language() == QLocale::C)
        return EnglishFormatSettings();

    TFormatSettings settings;

    const QList<PatternPiece> shortDate = Pieces(locale.dateFormat(QLocale::ShortFormat));
    const QList<PatternPiece> longDate = Pieces(locale.dateFormat(QLocale::LongFormat));
    const QList<PatternPiece> shortTime = Pieces(locale.timeFormat(QLocale::ShortFormat));
    const QList<PatternPiece> longTime = Pieces(locale.timeFormat(QLocale::LongFormat));
    settings.DateSeparator = FindSeparator(shortDate, u'/');
    settings.TimeSeparator = FindSeparator(shortTime, u':');
    settings.ShortDateFormat = JoinPieces(shortDate, settings.DateSeparator, u'/');
    settings.LongDateFormat = JoinPieces(longDate, settings.DateSeparator, u'/');
    settings.ShortTimeFormat = JoinPieces(shortTime, settings.TimeSeparator, u':');
    settings.LongTimeFormat = JoinPieces(longTime, settings.TimeSeparator, u':');

    const QString decimalPoint = locale.decimalPoint();
    settings.DecimalSeparator = decimalPoint.isEmpty() ? QChar(u'.') : decimalPoint.front();
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();

    // QLocale counts days from Monday = 1 to Sunday = 7; ours start on Sunday.
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;
        settings.ShortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat);
        settings.LongDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    for (int month = 0; month < 12; ++month) {
        settings.ShortMonthNames[month] = locale.monthName(month + 1, QLocale::ShortFormat);
        settings.LongMonthNames[month] = locale.monthName(month + 1, QLocale::LongFormat);
    }
    return settings;
}
