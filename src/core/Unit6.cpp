#include "Unit6.h"

#include "Clock.h"
#include "FormatDateTime.h"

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

double PersonOffset(const TPerson& person) {
    // Summed in the widest type at hand, then stored as a double; the sign goes on the sum.
    const long double sum = person.DiffH * (1.0L / 24.0L) + person.DiffM * (1.0L / 1440.0L);
    const auto offset = static_cast<double>(sum);
    return person.Ahead ? offset : 0.0 - offset;
}

QString PersonTimeText(const TPerson& person) {
    TFormattedText text;
    return PersonTimeText(person, Now(), TDateTimeFormat(DFormat, FormatSettings), text).toString();
}

QStringView PersonTimeText(const TPerson& person, TDateTime now, const TDateTimeFormat& format,
                           TFormattedText& out) {
    return format.Format(now + PersonOffset(person), out);
}

int SecondsToInterval(int seconds) {
    const qint64 ms = static_cast<qint64>(seconds) * 1000;
    return static_cast<int>(
        std::clamp<qint64>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
