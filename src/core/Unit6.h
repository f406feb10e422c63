#pragma once

#include "DateTime.h"
#include "FormatDateTime.h"

#include <QString>
#include <array>

struct TPerson {
    QString Name;
    qint32 DiffH = 0; // whole hours
    qint32 DiffM = 0; // minutes, added to the hours
    QString Location;
    bool Ahead = false; // the person's clock is ahead of ours
};

constexpr int MaxPeople = 100;

// The person slots, numbered 1 to MaxPeople. A number outside that range throws
// std::out_of_range instead of touching memory that is not there.
class TPeopleTable {
public:
    TPerson& operator[](int n) { return slots_.at(static_cast<size_t>(n - 1)); }
    const TPerson& operator[](int n) const { return slots_.at(static_cast<size_t>(n - 1)); }

private:
    std::array<TPerson, MaxPeople> slots_;
};

// The shared state every window reads and writes directly. Slots 1 to PeopleCount are in
// use, in display order.
extern TPeopleTable People;
extern int PeopleCount;

// Settings, named after their stored values.
extern bool SavePos;
extern bool OnTop;
extern bool Hidden; // the main window is minimised
extern bool Tray;
extern bool PeopleMenu;
extern int Delay;  // seconds between refreshes while shown
extern int DelayM; // seconds between refreshes while minimised
extern QString DFormat;

// Puts every variable back to its zero value, as at program start.
void ResetSharedState();

// The person's signed difference in days: hours/24 + minutes/1440, negated when behind.
double PersonOffset(const TPerson& person);
// The person's present time under DFormat.
QString PersonTimeText(const TPerson& person);
// The person's time at our time now, under a format read once for a whole refresh,
// written into out. A refresh reads the clock once, so that all its lines show one instant.
QStringView PersonTimeText(const TPerson& person, TDateTime now, const TDateTimeFormat& format,
                           TFormattedText& out);
// A timer interval in milliseconds for a number of seconds, kept within the int range.
int SecondsToInterval(int seconds);
