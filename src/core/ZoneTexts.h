#pragma once

#include "Unit6.h"

#include <QString>
#include <optional>

// What the program says about people who follow a time zone.

// "1 h ahead of you", "5 h 30 min behind you", "the same time as you".
QString DifferenceText(qint64 differenceSeconds);
// For a person who follows a zone: "UTC+02:00, 1 h ahead of you", and on a second line
// "changes to 2 h ahead on Sun 29 Mar 03:00" (in their time) when the difference changes
// within the next 14 days, on either side. Empty for anybody else.
QString ZoneSummary(const TPerson& person, const TClockReading& clock);
// The tooltip of the person's line in the main window: their zone's summary, or for a fixed
// difference how far ahead or behind they are.
QString PersonToolTip(const TPerson& person, const TClockReading& clock);
// One text naming every zone chosen for a person that this system does not know, or
// nothing when there is none. Those people keep their fixed difference.
std::optional<QString> UnknownZonesMessage();
