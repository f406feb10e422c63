#include "TeamFiles.h"

#include "CitySearch.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One content line: "ADR;TYPE=work:;;;Oslo;;;" is name ADR, parameters TYPE=work and the
// value after the first colon outside quotes. A group ("item1.ADR") is dropped.
struct TContentLine {
    QString Name;
    QStringList Parameters;
    QString Value;
};

std::optional<TContentLine> SplitContentLine(const QString& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted) {
            TContentLine content;
            content.Parameters = line.first(i).split(u';');
            content.Name = content.Parameters.takeFirst().trimmed().toUpper();
            content.Name = content.Name.sliced(content.Name.lastIndexOf(u'.') + 1);
            content.Value = line.sliced(i + 1);
            return content;
        }
    }
    return std::nullopt;
}

bool HasParameter(const TContentLine& line, QStringView parameter) {
    for (const QString& p : line.Parameters)
        if (p.trimmed().compare(parameter, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The value of a parameter ("CHARSET=UTF-8" is "UTF-8"), empty when the line has none.
QString ParameterValue(const TContentLine& line, QStringView name) {
    for (const QString& p : line.Parameters) {
        const QStringView parameter = QStringView(p).trimmed();
        if (parameter.size() > name.size() && parameter[name.size()] == u'=' &&
            parameter.startsWith(name, Qt::CaseInsensitive))
            return parameter.sliced(name.size() + 1).toString();
    }
    return QString();
}

// vCard 2.1 writes "ENCODING=QUOTED-PRINTABLE", or the bare type "QUOTED-PRINTABLE".
bool IsQuotedPrintable(const TContentLine& line) {
    return HasParameter(line, u"QUOTED-PRINTABLE") ||
           ParameterValue(line, u"ENCODING").compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0;
}

// Whether an unfolded line's parameters (before its first colon) say quoted-printable: its
// "=" at the end is then a soft break that joins the next line to it.
bool SaysQuotedPrintable(QStringView line) {
    const qsizetype colon = line.indexOf(u':');
    return colon > 0 && line.first(colon).contains(u"QUOTED-PRINTABLE", Qt::CaseInsensitive);
}

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The bytes a quoted-printable value stands for: "=C3=B6" is two bytes; an "=" not followed
// by two hex digits is kept as it is.
QByteArray QuotedPrintableBytes(QStringView value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const int high = value[i] == u'=' && i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
        if (low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += value.sliced(i, 1).toUtf8();
        }
    }
    return bytes;
}

// A line's value as text: quoted-printable decoded in its character set (UTF-8 unless the
// line names another), or why it cannot be read.
std::optional<QString> DecodedValue(const TContentLine& line, QString& problem) {
    if (!IsQuotedPrintable(line))
        return line.Value;
    const QString charset = ParameterValue(line, u"CHARSET");
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData(),
                           QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        problem = u"the character set %1 is not known here"_s.arg(QuotedTeamText(charset));
        return std::nullopt;
    }
    QString text = decoder(QuotedPrintableBytes(line.Value));
    if (decoder.hasError()) {
        problem = u"a value is not %1 text"_s.arg(charset.isEmpty() ? u"UTF-8"_s : charset);
        return std::nullopt;
    }
    return text;
}

// The text of a value with vCard's escapes undone: "\n", "\,", "\;", "\\".
QString Unescape(QStringView value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

// A structured value's components, split at semicolons that are not escaped.
QStringList Components(QStringView value) {
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            parts.back() += value[i];
            parts.back() += value[++i];
        } else if (value[i] == u';') {
            parts << QString();
        } else {
            parts.back() += value[i];
        }
    }
    for (QString& part : parts)
        part = Unescape(part);
    return parts;
}

// The city of a zone id, for a card with no locality: "America/New_York" is "New York".
QString ZoneCity(const QString& zone) {
    QString city = zone.sliced(zone.lastIndexOf(u'/') + 1);
    return city.replace(u'_', u' ');
}

// The one zone the cities called `city` (in `country`, when given) are in: the cities of
// that name all in one zone, or one that holds ten times the people of all its namesakes in
// other zones together (London, England, over London, Ontario). Empty for no city of that
// name; `several` tells when the name fits places in different zones.
QString ZoneOfCity(const QString& city, const QString& country, bool& several) {
    // Read once, on the first card that needs it, and shared by the readers.
    static QMutex mutex;
    static TCitySearch search;
    const QMutexLocker lock(&mutex);
    const QList<TCityMatch> matches = search.FindCity(city, country);
    several = false;
    if (matches.isEmpty())
        return QString();
    qint64 elsewhere = 0;
    for (const TCityMatch& match : matches)
        if (match.ZoneId != matches.front().ZoneId)
            elsewhere += match.Population;
    several = elsewhere > 0 && matches.front().Population < 10 * elsewhere;
    return several ? QString() : matches.front().ZoneId;
}

// One card's fields, read property by property; the first of each counts.
struct TCard {
    int Row = 0;
    TTeamFields Fields;
    QString Country = {};
    QString Problem = {}; // a value that cannot be read
    bool HasName = false, HasAddress = false, HasZone = false;
    bool TypedOffset = false; // VALUE=utc-offset: a fixed offset meant, not a place's

    void Take(const TContentLine& line) {
        if (!Problem.isEmpty())
            return;
        const bool wanted = line.Name == u"FN"_s || line.Name == u"ADR"_s || line.Name == u"TZ"_s ||
                            line.Name.startsWith(u"X-ORBILO-"_s);
        if (!wanted)
            return;
        std::optional<QString> value = DecodedValue(line, Problem);
        if (!value)
            return;
        TContentLine decoded = line;
        decoded.Value = std::move(*value);
        TakeDecoded(decoded);
    }

    void TakeDecoded(const TContentLine& line) {
        if (line.Name == u"FN"_s && !HasName) {
            Fields.Name = Unescape(line.Value);
            HasName = true;
        } else if (line.Name == u"ADR"_s && !HasAddress) {
            const QStringList parts = Components(line.Value);
            Fields.Location = parts.size() > 3 ? parts[3] : QString();
            Country = parts.size() > 6 ? parts[6].trimmed() : QString();
            HasAddress = true;
        } else if (line.Name == u"TZ"_s && !HasZone) {
            TakeZone(line);
            HasZone = true;
        } else if (line.Name == u"X-ORBILO-WORK-FROM"_s) {
            Fields.WorkFrom = Unescape(line.Value);
        } else if (line.Name == u"X-ORBILO-WORK-TO"_s) {
            Fields.WorkTo = Unescape(line.Value);
        } else if (line.Name == u"X-ORBILO-WORK-DAYS"_s) {
            Fields.WorkDays = Unescape(line.Value);
        }
    }

    // 3.0 gives an offset unless VALUE=text says otherwise, 4.0 text unless VALUE=utc-offset
    // says otherwise; what the value looks like tells the two apart in either version.
    void TakeZone(const TContentLine& line) {
        const QString value = Unescape(line.Value).trimmed();
        if (value.isEmpty())
            return;
        const bool text = HasParameter(line, u"VALUE=text");
        TypedOffset = HasParameter(line, u"VALUE=utc-offset");
        const bool offset =
            TypedOffset ||
            (!text && (value.front() == u'+' || value.front() == u'-' || value.front().isDigit()));
        if (offset)
            Fields.Offset = value;
        else
            Fields.Zone = value;
    }

    // Most phones and mail programs give no TZ but an address: its city's zone is the
    // person's. An offset given as well keeps the city's zone while the zone has that offset
    // now, for the zone follows summer time where the offset would not; one typed as an
    // offset stays one.
    QString FindZone() {
        const QString city = Fields.Location.trimmed();
        const bool noZone = Fields.Zone.trimmed().isEmpty() && Fields.Offset.trimmed().isEmpty();
        if (city.isEmpty())
            return noZone ? u"no time zone, and no address to find one"_s : QString();
        if (!Fields.Zone.trimmed().isEmpty() || TypedOffset)
            return QString();
        const QString place = Country.isEmpty() ? city : city + u", "_s + Country;
        bool several = false;
        const QString zone = ZoneOfCity(city, Country, several);
        if (zone.isEmpty() && noZone)
            return QuotedTeamText(place) +
                   (several ? u" names several places"_s : u" names no place known here"_s);
        if (zone.isEmpty())
            return QString();
        const std::optional<int> offset = ParseUtcOffset(Fields.Offset);
        if (noZone || (offset && TZoneOffsets(zone).OffsetAt(ReadClock().UtcMSecs) == *offset * 60))
            Fields.Zone = zone;
        return QString();
    }

    void AddTo(TTeamList& list) {
        if (Problem.isEmpty() && !Fields.Name.trimmed().isEmpty())
            Problem = FindZone();
        if (!Problem.isEmpty()) {
            AddTeamProblem(list, Row, Fields.Name, Problem, TTeamItem::Card);
            return;
        }
        if (!HasAddress && !Fields.Zone.trimmed().isEmpty())
            Fields.Location = ZoneCity(Fields.Zone.trimmed());
        AddTeamRow(list, Row, Fields, TTeamItem::Card);
    }
};

// The file's lines with folded ones joined: a line that starts with a space or a tab goes on
// the line before it. Returns why the text is refused, or nothing.
QString UnfoldedLines(const QString& text, QStringList& lines) {
    int number = 0;    // of the file's line
    int lineStart = 0; // the file's line the last unfolded line starts on
    bool softBreak = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (softBreak) {
            // vCard 2.1's quoted-printable: "=" at the end joins the next line as it is.
            lines.back().chop(1);
            lines.back() += line;
        } else if (!lines.isEmpty() && !line.isEmpty() &&
                   (line.front() == u' ' || line.front() == u'\t')) {
            lines.back() += line.sliced(1);
        } else {
            lines << line.toString();
            lineStart = number;
        }
        softBreak = lines.back().endsWith(u'=') && SaysQuotedPrintable(lines.back());
        if (lines.back().size() > MaxTeamLineChars)
            return u"line %1 is longer than %2 characters"_s.arg(lineStart).arg(MaxTeamLineChars);
    }
    return QString();
}

TTeamList Read(QByteArrayView bytes) {
    TTeamList list;
    if (list.Refused = TeamSizeRefusal(bytes); !list.Refused.isEmpty())
        return list;
    const std::optional<QString> text = TeamText(bytes);
    if (!text) {
        list.Refused = u"the file is not UTF-8 text"_s;
        return list;
    }
    QStringList lines;
    if (list.Refused = UnfoldedLines(*text, lines); !list.Refused.isEmpty())
        return list;

    int cards = 0;
    std::optional<TCard> card;
    for (const QString& line : lines) {
        const std::optional<TContentLine> content = SplitContentLine(line);
        if (!content)
            continue;
        if (content->Name == u"BEGIN"_s &&
            content->Value.trimmed().compare(u"VCARD"_s, Qt::CaseInsensitive) == 0) {
            if (card)
                AddTeamProblem(list, card->Row, card->Fields.Name, u"the card has no END"_s,
                               TTeamItem::Card);
            if (++cards > MaxTeamRows) {
                list = TTeamList();
                list.Refused = u"the file has more than %1 cards"_s.arg(MaxTeamRows);
                return list;
            }
            card = TCard{cards, {}};
        } else if (card && content->Name == u"END"_s) {
            card->AddTo(list);
            card.reset();
        } else if (card) {
            card->Take(*content);
        }
    }
    if (card)
        AddTeamProblem(list, card->Row, card->Fields.Name, u"the card has no END"_s,
                       TTeamItem::Card);
    if (cards == 0)
        list.Refused = u"the file holds no vCard"_s;
    return list;
}

// A text value with the characters vCard gives a meaning escaped.
QString Escape(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';')
            escaped += u'\\';
        if (c == u'\n')
            escaped += u"\\n"_s;
        else if (c != u'\r')
            escaped += c;
    }
    return escaped;
}

// The line folded after 75 bytes of UTF-8 and ended with CRLF; a character is never split.
QByteArray Folded(const QString& line) {
    QByteArray folded;
    int width = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype units = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.sliced(i, units).toUtf8();
        i += units - 1;
        if (width + bytes.size() > 75) {
            folded += "\r\n ";
            width = 1;
        }
        folded += bytes;
        width += int(bytes.size());
    }
    return folded + "\r\n";
}

} // namespace

TTeamList ReadTeamVCard(QByteArrayView bytes) {
    return ReadWithoutThrowing(Read, bytes);
}

// Names are written as they are, a leading '=' too: only a CSV file is opened by spreadsheets.
QByteArray WriteTeamVCard(const std::vector<TPerson>& people, const TClockReading& clock) {
    QByteArray file;
    for (const TPerson& person : people) {
        const TTeamRow row = TeamRowOf(person, clock);
        // An address with no locality says there is no location: without one, the reader
        // would take the zone's city.
        QStringList lines{u"BEGIN:VCARD"_s, u"VERSION:3.0"_s,
                          u"N:;"_s + Escape(row.Name) + u";;;"_s, u"FN:"_s + Escape(row.Name),
                          u"ADR:;;;"_s + Escape(row.Location) + u";;;"_s};
        if (!row.Zone.isEmpty())
            lines << u"TZ;VALUE=text:"_s + Escape(row.Zone);
        else // typed, so that the reader keeps it fixed rather than take the city's zone
            lines << u"TZ;VALUE=utc-offset:"_s + UtcOffsetMinutesText(row.OffsetMinutes);
        // No vCard property holds working hours: these are the program's own.
        if (row.Hours)
            lines << u"X-ORBILO-WORK-FROM:"_s + ClockTimeText(row.Hours->From)
                  << u"X-ORBILO-WORK-TO:"_s + ClockTimeText(row.Hours->To)
                  << u"X-ORBILO-WORK-DAYS:"_s + Escape(WorkDaysText(row.Hours->Days));
        lines << u"END:VCARD"_s;
        for (const QString& line : lines)
            file += Folded(line);
    }
    return file;
}
