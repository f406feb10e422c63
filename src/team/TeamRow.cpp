/*
 * Turns the text fields found for one person into a checked TTeamRow or a reason to leave the row
 * out, and holds the parsers and formatters for offsets, clock times and day sets. AddTeamRow
 * passes the fields to TeamRowFrom, which stops at the first one that fails, and files the outcome
 * under the list's Rows or Problems. File text quoted in these reasons goes through Shown first.
 * Other functions match column headers to columns, and deal with a file as a whole: its encoding,
 * its size and a reader that throws.
 */
#include "TeamRow.h"

#include "ZoneOffsets.h"

#include <QStringDecoder>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A value from the file as it appears in a reason: cut short and without control characters,
// so that a message cannot be made to run over many lines.
QString Shown(const QString& text) {
    QString shown = text.left(40);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            c = u'?';
    if (text.size() > shown.size())
        shown += u'…';
    return shown;
}

// Why a name or location cannot be kept, or empty when it can.
QString TextProblem(const QString& text, const QString& what) {
    if (text.size() > MaxTeamTextChars)
        return u"the %1 is longer than %2 characters"_s.arg(what).arg(MaxTeamTextChars);
    if (!text.isValidUtf16())
        return u"the %1 is not valid text"_s.arg(what);
    // Line and paragraph separators are not in the control category but break a line all the same,
    // so they are named beside it.
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return u"the %1 holds control characters"_s.arg(what);
    }
    return QString();
}

bool AllDigits(QStringView text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text must fail here, or a caller's toInt would turn it into 0.
    return !text.isEmpty();
}

constexpr std::array<const char16_t*, 7> DayNames{u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                                  u"Friday", u"Saturday", u"Sunday"};

// The day's number, 0 for Monday, from "Mon", "monday", "Tues".
std::optional<int> DayNumber(QStringView text) {
    // Three letters tell all seven days apart; a lone "T" would be taken for Tuesday, the first
    // name to start with it. Longer texts must still be the start of a name, so "Mondays" is no
    // day.
    if (text.size() < 3)
        return std::nullopt;
    for (int day = 0; day < 7; ++day)
        if (QStringView(DayNames[size_t(day)]).startsWith(text, Qt::CaseInsensitive))
            return day;
    return std::nullopt;
}

QString DayText(int day) {
    return QStringView(DayNames[size_t(day)]).left(3).toString();
}

// Each column's names, its usual one first, folded as FoldedTeamHeader folds them.
struct TColumnNames {
    TTeamColumn Column;
    std::initializer_list<const char16_t*> Names;
};
const TColumnNames ColumnNames[] = {
    {TTeamColumn::Name, {u"name", u"fullname", u"displayname"}},
    {TTeamColumn::Location, {u"location", u"city", u"place", u"office"}},
    {TTeamColumn::Zone, {u"zone", u"timezone", u"tz", u"iana"}},
    {TTeamColumn::Offset, {u"offset", u"utcoffset", u"gmtoffset"}},
    {TTeamColumn::WorkFrom, {u"workfrom", u"start", u"from", u"worksfrom", u"hoursfrom"}},
    {TTeamColumn::WorkTo, {u"workto", u"end", u"to", u"until", u"worksto"}},
    {TTeamColumn::WorkDays, {u"workdays", u"days"}},
};

} // namespace

QString ShownTeamText(const QString& text) {
    return Shown(text);
}

QString QuotedTeamText(const QString& text) {
    return u'\'' + Shown(text) + u'\'';
}

QString TeamItemText(TTeamItem item, int row) {
    return (item == TTeamItem::Card ? u"card %1"_s : u"row %1"_s).arg(row);
}

QString TTeamProblem::Text() const {
    if (Row <= 0)
        return Reason;
    QString where = TeamItemText(Item, Row);
    if (!Name.isEmpty())
        where += u" ("_s + Shown(Name) + u')';
    return where + u": "_s + Reason;
}

// Other punctuation stays, and TeamColumnOf compares the whole text: "Time zone (IANA)" folds to
// "timezone(iana)" and names no column.
QString FoldedTeamHeader(const QString& header) {
    QString folded;
    for (const QChar c : header)
        if (!c.isSpace() && c != u'-' && c != u'_')
            folded += c.toCaseFolded();
    return folded;
}

QStringList TeamColumnNames(TTeamColumn column) {
    QStringList names;
    for (const TColumnNames& known : ColumnNames)
        if (known.Column == column)
            for (const char16_t* name : known.Names)
                names << QString::fromUtf16(name);
    return names;
}

std::optional<TTeamColumn> TeamColumnOf(const QString& header) {
    const QString folded = FoldedTeamHeader(header);
    for (const TColumnNames& column : ColumnNames)
        for (const char16_t* name : column.Names)
            if (folded == QStringView(name))
                return column.Column;
    return std::nullopt;
}

bool IsUsableZone(const QString& id) {
    // The same rule as a stored zone's: only ids the system's zone database lists.
    return IsKnownZoneId(id);
}

std::optional<int> ParseUtcOffset(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool named = false;
    if (rest.startsWith(u"UTC", Qt::CaseInsensitive) ||
        rest.startsWith(u"GMT", Qt::CaseInsensitive)) {
        rest = rest.sliced(3).trimmed();
        named = true;
    }
    // A bare "UTC", "GMT" or "Z" is offset 0. Empty text is not: it goes on to the check of the
    // hours and is refused there.
    if ((named && rest.isEmpty()) || rest.compare(u"Z", Qt::CaseInsensitive) == 0)
        return 0;
    int sign = 1;
    if (!rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-' || rest.front() == u'−')) {
        sign = rest.front() == u'+' ? 1 : -1;
        rest = rest.sliced(1);
    }
    QStringView hours = rest;
    QStringView minutes;
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        hours = rest.first(colon);
        minutes = rest.sliced(colon + 1);
        // Two digits must follow the colon, so "+5:3" is refused rather than read as 5:03 or 5:30.
        if (minutes.size() != 2)
            return std::nullopt;
    } else if (rest.size() == 4) {
        // Four characters without a colon are hours and minutes: "-0500" gives 05 and 00, in the
        // end -300. Three, as in "530", stay whole and are refused below as too long for hours.
        hours = rest.first(2);
        minutes = rest.sliced(2);
    }
    if (hours.isEmpty() || hours.size() > 2 || !AllDigits(hours) ||
        (!minutes.isEmpty() && !AllDigits(minutes)))
        return std::nullopt;
    const int m = minutes.isEmpty() ? 0 : minutes.toInt();
    const int total = hours.toInt() * 60 + m;
    // The minutes are checked on their own, or "+05:75" would pass as 6:15. The limit itself is
    // allowed: "+18:00" is 1080, "+18:01" is refused.
    if (m >= 60 || total > MaxTeamOffsetMinutes)
        return std::nullopt;
    return sign * total;
}

QString UtcOffsetMinutesText(int minutes) {
    // The sign is written apart from the size, since -30 / 60 is 0 and would lose it: -30 becomes
    // "-00:30".
    const int size = std::abs(minutes);
    return u"%1%2:%3"_s.arg(QChar(minutes < 0 ? u'-' : u'+'))
        .arg(size / 60, 2, 10, QChar(u'0'))
        .arg(size % 60, 2, 10, QChar(u'0'));
}

std::optional<int> ParseClockTime(const QString& text) {
    const QList<QStringView> parts = QStringView(text).trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty() || parts[0].size() > 2 ||
        parts[1].size() != 2 || !AllDigits(parts[0]) || !AllDigits(parts[1]))
        return std::nullopt;
    // The result holds whole minutes, so seconds are taken only when they are "00" and change
    // nothing.
    if (parts.size() == 3 && parts[2] != u"00")
        return std::nullopt;
    const int hours = parts[0].toInt();
    const int minutes = parts[1].toInt();
    if (minutes >= 60 || hours > 24 || (hours == 24 && minutes != 0))
        return std::nullopt;
    // "24:00" is the one time let through with hour 24, and the remainder folds it to 0, the same
    // as "00:00".
    return (hours * 60 + minutes) % MinutesPerDay;
}

QString ClockTimeText(int minutes) {
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

std::optional<int> ParseWorkDays(const QString& text) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.compare(u"none", Qt::CaseInsensitive) == 0)
        return 0;
    int days = 0;
    // Every part must name a day, so "Mon,,Fri" or a comma at the end refuses the whole text. A
    // part without a dash is a run from a day to itself.
    for (QStringView part : trimmed.split(u',')) {
        part = part.trimmed();
        QStringView first = part;
        QStringView last = part;
        if (const qsizetype dash = part.indexOf(u'-'); dash >= 0) {
            first = part.first(dash).trimmed();
            last = part.sliced(dash + 1).trimmed();
        }
        const std::optional<int> from = DayNumber(first);
        const std::optional<int> to = DayNumber(last);
        if (!from || !to)
            return std::nullopt;
        // A run may pass Sunday: "Fri-Mon" is Friday to Monday.
        for (int day = *from;; day = (day + 1) % 7) {
            // The bit is set before the end is tested, so the last day is included. "Fri-Mon" sets
            // bits 4, 5, 6 and 0: 16 + 32 + 64 + 1 = 113.
            days |= 1 << day;
            if (day == *to)
                break;
        }
    }
    return days;
}

QString WorkDaysText(int days) {
    QStringList runs;
    // Runs are sought from Monday to Sunday and do not pass the week's end: 113 comes out as
    // "Mon,Fri-Sun", which ParseWorkDays reads back as 113.
    for (int day = 0; day < 7;) {
        if (!(days & (1 << day))) {
            ++day;
            continue;
        }
        int last = day;
        while (last + 1 < 7 && (days & (1 << (last + 1))))
            ++last;
        // A dash is used from three days on: 7 is "Mon-Wed", but 3 is "Mon,Tue".
        if (last - day >= 2)
            runs << DayText(day) + u'-' + DayText(last);
        else
            for (int d = day; d <= last; ++d)
                runs << DayText(d);
        day = last + 1;
    }
    return runs.isEmpty() ? u"none"_s : runs.join(u',');
}

// A name or location without the spaces around it, nor a byte-order mark at either end:
// some exporters start every field with one, and Qt's JSON reader drops one at the start of
// a text, so a list written and read again would not match the one read.
QString TrimmedText(const QString& text) {
    QStringView kept = QStringView(text).trimmed();
    // Spaces may lie on either side of a mark, so trimming is repeated after each mark removed.
    // Text of nothing but marks and spaces ends up empty, which TeamRowFrom reports as no name.
    while (kept.startsWith(u'\uFEFF') || kept.endsWith(u'\uFEFF')) {
        kept = kept.startsWith(u'\uFEFF') ? kept.sliced(1) : kept.chopped(1);
        kept = kept.trimmed();
    }
    return kept.toString();
}

TTeamRowCheck TeamRowFrom(int rowNumber, const TTeamFields& fields) {
    TTeamRow row;
    row.Row = rowNumber;
    row.Name = TrimmedText(fields.Name);
    row.Location = TrimmedText(fields.Location);
    if (row.Name.isEmpty())
        return {std::nullopt, u"no name"_s};
    if (QString problem = TextProblem(row.Name, u"name"_s); !problem.isEmpty())
        return {std::nullopt, problem};
    if (QString problem = TextProblem(row.Location, u"location"_s); !problem.isEmpty())
        return {std::nullopt, problem};

    const QString zone = fields.Zone.trimmed();
    const QString offset = fields.Offset.trimmed();
    // The first of zone, numeric offset and offset text that is given decides alone. An offset
    // beside a zone is not read, and an unknown zone is refused even when a good offset stands
    // next to it.
    if (!zone.isEmpty()) {
        if (!IsUsableZone(zone))
            return {std::nullopt, u"unknown zone "_s + QuotedTeamText(zone)};
        row.Zone = zone;
    } else if (fields.OffsetHours) {
        const double minutes = *fields.OffsetHours * 60.0;
        // NaN would pass both comparisons, so isfinite is needed. The offset must come to whole
        // minutes but for rounding: 5.5 hours is 330 and is kept, 5.51 is 330.6 and is refused.
        if (!std::isfinite(minutes) || std::abs(minutes) > MaxTeamOffsetMinutes ||
            std::abs(minutes - std::round(minutes)) > 1e-6)
            return {std::nullopt, u"unreadable offset %1"_s.arg(*fields.OffsetHours)};
        row.OffsetMinutes = static_cast<int>(std::lround(minutes));
    } else if (!offset.isEmpty()) {
        const std::optional<int> minutes = ParseUtcOffset(offset);
        if (!minutes)
            return {std::nullopt, u"unreadable offset "_s + QuotedTeamText(offset)};
        row.OffsetMinutes = *minutes;
    } else {
        return {std::nullopt, u"no zone or offset"_s};
    }

    const QString from = fields.WorkFrom.trimmed();
    const QString to = fields.WorkTo.trimmed();
    const QString days = fields.WorkDays.trimmed();
    // Hours stays unset here, which is how TakeTeamRow knows to keep the person's own. Days alone
    // do not get this far: they need a start and an end.
    if (from.isEmpty() && to.isEmpty() && days.isEmpty())
        return {row, QString()};
    if (from.isEmpty() || to.isEmpty())
        return {std::nullopt, u"working hours without a start or an end"_s};
    TWorkHours hours;
    // The pointers let both times go through one check and land in their own fields.
    for (const auto& [text, minutes] : {std::pair(from, &hours.From), std::pair(to, &hours.To)}) {
        const std::optional<int> time = ParseClockTime(text);
        if (!time)
            return {std::nullopt, u"unreadable working hours "_s + QuotedTeamText(text)};
        *minutes = *time;
    }
    // Without a days field, Days keeps the value a new TWorkHours has.
    if (!days.isEmpty()) {
        const std::optional<int> set = ParseWorkDays(days);
        if (!set)
            return {std::nullopt, u"unreadable working days "_s + QuotedTeamText(days)};
        hours.Days = *set;
    }
    if (!IsValidWorkHours(hours))
        return {std::nullopt, u"working hours not on quarter hours"_s};
    row.Hours = hours;
    return {row, QString()};
}

void AddTeamRow(TTeamList& list, int row, const TTeamFields& fields, TTeamItem item) {
    TTeamRowCheck check = TeamRowFrom(row, fields);
    // TeamRowFrom is not told the item, so it is set here. A refused row leaves no TTeamRow
    // behind, so its problem is named from the raw field.
    if (check.Row) {
        check.Row->Item = item;
        list.Rows.push_back(std::move(*check.Row));
    } else
        AddTeamProblem(list, row, fields.Name, check.Reason, item);
}

namespace {

TTeamProblem TeamProblem(int row, const QString& name, const QString& reason, TTeamItem item) {
    // A name that is itself the problem, or no text at all, is not shown.
    QString shown = TrimmedText(name);
    if (!TextProblem(shown, u"name"_s).isEmpty())
        shown.clear();
    return {row, reason, shown, item};
}

} // namespace

TTeamProblem RowProblem(const TTeamRow& row, const QString& reason) {
    return TeamProblem(row.Row, row.Name, reason, row.Item);
}

void AddTeamProblem(TTeamList& list, int row, const QString& name, const QString& reason,
                    TTeamItem item) {
    list.Problems.push_back(TeamProblem(row, name, reason, item));
}

std::optional<QString> TeamText(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of being held
    // back for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Decoding happens as the result becomes a QString, so hasError tells nothing until this line
    // has run.
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString TeamSizeRefusal(QByteArrayView bytes) {
    return bytes.size() > MaxTeamFileBytes ? u"the file is larger than 1 MB"_s : QString();
}

TTeamList ReadWithoutThrowing(TTeamList (*read)(QByteArrayView), QByteArrayView bytes) {
    // Rows read before the throw are lost with the reader's own list; the caller gets a new one
    // holding only the refusal.
    try {
        return read(bytes);
    } catch (...) {
        TTeamList list;
        list.Refused = u"the file could not be read"_s;
        return list;
    }
}
