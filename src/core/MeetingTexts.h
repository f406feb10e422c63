#pragma once

#include "FormatDateTime.h"
#include "Meeting.h"

#include <QDate>
#include <QString>
#include <vector>

// What the program says about working hours and meeting plans: the line's tooltip, the
// meeting grid's cells and headers, the best starts and what Copy and --meet give.

// "outside working hours (9:00–17:00), back in 14 h 53 min"; empty inside the hours.
QString ReachableTip(const TPerson& person, const TClockReading& clock);
// "working hours", "awake", "night".
QString HourKindText(THourKind kind);
// "15 min", "1 hour", "1 h 30 min", "4 hours".
QString MeetingLengthText(int minutes);

// A start as our clock shows it, "9:30": the grid's column header and a best start's lead.
QString StartText(qint64 utcMSecs);
// A grid cell's text: the person's hour, "13", or their time where it is not on the hour,
// "13:45".
QString CellText(qint64 wallMinute);
// A cell whose time cannot be shown: "?".
QString UnshownCellText();
// Below it, where the person's date is not ours: their weekday, "Tue".
QString CellDayText(qint64 wallMinute);
// What a screen reader and the tooltip say of a cell: "Anna, 15:00, working hours", with the
// person's date where it is not ours.
QString CellName(const TPerson& person, qint64 wallMinute, THourKind kind, bool otherDate);
// The same for a cell whose time cannot be shown: "Anna, time cannot be shown".
QString UnshownCellName(const TPerson& person);
// "Fri 30 Dec 2011 does not exist here: the clocks skip that day."
QString MissingDayText(QDate date);

// "37 of 40 in hours; outside: Ravi 18:30–19:00", and who was left out and why.
QString SlotHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                     int lengthMinutes);
// "9:00: 37 of 40 in hours; ...", a line of the best starts.
QString BestStartText(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                      int lengthMinutes);
// "9:00 your time: 37 of 40 in hours; ...", a best start's headline on the command line.
QString YourTimeHeadline(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                         int lengthMinutes);
// The start in every person's time, one main-window line each. The time of day is always
// there: where the format leaves it out (a date alone, or "c" at midnight) the short time
// follows.
QString SlotText(const TMeetingSlot& slot, const std::vector<const TPerson*>& group,
                 const TDateTimeFormat& format);
