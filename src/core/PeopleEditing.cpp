#include "PeopleEditing.h"

#include "Clock.h"
#include "DateParse.h"
#include "FormatDateTime.h"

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
    People[n] = People[PeopleCount];
    --PeopleCount;
}

QString ShiftedTimeText(const QString& text, double offset) {
    const int currentYear = DecodeDateTime(Now()).Year;
    return FormatDateTime(DFormat, StrToDateTime(text, currentYear) + offset);
}
