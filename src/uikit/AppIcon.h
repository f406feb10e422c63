#pragma once

#include <QIcon>

// The program's clock-face icon, drawn at 16, 32 and 48 pixels.
QIcon AppIcon();
