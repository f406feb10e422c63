#pragma once

#include <QIcon>
#include <QList>

// The program's clock-face icon, with an image of its own at each size in AppIconSizes(), so
// a window or tray at any usual size and scale gets a picture drawn for it.
QIcon AppIcon();
QList<int> AppIconSizes();
