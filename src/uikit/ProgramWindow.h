#pragma once

#include "DialogLook.h"
#include "SingleWindow.h"

// A dialog of fixed size, fitted to its texts each time the program shows it: before
// Opening(), so that it places the window at its final size, and again after it, for the
// texts it filled in; then kept wholly on its screen, which a designed place may not be on a
// small or scaled screen.
template <typename Base, typename Derived>
class TProgramWindow : public TSingleWindow<Base, Derived> {
public:
    using TSingleWindow<Base, Derived>::TSingleWindow;

protected:
    void Prepare() override {
        FitDialogToTexts(LaidOutOn(this));
        this->Opening();
        FitDialogToTexts(LaidOutOn(this));
        ScrollWhenLargerThanScreen(this);
        KeepInsideScreen(this);
    }
};
