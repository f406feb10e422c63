/*
 * Holds the people table and the settings that the dialogs and the command line share as globals,
 * and turns a person's stored difference into an offset in days, the unit in which times are added
 * here.
 */
#include "Unit6.h"

#include "platform/Clock.h"
#include "timefmt/FormatDateTime.h"

#include <algorithm>
#include <limits>

TPeopleTable People;
int PeopleCount = 0;
bool SavePos = false;
bool OnTop = false;
bool Hidden = false;
bool Tray = false;
bool PeopleMenu = false;
int Delay = 0;
int DelayM = 0;
QString DFormat;

void ResetSharedState() {
    People = TPeopleTable();
    PeopleCount = 0;
    SavePos = OnTop = Hidden = Tray = PeopleMenu = false;
    Delay = DelayM = 0;
    DFormat.clear();
}

QString PersonCaption(const QString& name, const QString& location) {
    return name + QStringLiteral(" in ") + location;
}

double PersonOffset(const TPerson& person) {
    // Summed in the widest type at hand, then stored as a double; the sign goes on the sum.
    const long double sum = person.DiffH * (1.0L / 24.0L) + person.DiffM * (1.0L / 1440.0L);
    const auto offset = static_cast<double>(sum);
    // Subtracting from 0.0 instead of negating keeps a zero difference at plain 0.0, not -0.0.
    // Behind by 5 h 30 min gives -(5/24 + 30/1440), about -0.2292.
    return person.Ahead ? offset : 0.0 - offset;
}

QString PersonTimeText(const TPerson& person) {
    return FormatDateTime(DFormat, Now() + PersonOffset(person));
}

int SecondsToInterval(int seconds) {
    // Widened before multiplying, since 2147484 seconds already make more milliseconds than an int
    // holds; such values end at the int limit instead of wrapping.
    const qint64 ms = static_cast<qint64>(seconds) * 1000;
    return static_cast<int>(
        std::clamp<qint64>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
