#include "AppIcon.h"

#include <QImageReader>
#include <QPixmap>

QList<int> AppIconSizes() {
    return {ORBILO2_ICON_SIZES};
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : AppIconSizes()) {
        // Read as the PNGs they are: guessing the format would first load every image
        // plugin installed, to ask each whether it reads them.
        QImageReader reader(QStringLiteral(":/orbilo2-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
