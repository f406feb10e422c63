/*
 * Converts with the Windows localtime_s, which takes the result argument first.
 */
#include "LocalTime.h"

#include <time.h>

std::tm LocalTm(std::time_t seconds) {
    _tzset();
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

void ReadLocalZoneAgain() {
    _tzset();
}
