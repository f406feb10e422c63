#include "FirstRun.h"

#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "timefmt/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString Numbered(const char16_t* stem, int n) {
    return QString::fromUtf16(stem) + QString::number(n);
}

// Binary fractions such as 0.1 come out a hair under their decimal value; this much slack
// keeps 5.1 hours at 6 minutes without lifting 2.99 hours (59.4 minutes) to 60.
constexpr double MinuteSlack = 1e-6;

} // namespace

TImportedDifference ParseFirstVersionDifference(const QString& text) {
    // The first version wrote a full stop whatever the locale; accept the locale's own
    // separator too, so a list typed by hand reads as well.
    QString normalized = text;
    if (FormatSettings.DecimalSeparator != u'.')
        normalized.replace(u'.', FormatSettings.DecimalSeparator);
    double value = 0;
    try {
        value = StrToFloat(normalized);
    } catch (const EConvertError&) {
        value = StrToFloat(text); // reports the text as stored
    }
    const double magnitude = std::fabs(value);
    const double hours = std::trunc(magnitude);
    if (hours > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid time difference").arg(text));
    TImportedDifference difference;
    difference.Hours = static_cast<int>(hours);
    difference.Minutes = static_cast<int>(std::floor((magnitude - hours) * 60 + MinuteSlack));
    difference.Ahead = !(value < 0);
    return difference;
}

std::vector<TPerson> ReadFirstVersionList(TRegistry& firstVersionKey) {
    const int count =
        std::clamp(StrToInt(firstVersionKey.ReadString(QStringLiteral("Number"))), 0, MaxPeople);
    std::vector<TPerson> people;
    people.reserve(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
        TPerson person;
        person.Name = firstVersionKey.ReadString(Numbered(u"Name", n));
        person.Location = firstVersionKey.ReadString(Numbered(u"Location", n));
        const TImportedDifference difference =
            ParseFirstVersionDifference(firstVersionKey.ReadString(Numbered(u"Difference", n)));
        person.DiffH = difference.Hours;
        person.DiffM = difference.Minutes;
        person.Ahead = difference.Ahead;
        people.push_back(person);
    }
    return people;
}

void ApplyFirstVersionImport(const std::vector<TPerson>& people) {
    PeopleCount = static_cast<int>(people.size());
    for (int n = 1; n <= PeopleCount; ++n)
        People[n] = people[static_cast<size_t>(n - 1)];
    SavePos = true;
    Delay = 1;
    DelayM = 2;
    DFormat = DefaultDFormat;
}
