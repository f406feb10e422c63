#include "FollowerReader.h"

#include <QtGlobal>

// The entry of the module orbilo2-teamreader.so: the program loads it only when it follows a
// team list, so that Qt Network is loaded only then.
extern "C" Q_DECL_EXPORT TTeamReader* Orbilo2NewTeamReader() {
    return new TFollowerReader;
}
