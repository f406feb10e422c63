#include "TeamMerge.h"

#include <QHash>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QString MergeKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

} // namespace

void TakeTeamRow(TPerson& person, const TTeamRow& row, const TClockReading& clock) {
    if (!row.Location.isEmpty())
        person.Location = row.Location;
    if (!row.Zone.isEmpty()) {
        person.Zone = row.Zone;
        person.ZoneFor = person.Name;
        // Versions without zones read the fixed difference: make it today's.
        UpdateFixedDifference(person, clock);
    } else {
        person.Zone.clear();
        person.ZoneFor.clear();
        const int local = static_cast<int>(std::lround(LocalOffsetSeconds(clock) / 60.0));
        const int minutes = row.OffsetMinutes - local;
        person.DiffH = std::abs(minutes) / 60;
        person.DiffM = std::abs(minutes) % 60;
        person.Ahead = minutes >= 0;
    }
    if (row.Hours)
        SetOwnWorkHours(person, row.Hours);
}

TMergePlan PlanMerge(const std::vector<TPerson>& people, const TTeamList& list) {
    TMergePlan plan;
    plan.Skipped = list.Problems;
    // The first person of a name is the one a row updates.
    QHash<QString, int> byName;
    for (int i = int(people.size()) - 1; i >= 0; --i)
        byName.insert(MergeKey(people[size_t(i)].Name), i);
    QHash<QString, int> rowsSeen;
    int count = int(people.size());
    for (const TTeamRow& row : list.Rows) {
        const QString key = MergeKey(row.Name);
        if (const auto seen = rowsSeen.constFind(key); seen != rowsSeen.cend()) {
            plan.Skipped.push_back({row.Row, u"the same name as row %1"_s.arg(*seen)});
            continue;
        }
        rowsSeen.insert(key, row.Row);
        if (const auto person = byName.constFind(key); person != byName.cend()) {
            plan.Updated.push_back({*person, row});
        } else if (count < MaxPeople) {
            plan.Added.push_back(row);
            ++count;
        } else {
            plan.Skipped.push_back({row.Row, u"over %1 people"_s.arg(MaxPeople)});
        }
    }
    return plan;
}

void ApplyMerge(const TMergePlan& plan, std::vector<TPerson>& people, const TClockReading& clock) {
    for (const TMergeUpdate& update : plan.Updated)
        if (update.Person >= 0 && size_t(update.Person) < people.size())
            TakeTeamRow(people[size_t(update.Person)], update.Row, clock);
    for (const TTeamRow& row : plan.Added) {
        if (people.size() >= size_t(MaxPeople))
            break;
        TPerson person(row.Name, 0, 0, row.Location, true);
        TakeTeamRow(person, row, clock);
        people.push_back(std::move(person));
    }
}

std::vector<TPerson> TablePeople() {
    std::vector<TPerson> people;
    for (int n = 1; n <= PeopleCount; ++n)
        people.push_back(People[n]);
    return people;
}

TMergePlan PlanMerge(const TTeamList& list) {
    return PlanMerge(TablePeople(), list);
}

void ApplyMerge(const TMergePlan& plan, const TClockReading& clock) {
    std::vector<TPerson> people = TablePeople();
    ApplyMerge(plan, people, clock);
    for (size_t i = 0; i < people.size(); ++i)
        People[int(i) + 1] = std::move(people[i]);
    PeopleCount = int(people.size());
}
