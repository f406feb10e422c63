/*
 * Adds and removes people in slots 1 to PeopleCount of the shared table.
 */
#include "PeopleEditing.h"

TPerson NewPerson() {
    TPerson person;
    person.Name = QStringLiteral("<NewPerson>");
    person.Location = QStringLiteral("<Unknown>");
    person.Ahead = true;
    return person;
}

int AddPerson() {
    if (PeopleCount >= MaxPeople)
        return 0;
    ++PeopleCount;
    People[PeopleCount] = NewPerson();
    return PeopleCount;
}

void RemovePerson(int n) {
    // For the last person this is a self-copy, and only the count drops.
    People[n] = People[PeopleCount];
    --PeopleCount;
}
