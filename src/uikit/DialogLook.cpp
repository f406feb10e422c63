#include "DialogLook.h"

#include <QCheckBox>
#include <QEvent>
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

void FitToTexts(QWidget* window) {
    int right = window->width();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!ShowsText(child))
            continue;
        const int wanted = child->sizeHint().width();
        if (wanted > child->width())
            child->resize(wanted, child->height());
        right = std::max(right, child->mapTo(window, QPoint(child->width(), 0)).x() + EdgeMargin);
    }
    if (right > window->width())
        window->resize(right, window->height());
}

// Fits a dialog to its texts and fixes its size as it is first shown, before the dialog's
// own show handling (which may centre it), then goes.
class FitWhenShown : public QObject {
public:
    explicit FitWhenShown(QWidget* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            FitToTexts(dialog);
            dialog->setFixedSize(dialog->size());
            dialog->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void UseDialogLook(QWidget* window) {
    UseDialogFont(window);
    FitToTexts(window);
}

void UseDialogLookWhenShown(QWidget* dialog) {
    UseDialogFont(dialog);
    new FitWhenShown(dialog);
}

void UseDialogFont(QWidget* window) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    window->setFont(font);
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
