// The readers of what users type: dates and times, integers and decimals, under a
// day-first and a month-first regional setting. Each either reads a value or throws
// EConvertError; what StrToInt reads, IntToStr writes back to the same number.
#include "Conversions.h"
#include "DateParse.h"
#include "Exceptions.h"
#include "FuzzText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void ReadAll(const QString& text, bool monthFirst) {
    const TFormatSettings settings = FuzzSettings(monthFirst);
    FormatSettings = settings;
    try {
        const TDateTime value = StrToDateTime(text, 2024, settings);
        if (!std::isfinite(value) || value < MinDateTime || value > MaxDateTime + 1)
            std::abort();
    } catch (const EConvertError&) {
    }
    try {
        const int number = StrToInt(text);
        if (StrToInt(IntToStr(number)) != number)
            std::abort();
    } catch (const EConvertError&) {
    }
    try {
        StrToFloat(text);
    } catch (const EConvertError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(QByteArrayView(data, qsizetype(size)));
    ReadAll(text, false);
    ReadAll(text, true);
    return 0;
}
