#pragma once

#include "Unit6.h"

#include <QString>
#include <vector>

class TRegistry;

// The record of the first start, in the open program key. A record of another type still
// says the program has run.
bool HasRunBefore(TRegistry& programKey);
// Records the present moment as the first start and writes the store at once, so that the
// welcome comes at most once whatever happens next.
void RecordFirstRun(TRegistry& programKey);
// The recorded text from the store, or "" when it is missing or damaged.
QString FirstRunRecord();
// Deletes the record from the store; true when there was one and the store was written.
bool ForgetFirstRun();

// A time difference as the first version stored it: signed hours as decimal text.
struct TImportedDifference {
    int Hours = 0;
    int Minutes = 0;
    bool Ahead = true;
};

// Reads "5.5", "-3.75", "7" or, in a locale with a decimal comma, "5,5". The minutes come
// from the fraction, truncated, without losing a minute to binary rounding ("5.1" is 5
// hours 6 minutes). Throws EConvertError for text that is no number.
TImportedDifference ParseFirstVersionDifference(const QString& text);

// The first version's list from its open key: "Number" (cut to 0..MaxPeople) people with
// Name n, Location n and Difference n. Throws EConvertError when "Number" or a difference
// does not convert; nothing is half-imported then, since the caller gets no list.
std::vector<TPerson> ReadFirstVersionList(TRegistry& firstVersionKey);

// Puts an imported list in place, with the settings a first import starts from.
void ApplyFirstVersionImport(const std::vector<TPerson>& people);
