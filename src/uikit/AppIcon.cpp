#include "AppIcon.h"

#include <QImageReader>
#include <QPixmap>

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        // Read as the PNGs they are: guessing the format would first load every image
        // plugin installed, to ask each whether it reads them.
        QImageReader reader(QStringLiteral(":/orbilo2-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
