#pragma once

#include <QList>
#include <QRect>

// Where a window with the stored bounds should go, given the available areas of the
// screens (without panels and docks). Bounds that leave too little of the window on any
// screen to grab it by its title come back onto the nearest screen, at the same size;
// bounds that show enough of the window on some screen, whichever it is, stay. With no
// screen known the bounds are kept.
QRect PlaceOnScreens(const QRect& bounds, const QList<QRect>& available);

// The bounds moved as little as possible to lie wholly inside the area, at the same size; to
// the area's top left along a side where they are larger than it, so the title stays in reach.
QRect MoveInside(const QRect& bounds, const QRect& area);
