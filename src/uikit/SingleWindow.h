#pragma once

#include "DialogLook.h"

#include <QPoint>
#include <QShowEvent>
#include <QWidget>
#include <optional>

// How a window opens: the buttons on its frame, and where it first stands when it has a
// designed place (a window without one is centred by the desktop).
struct TWindowOpening {
    Qt::WindowFlags Flags;
    std::optional<QPoint> Place;
};

// The frame buttons of most dialogs: a title and a close box, no system menu.
inline constexpr Qt::WindowFlags DialogWithCloseBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// No system menu and no close box: the window is left through its own buttons.
inline constexpr Qt::WindowFlags DialogWithoutCloseBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// A window the program makes once, at start or at first use, and reaches through its global
// pointer (Form2, AboutBox ...): the first one made takes the pointer and clears it when
// destroyed. It has the dialog font, given before its controls are made.
//
// Opening() runs each time the program shows the window, never when the desktop shows it
// again (coming back from a window opened over it, or from being minimised). It runs before
// the base class's show handling, so that the controls are filled and the window placed
// before Qt adjusts its position and shows it.
template <typename Base, typename Derived> class TSingleWindow : public Base {
public:
    // self is the window being made: a downcast of this before it is made would be wrong.
    TSingleWindow(Derived*& instance, Derived* self, QWidget* parent,
                  const TWindowOpening& opening = {})
        : Base(parent), instance_(instance), self_(self) {
        UseDialogFont(this);
        if (!instance_)
            instance_ = self_;
        if (opening.Flags)
            this->setWindowFlags(opening.Flags);
        if (opening.Place)
            this->move(*opening.Place);
    }
    ~TSingleWindow() override {
        if (instance_ == self_)
            instance_ = nullptr;
    }

protected:
    virtual void Opening() {}
    // What runs when the program shows the window; a fixed-size window fits itself around it.
    virtual void Prepare() { Opening(); }

    void showEvent(QShowEvent* event) override {
        if (!event->spontaneous())
            Prepare();
        Base::showEvent(event);
    }

private:
    Derived*& instance_;
    Derived* const self_;
};

// The window of a global pointer, made with the parent at its first use: a run opens few of
// them, and the start-up should not pay for the rest (bench: start-up to first refreshed
// list).
template <typename Window> Window* MadeOnFirstUse(Window*& window, QWidget* parent) {
    if (!window)
        new Window(parent);
    return window;
}
