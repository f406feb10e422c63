#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// A place the user can pick for a person: a city, or a time zone found by its own name or its
// country.
struct TCityMatch {
    QString City;   // "Pune, Maharashtra, India"; empty for a zone of no country ("UTC")
    QString ZoneId; // "Asia/Kolkata"
    qint64 Population = 0;
    QString Name = {};    // a city's own name ("Pune"); empty for a zone
    QString Country = {}; // "India"; empty when there is none
    friend bool operator==(const TCityMatch&, const TCityMatch&) = default;
};

// Finds time zones by what the user types: a city (GeoNames cities of over 15,000 people), a
// zone's own name ("Kolkata", "Argentina/Buenos_Aires", "UTC") or a country. Works offline
// from the table built into the program, read on the first search so that start-up does not
// pay for it.
class TCitySearch {
public:
    static constexpr int DefaultMax = 12;
    static inline const QString BuiltInTable = QStringLiteral(":/zones/cities.dat");

    // `tablePath`: the table as tools/make-cities.py writes it. One that cannot be read finds
    // nothing.
    explicit TCitySearch(const QString& tablePath = BuiltInTable) : tablePath_(tablePath) {}

    // At most `max` matches, best first: a whole name, then the start of one, then the start
    // of a word in one, each ahead of the same match in another name of the place; cities
    // before zones, then the most people first. A zone is named by its country and by the
    // usual abbreviations of its time ("EST"); its id and its region count as other names.
    // A city found only by another name of it (Luanda, once "São Paulo de Loanda") is left
    // out unless nothing is found by name. Case and accents do not count ("sao paulo" finds
    // São Paulo).
    QList<TCityMatch> Find(const QString& typed, int max = DefaultMax);

    // The cities whose own name is `city` (case, accents and separators aside, as Find
    // compares), most people first; in `country` only, when one is given by its English name
    // or its two-letter code ("Brazil", "BR"). For a name from an address, where "Port"
    // must not find Portland.
    QList<TCityMatch> FindCity(const QString& city, const QString& country = {});

    // Reads the table now (the first Find does it otherwise); false when it cannot be read.
    bool Load();

    // Every zone id in the table.
    const QStringList& ZoneIds();

private:
    struct TPlace {
        qsizetype KeysBegin = 0; // in keys_: the place's names, then its other names
        qsizetype OtherNamesBegin = 0;
        qsizetype KeysEnd = 0;
        qint64 Population = 0;
        QString Name; // a city's own name, or zone.tab's comment on a zone
        int Region = -1;
        int Country = -1;
        int Zone = -1;
        bool IsCity = true;
    };

    bool ReadTable(const QString& text);
    void AddKeys(TPlace& place, const QList<QStringView>& names,
                 const QList<QStringView>& otherNames);
    struct TFound {
        int Rank;
        bool ByName; // a city by its own name, or a zone
    };
    TFound Rank(const TPlace& place, QStringView folded, int worstUseful) const;
    const TPlace* Abbreviated(QStringView folded) const;
    TCityMatch Match(const TPlace& place) const;

    QString tablePath_;
    bool loaded_ = false;
    bool readable_ = false;
    QStringList zones_;
    QStringList countries_;
    QStringList regions_;
    std::vector<TPlace> places_;     // cities, then zones, each most people first
    QHash<int, qsizetype> zoneRows_; // a zone's place, by the zone's index
    QString keys_;                   // a '\n', then every place's folded names, each ending in one
};

// "Pune, Maharashtra, India — Asia/Kolkata (UTC+05:30)", with the zone's offset at `instant`.
QString FormatCityMatch(const TCityMatch& match, const QDateTime& instant);
// The short line of a match in a list: "São Paulo, Brazil — UTC−03:00", a zone's line
// "India — UTC+05:30", with the offset at `instant`; the place first, so a cut end loses
// the least.
QString CityMatchLine(const TCityMatch& match, const QDateTime& instant);
