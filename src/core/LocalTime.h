#pragma once

#include <ctime>

// The C library's local time, per system (LocalTimeUnix.cpp, LocalTimeWin.cpp). Both read the
// local zone again first: the reentrant conversions keep the zone they first read, and a zone
// changed while the program runs is noticed only by asking again.

// The local zone's broken-down time at seconds since 1970-01-01 UTC.
std::tm LocalTm(std::time_t seconds);
// Reads the local zone again, before Qt or the C library converts a local time.
void ReadLocalZoneAgain();
