#include "AppIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// Reads each size's image only when something asks for a picture of that size: a start
// shows one or two sizes, and decoding all nine cost more than the rest of the icon work.
class TAppIconEngine : public QIconEngine {
public:
    TAppIconEngine() : decoded_(std::make_shared<std::map<int, QPixmap>>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap picture = Decoded(SideFor(size));
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active || !qobject_cast<QApplication*>(qApp))
            return picture;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize drawn(SideFor(size), SideFor(size));
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn.scale(size, Qt::KeepAspectRatio);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : AppIconSizes())
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new TAppIconEngine(*this); }
    QString key() const override { return QStringLiteral("orbilo2app"); }

private:
    // The smallest drawn size that covers the one asked for, else the largest.
    static int SideFor(const QSize& size) {
        const QList<int> sides = AppIconSizes();
        const int wanted = std::max(size.width(), size.height());
        for (int side : sides)
            if (side >= wanted)
                return side;
        return sides.last();
    }
    QPixmap Decoded(int side) {
        QPixmap& picture = (*decoded_)[side];
        if (picture.isNull()) {
            // Read as the PNGs they are: guessing the format would first load every image
            // plugin installed, to ask each whether it reads them.
            QImageReader reader(QStringLiteral(":/orbilo2-%1.png").arg(side), "png");
            reader.setAutoDetectImageFormat(false);
            picture = QPixmap::fromImage(reader.read());
        }
        return picture;
    }

    // Shared by the copies Qt makes of the icon, so each size is read once.
    std::shared_ptr<std::map<int, QPixmap>> decoded_;
};

} // namespace

QList<int> AppIconSizes() {
    return {ORBILO2_ICON_SIZES};
}

QIcon AppIcon() {
    return QIcon(new TAppIconEngine);
}
