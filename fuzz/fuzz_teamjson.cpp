// The team list's JSON reader: any bytes (see FuzzTeam.h for what it promises).
#include "FuzzTeam.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckTeamReader(TTeamFormat::Json, QByteArrayView(data, qsizetype(size)));
    return 0;
}
