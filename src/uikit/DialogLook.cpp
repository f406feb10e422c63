#include "DialogLook.h"

#include "PeopleRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// The least room kept between a grown control and its container's edge, and the most of
// the designed distance kept between it and a control it moves: a control far off moves
// only once the grown one comes near.
constexpr int EdgeMargin = 4;
constexpr int MaxKeptGap = 8;

// The dynamic property that holds a control's designed distance from its container's right
// edge (see KeepAtRightEdge).
constexpr char RightEdgeDistance[] = "orbiloRightEdgeDistance";

// The scroll area a dialog too large for its screen lays its controls out in.
constexpr char ScrollerName[] = "DialogScroller";

// What the desktop's frame adds to a window. Before the window is framed, the frame of a
// window shown already stands in for its own.
QSize FrameExtra(const QWidget* window) {
    QSize frame = window->frameGeometry().size() - window->size();
    if (frame.isNull()) {
        for (const QWidget* shown : QApplication::topLevelWidgets()) {
            const QSize extra = shown->frameGeometry().size() - shown->size();
            if (shown != window && shown->isVisible() && !extra.isNull()) {
                frame = extra;
                break;
            }
        }
    }
    return frame;
}

QScrollArea* ScrollerOf(const QWidget* dialog) {
    return dialog->findChild<QScrollArea*>(QLatin1String(ScrollerName), Qt::FindDirectChildrenOnly);
}

// The dialog's controls moved onto the content of a new scroll area that fills the dialog,
// each where it was and in the same keyboard order.
QScrollArea* MakeScroller(QWidget* dialog) {
    QList<QWidget*> tabOrder;
    for (QWidget* next = dialog->nextInFocusChain(); next && next != dialog;
         next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            tabOrder << next;
    auto* scroller = new QScrollArea(dialog);
    scroller->setObjectName(QLatin1String(ScrollerName));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->resize(dialog->size());
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == scroller || control->isWindow())
            continue;
        const QRect place = control->geometry();
        const bool shown = !control->isHidden();
        control->setParent(content);
        control->setGeometry(place);
        control->setVisible(shown);
    }
    scroller->setWidget(content);
    scroller->show();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    return scroller;
}

bool ShowsText(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QRadioButton*>(widget);
}

// A container the windows place controls in by hand; not a control that is made of
// widgets of its own (a list, a slider, a combo box).
bool HoldsControls(const QWidget* widget) {
    const QMetaObject* kind = widget->metaObject();
    return kind == &QGroupBox::staticMetaObject || kind == &QFrame::staticMetaObject ||
           kind == &QWidget::staticMetaObject;
}

// The height of a control's text: every line of a label of several (the About box's
// credits), else one line (a check box's hint adds room for a focus frame that the designed
// rows do without).
int TextHeight(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && label->text().contains(u'\n')
               ? std::max(label->sizeHint().height(), label->fontMetrics().height())
               : widget->fontMetrics().height();
}

// The size a control needs for its text, never less than it has: as wide as its size hint
// and as high as its text.
QSize WantedSize(const QWidget* widget) {
    QSize wanted = widget->size();
    if (ShowsText(widget))
        wanted = wanted.expandedTo(QSize(widget->sizeHint().width(), TextHeight(widget)));
    else if (qobject_cast<const QGroupBox*>(widget))
        wanted.setWidth(std::max(wanted.width(), widget->minimumSizeHint().width()));
    return wanted;
}

struct TPlaced {
    QWidget* widget;
    QRect designed; // where it was before this fit
};

bool SpansOverlap(int startA, int endA, int startB, int endB) {
    return startA <= endB && startB <= endA;
}

// Moves the controls beside one that grew (right of it, or below it, in the design) as far
// as needed to keep their distance from it (at most MaxKeptGap), and from each other in turn.
void MoveNeighbours(const std::vector<TPlaced>& controls) {
    const size_t count = controls.size();
    // A control only ever moves forward, behind one that lies before it in the design, so
    // the passes end; the bound is a guard.
    for (size_t pass = 0; pass <= count; ++pass) {
        bool moved = false;
        for (const TPlaced& a : controls) {
            for (const TPlaced& b : controls) {
                const QRect at = a.widget->geometry();
                const QRect bt = b.widget->geometry();
                const QRect& ad = a.designed;
                const QRect& bd = b.designed;
                if (bd.left() > ad.right() &&
                    SpansOverlap(ad.top(), ad.bottom(), bd.top(), bd.bottom())) {
                    const int left =
                        at.right() + 1 + std::min(bd.left() - ad.right() - 1, MaxKeptGap);
                    if (bt.left() < left) {
                        b.widget->move(left, bt.top());
                        moved = true;
                    }
                } else if (bd.top() > ad.bottom() &&
                           SpansOverlap(ad.left(), ad.right(), bd.left(), bd.right())) {
                    const int top =
                        at.bottom() + 1 + std::min(bd.top() - ad.bottom() - 1, MaxKeptGap);
                    if (bt.top() < top) {
                        b.widget->move(bt.left(), top);
                        moved = true;
                    }
                }
            }
        }
        if (!moved)
            return;
    }
}

// Grows the container to hold each control that grew or moved, with the room it had at the
// container's edge (between EdgeMargin and MaxKeptGap).
void HoldControls(QWidget* container, const std::vector<TPlaced>& controls) {
    const QSize designed = container->size();
    QSize wanted = designed;
    for (const TPlaced& control : controls) {
        const QRect now = control.widget->geometry();
        if (now == control.designed)
            continue;
        const int rightRoom =
            std::clamp(designed.width() - control.designed.right() - 1, EdgeMargin, MaxKeptGap);
        const int bottomRoom =
            std::clamp(designed.height() - control.designed.bottom() - 1, EdgeMargin, MaxKeptGap);
        wanted =
            wanted.expandedTo(QSize(now.right() + 1 + rightRoom, now.bottom() + 1 + bottomRoom));
    }
    if (wanted != designed)
        container->resize(wanted);
}

void FitContainer(QWidget* container) {
    std::vector<TPlaced> controls;
    std::vector<QWidget*> atRightEdge;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(container))
            continue;
        if (child->property(RightEdgeDistance).isValid())
            atRightEdge.push_back(child);
        else
            controls.push_back({child, child->geometry()});
    }
    for (const TPlaced& control : controls) {
        if (HoldsControls(control.widget))
            FitContainer(control.widget);
        const QSize wanted = WantedSize(control.widget);
        if (wanted != control.widget->size())
            control.widget->resize(wanted);
    }
    MoveNeighbours(controls);
    HoldControls(container, controls);
    for (QWidget* control : atRightEdge)
        control->move(container->width() - control->property(RightEdgeDistance).toInt(),
                      control->y());
}

} // namespace

void KeepAtRightEdge(QWidget* control) {
    control->setProperty(RightEdgeDistance, control->parentWidget()->width() - control->x());
}

void FitToTexts(QWidget* window) {
    FitContainer(window);
}

void FitDialogToTexts(QWidget* dialog) {
    // Free to grow again: a text may have become longer since the last time.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FitToTexts(dialog);
    dialog->setFixedSize(dialog->size());
}

void UseDialogLook(QWidget* window) {
    UseDialogFont(window);
    FitToTexts(window);
}

void UseDialogFont(QWidget* window) {
    KeepToolTipsReadable();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    window->setFont(font);
}

QWidget* LaidOutOn(QWidget* dialog) {
    const QScrollArea* scroller = ScrollerOf(dialog);
    return scroller ? scroller->widget() : dialog;
}

void ScrollWhenLargerThanScreen(QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size() - FrameExtra(dialog);
    QScrollArea* scroller = ScrollerOf(dialog);
    const QSize laidOut = scroller ? scroller->widget()->size() : dialog->size();
    if (!scroller && laidOut.width() <= room.width() && laidOut.height() <= room.height())
        return;
    if (!scroller)
        scroller = MakeScroller(dialog);
    // A scroll bar along one side takes room from the other.
    const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool acrossTooWide = laidOut.width() > room.width();
    const bool downTooHigh = laidOut.height() + (acrossTooWide ? bar : 0) > room.height();
    const QSize size(std::min(laidOut.width() + (downTooHigh ? bar : 0), room.width()),
                     std::min(laidOut.height() + (acrossTooWide ? bar : 0), room.height()));
    dialog->setFixedSize(size);
    scroller->setGeometry(dialog->rect());
}

void KeepInsideScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QSize frame = FrameExtra(window);
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size() + frame;
    const auto inside = [](int start, int length, int low, int room) {
        return length >= room ? low : std::clamp(start, low, low + room - length);
    };
    const QPoint place(inside(window->x(), outer.width(), area.left(), area.width()),
                       inside(window->y(), outer.height(), area.top(), area.height()));
    if (place != window->pos())
        window->move(place);
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
