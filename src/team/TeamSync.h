#pragma once

#include "Clock.h"
#include "TeamRow.h"
#include "Unit6.h"

#include <vector>

// Following a team list: the list as a whole says who the team people are. A row updates the
// team person it is (matched as an import matches: by name, and by location too where the
// name names more than one) or adds one at the end; team people the list no longer names are
// removed, except those a row could be but does not say which. People the user added stay as
// they are, where they are. A person of the user's own whom a row names is taken over by
// the list from then on.

struct TTeamSyncResult {
    int Added = 0;
    int Updated = 0;   // team people the list gave again, changed or not
    int TakenOver = 0; // the user's own people a row named
    int Removed = 0;
    std::vector<TTeamProblem> Skipped; // the reader's problems, then the rows left out here
    int TeamPeople = 0;                // after the sync

    bool Changed() const { return Added + Updated + TakenOver + Removed > 0; }
};

// Applies a whole list to the people. Own people count towards MaxPeople first: the list's
// last rows are left out when they would pass it. A refused list changes nothing.
TTeamSyncResult SyncTeam(std::vector<TPerson>& people, const TTeamList& list,
                         const TClockReading& clock);
// The same over the shared table.
TTeamSyncResult SyncTeam(const TTeamList& list, const TClockReading& clock);

// Stops following: the team people become the user's own, as they are now.
void ReleaseTeamPeople();
// The number of team people in the shared table.
int TeamPeopleCount();
