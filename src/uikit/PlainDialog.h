#pragma once

#include <QDialog>

// A dialog with no default and no cancel button: Enter presses only the button that has
// the focus, and Escape does nothing, so a stray key never closes it.
class TPlainDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
