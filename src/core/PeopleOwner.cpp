/*
 * Holds the one shared owner, built on the first call.
 */
#include "PeopleOwner.h"

TPeopleOwner& PeopleOwner() {
    static TPeopleOwner owner;
    return owner;
}
