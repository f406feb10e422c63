#include "ScreenPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// Enough of a window to see it and drag it by its title bar.
constexpr int MinVisibleWidth = 64;
constexpr int MinVisibleHeight = 32;

bool ShowsEnough(const QRect& bounds, const QRect& area) {
    const QRect seen = bounds.intersected(area);
    return seen.width() >= std::min(MinVisibleWidth, bounds.width()) &&
           seen.height() >= std::min(MinVisibleHeight, bounds.height()) && !seen.isEmpty();
}

// How far apart two rectangles are, across plus down: 0 when they touch or overlap.
qint64 Distance(const QRect& a, const QRect& b) {
    // In 64 bits: stored bounds can be anywhere an int reaches.
    const qint64 dx =
        std::max({qint64(0), qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy =
        std::max({qint64(0), qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx + dy;
}

// The start of a span of the given length moved inside [low, low + room): as little as
// possible, and to low when it is longer than the room, so the title stays reachable.
int ClampSpan(int start, int length, int low, int room) {
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
}

} // namespace

QRect PlaceOnScreens(const QRect& bounds, const QList<QRect>& available) {
    const QRect* nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : available) {
        if (area.isEmpty())
            continue;
        if (ShowsEnough(bounds, area))
            return bounds;
        const qint64 distance = Distance(bounds, area);
        if (distance < nearestDistance) {
            nearest = &area;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return bounds;
    return MoveInside(bounds, *nearest);
}

QRect MoveInside(const QRect& bounds, const QRect& area) {
    return QRect(QPoint(ClampSpan(bounds.left(), bounds.width(), area.left(), area.width()),
                        ClampSpan(bounds.top(), bounds.height(), area.top(), area.height())),
                 bounds.size());
}
