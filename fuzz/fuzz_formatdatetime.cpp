// The format engine: any format text under any date-time value, NaN, infinities and
// values far outside the calendar included. It either formats or throws EConvertError.
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "FuzzText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first eight bytes are the value, the next one picks the settings, the rest is the
    // format.
    if (size < 9)
        return 0;
    TDateTime value;
    std::memcpy(&value, data, sizeof value);
    const TFormatSettings settings = FuzzSettings(data[8] & 1);
    const QString format =
        FuzzText(QByteArrayView(reinterpret_cast<const char*>(data) + 9, qsizetype(size - 9)));
    try {
        const QString text = FormatDateTime(format, value, settings);
        if (text.size() > 256)
            std::abort(); // the result is bounded whatever the format asks for
    } catch (const EConvertError&) {
    }
    return 0;
}
