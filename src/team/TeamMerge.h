#pragma once

#include "Clock.h"
#include "TeamRow.h"
#include "Unit6.h"

#include <QHash>
#include <optional>
#include <utility>
#include <vector>

// Merging a team's list into the people: a row that is a person (see TTeamMatcher) updates
// that person, any other row adds a person at the end, and nobody is removed. The plan is
// made first and changes nothing, so that it can be shown before it is applied.

// Which person a team row is. A row is matched by its name (trimmed, in any case) while the
// name names one person and one row; where it names more, in the people or in the list, by
// name and location, so that Max in Berlin and Max in Sydney stay two people. A row whose name
// fits several people and whose location fits none is left out: it is never given to one of
// them by guess. Rows of one name and location are one person, and the later ones are left
// out. The import and a followed list match their rows here alike.
class TTeamMatcher {
public:
    // The people a row may be, as indices into people, in groups tried in turn (a followed
    // list's own people before the user's); rows are all the list's rows.
    TTeamMatcher(const std::vector<TPerson>& people, const std::vector<std::vector<size_t>>& groups,
                 const std::vector<TTeamRow>& rows);

    struct TMatch {
        std::optional<size_t> Person; // the person the row is, if any
        size_t Group = 0;             // the group they are in
        QString Skip;                 // why the row is left out; empty when it is not
        std::vector<size_t> Could;    // the people a row left out as unclear could be

        // The row left out, named unless the reason names the people it could be.
        TTeamProblem SkipProblem(const TTeamRow& row) const;
    };
    // Each row once, in the list's order: a row is told apart from those before it.
    TMatch Match(const TTeamRow& row);

private:
    using TKey = std::pair<QString, QString>; // name and location, trimmed and case-folded

    const std::vector<TPerson>& people_;
    std::vector<QHash<QString, std::vector<size_t>>> groups_; // by name, in the people's order
    QHash<QString, int> rowsOfName_;
    QHash<TKey, int> rowsSeen_;
};

struct TMergeUpdate {
    int Person = 0; // the index, from 0, of the person in the list the plan was made for
    TTeamRow Row;
};

struct TMergePlan {
    std::vector<TTeamRow> Added; // in the order they are appended
    std::vector<TMergeUpdate> Updated;
    std::vector<TMergeUpdate> Unchanged; // rows that would leave their person as they are
    std::vector<TTeamProblem> Skipped;   // the reader's problems, then the rows left out here
};

// The plan for merging the list into the people; the people are not changed. A row that
// would leave its person as they are at the clock's instant (zone, difference, location and
// hours) is unchanged rather than updated.
TMergePlan PlanMerge(const std::vector<TPerson>& people, const TTeamList& list,
                     const TClockReading& clock);
// Applies a plan made for these people. A row's offset from UTC becomes the person's fixed
// difference from our clock at the clock's instant; a zone replaces it. A row without a
// location or hours leaves the person's as they are.
void ApplyMerge(const TMergePlan& plan, std::vector<TPerson>& people, const TClockReading& clock);

// What a row gives a person: its zone, tied to the person's name, or its offset from UTC as
// a fixed difference from our clock at the clock's instant; its location and hours if any.
void TakeTeamRow(TPerson& person, const TTeamRow& row, const TClockReading& clock);

// The people in the shared table, slots 1 to PeopleCount.
std::vector<TPerson> TablePeople();
// The same over the shared table.
TMergePlan PlanMerge(const TTeamList& list, const TClockReading& clock);
void ApplyMerge(const TMergePlan& plan, const TClockReading& clock);
