#include "ShownLines.h"

#include <cmath>
#include <optional>

namespace {

constexpr qint64 MSecsPerMinute = 60'000;
// Decoding rounds to the millisecond, and a person's time, whole minutes away from ours, is
// a sum that can be off by a fraction of one: this far from a minute's ends, everyone is
// surely inside the same minute as long as we are.
constexpr qint64 EdgeMSecs = 2;

// The minute now is in, counted from day 0 along the value itself, when now is well inside
// it; a minute boundary of the value is one for every person whole minutes away, whatever
// the sign of their value.
std::optional<qint64> SteadyMinute(TDateTime now) {
    if (!(now >= MinDateTime && now <= MaxDateTime)) // false for NaN as well
        return std::nullopt;
    const auto msecs = qint64(std::floor(now * double(MSecsPerDay) + 0.5));
    const qint64 minute =
        msecs >= 0 ? msecs / MSecsPerMinute : -((-msecs + MSecsPerMinute - 1) / MSecsPerMinute);
    const qint64 into = msecs - minute * MSecsPerMinute;
    if (into < EdgeMSecs || into >= MSecsPerMinute - EdgeMSecs)
        return std::nullopt;
    return minute;
}

// The last valid value falls inside a minute, so a time in that minute can stop being valid
// before the minute ends.
bool NearLastValid(TDateTime value) {
    return std::fabs(value - MaxDateTime) < 2.0 / 1440.0;
}

bool SamePerson(const TPerson& a, const TPerson& b) {
    return a.DiffH == b.DiffH && a.DiffM == b.DiffM && a.Ahead == b.Ahead &&
           SameKeptText(a.Name, b.Name) && SameKeptText(a.Location, b.Location) &&
           SameKeptText(a.Zone, b.Zone) && SameKeptText(a.ZoneFor, b.ZoneFor);
}

} // namespace

void TShownLines::Record(const TClockReading& clock, const QString& format, bool showsSeconds) {
    recorded_ = false;
    const std::optional<qint64> minute = SteadyMinute(clock.Local);
    if (showsSeconds || !minute)
        return;
    people_.clear();
    for (int n = 1; n <= PeopleCount; ++n) {
        const TPerson& person = People[n];
        // A zone changes its offset only at a minute's start, and then this minute ends too;
        // an offset of odd seconds (old local mean times) moves its minutes elsewhere.
        if (NearLastValid(PersonTime(person, clock)) ||
            (PersonZone(person) && PersonDifferenceSeconds(person, clock) % 60 != 0))
            return;
        people_.push_back(person);
    }
    minute_ = *minute;
    format_ = format;
    recorded_ = true;
}

bool TShownLines::StillStand(TDateTime now, const QString& format) const {
    if (!recorded_ || SteadyMinute(now) != minute_ || format != format_ ||
        people_.size() != size_t(PeopleCount))
        return false;
    for (int n = 1; n <= PeopleCount; ++n) {
        if (!SamePerson(People[n], people_[size_t(n - 1)]))
            return false;
    }
    return true;
}

void TShownLines::Forget() {
    recorded_ = false;
}
