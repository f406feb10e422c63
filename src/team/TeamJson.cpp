#include "TeamFiles.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// How deep arrays and objects nest, counted before the parser sees the text, so that a file
// of a million brackets is refused without building anything.
bool NestsTooDeep(QByteArrayView bytes) {
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxTeamJsonDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// An entry's keys by the column they name; the JSON's own names (workFrom) as much as a
// spreadsheet's (Start).
class TEntryKeys {
public:
    explicit TEntryKeys(const QJsonObject& entry) {
        for (const QString& key : entry.keys())
            byName_.insert(FoldedTeamHeader(key), key);
    }

    // The entry's keys for the column, the column's usual name first.
    QStringList Of(TTeamColumn column) const {
        QStringList keys;
        for (const QString& name : TeamColumnNames(column))
            if (const auto key = byName_.constFind(name); key != byName_.cend())
                keys << *key;
        return keys;
    }

private:
    QHash<QString, QString> byName_;
};

// The entry's text under the first of the keys that holds one; a value of another kind is
// the entry's problem.
bool TakeText(const QJsonObject& entry, const QStringList& keys, QString& text, QString& problem) {
    for (const QString& key : keys) {
        const QJsonValue value = entry.value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString()) {
            problem = u"'%1' is not text"_s.arg(key);
            return false;
        }
        text = value.toString();
        return true;
    }
    return true;
}

std::optional<TTeamFields> FieldsOf(const QJsonObject& entry, QString& problem) {
    const TEntryKeys keys(entry);
    TTeamFields fields;
    if (!TakeText(entry, keys.Of(TTeamColumn::Name), fields.Name, problem) ||
        !TakeText(entry, keys.Of(TTeamColumn::Location), fields.Location, problem) ||
        !TakeText(entry, keys.Of(TTeamColumn::Zone), fields.Zone, problem) ||
        !TakeText(entry, keys.Of(TTeamColumn::WorkFrom), fields.WorkFrom, problem) ||
        !TakeText(entry, keys.Of(TTeamColumn::WorkTo), fields.WorkTo, problem))
        return std::nullopt;
    // An offset is text ("+05:30") or a number of hours (5.5, -3).
    const QStringList offsetKeys = keys.Of(TTeamColumn::Offset);
    const QJsonValue offset = offsetKeys.isEmpty() ? QJsonValue() : entry.value(offsetKeys.front());
    if (offset.isDouble())
        fields.OffsetHours = offset.toDouble();
    else if (!TakeText(entry, offsetKeys, fields.Offset, problem))
        return std::nullopt;
    // Days are text ("Mon-Fri") or a list of days (["Mon", "Wed"]).
    const QStringList dayKeys = keys.Of(TTeamColumn::WorkDays);
    const QJsonValue days = dayKeys.isEmpty() ? QJsonValue() : entry.value(dayKeys.front());
    if (days.isArray()) {
        QStringList parts;
        for (const QJsonValue day : days.toArray()) {
            if (!day.isString()) {
                problem = u"'%1' is not a list of days"_s.arg(dayKeys.front());
                return std::nullopt;
            }
            parts << day.toString();
        }
        fields.WorkDays = parts.join(u',');
    } else if (!TakeText(entry, dayKeys, fields.WorkDays, problem)) {
        return std::nullopt;
    }
    return fields;
}

// The keys of an entry that name no column, added to those of the entries before it; as
// many as a CSV file may have columns, however many a hostile file holds.
void AddUnusedKeys(const QJsonObject& entry, QStringList& unused) {
    for (const QString& key : entry.keys())
        if (unused.size() < MaxTeamCsvColumns && !TeamColumnOf(key) && !unused.contains(key))
            unused << key;
}

// The entry's name as text, when it has one, for a reason that names the person.
QString NameOf(const QJsonObject& entry) {
    for (const QString& key : TEntryKeys(entry).Of(TTeamColumn::Name))
        if (const QJsonValue value = entry.value(key); value.isString())
            return value.toString();
    return QString();
}

TTeamList Read(QByteArrayView bytes) {
    TTeamList list;
    if (list.Refused = TeamSizeRefusal(bytes); !list.Refused.isEmpty())
        return list;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (NestsTooDeep(bytes)) {
        list.Refused = u"the file nests deeper than %1 levels"_s.arg(MaxTeamJsonDepth);
        return list;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        list.Refused = u"the file is not valid JSON (%1 at byte %2)"_s.arg(error.errorString())
                           .arg(error.offset);
        return list;
    }
    // An array of people, or an object that holds one under "people".
    const QJsonArray entries =
        document.isArray() ? document.array() : document.object().value(u"people"_s).toArray();
    if (!document.isArray() && !document.object().value(u"people"_s).isArray()) {
        list.Refused = u"the file holds no list of people"_s;
        return list;
    }
    if (entries.size() > MaxTeamRows) {
        list.Refused = u"the file has more than %1 people"_s.arg(MaxTeamRows);
        return list;
    }
    for (int i = 0; i < entries.size(); ++i) {
        const int row = i + 1;
        if (!entries[i].isObject()) {
            list.Problems.push_back({row, u"not an object"_s});
            continue;
        }
        const QJsonObject entry = entries[i].toObject();
        AddUnusedKeys(entry, list.UnusedColumns);
        QString problem;
        if (const std::optional<TTeamFields> fields = FieldsOf(entry, problem))
            AddTeamRow(list, row, *fields);
        else
            AddTeamProblem(list, row, NameOf(entry), problem);
    }
    return list;
}

} // namespace

TTeamList ReadTeamJson(QByteArrayView bytes) {
    return ReadWithoutThrowing(Read, bytes);
}

// Names are written as they are, a leading '=' too: only a CSV file is opened by spreadsheets.
QByteArray WriteTeamJson(const std::vector<TPerson>& people, const TClockReading& clock) {
    QJsonArray entries;
    for (const TPerson& person : people) {
        const TTeamRow row = TeamRowOf(person, clock);
        QJsonObject entry{{u"name"_s, row.Name}, {u"location"_s, row.Location}};
        if (!row.Zone.isEmpty())
            entry.insert(u"zone"_s, row.Zone);
        else
            entry.insert(u"offset"_s, UtcOffsetMinutesText(row.OffsetMinutes));
        if (row.Hours) {
            entry.insert(u"workFrom"_s, ClockTimeText(row.Hours->From));
            entry.insert(u"workTo"_s, ClockTimeText(row.Hours->To));
            entry.insert(u"workDays"_s, WorkDaysText(row.Hours->Days));
        }
        entries.append(entry);
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Indented);
}
