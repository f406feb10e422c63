/*
 * Chooses which reader or writer handles a team list and shapes people into rows for writing.
 * ReadTeam lets the content decide before the name: it sorts the bytes with TeamContentOf, refuses
 * a web page, and otherwise passes them to ReadAs with the format found or, failing that, the one
 * given. WriteTeam goes by the format alone. TeamRowOf needs the same clock reading as the rest of
 * an export, since a fixed difference becomes an offset at that instant.
 */
#include "TeamFiles.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

std::optional<TTeamFormat> TeamFormatOf(const QString& fileName) {
    if (fileName.endsWith(u".csv"_s, Qt::CaseInsensitive))
        return TTeamFormat::Csv;
    if (fileName.endsWith(u".vcf"_s, Qt::CaseInsensitive))
        return TTeamFormat::VCard;
    if (fileName.endsWith(u".json"_s, Qt::CaseInsensitive))
        return TTeamFormat::Json;
    return std::nullopt;
}

TTeamContent TeamContentOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // At most 256 bytes are copied, however large the file; first() may not ask for more than
    // there is, hence the min. Lower-casing lets one spelling match all: "\n <!DOCTYPE HTML>"
    // becomes "<!doctype html>".
    const QByteArray opening =
        bytes.first(std::min<qsizetype>(bytes.size(), 256)).toByteArray().trimmed().toLower();
    if (opening.startsWith("<!doctype") || opening.startsWith("<html"))
        return TTeamContent::WebPage;
    if (opening.startsWith('[') || opening.startsWith('{'))
        return TTeamContent::Json;
    if (opening.startsWith("begin:vcard"))
        return TTeamContent::VCard;
    return TTeamContent::Unknown;
}

QString WebPageRefusal() {
    return u"a web page, not a team list"_s;
}

namespace {

TTeamList ReadAs(TTeamFormat format, QByteArrayView bytes) {
    switch (format) {
    case TTeamFormat::Csv:
        return ReadTeamCsv(bytes);
    case TTeamFormat::VCard:
        return ReadTeamVCard(bytes);
    case TTeamFormat::Json:
        return ReadTeamJson(bytes);
    }
    return {};
}

} // namespace

TTeamList ReadTeam(TTeamFormat format, QByteArrayView bytes) {
    switch (TeamContentOf(bytes)) {
    case TTeamContent::WebPage: {
        TTeamList list;
        list.Refused = WebPageRefusal();
        return list;
    }
    // Content wins over the format given: JSON in a file named .csv goes to the JSON reader.
    case TTeamContent::Json:
        return ReadAs(TTeamFormat::Json, bytes);
    case TTeamContent::VCard:
        return ReadAs(TTeamFormat::VCard, bytes);
    case TTeamContent::Unknown:
        break;
    }
    // A file named a vCard that holds none may be a spreadsheet's list under the wrong name.
    if (format == TTeamFormat::VCard && !bytes.toByteArray().toLower().contains("begin:vcard")) {
        TTeamList csv = ReadAs(TTeamFormat::Csv, bytes);
        // When the CSV reader refuses the bytes too, the vCard reader below gives the result.
        if (csv.Refused.isEmpty())
            return csv;
    }
    return ReadAs(format, bytes);
}

QByteArray WriteTeam(TTeamFormat format, const std::vector<TPerson>& people,
                     const TClockReading& clock) {
    switch (format) {
    case TTeamFormat::Csv:
        return WriteTeamCsv(people, clock);
    case TTeamFormat::VCard:
        return WriteTeamVCard(people, clock);
    case TTeamFormat::Json:
        return WriteTeamJson(people, clock);
    }
    return {};
}

TTeamRow TeamRowOf(const TPerson& person, const TClockReading& clock) {
    TTeamRow row;
    row.Name = person.Name;
    row.Location = person.Location;
    if (PersonZone(person)) {
        row.Zone = person.Zone;
    } else {
        // Stored differences have no range; a wild one is written as it is and refused when
        // read, so it is summed wide enough not to overflow.
        const qint64 difference =
            (qint64(person.DiffH) * 60 + person.DiffM) * (person.Ahead ? 1 : -1);
        // Ours to UTC: 3 h 30 min behind is -210; with our clock at 3600 s, that is 60 minutes,
        // the sum is -150, or UTC-02:30.
        const qint64 minutes = difference + std::lround(LocalOffsetSeconds(clock) / 60.0);
        // The clamp keeps the narrowing to int exact.
        row.OffsetMinutes = static_cast<int>(std::clamp<qint64>(minutes, -1'000'000, 1'000'000));
    }
    row.Hours = OwnWorkHours(person);
    return row;
}
