#include "Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

std::optional<TDateTime>& Pinned() {
    static std::optional<TDateTime> pinned;
    return pinned;
}

} // namespace

void PinNow(std::optional<TDateTime> value) {
    Pinned() = value;
}

TDateTime Now() {
    if (Pinned())
        return *Pinned();

    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto msec = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // The reentrant conversions keep the zone they first read; a zone changed while the
    // program runs is noticed only by asking again. That costs a few microseconds.
#ifdef _WIN32
    _tzset();
    localtime_s(&local, &seconds);
#else
    tzset();
    localtime_r(&seconds, &local);
#endif
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), // no leap second
                      static_cast<int>(msec));
}
