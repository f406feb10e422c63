#pragma once

#include "Clock.h"
#include "TeamRow.h"
#include "Unit6.h"

#include <vector>

// Merging a team's list into the people: a row whose name (trimmed, in any case) is a
// person's updates that person, any other row adds a person at the end, and nobody is
// removed. The plan is made first and changes nothing, so that it can be shown before it is
// applied.

struct TMergeUpdate {
    int Person = 0; // the index, from 0, of the person in the list the plan was made for
    TTeamRow Row;
};

struct TMergePlan {
    std::vector<TTeamRow> Added; // in the order they are appended
    std::vector<TMergeUpdate> Updated;
    std::vector<TTeamProblem> Skipped; // the reader's problems, then the rows left out here
};

// The plan for merging the list into the people; the people are not changed.
TMergePlan PlanMerge(const std::vector<TPerson>& people, const TTeamList& list);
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
TMergePlan PlanMerge(const TTeamList& list);
void ApplyMerge(const TMergePlan& plan, const TClockReading& clock);
