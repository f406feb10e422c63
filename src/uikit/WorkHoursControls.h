#pragma once

#include "WorkHours.h"

#include <array>

class QCheckBox;
class QComboBox;

// The controls that edit a set of working hours, as List Management and Settings both show
// them: a start and an end in quarter hours, and the seven working days.
class TWorkHoursControls {
public:
    TWorkHoursControls(QComboBox* from, QComboBox* to, const std::array<QCheckBox*, 7>& days);

    // The first time, fills the two lists with every quarter hour of a day.
    void Show(const TWorkHours& hours);
    TWorkHours Hours() const;
    void SetEnabled(bool enabled);
    // The box of one day by its bit: Monday = 1 .. Sunday = 64.
    QCheckBox* DayBox(int bit) const;

private:
    QComboBox* from_;
    QComboBox* to_;
    std::array<QCheckBox*, 7> days_;
};
