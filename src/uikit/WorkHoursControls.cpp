/*
 * Carries working hours between a TWorkHours and the controls it is given: Show() writes them,
 * Hours() reads them back. The minute of the day travels as item data, the days as a bit mask.
 */
#include "WorkHoursControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <bit>

TWorkHoursControls::TWorkHoursControls(QComboBox* from, QComboBox* to,
                                       const std::array<QCheckBox*, 7>& days)
    : from_(from), to_(to), days_(days) {}

void TWorkHoursControls::Show(const TWorkHours& hours) {
    // Filled when first shown, not when the window is made at start.
    if (from_->count() == 0)
        for (int minute = 0; minute < MinutesPerDay; minute += QuarterHour) {
            from_->addItem(ClockText(minute), minute);
            to_->addItem(ClockText(minute), minute);
        }
    // A minute that is not in the list gives index -1, which leaves the box with nothing selected.
    from_->setCurrentIndex(from_->findData(hours.From));
    to_->setCurrentIndex(to_->findData(hours.To));
    for (int bit = Monday; bit <= Sunday; bit <<= 1)
        DayBox(bit)->setChecked(hours.Days & bit);
}

TWorkHours TWorkHoursControls::Hours() const {
    TWorkHours hours{from_->currentData().toInt(), to_->currentData().toInt(), 0};
    for (int bit = Monday; bit <= Sunday; bit <<= 1)
        if (DayBox(bit)->isChecked())
            hours.Days |= bit;
    return hours;
}

void TWorkHoursControls::SetEnabled(bool enabled) {
    from_->setEnabled(enabled);
    to_->setEnabled(enabled);
    for (QCheckBox* day : days_)
        day->setEnabled(enabled);
}

QCheckBox* TWorkHoursControls::DayBox(int bit) const {
    // The count of trailing zeros is the index: 1 gives 0, 64 gives 6. A bit of 0 counts 32 and is
    // held to the last box.
    const auto day = static_cast<size_t>(std::countr_zero(static_cast<unsigned>(bit)));
    return days_.at(std::min<size_t>(day, days_.size() - 1));
}
