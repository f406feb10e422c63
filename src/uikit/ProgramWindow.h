#pragma once

#include "DialogLook.h"

#include <QShowEvent>
#include <QWidget>

// What every dialog of the program shares. Each exists once, made at start and reached
// through its global pointer (Form2, AboutBox ...): the first one made takes the pointer and
// clears it when destroyed. Each has the dialog font, given before its controls are made,
// and is fitted to its texts and fixed in size each time the program shows it.
//
// Opening() runs each time the program shows the window, never when the desktop shows it
// again (coming back from a window opened over it, or from being minimised). It runs before
// the base class's show handling, so that the controls are filled and the window placed
// before Qt adjusts its position and shows it. The window is fitted before it, so that it
// places the window at its final size, and again after it, for the texts it filled in.
template <typename Base, typename Derived> class TProgramWindow : public Base {
public:
    // self is the window being made: a downcast of this before it is made would be wrong.
    TProgramWindow(Derived*& instance, Derived* self, QWidget* parent)
        : Base(parent), instance_(instance), self_(self) {
        UseDialogFont(this);
        if (!instance_)
            instance_ = self_;
    }
    ~TProgramWindow() override {
        if (instance_ == self_)
            instance_ = nullptr;
    }

protected:
    virtual void Opening() {}

    void showEvent(QShowEvent* event) override {
        if (!event->spontaneous()) {
            FitDialogToTexts(this);
            Opening();
            FitDialogToTexts(this);
        }
        Base::showEvent(event);
    }

private:
    Derived*& instance_;
    Derived* const self_;
};
