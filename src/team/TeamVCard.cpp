#include "TeamFiles.h"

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

// One card's fields, read property by property; the first of each counts.
struct TCard {
    int Row = 0;
    TTeamFields Fields;
    bool HasName = false, HasAddress = false, HasZone = false;

    void Take(const TContentLine& line) {
        if (line.Name == u"FN"_s && !HasName) {
            Fields.Name = Unescape(line.Value);
            HasName = true;
        } else if (line.Name == u"ADR"_s && !HasAddress) {
            const QStringList parts = Components(line.Value);
            Fields.Location = parts.size() > 3 ? parts[3] : QString();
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
        const bool offset =
            HasParameter(line, u"VALUE=utc-offset") ||
            (!text && (value.front() == u'+' || value.front() == u'-' || value.front().isDigit()));
        if (offset)
            Fields.Offset = value;
        else
            Fields.Zone = value;
    }

    void AddTo(TTeamList& list) {
        if (!HasAddress && !Fields.Zone.trimmed().isEmpty())
            Fields.Location = ZoneCity(Fields.Zone.trimmed());
        AddTeamRow(list, Row, Fields);
    }
};

// The file's lines with folded ones joined: a line that starts with a space or a tab goes on
// the line before it. Returns why the text is refused, or nothing.
QString UnfoldedLines(const QString& text, QStringList& lines) {
    int number = 0;    // of the file's line
    int lineStart = 0; // the file's line the last unfolded line starts on
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!lines.isEmpty() && !line.isEmpty() &&
            (line.front() == u' ' || line.front() == u'\t')) {
            lines.back() += line.sliced(1);
        } else {
            lines << line.toString();
            lineStart = number;
        }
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
                list.Problems.push_back({card->Row, u"the card has no END"_s});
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
        list.Problems.push_back({card->Row, u"the card has no END"_s});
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
        else
            lines << u"TZ:"_s + UtcOffsetMinutesText(row.OffsetMinutes);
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
