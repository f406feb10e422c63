#pragma once

#include "TeamFiles.h"
#include "TeamMerge.h"

#include <cstdlib>

// What every team list reader promises for any bytes: a refused file gives no rows; each row
// is one the program can take (a name, both texts short and clean, a zone known here or an
// offset in range, hours that make sense); and the people it makes, written in the same
// format, read back as the same rows.
inline void CheckTeamReader(TTeamFormat format, QByteArrayView bytes) {
    const TTeamList list = ReadTeam(format, bytes);
    if (!list.Refused.isEmpty()) {
        if (!list.Rows.empty())
            std::abort();
        return;
    }
    if (list.Rows.size() > size_t(MaxTeamRows))
        std::abort();
    for (const TTeamRow& row : list.Rows) {
        if (row.Name.isEmpty() || row.Name != row.Name.trimmed() ||
            row.Name.size() > MaxTeamTextChars || row.Location.size() > MaxTeamTextChars)
            std::abort();
        if (row.Zone.isEmpty() ? std::abs(row.OffsetMinutes) > MaxTeamOffsetMinutes
                               : !IsUsableZone(row.Zone))
            std::abort();
        if (row.Hours && !IsValidWorkHours(*row.Hours))
            std::abort();
    }

    const TClockReading clock{UtcDateTime(Q_INT64_C(1765000000000)) + 60 / 1440.0,
                              Q_INT64_C(1765000000000)};
    std::vector<TPerson> people;
    ApplyMerge(PlanMerge(people, list, clock), people, clock);
    if (people.empty()) // a .vcf without cards is no address book
        return;
    const TTeamList reread = ReadTeam(format, WriteTeam(format, people, clock));
    if (!reread.Refused.isEmpty() || !reread.Problems.empty() ||
        reread.Rows.size() != people.size())
        std::abort();
    for (size_t i = 0; i < people.size(); ++i) {
        TTeamRow expected = TeamRowOf(people[i], clock);
        const TTeamRow& got = reread.Rows[i];
        expected.Row = got.Row;
        expected.Item = got.Item;
        if (got != expected)
            std::abort();
    }
}
