#pragma once

#include "DateTime.h"

#include <optional>

// The present local date-time.
TDateTime Now();

// Tests pin the clock to a fixed value; std::nullopt lets it run again.
void PinNow(std::optional<TDateTime> value);
