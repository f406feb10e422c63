#include "ScreenPlacement.h"

#include <QTest>

// Where stored window bounds end up, against the screens' available areas.
class TestScreenPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeOnScreens_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");

        const QRect laptop(0, 0, 1280, 800);
        const QRect wide(1280, 0, 1920, 1080); // a second screen, right of the first
        const QList<QRect> one = {laptop};
        const QList<QRect> two = {laptop, wide};

        QTest::newRow("on the screen: stays")
            << QRect(100, 80, 288, 209) << one << QRect(100, 80, 288, 209);
        QTest::newRow("far right and below: to the nearest corner, size kept")
            << QRect(3000, 2000, 288, 209) << one << QRect(992, 591, 288, 209);
        QTest::newRow("a sliver of 31 by 6 pixels seen: comes back")
            << QRect(1249, 794, 288, 209) << one << QRect(992, 591, 288, 209);
        QTest::newRow("partly visible, title reachable: stays")
            << QRect(1100, 650, 288, 209) << one << QRect(1100, 650, 288, 209);
        QTest::newRow("above and left: to the top left")
            << QRect(-900, -700, 288, 209) << one << QRect(0, 0, 288, 209);
        QTest::newRow("only off in one direction: moves only in that one")
            << QRect(400, 1500, 288, 209) << one << QRect(400, 591, 288, 209);
        QTest::newRow("on the second screen: stays")
            << QRect(2000, 300, 288, 209) << two << QRect(2000, 300, 288, 209);
        QTest::newRow("across both screens: stays")
            << QRect(1200, 300, 288, 209) << two << QRect(1200, 300, 288, 209);
        QTest::newRow("beyond the second screen: onto it, not the first")
            << QRect(4000, 100, 288, 209) << two << QRect(2912, 100, 288, 209);
        QTest::newRow("second screen unplugged: onto the first")
            << QRect(2000, 300, 288, 209) << one << QRect(992, 300, 288, 209);
        QTest::newRow("below a panel at the top: under the panel")
            << QRect(10, -300, 288, 209) << QList<QRect>{QRect(0, 27, 1280, 773)}
            << QRect(10, 27, 288, 209);
        QTest::newRow("larger than the screen and off it: top left shows, size kept")
            << QRect(5000, 5000, 1600, 1000) << one << QRect(0, 0, 1600, 1000);
        QTest::newRow("screen left of and above the first: onto it")
            << QRect(-3000, -2000, 288, 209) << QList<QRect>{laptop, QRect(-1024, -768, 1024, 768)}
            << QRect(-1024, -768, 288, 209);
        QTest::newRow("no screen known: kept")
            << QRect(3000, 2000, 288, 209) << QList<QRect>{} << QRect(3000, 2000, 288, 209);
    }
    void placeOnScreens() {
        QFETCH(QRect, bounds);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceOnScreens(bounds, screens), placed);
    }

    // A window brought back is moved wholly inside the screen once its frame is known.
    void moveInside_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("moved");
        const QRect laptop(0, 0, 1280, 800);
        QTest::newRow("inside: stays")
            << QRect(100, 80, 320, 290) << laptop << QRect(100, 80, 320, 290);
        QTest::newRow("1 px past the right, 20 below the bottom")
            << QRect(961, 560, 320, 260) << laptop << QRect(960, 540, 320, 260);
        QTest::newRow("above and left")
            << QRect(-5, -30, 320, 290) << laptop << QRect(0, 0, 320, 290);
        QTest::newRow("below a panel at the top")
            << QRect(10, 0, 320, 290) << QRect(0, 27, 1280, 773) << QRect(10, 27, 320, 290);
        QTest::newRow("taller than the screen: the title in reach")
            << QRect(100, 300, 320, 900) << laptop << QRect(100, 0, 320, 900);
    }
    void moveInside() {
        QFETCH(QRect, bounds);
        QFETCH(QRect, area);
        QFETCH(QRect, moved);
        QCOMPARE(MoveInside(bounds, area), moved);
    }
};

QTEST_GUILESS_MAIN(TestScreenPlacement)

#include "tst_screenplacement.moc"
