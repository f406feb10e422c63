/*
 * Builds one multi-size icon from embedded PNG resources.
 */
#include "AppIcon.h"

QIcon AppIcon() {
    QIcon icon;
    // Size 16 names ":/orbilo2-16.png".
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/orbilo2-%1.png").arg(size), QSize(size, size));
    return icon;
}
