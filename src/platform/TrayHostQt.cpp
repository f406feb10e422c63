#include "TrayHost.h"

bool TrayRunning() {
    return true; // the taskbar's notification area is always there
}
