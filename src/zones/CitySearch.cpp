#include "CitySearch.h"
#include "ZoneOffsets.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringTokenizer>
#include <QtEndian>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// How well typed text matches a place, best first. A match in one of the place's other
// names (Bombay for Mumbai) counts one step below the same match in its own name.
enum TRank { WholeName, NameStart, WordStart, OtherWordStart, RankCount };
constexpr int OtherNameStep = 1;

// The table as qCompress() writes it: its size, big-endian, then the zlib stream. The built-in
// one is under a megabyte unpacked.
constexpr qsizetype SizeBytes = 4;
constexpr quint32 MaxTableSize = 64 * 1024 * 1024;

constexpr QChar KeyEnd = u'\n';
constexpr QChar FieldEnd = u'\t';
constexpr QChar ListSeparator = u',';

// Appends `text` to `out` without what does not count when comparing names: case, accents,
// the separators people type either way ("Winston-Salem", "Buenos_Aires") and extra blanks.
// Most names are plain ASCII, folded here without the Unicode tables.
void AppendFolded(QString& out, QStringView text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QString decomposed;
    if (!ascii) {
        decomposed = text.toString().normalized(QString::NormalizationForm_KD).toCaseFolded();
        text = decomposed;
    }
    const qsizetype start = out.size();
    bool blank = false;
    for (QChar c : text) {
        if (c == u'_' || c == u'-' || c.isSpace()) {
            blank = out.size() > start;
        } else if (ascii || c.category() != QChar::Mark_NonSpacing) {
            if (blank)
                out += u' ';
            blank = false;
            out += ascii && c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
        }
    }
}

QString Fold(QStringView text) {
    QString folded;
    AppendFolded(folded, text);
    return folded;
}

// The best rank of `folded` in `keys` (names each ending in KeyEnd), RankCount if none.
int KeyRank(QStringView keys, QStringView folded) {
    int best = RankCount;
    for (qsizetype at = keys.indexOf(folded); at >= 0 && best > WholeName;
         at = keys.indexOf(folded, at + 1)) {
        if (at == 0 || keys[at - 1] == KeyEnd) {
            // Folded text holds no KeyEnd, so the key goes on past the match.
            best = std::min<int>(best, keys[at + folded.size()] == KeyEnd ? WholeName : NameStart);
        } else if (!keys[at - 1].isLetterOrNumber()) {
            best = std::min<int>(best, WordStart);
        }
    }
    return best;
}

// Where in `keys` the next place at or after `from` holds `folded` such that it could rank better
// than `worstUseful`: anywhere, at the start of a name, or as a whole name (a name starts right
// after a KeyEnd; the keys start with one). Returns the position of the match's first letter.
qsizetype NextCandidate(QStringView keys, QStringView folded, int worstUseful, qsizetype from) {
    const bool atNameStart = worstUseful <= NameStart + OtherNameStep;
    const bool wholeName = worstUseful <= WholeName + OtherNameStep;
    // Looking for one letter is a vector scan, where Qt looks for a string with a rolling hash
    // several times slower; the rest of the match is checked where that letter turns up.
    for (qsizetype at = keys.indexOf(folded.front(), from); at >= 0;
         at = keys.indexOf(folded.front(), at + 1)) {
        const qsizetype end = at + folded.size();
        if (end < keys.size() && keys.sliced(at, folded.size()) == folded &&
            (!atNameStart || keys[at - 1] == KeyEnd) && (!wholeName || keys[end] == KeyEnd))
            return at;
    }
    return -1;
}

// The abbreviations people write times in, for the zone most of their users live in. Only
// the whole abbreviation counts: "Est" is the start of too many cities' names.
struct TAbbreviation {
    const char16_t* Folded;
    const char16_t* ZoneId;
};
constexpr TAbbreviation Abbreviations[] = {
    {u"est", u"America/New_York"},    {u"edt", u"America/New_York"},
    {u"cst", u"America/Chicago"},     {u"cdt", u"America/Chicago"},
    {u"mst", u"America/Denver"},      {u"mdt", u"America/Denver"},
    {u"pst", u"America/Los_Angeles"}, {u"pdt", u"America/Los_Angeles"},
    {u"akst", u"America/Anchorage"},  {u"akdt", u"America/Anchorage"},
    {u"hst", u"Pacific/Honolulu"},    {u"ast", u"America/Halifax"},
    {u"adt", u"America/Halifax"},     {u"nst", u"America/St_Johns"},
    {u"ndt", u"America/St_Johns"},    {u"gmt", u"Europe/London"},
    {u"bst", u"Europe/London"},       {u"wet", u"Europe/Lisbon"},
    {u"west", u"Europe/Lisbon"},      {u"cet", u"Europe/Berlin"},
    {u"cest", u"Europe/Berlin"},      {u"eet", u"Europe/Athens"},
    {u"eest", u"Europe/Athens"},      {u"msk", u"Europe/Moscow"},
    {u"ist", u"Asia/Kolkata"},        {u"pkt", u"Asia/Karachi"},
    {u"jst", u"Asia/Tokyo"},          {u"kst", u"Asia/Seoul"},
    {u"hkt", u"Asia/Hong_Kong"},      {u"sgt", u"Asia/Singapore"},
    {u"awst", u"Australia/Perth"},    {u"acst", u"Australia/Adelaide"},
    {u"acdt", u"Australia/Adelaide"}, {u"aest", u"Australia/Sydney"},
    {u"aedt", u"Australia/Sydney"},   {u"nzst", u"Pacific/Auckland"},
    {u"nzdt", u"Pacific/Auckland"},   {u"sast", u"Africa/Johannesburg"},
};

// "UTC+05:30", "UTC−03:00" (with a true minus sign), for `seconds` east of UTC.
QString OffsetText(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    return u"UTC%1%2:%3"_s.arg(QChar(seconds < 0 ? u'\u2212' : u'+'))
        .arg(minutes / 60, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// "America/Argentina/Buenos_Aires", "Argentina/Buenos_Aires" and "Buenos_Aires".
QList<QStringView> ZoneNames(QStringView zoneId) {
    QList<QStringView> names{zoneId};
    for (qsizetype slash = zoneId.indexOf(u'/'); slash >= 0;
         slash = zoneId.indexOf(u'/', slash + 1))
        names.append(zoneId.sliced(slash + 1));
    return names;
}

// The table's lines by section ("zones" ... "zonerows").
QHash<QStringView, QList<QStringView>> Sections(QStringView text) {
    QHash<QStringView, QList<QStringView>> sections;
    QList<QStringView>* lines = nullptr;
    for (QStringView line : QStringTokenizer{text, KeyEnd, Qt::SkipEmptyParts}) {
        if (line.startsWith(u'#'))
            lines = &sections[line.sliced(1)];
        else if (lines)
            lines->append(line);
    }
    return sections;
}

bool ReadIndex(QStringView field, const QStringList& list, bool optional, int& index) {
    bool ok = false;
    index = field.toInt(&ok);
    return ok && index >= (optional ? -1 : 0) && index < list.size();
}

QList<QStringView> SplitList(QStringView field) {
    QList<QStringView> items;
    for (QStringView item : QStringTokenizer{field, ListSeparator, Qt::SkipEmptyParts})
        items.append(item);
    return items;
}

// Splits a line into exactly as many fields as `fields` holds; false when it has more or fewer.
template <std::size_t Count>
bool SplitFields(QStringView line, std::array<QStringView, Count>& fields) {
    std::size_t count = 0;
    for (QStringView field : QStringTokenizer{line, FieldEnd}) {
        if (count == Count)
            return false;
        fields[count++] = field;
    }
    return count == Count;
}

} // namespace

QList<TCityMatch> TCitySearch::Find(const QString& typed, int max) {
    const QString folded = Fold(typed);
    if (folded.isEmpty() || max <= 0 || !Load())
        return {};

    // Places come best first within a rank, so each rank keeps its first `max`; and once the
    // ranks up to r hold `max` between them, no later place of rank r or worse can make the
    // list. Keys are in the order of the places, so one pass over them finds every candidate,
    // looking only for what can still make the list: any match, then the start of a name, then
    // a whole name. Cities found only by another name count only when nothing is found by
    // name, so they never limit the search.
    std::array<QList<const TPlace*>, RankCount> found;
    std::array<QList<const TPlace*>, RankCount> byOtherName;
    qsizetype foundCount = 0;
    int worstUseful = RankCount;
    const auto take = [&](const TPlace* place, int rank) {
        found[rank].append(place);
        ++foundCount;
        qsizetype total = 0;
        worstUseful = 0;
        while (worstUseful < RankCount && (total += found[worstUseful].size()) < max)
            ++worstUseful;
    };
    const TPlace* abbreviated = Abbreviated(folded);
    if (abbreviated)
        take(abbreviated, WholeName);
    auto place = places_.cbegin();
    for (qsizetype from = 0; worstUseful > WholeName;) {
        const qsizetype at = NextCandidate(keys_, folded, worstUseful, from);
        if (at < 0)
            break;
        while (place->KeysEnd <= at)
            ++place;
        const TFound match = Rank(*place, folded, worstUseful);
        if (&*place == abbreviated) {
            // taken already, as a whole name
        } else if (match.ByName && match.Rank < worstUseful) {
            take(&*place, match.Rank);
        } else if (!match.ByName && match.Rank < RankCount && foundCount == 0) {
            byOtherName[match.Rank].append(&*place);
        }
        from = place->KeysEnd;
        ++place;
    }

    QList<TCityMatch> matches;
    for (const auto& places : foundCount > 0 ? found : byOtherName) {
        for (const TPlace* candidate : places) {
            if (matches.size() == max)
                return matches;
            matches.append(Match(*candidate));
        }
    }
    return matches;
}

QList<TCityMatch> TCitySearch::FindCity(const QString& city, const QString& country) {
    const QString folded = Fold(city);
    if (folded.isEmpty() || !Load())
        return {};
    const QString foldedCountry = Fold(country);
    QString codeCountry;
    if (country.trimmed().size() == 2) {
        const QLocale::Territory territory = QLocale::codeToTerritory(country.trimmed());
        if (territory != QLocale::AnyTerritory)
            codeCountry = Fold(QLocale::territoryToString(territory));
    }
    const QStringView keys(keys_);
    QList<TCityMatch> matches;
    for (const TPlace& place : places_) {
        if (!place.IsCity)
            break; // the zones come after every city
        const QStringView names =
            keys.sliced(place.KeysBegin, place.OtherNamesBegin - place.KeysBegin);
        if (KeyRank(names, folded) != WholeName)
            continue;
        if (!foldedCountry.isEmpty()) {
            const QString placeCountry =
                place.Country >= 0 ? Fold(countries_[place.Country]) : QString();
            if (placeCountry != foldedCountry && placeCountry != codeCountry)
                continue;
        }
        matches.append(Match(place));
    }
    return matches;
}

bool TCitySearch::Load() {
    if (loaded_)
        return readable_;
    loaded_ = true;
    QFile file(tablePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("City table %s: %s", qUtf8Printable(tablePath_),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    const QByteArray packed = file.readAll();
    // qUncompress sets aside the size the data claims first: check it before trusting it.
    readable_ = packed.size() >= SizeBytes &&
                qFromBigEndian<quint32>(packed.data()) <= MaxTableSize &&
                ReadTable(QString::fromUtf8(qUncompress(packed)));
    if (!readable_) {
        qWarning("City table %s is damaged", qUtf8Printable(tablePath_));
        zones_.clear();
        countries_.clear();
        regions_.clear();
        places_.clear();
        keys_.clear();
    }
    return readable_;
}

const QStringList& TCitySearch::ZoneIds() {
    Load();
    return zones_;
}

bool TCitySearch::ReadTable(const QString& text) {
    const QHash<QStringView, QList<QStringView>> sections = Sections(text);
    for (QStringView line : sections.value(u"zones"))
        zones_.append(line.toString());
    for (QStringView line : sections.value(u"countries"))
        countries_.append(line.toString());
    for (QStringView line : sections.value(u"regions"))
        regions_.append(line.toString());

    const QList<QStringView> cities = sections.value(u"cities");
    const QList<QStringView> zoneRows = sections.value(u"zonerows");
    places_.reserve(cities.size() + zoneRows.size());
    keys_.reserve(text.size());
    keys_ = KeyEnd;
    for (QStringView line : cities) {
        // name, ASCII name, other names, region, country, population, zone
        std::array<QStringView, 7> fields;
        TPlace place;
        bool ok = SplitFields(line, fields);
        ok = ok && ReadIndex(fields[3], regions_, true, place.Region);
        ok = ok && ReadIndex(fields[4], countries_, true, place.Country);
        ok = ok && ReadIndex(fields[6], zones_, false, place.Zone);
        if (ok)
            place.Population = fields[5].toLongLong(&ok);
        if (!ok)
            return false;
        place.Name = fields[0].toString();
        QList<QStringView> names{fields[0]};
        if (!fields[1].isEmpty())
            names.append(fields[1]);
        AddKeys(place, names, SplitList(fields[2]));
        places_.push_back(std::move(place));
    }
    for (QStringView line : zoneRows) {
        // zone, country, comment, population
        std::array<QStringView, 4> fields;
        TPlace place;
        place.IsCity = false;
        bool ok = SplitFields(line, fields);
        ok = ok && ReadIndex(fields[0], zones_, false, place.Zone);
        ok = ok && ReadIndex(fields[1], countries_, true, place.Country);
        if (ok)
            place.Population = fields[3].toLongLong(&ok);
        if (!ok)
            return false;
        place.Name = fields[2].toString();
        // Named by its country; its id and its region are other names, below a city's name.
        QList<QStringView> names;
        if (place.Country >= 0)
            names.append(countries_[place.Country]);
        QList<QStringView> otherNames = ZoneNames(zones_[place.Zone]);
        otherNames.append(SplitList(fields[2]));
        AddKeys(place, names, otherNames);
        zoneRows_.insert(place.Zone, qsizetype(places_.size()));
        places_.push_back(std::move(place));
    }
    return !places_.empty();
}

void TCitySearch::AddKeys(TPlace& place, const QList<QStringView>& names,
                          const QList<QStringView>& otherNames) {
    place.KeysBegin = keys_.size();
    for (QStringView name : names) {
        AppendFolded(keys_, name);
        keys_ += KeyEnd;
    }
    place.OtherNamesBegin = keys_.size();
    for (QStringView name : otherNames) {
        AppendFolded(keys_, name);
        keys_ += KeyEnd;
    }
    place.KeysEnd = keys_.size();
}

TCitySearch::TFound TCitySearch::Rank(const TPlace& place, QStringView folded,
                                      int worstUseful) const {
    const QStringView keys(keys_);
    const int own =
        KeyRank(keys.sliced(place.KeysBegin, place.OtherNamesBegin - place.KeysBegin), folded);
    int rank = own;
    // Other names can only do better when their best rank would still be useful (a city
    // found only by them is useful only while nothing is found by name, which leaves every
    // rank useful).
    if (rank > WholeName + OtherNameStep && worstUseful > WholeName + OtherNameStep) {
        const QStringView others =
            keys.sliced(place.OtherNamesBegin, place.KeysEnd - place.OtherNamesBegin);
        rank = std::min(rank, KeyRank(others, folded) + OtherNameStep);
    }
    return {std::min<int>(rank, RankCount), !place.IsCity || own < RankCount};
}

const TCitySearch::TPlace* TCitySearch::Abbreviated(QStringView folded) const {
    for (const TAbbreviation& abbreviation : Abbreviations) {
        if (folded != QStringView(abbreviation.Folded))
            continue;
        const qsizetype zone = zones_.indexOf(QString::fromUtf16(abbreviation.ZoneId));
        const qsizetype row = zone < 0 ? -1 : zoneRows_.value(int(zone), -1);
        return row < 0 ? nullptr : &places_[size_t(row)];
    }
    return nullptr;
}

TCityMatch TCitySearch::Match(const TPlace& place) const {
    QStringList parts;
    if (place.IsCity) {
        parts.append(place.Name);
        if (place.Region >= 0)
            parts.append(regions_[place.Region]);
    }
    if (place.Country >= 0)
        parts.append(countries_[place.Country]);
    if (!place.IsCity && !place.Name.isEmpty())
        parts.append(place.Name);
    return {parts.join(u", "), zones_[place.Zone], place.Population,
            place.IsCity ? place.Name : QString(),
            place.Country >= 0 ? countries_[place.Country] : QString()};
}

QString FormatCityMatch(const TCityMatch& match, const QDateTime& instant) {
    QString text = match.City.isEmpty() ? match.ZoneId : match.City + u" — "_s + match.ZoneId;
    const TZoneOffsets zone(match.ZoneId);
    if (!zone.IsValid())
        return text;
    const int offset = zone.OffsetAt(instant.toMSecsSinceEpoch());
    const int minutes = std::abs(offset) / 60;
    return text + u" (UTC%1%2:%3)"_s.arg(QChar(offset < 0 ? u'-' : u'+'))
                      .arg(minutes / 60, 2, 10, QChar(u'0'))
                      .arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString CityMatchLine(const TCityMatch& match, const QDateTime& instant) {
    QString text = match.City.isEmpty() ? match.ZoneId : match.City;
    if (!match.Name.isEmpty())
        text = match.Country.isEmpty() ? match.Name : match.Name + u", "_s + match.Country;
    const TZoneOffsets zone(match.ZoneId);
    if (!zone.IsValid())
        return text;
    return text + u" — "_s + OffsetText(zone.OffsetAt(instant.toMSecsSinceEpoch()));
}
