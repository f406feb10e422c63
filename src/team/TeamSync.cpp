#include "TeamSync.h"

#include "TeamMerge.h"

using namespace Qt::StringLiterals;

namespace {

// The person as the row gives them, in full: what the row leaves out, the person has not.
// The name takes the list's spelling, and everything tied to the name follows it.
void Follow(TPerson& person, const TTeamRow& row, const TClockReading& clock) {
    person.Name = row.Name;
    person.TeamFor = row.Name;
    TakeTeamRow(person, row, clock);
    person.Location = row.Location;
    SetOwnWorkHours(person, row.Hours);
}

} // namespace

TTeamSyncResult SyncTeam(std::vector<TPerson>& people, const TTeamList& list,
                         const TClockReading& clock) {
    TTeamSyncResult result;
    if (!list.Refused.isEmpty())
        return result;
    result.Skipped = list.Problems;

    // A row goes to a team person first, else to an own person, matched as an import
    // matches; own people count towards MaxPeople first.
    std::vector<std::vector<size_t>> groups(2); // team people, then own people
    for (size_t i = 0; i < people.size(); ++i)
        groups[IsTeamPerson(people[i]) ? 0 : 1].push_back(i);
    const int ownCount = int(groups[1].size());
    TTeamMatcher matcher(people, groups, list.Rows);

    // Own people are kept whatever the list says; the team gets the slots left.
    int room = MaxPeople - ownCount;
    std::vector<bool> named(people.size(), false);
    std::vector<TTeamRow> added;
    for (const TTeamRow& row : list.Rows) {
        const TTeamMatcher::TMatch match = matcher.Match(row);
        if (!match.Skip.isEmpty()) {
            result.Skipped.push_back(match.SkipProblem(row));
            // A row that could be several people leaves them all as they are, rather than
            // removing them as people the list no longer names.
            for (const size_t i : match.Could)
                named[i] = true;
        } else if (match.Person && match.Group == 1) {
            // Already counted among the own people: taking them over needs no room.
            Follow(people[*match.Person], row, clock);
            named[*match.Person] = true;
            ++result.TakenOver;
        } else if (room <= 0) {
            result.Skipped.push_back(RowProblem(row, u"over %1 people"_s.arg(MaxPeople)));
        } else if (match.Person) {
            Follow(people[*match.Person], row, clock);
            named[*match.Person] = true;
            ++result.Updated;
            --room;
        } else {
            added.push_back(row);
            --room;
        }
    }

    // Team people the list no longer names go; everyone else keeps their order.
    std::vector<TPerson> kept;
    kept.reserve(people.size() + added.size());
    for (size_t i = 0; i < people.size(); ++i) {
        if (IsTeamPerson(people[i]) && !named[i]) {
            ++result.Removed;
            continue;
        }
        kept.push_back(std::move(people[i]));
    }
    for (const TTeamRow& row : added) {
        TPerson person(row.Name, 0, 0, row.Location, true);
        Follow(person, row, clock);
        kept.push_back(std::move(person));
        ++result.Added;
    }
    people = std::move(kept);
    for (const TPerson& person : people)
        result.TeamPeople += IsTeamPerson(person) ? 1 : 0;
    return result;
}

TTeamSyncResult SyncTeam(const TTeamList& list, const TClockReading& clock) {
    std::vector<TPerson> people = TablePeople();
    const TTeamSyncResult result = SyncTeam(people, list, clock);
    if (!list.Refused.isEmpty())
        return result;
    for (size_t i = 0; i < people.size(); ++i)
        People[int(i) + 1] = std::move(people[i]);
    // The slots given up are emptied, so nothing of a removed person lingers.
    for (int n = int(people.size()) + 1; n <= PeopleCount; ++n)
        People[n] = TPerson();
    PeopleCount = int(people.size());
    return result;
}

void ReleaseTeamPeople() {
    for (int n = 1; n <= PeopleCount; ++n)
        People[n].TeamFor.clear();
}

int TeamPeopleCount() {
    int count = 0;
    for (int n = 1; n <= PeopleCount; ++n)
        count += IsTeamPerson(People[n]) ? 1 : 0;
    return count;
}
