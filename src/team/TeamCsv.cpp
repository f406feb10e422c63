#include "TeamFiles.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct TCsvRecord {
    int Row = 0;
    QStringList Fields;
};

// The separator the header line uses more of, outside quotes: a comma or a semicolon (what
// spreadsheets write where the comma is the decimal sign).
QChar DetectSeparator(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

// Splits the text into records by RFC 4180: a field in double quotes may hold the separator,
// line breaks and doubled quotes. Returns why the text is refused, or nothing. The limits are
// checked as the text is read, so that a huge row costs no more than the limit.
QString SplitRecords(const QString& text, QChar separator, std::vector<TCsvRecord>& records) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    int row = 0;
    while (i < n) {
        ++row;
        if (row > MaxTeamRows + 1)
            return u"the file has more than %1 rows"_s.arg(MaxTeamRows);
        TCsvRecord record{row, {}};
        QString field;
        bool inQuotes = false;
        bool wasQuoted = false;
        const qsizetype start = i;
        for (;;) {
            if (i - start > MaxTeamLineChars)
                return u"row %1 is longer than %2 characters"_s.arg(row).arg(MaxTeamLineChars);
            if (i >= n) {
                if (inQuotes)
                    return u"row %1: a quoted field is never closed"_s.arg(row);
                record.Fields << field;
                break;
            }
            const QChar c = text[i];
            if (inQuotes) {
                if (c == u'"' && i + 1 < n && text[i + 1] == u'"') {
                    field += c;
                    i += 2;
                } else {
                    inQuotes = c != u'"';
                    if (inQuotes)
                        field += c;
                    ++i;
                }
            } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
                inQuotes = wasQuoted = true;
                ++i;
            } else if (c == separator) {
                record.Fields << field;
                field.clear();
                wasQuoted = false;
                ++i;
                if (record.Fields.size() >= MaxTeamCsvColumns)
                    return u"row %1 has more than %2 columns"_s.arg(row).arg(MaxTeamCsvColumns);
            } else if (c == u'\r' || c == u'\n') {
                record.Fields << field;
                i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
                break;
            } else {
                // Text after a closing quote is kept, as spreadsheets do.
                field += c;
                ++i;
            }
        }
        records.push_back(std::move(record));
    }
    return QString();
}

bool IsBlank(const TCsvRecord& record) {
    return record.Fields.size() == 1 && record.Fields.front().trimmed().isEmpty();
}

// The columns a row's fields come from, by their header names; -1 where there is none.
struct TCsvColumns {
    int Name = -1, Location = -1, Zone = -1, Offset = -1, WorkFrom = -1, WorkTo = -1, WorkDays = -1;
    QStringList Unused; // the headers, as written, of the columns none of those is taken from

    int& operator[](TTeamColumn column) {
        switch (column) {
        case TTeamColumn::Name:
            return Name;
        case TTeamColumn::Location:
            return Location;
        case TTeamColumn::Zone:
            return Zone;
        case TTeamColumn::Offset:
            return Offset;
        case TTeamColumn::WorkFrom:
            return WorkFrom;
        case TTeamColumn::WorkTo:
            return WorkTo;
        case TTeamColumn::WorkDays:
            break;
        }
        return WorkDays;
    }
};

// The first column of each name counts; a second one of a name is listed as not used.
TCsvColumns FindColumns(const QStringList& header) {
    TCsvColumns columns;
    for (int column = 0; column < header.size(); ++column) {
        const QString name = header[column].trimmed();
        const std::optional<TTeamColumn> kind = TeamColumnOf(name);
        if (kind && columns[*kind] < 0)
            columns[*kind] = column;
        else if (!name.isEmpty())
            columns.Unused << name;
    }
    return columns;
}

// Whether a spreadsheet would run the cell as a formula: it starts, after any quotes, with
// '=', '+', '-', '@', a tab or a carriage return. The writer puts one more quote before such a
// cell, as spreadsheets expect, and the reader takes that one off again.
bool RunsAsFormula(QStringView cell) {
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u'\'')
        ++i;
    return i < cell.size() && QStringView(u"=+-@\t\r").contains(cell[i]);
}

QString Field(const QStringList& fields, int column) {
    if (column < 0 || column >= fields.size())
        return QString();
    const QString& cell = fields[column];
    return cell.startsWith(u'\'') && RunsAsFormula(cell) ? cell.sliced(1) : cell;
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
    std::vector<TCsvRecord> records;
    if (list.Refused = SplitRecords(*text, DetectSeparator(*text), records);
        !list.Refused.isEmpty())
        return list;
    if (records.empty() || IsBlank(records.front())) {
        list.Refused = u"the file has no header row"_s;
        return list;
    }
    TCsvColumns columns = FindColumns(records.front().Fields);
    if (columns.Name < 0) {
        list.Refused = u"the header has no 'name' column"_s;
        return list;
    }
    if (columns.Zone < 0 && columns.Offset < 0) {
        list.Refused = u"the header has no 'zone' or 'offset' column"_s;
        return list;
    }
    for (size_t r = 1; r < records.size(); ++r) {
        const TCsvRecord& record = records[r];
        if (IsBlank(record))
            continue;
        TTeamFields fields;
        fields.Name = Field(record.Fields, columns.Name);
        fields.Location = Field(record.Fields, columns.Location);
        fields.Zone = Field(record.Fields, columns.Zone);
        fields.Offset = Field(record.Fields, columns.Offset);
        fields.WorkFrom = Field(record.Fields, columns.WorkFrom);
        fields.WorkTo = Field(record.Fields, columns.WorkTo);
        fields.WorkDays = Field(record.Fields, columns.WorkDays);
        AddTeamRow(list, record.Row, fields);
    }
    list.UnusedColumns = std::move(columns.Unused);
    return list;
}

QString CsvField(const QString& cell) {
    const QString text = RunsAsFormula(cell) ? u'\'' + cell : cell;
    if (!text.contains(u',') && !text.contains(u';') && !text.contains(u'"') &&
        !text.contains(u'\n') && !text.contains(u'\r') && text == text.trimmed())
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

TTeamList ReadTeamCsv(QByteArrayView bytes) {
    return ReadWithoutThrowing(Read, bytes);
}

QByteArray WriteTeamCsv(const std::vector<TPerson>& people, const TClockReading& clock) {
    QString text = u"name,location,zone,offset,work_from,work_to,work_days\r\n"_s;
    for (const TPerson& person : people) {
        const TTeamRow row = TeamRowOf(person, clock);
        // "UTC+05:30" rather than "+05:30", which a spreadsheet may take for a formula.
        const QString offset =
            row.Zone.isEmpty() ? u"UTC"_s + UtcOffsetMinutesText(row.OffsetMinutes) : QString();
        const QStringList fields{
            CsvField(row.Name),
            CsvField(row.Location),
            row.Zone,
            offset,
            row.Hours ? ClockTimeText(row.Hours->From) : QString(),
            row.Hours ? ClockTimeText(row.Hours->To) : QString(),
            row.Hours ? CsvField(WorkDaysText(row.Hours->Days)) : QString(),
        };
        text += fields.join(u',') + u"\r\n"_s;
    }
    return text.toUtf8();
}
