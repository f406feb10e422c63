#pragma once

#include "Unit6.h"

#include <QString>

// The changes the people-editing windows make to the shared table, without the windows.

// What a newly added person starts with.
TPerson NewPerson();

// Appends a person with NewPerson's values and returns its number, or 0 when the list is
// already full. Whatever an earlier removal left in that slot is overwritten.
int AddPerson();

// Removes person n (1..PeopleCount) by moving the last person into its slot: the list is not
// closed up, so removing B from A, B, C, D, E leaves A, E, C, D.
void RemovePerson(int n);
