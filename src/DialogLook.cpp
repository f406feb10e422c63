/*
 * Puts a fixed font on a window, then widens its text controls and the window itself to fit, never
 * shrinking either; a second function centres a window in the area its screen leaves free.
 */
#include "DialogLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int EdgeMargin = 4;

bool ShowsText(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QRadioButton*>(widget);
}

} // namespace

void UseDialogLook(QWidget* window) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    // The font goes on first, since size hints depend on it.
    window->setFont(font);

    int right = window->width();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!ShowsText(child))
            continue;
        const int wanted = child->sizeHint().width();
        if (wanted > child->width())
            child->resize(wanted, child->height());
        // mapTo also handles controls nested in group boxes: a right edge at 295 asks for a window
        // 299 wide.
        right = std::max(right, child->mapTo(window, QPoint(child->width(), 0)).x() + EdgeMargin);
    }
    if (right > window->width())
        window->resize(right, window->height());
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
