#!/usr/bin/python3
"""Build the city table the time-zone search reads, from Debian's copy of the GeoNames data.

Run once when the data changes (no network):
    tools/make-cities.py src/zones/data/cities.dat

Sources: libtimezonemap-data (cities15000.txt, admin1Codes.txt, countryInfo.txt) and tzdata
(tzdata.zi, zone.tab). The output is a UTF-8 text in five sections, compressed the way
qCompress() does it (4-byte big-endian length, then a zlib stream):

    #zones      one zone id per line
    #countries  one country name per line
    #regions    one region (first-level division) name per line
    #cities     name TAB ASCII name (when folding the name does not give it) TAB alternate
                names (comma-separated) TAB region index TAB country index TAB population
                TAB zone index; most populous first; index -1 = none
    #zonerows   one row per zone: zone index TAB country index TAB zone.tab's comment
                TAB population (its cities together); most populous first
"""

import argparse
import sys
import unicodedata
import zlib
from pathlib import Path

GEONAMES = Path("/usr/share/libtimezonemap/ui")
ZONEINFO = Path("/usr/share/zoneinfo")
MIN_POPULATION = 15000
CAPITAL = "PPLC"
# Other names matter for big cities (Bombay, Munich); for small towns they are mostly
# transliterations nobody types, and would double the table.
ALTERNATES_FROM_POPULATION = 100000
# Zones that belong to no country but that people still pick.
EXTRA_ZONES = ["UTC"]


def read_tab(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def fold(text):
    """The search's own folding: compatibility decomposition, no marks, lower case, and "_"
    and "-" as blanks, blanks collapsed."""
    decomposed = unicodedata.normalize("NFKD", text)
    kept = "".join(c for c in decomposed if unicodedata.category(c) != "Mn")
    return " ".join(kept.lower().replace("_", " ").replace("-", " ").split())


def is_latin(text):
    """Latin letters only: what a user can type on a Latin keyboard."""
    for c in text:
        if c.isalpha() and "LATIN" not in unicodedata.name(c, ""):
            return False
    return any(c.isalpha() for c in text)


def zone_links(tzdata_zi, kept_names):
    """Old zone id -> its current one, from tzdata's links.

    A link whose name zone.tab still lists stays as it is: tzdata links some countries'
    zones into a neighbour's (one zone per region since 1970), but the country's own id is
    what its people know and expect to see.
    """
    links = {}
    with open(tzdata_zi, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "L" and parts[2] not in kept_names:
                links[parts[2]] = parts[1]
    return links


def current_zone(zone, links):
    seen = set()
    while zone in links and zone not in seen:
        seen.add(zone)
        zone = links[zone]
    return zone


class Index:
    """Strings numbered in the order first asked for."""

    def __init__(self):
        self.items = []
        self.numbers = {}

    def __call__(self, text):
        if text not in self.numbers:
            self.numbers[text] = len(self.items)
            self.items.append(text)
        return self.numbers[text]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=Path)
    parser.add_argument("--geonames", type=Path, default=GEONAMES)
    parser.add_argument("--zoneinfo", type=Path, default=ZONEINFO)
    args = parser.parse_args()

    countries = {row[0]: row[4] for row in read_tab(args.geonames / "countryInfo.txt")}
    regions = {row[0]: row[1] for row in read_tab(args.geonames / "admin1Codes.txt")}
    zone_tab = list(read_tab(args.zoneinfo / "zone.tab"))
    links = zone_links(args.zoneinfo / "tzdata.zi", {row[2] for row in zone_tab})

    # One row per place as the user sees it; GeoNames has some places twice.
    cities = {}
    for row in read_tab(args.geonames / "cities15000.txt"):
        name, ascii_name, alternates = row[1], row[2], row[3]
        feature, country, admin1 = row[7], row[8], row[10]
        population, zone = int(row[14] or 0), row[17]
        if population <= MIN_POPULATION and feature != CAPITAL:
            continue
        zone = current_zone(zone, links)
        if not (args.zoneinfo / zone).is_file():
            sys.exit(f"{name}: unknown zone {zone}")
        region = regions.get(f"{country}.{admin1}", "")
        if fold(region) == fold(name):
            region = ""
        key = (name, region, country, zone)
        kept = cities.setdefault(key, {"population": 0, "ascii": "", "alternates": {}})
        kept["population"] = max(kept["population"], population)
        if fold(ascii_name) != fold(name):
            kept["ascii"] = ascii_name
        if population >= ALTERNATES_FROM_POPULATION:
            for alternate in alternates.split(","):
                alternate = alternate.strip()
                # Lower-case entries are machine transliterations; ones holding the name
                # ("City of X") add nothing a word search would not find.
                if (is_latin(alternate) and alternate[0].isupper()
                        and fold(name) not in fold(alternate)
                        and fold(alternate) != fold(ascii_name)):
                    kept["alternates"].setdefault(fold(alternate), alternate)

    zones, country_names, region_names = Index(), Index(), Index()
    lines = []
    zone_population = {}
    for (name, region, country, zone), city in sorted(
        cities.items(), key=lambda item: (-item[1]["population"], item[0])
    ):
        zone_population[zone] = zone_population.get(zone, 0) + city["population"]
        alternates = ",".join(sorted(city["alternates"].values()))
        region_number = region_names(region) if region else -1
        country_number = country_names(countries[country]) if country in countries else -1
        lines.append(
            f"{name}\t{city['ascii']}\t{alternates}\t{region_number}\t{country_number}"
            f"\t{city['population']}\t{zones(zone)}"
        )

    zone_rows = [(row[2], countries.get(row[0], ""), row[3] if len(row) > 3 else "")
                 for row in zone_tab]
    listed = {row[0] for row in zone_rows}
    zone_rows += [(zone, "", "") for zone in sorted(set(zone_population) - listed)]
    zone_rows += [(zone, "", "") for zone in EXTRA_ZONES]
    zone_lines = []
    for zone, country, comment in sorted(
        zone_rows, key=lambda r: (-zone_population.get(r[0], 0), r[0])
    ):
        if not (args.zoneinfo / zone).is_file():
            sys.exit(f"unknown zone {zone}")
        country_number = country_names(country) if country else -1
        zone_lines.append(
            f"{zones(zone)}\t{country_number}\t{comment}\t{zone_population.get(zone, 0)}"
        )

    text = "\n".join(
        ["#zones", *zones.items, "#countries", *country_names.items,
         "#regions", *region_names.items, "#cities", *lines, "#zonerows", *zone_lines]
    ) + "\n"
    data = text.encode("utf-8")
    packed = len(data).to_bytes(4, "big") + zlib.compress(data, 9)
    args.output.write_bytes(packed)
    print(f"{len(lines)} cities, {len(zone_lines)} zones, {len(data)} bytes,"
          f" {len(packed)} compressed")


if __name__ == "__main__":
    main()
