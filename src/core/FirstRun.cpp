#include "FirstRun.h"

#include "Clock.h"
#include "Conversions.h"
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "FormatSettings.h"
#include "Registry.h"
#include "StoredValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Binary fractions such as 0.1 come out a hair under their decimal value; this much slack
// keeps 5.1 hours at 6 minutes without lifting 2.99 hours (59.4 minutes) to 60.
constexpr double MinuteSlack = 1e-6;

} // namespace

bool HasRunBefore(TRegistry& programKey) {
    try {
        return !programKey.ReadString(Stored::FirstRun.Name).isEmpty();
    } catch (const ERegistryException&) {
        return true;
    }
}

void RecordFirstRun(TRegistry& programKey) {
    programKey.WriteString(Stored::FirstRun.Name, DateTimeToStr(Now()));
    programKey.CloseKey();
}

QString FirstRunRecord() {
    try {
        TRegistry reg;
        if (reg.OpenKey(ProgramKey, false))
            return reg.ReadString(Stored::FirstRun.Name);
    } catch (const Exception&) {
    }
    return QString();
}

bool ForgetFirstRun() {
    TRegistry reg;
    reg.OpenKey(ProgramKey, true);
    if (!reg.DeleteValue(Stored::FirstRun.Name))
        return false;
    reg.CloseKey();
    return true;
}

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
    const int count = std::clamp(
        StrToInt(firstVersionKey.ReadString(FirstVersionStored::Number.Name)), 0, MaxPeople);
    std::vector<TPerson> people;
    people.reserve(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
        TPerson person;
        person.Name = firstVersionKey.ReadString(FirstVersionStored::Name.Numbered(n));
        person.Location = firstVersionKey.ReadString(FirstVersionStored::Location.Numbered(n));
        const TImportedDifference difference = ParseFirstVersionDifference(
            firstVersionKey.ReadString(FirstVersionStored::Difference.Numbered(n)));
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
    // The settings an import starts from are the store's own defaults.
    SavePos = Stored::SavePos.Default;
    Delay = Stored::Delay.Default;
    DelayM = Stored::DelayM.Default;
    DFormat = Stored::DFormat.Default;
}
