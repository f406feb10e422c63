/*
 * Turns a list of team rows into a plan of additions, updates and skips against the people, and
 * carries such a plan out. Planning gives the rows in order to one TTeamMatcher, which remembers
 * the rows it has seen, and tries a matched row on a copy of its person to tell an update from no
 * change. Applying runs the same TakeTeamRow on the real people, found by the index kept in the
 * plan, so they must not be reordered in between. The overloads without a people argument work on
 * a copy of the shared table.
 */
#include "TeamMerge.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

QString MatchKey(const QString& text) {
    return text.trimmed().toCaseFolded();
}

// "Max in Berlin", or just "Max" for a person with no location.
QString PersonText(const TPerson& person) {
    return person.Location.isEmpty() ? person.Name : person.Name + u" in "_s + person.Location;
}

// "'Max' could be Max in Berlin, Max in Oslo or Max in Sydney".
QString CouldBeText(const QString& name, const std::vector<TPerson>& people,
                    const std::vector<size_t>& could) {
    QStringList names;
    for (const size_t i : could)
        names << PersonText(people[i]);
    // Match calls this with two or more candidates, so there is a last name to take and something
    // left to stand before the "or".
    const QString last = names.takeLast();
    return u"'%1' could be %2 or %3"_s.arg(name, names.join(u", "_s), last);
}

// What a person shows of what a row gives: the zone that applies, the difference at the
// clock's instant, the location and own hours.
auto Given(const TPerson& person, const TClockReading& clock) {
    // Where HasOwnZone does not hold, an empty text takes the zone's place, so a zone that does
    // not apply cannot make two states of a person differ.
    return std::tuple(HasOwnZone(person) ? person.Zone : QString(),
                      PersonDifferenceSeconds64(person, clock), person.Location,
                      OwnWorkHours(person));
}

} // namespace

// Only a reference to people is kept, so they must outlive the matcher and keep their order while
// rows are matched.
TTeamMatcher::TTeamMatcher(const std::vector<TPerson>& people,
                           const std::vector<std::vector<size_t>>& groups,
                           const std::vector<TTeamRow>& rows)
    : people_(people) {
    for (const std::vector<size_t>& group : groups) {
        QHash<QString, std::vector<size_t>>& byName = groups_.emplace_back();
        for (const size_t i : group)
            byName[MatchKey(people[i].Name)].push_back(i);
    }
    // All rows are counted before the first is matched, so the first of two rows named Max already
    // finds its name shared.
    for (const TTeamRow& row : rows)
        ++rowsOfName_[MatchKey(row.Name)];
}

TTeamProblem TTeamMatcher::TMatch::SkipProblem(const TTeamRow& row) const {
    return Could.empty() ? RowProblem(row, Skip) : TTeamProblem{row.Row, Skip, {}, row.Item};
}

TTeamMatcher::TMatch TTeamMatcher::Match(const TTeamRow& row) {
    TMatch match;
    const QString name = MatchKey(row.Name);
    const QString location = MatchKey(row.Location);
    if (const auto seen = rowsSeen_.constFind({name, location}); seen != rowsSeen_.cend()) {
        match.Skip =
            (location.isEmpty() ? u"the same name as %1"_s : u"the same name and location as %1"_s)
                .arg(TeamItemText(row.Item, *seen));
        return match;
    }
    // Noted before the groups are searched, so a row left out as unclear still makes a later copy
    // of it a repeat.
    rowsSeen_.insert({name, location}, row.Row);
    const bool nameShared = rowsOfName_.value(name) > 1;
    for (size_t group = 0; group < groups_.size(); ++group) {
        const std::vector<size_t> named = groups_[group].value(name);
        // One person and one row of a name need no location: a lone row for Max in Oslo finds Max
        // in Berlin, and TakeTeamRow then moves him.
        if (named.size() == 1 && !nameShared) {
            match.Person = named.front();
            match.Group = group;
            return match;
        }
        std::vector<size_t> placed;
        for (const size_t i : named)
            if (MatchKey(people_[i].Location) == location)
                placed.push_back(i);
        if (placed.size() == 1) {
            match.Person = placed.front();
            match.Group = group;
            return match;
        }
        if (named.size() > 1 || placed.size() > 1) {
            match.Could = placed.empty() ? named : placed;
            match.Skip = CouldBeText(row.Name, people_, match.Could);
            return match;
        }
        // At most one person of the name, elsewhere: the row is somebody else.
    }
    // Neither Person nor Skip is set here, which PlanMerge takes as somebody new.
    return match;
}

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
        // With our clock at UTC+2, local is 120. A row at +05:30 has 330, so minutes is 210: 3 h
        // 30 min ahead. A row at -03:00 gives -300: 5 h behind.
        const int local = static_cast<int>(std::lround(LocalOffsetSeconds(clock) / 60.0));
        const int minutes = row.OffsetMinutes - local;
        person.DiffH = std::abs(minutes) / 60;
        person.DiffM = std::abs(minutes) % 60;
        person.Ahead = minutes >= 0;
    }
    if (row.Hours)
        SetOwnWorkHours(person, row.Hours);
}

TMergePlan PlanMerge(const std::vector<TPerson>& people, const TTeamList& list,
                     const TClockReading& clock) {
    TMergePlan plan;
    plan.Skipped = list.Problems;
    std::vector<size_t> everybody(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        everybody[i] = i;
    TTeamMatcher matcher(people, {everybody}, list.Rows);
    // Counts planned additions too, so the limit holds for the outcome. Once it is reached new
    // rows are skipped, while rows of known people still update them.
    int count = int(people.size());
    for (const TTeamRow& row : list.Rows) {
        const TTeamMatcher::TMatch match = matcher.Match(row);
        if (!match.Skip.isEmpty()) {
            plan.Skipped.push_back(match.SkipProblem(row));
        } else if (match.Person) {
            const TPerson& person = people[*match.Person];
            TPerson updated = person;
            TakeTeamRow(updated, row, clock);
            const bool same = Given(updated, clock) == Given(person, clock);
            (same ? plan.Unchanged : plan.Updated).push_back({int(*match.Person), row});
        } else if (count < MaxPeople) {
            plan.Added.push_back(row);
            ++count;
        } else {
            plan.Skipped.push_back(RowProblem(row, u"over %1 people"_s.arg(MaxPeople)));
        }
    }
    return plan;
}

void ApplyMerge(const TMergePlan& plan, std::vector<TPerson>& people, const TClockReading& clock) {
    for (const TMergeUpdate& update : plan.Updated)
        if (update.Person >= 0 && size_t(update.Person) < people.size())
            TakeTeamRow(people[size_t(update.Person)], update.Row, clock);
    for (const TTeamRow& row : plan.Added) {
        // Checked again because there may be more people now than when the plan was made;
        // additions that no longer fit are left out.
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

TMergePlan PlanMerge(const TTeamList& list, const TClockReading& clock) {
    return PlanMerge(TablePeople(), list, clock);
}

void ApplyMerge(const TMergePlan& plan, const TClockReading& clock) {
    std::vector<TPerson> people = TablePeople();
    ApplyMerge(plan, people, clock);
    // The table counts from 1 and the vector from 0. A merge never shortens the vector, so no old
    // slot is left over past the new count.
    for (size_t i = 0; i < people.size(); ++i)
        People[int(i) + 1] = std::move(people[i]);
    PeopleCount = int(people.size());
}
