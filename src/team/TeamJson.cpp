#include "TeamFiles.h"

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

// The entry's text under one of the keys; a value of another kind is the row's problem.
bool TakeText(const QJsonObject& entry, std::initializer_list<QString> keys, QString& text,
              QString& problem) {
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
    TTeamFields fields;
    if (!TakeText(entry, {u"name"_s}, fields.Name, problem) ||
        !TakeText(entry, {u"location"_s, u"city"_s}, fields.Location, problem) ||
        !TakeText(entry, {u"zone"_s, u"tz"_s}, fields.Zone, problem) ||
        !TakeText(entry, {u"workFrom"_s}, fields.WorkFrom, problem) ||
        !TakeText(entry, {u"workTo"_s}, fields.WorkTo, problem))
        return std::nullopt;
    // An offset is text ("+05:30") or a number of hours (5.5, -3).
    const QJsonValue offset = entry.value(u"offset"_s);
    if (offset.isDouble())
        fields.OffsetHours = offset.toDouble();
    else if (!TakeText(entry, {u"offset"_s}, fields.Offset, problem))
        return std::nullopt;
    // Days are text ("Mon-Fri") or a list of days (["Mon", "Wed"]).
    const QJsonValue days = entry.value(u"workDays"_s);
    if (days.isArray()) {
        QStringList parts;
        for (const QJsonValue day : days.toArray()) {
            if (!day.isString()) {
                problem = u"'workDays' is not a list of days"_s;
                return std::nullopt;
            }
            parts << day.toString();
        }
        fields.WorkDays = parts.join(u',');
    } else if (!TakeText(entry, {u"workDays"_s}, fields.WorkDays, problem)) {
        return std::nullopt;
    }
    return fields;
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
        QString problem;
        if (const std::optional<TTeamFields> fields = FieldsOf(entries[i].toObject(), problem))
            AddTeamRow(list, row, *fields);
        else
            list.Problems.push_back({row, problem});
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
