/*
 * Converts with localtime_r, which need not call tzset() by itself.
 */
#include "LocalTime.h"

#include <time.h>

std::tm LocalTm(std::time_t seconds) {
    tzset();
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void ReadLocalZoneAgain() {
    tzset();
}
