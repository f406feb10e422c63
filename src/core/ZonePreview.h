#pragma once

#include "Unit6.h"

#include <QString>

// Time Preview for a person with a fixed difference: the moment text names (a date and optionally
// a time, as the user types them), moved by offset days, as text under DFormat. Throws
// EConvertError when the text is no date and time or the result cannot be shown.
QString ShiftedTimeText(const QString& text, double offset);

// Time Preview for a person who follows a time zone: the typed date-time is read on one
// side's clock, turned into the instant it names, and shown on the other side's clock, each
// side by its own zone's rules on that date.
struct TPreviewResult {
    QString Text; // the other side's date-time under DFormat; empty when there is none
    QString Note; // why the typed time is special on its side, or empty
};

// Only for a person whose zone applies (PersonZone). fromYours: the text is on our clock,
// otherwise on the person's. Throws EConvertError when
// the text is no date and time or the result cannot be shown.
TPreviewResult ZonedPreview(const QString& text, const TPerson& person, bool fromYours);
